/*
 * Painting steps shared by the menus: a framed, rounded panel over a soft drop shadow, and the
 * thin line under an entry. Both draw in the painter's current units.
 */
#include "screens/game/menus/paint.h"

#include "screens/game/menus/style.h"
#include "widgets/soft_shadow.h"

#include <QPainter>
#include <QPainterPath>

namespace menu_paint {

namespace style = menu_style;

void paintMenuFrame(QPainter& painter, const QRectF& panel, const QColor& fill)
{
    // save and restore keep the hint, pen and brush changes from leaking into the caller's
    // painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Insetting by half the pen width keeps the stroke inside the panel; a 1.5 border gives an
    // inset of 0.75.
    const double inset = style::kMenuBorder / 2;
    QPainterPath shape;
    shape.addRoundedRect(panel.adjusted(inset, inset, -inset, -inset), style::kMenuRadius, style::kMenuRadius);
    soft_shadow::drawPathShadow(painter, shape, QColor::fromRgba(style::kMenuShadow), style::kMenuShadowBlur,
                                QPointF(0, style::kMenuShadowOffsetY));
    painter.setBrush(fill);
    painter.setPen(QPen(QColor::fromRgba(style::kGold), style::kMenuBorder));
    painter.drawPath(shape);
    painter.restore();
}

void paintEntryLine(QPainter& painter, const QRectF& entry)
{
    // The line lies inside the entry, on its bottom edge, so it adds nothing to the entry's
    // height.
    painter.fillRect(QRectF(entry.left(), entry.bottom() - style::kEntryLineWidth, entry.width(), style::kEntryLineWidth),
                     QColor::fromRgba(style::kEntryLine));
}

} // namespace menu_paint
