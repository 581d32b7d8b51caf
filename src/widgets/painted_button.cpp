/*
 * A button with no look of its own: on each paint, it hands an antialiased painter and its own
 * rectangle to the stored function. It never takes keyboard focus, so Tab skips it.
 */
#include "widgets/painted_button.h"

#include <QPainter>

PaintedButton::PaintedButton(PaintFn paint, QWidget* parent) : QAbstractButton(parent), m_paint(std::move(paint))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

PaintedButton::~PaintedButton() = default;

void PaintedButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_paint(painter, QRectF(rect()));
}
