#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// Painting steps the game screen's three menus share, in the painter's units.
namespace menu_paint {

// A menu's panel: its dark shadow, the fill and the gold border, with rounded corners.
void paintMenuFrame(QPainter& painter, const QRectF& panel, const QColor& fill);
// The faint white line along the bottom of an entry.
void paintEntryLine(QPainter& painter, const QRectF& entry);

} // namespace menu_paint
