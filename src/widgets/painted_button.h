#pragma once

#include <QAbstractButton>

#include <functional>

// A tappable control whose look is one paint function over its rectangle.
class PaintedButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PaintedButton)
public:
    using PaintFn = std::function<void(QPainter&, const QRectF&)>;

    explicit PaintedButton(PaintFn paint, QWidget* parent = nullptr);
    ~PaintedButton() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PaintFn m_paint;
};
