#pragma once

#include <QLabel>
#include <QString>

// One line of plain text that is cut with an ellipsis where its box is too narrow, so a long
// value never widens the layout around it. text() stays whole.
class ElidedLabel final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ElidedLabel)
public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    ~ElidedLabel() override;

    QSize minimumSizeHint() const override;
    // The text as it is painted in the label's present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
