#pragma once

#include <QImage>
#include <QRectF>
#include <QRgb>

class QPainter;

// Drawings shared by the room list and the seat screen.
namespace road_paint {
// A radial gradient from centre in the middle to edge at the sides.
void drawRadialFallback(QPainter& p, const QRectF& box, QRgb centre, QRgb edge);
// A round page arrow: the picture fitted inside, else a gold disc with a white arrow; mirrored
// for the left side.
void drawSideArrow(QPainter& p, const QRectF& box, const QImage& picture, bool left, QRgb glow, double iconSize);
// The back button's picture, else a dark disc with a yellow ring and a white back arrow.
void drawBackButton(QPainter& p, const QRectF& box, const QImage& picture, double ringWidth, double iconSize,
                    double discAlpha);
} // namespace road_paint
