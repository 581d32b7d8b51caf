#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

// The progress bar of the splash and loading screens: a frame, a fill growing in whole percent
// steps inside it, and the percentage above.
namespace loading_bar {
// The whole percentage of an eased value: truncated toward zero, 0..100.
int percentOf(double eased);
// The fill's share of the inner width: clamp(percent / 100, 0, 1).
double fillFraction(int percent);
// The bar's box: 45 % of the screen width by 50 px, centred horizontally, its bottom at bottom.
QRectF boxFor(double screenWidth, double bottom);
void paint(QPainter& painter, const QRectF& box, int percent, const QImage& frame, const QImage& fill);
} // namespace loading_bar
