/*
 * Declares a spinner whose diameter is both its fixed size and its size hint, turned by one
 * animation controller that it holds.
 */
#pragma once

#include <QColor>
#include <QWidget>

namespace platform {
class AnimController;
}

// An indeterminate progress ring, turning while shown.
class BusySpinner final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BusySpinner)
public:
    explicit BusySpinner(QColor color, int diameter = 36, QWidget* parent = nullptr);
    ~BusySpinner() override;

    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    int m_diameter;
    platform::AnimController* m_turn;
};
