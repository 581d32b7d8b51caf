/*
 * renderUnderlay paints into the caller's painter what lies beneath a widget by walking its
 * ancestors from base down toward it. UnderlayCache keeps one such painting in a pixmap. It
 * repaints only when the widget's size, position in its window or pixel ratio no longer match, or
 * after invalidate.
 */
#include "widgets/widget_underlay.h"

#include "widgets/device_pixmap.h"

#include <QList>
#include <QPainter>
#include <QWidget>

void renderUnderlay(QPainter& painter, const QWidget& over, QWidget& base)
{
    // Built by prepending, so index 0 is base (or the top-level widget when base is not an
    // ancestor) and the last entry is over's parent.
    QList<QWidget*> ancestors;
    for (QWidget* widget = over.parentWidget(); widget; widget = widget->parentWidget()) {
        ancestors.prepend(widget);
        if (widget == &base)
            break;
    }
    for (qsizetype level = 0; level < ancestors.size(); ++level) {
        QWidget* ancestor = ancestors.at(level);
        // branch is this ancestor's child on the way to over; only children listed before it are
        // painted, as later ones stack above it.
        const QWidget* branch = level + 1 < ancestors.size() ? ancestors.at(level + 1) : &over;
        const QRect area(over.mapTo(ancestor, QPoint(0, 0)), over.size());
        // render() places the top-left of the region it is given at the offset.
        ancestor->render(&painter, QPoint(0, 0), QRegion(area), {});
        for (QObject* child : ancestor->children()) {
            if (child == branch)
                break;
            auto* sibling = qobject_cast<QWidget*>(child);
            if (!sibling || !sibling->isVisible() || sibling->isWindow())
                continue;
            const QRect overlap = area.intersected(sibling->geometry());
            if (overlap.isEmpty())
                continue;
            // The region is moved into the sibling's own coordinates, and the drawing is placed
            // relative to over's top-left.
            sibling->render(&painter, overlap.topLeft() - area.topLeft(),
                            QRegion(overlap.translated(-sibling->pos())), QWidget::DrawChildren);
        }
    }
}

const QPixmap& UnderlayCache::picture(const QWidget& widget)
{
    const QPoint origin = widget.mapTo(widget.window(), QPoint(0, 0));
    if (!m_picture.isNull() && m_picture.deviceIndependentSize() == QSizeF(widget.size()) &&
        m_picture.devicePixelRatio() == widget.devicePixelRatioF() && origin == m_origin)
        return m_picture;
    m_origin = origin;
    // Opaque from the start, as the window's own surface is.
    m_picture = devicePixmap(widget, widget.size(), Qt::black);
    QPainter painter(&m_picture);
    m_paint(painter);
    return m_picture;
}
