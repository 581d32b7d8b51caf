#pragma once

#include <QPixmap>
#include <QPoint>

#include <functional>

class QPainter;
class QWidget;

// What the widgets beneath over show within over's rect, from base up: each ancestor's own paint
// and, whole, the children it stacks below the branch holding over. The painter's origin is
// over's top-left. An opaque widget draws this once and blits it, instead of Qt painting every
// widget beneath it on each of its frames.
void renderUnderlay(QPainter& painter, const QWidget& over, QWidget& base);

// What lies beneath one widget, painted once into a picture and again when the widget's size,
// place in its window or pixel ratio change, or after invalidate().
class UnderlayCache final {
public:
    // Paints what lies beneath, the painter's origin at the widget's top-left.
    using Paint = std::function<void(QPainter&)>;

    explicit UnderlayCache(Paint paint) : m_paint(std::move(paint)) {}

    // Called before the widget's own painter opens: painting it may render other widgets.
    const QPixmap& picture(const QWidget& widget);
    void invalidate() { m_picture = QPixmap(); }

private:
    Paint m_paint;
    QPixmap m_picture;
    QPoint m_origin;
};
