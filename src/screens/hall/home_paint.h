#pragma once

#include "widgets/screen_paint.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

class PictureSlot;
class QPainter;

// The drawn parts of the hall: texts in the hall's styles, the small icons and the default
// service and withdraw buttons shown when their pictures are missing.
namespace home_paint {
using screen_paint::drawFitted;
using screen_paint::styled;
// The text shrunk until it fits the box's width, centred.
void drawShrunk(QPainter& painter, const QString& text, const QRectF& box, QFont font);
// A balance in gold, cut with an ellipsis when too long.
void drawBalance(QPainter& painter, const QString& text, const QRectF& box);
void drawAccountIcon(QPainter& painter, const QPointF& centre);
void drawGear(QPainter& painter, const QPointF& centre);
// A white disc with a mail sign, a tilted phone and the 24-hour label.
void drawDefaultServiceIcon(QPainter& p, const QRect& r);
// The gold disc holding the packaged coin (a drawn coin when it failed) over "withdrawal".
void drawDefaultWithdrawIcon(QPainter& p, const QRect& r, const PictureSlot& coin);
} // namespace home_paint
