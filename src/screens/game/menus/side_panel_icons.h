#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The side panel's glyphs, drawn as lines into a square box of any size.
namespace side_panel_icons {

// A support agent's headset: the band, two ear cups and the microphone boom.
void paintHeadset(QPainter& painter, const QRectF& box, const QColor& colour);
// A wallet with its clasp.
void paintWallet(QPainter& painter, const QRectF& box, const QColor& colour);
// Two stacked tokens.
void paintTokens(QPainter& painter, const QRectF& box, const QColor& colour);
// A chevron pointing left or right.
void paintArrow(QPainter& painter, const QRectF& box, const QColor& colour, bool pointsLeft);

} // namespace side_panel_icons
