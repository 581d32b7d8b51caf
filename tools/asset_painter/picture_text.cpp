/*
 * Gives the solid lettering: the glyphs alone when there is no outline, otherwise the glyphs
 * united with a round-joined stroke twice the outline wide.
 */
#include "picture_text.h"

#include <QPainterPathStroker>

QPainterPath PictureText::ink() const
{
    if (outline <= 0)
        return glyphs;
    QPainterPathStroker stroker;
    stroker.setWidth(2 * outline);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::RoundCap);
    QPainterPath grown = stroker.createStroke(glyphs);
    grown.addPath(glyphs);
    grown.setFillRule(Qt::WindingFill);
    return grown;
}
