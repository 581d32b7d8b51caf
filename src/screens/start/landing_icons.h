#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// Line icons of the landing screen and its dialogs, drawn into a square.
namespace landing_icons {
void exitArrow(QPainter& painter, const QRectF& box, const QColor& color);
void telephone(QPainter& painter, const QRectF& box, const QColor& color);
void telegram(QPainter& painter, const QRectF& box, const QColor& color);
void openPadlock(QPainter& painter, const QRectF& box, const QColor& color);
void close(QPainter& painter, const QRectF& box, const QColor& color);
void checkMark(QPainter& painter, const QRectF& box, const QColor& color);
void questionMark(QPainter& painter, const QRectF& box, const QColor& color);
} // namespace landing_icons
