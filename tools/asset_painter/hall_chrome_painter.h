#pragma once

#include <QRectF>

class QPainter;

// The top bar and bottom band painted into the home and room-list backgrounds. The client lays its
// tap cells over the top bar by fixed width shares, so the painted slots follow those shares.
class HallChromePainter final {
public:
    HallChromePainter() = delete;

    static constexpr qreal BarHeight = 62;   // body and gold trim, at 1080 lines
    static constexpr qreal BandHeight = 100; // bottom band

    static void topBar(QPainter& p, qreal width);
    static void bottomBand(QPainter& p, qreal width, qreal height);

private:
    static QRectF cell(qreal width, int first, int last);
    static void recessedSlot(QPainter& p, const QRectF& slot);
    static void buttonSlot(QPainter& p, const QRectF& slot, bool jade);
    static void socket(QPainter& p, QPointF centre, qreal radius);
};
