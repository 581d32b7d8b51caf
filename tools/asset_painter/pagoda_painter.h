#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QVector>

class QPainter;

// Myanmar temple shapes: the tiered roof with its spire (pyatthat) and the bell-shaped stupa.
// Each shape is built from parts so that gilded ones can be shaded part by part.
class PagodaPainter final {
public:
    PagodaPainter() = delete;

    enum class Finish {
        Gilded,     // shaded gold, dark seams
        Silhouette, // flat body colour with a thin gold rim
    };

    struct Part {
        QPainterPath path;
        qreal left = 0;
        qreal right = 0;
        enum class Kind { Roof, Wall, Ornament };
        Kind kind = Kind::Ornament; // roof tiers and the walls between them are shaded apart
    };

    // One roof tier seen from the front, its eave along `bottom`; the gable rises to 1.7 `h`.
    static QPainterPath roofTier(qreal cx, qreal bottom, qreal w, qreal h);
    // `box` spans the lowest eave (bottom edge, full width) up to the finial (top edge).
    static QVector<Part> pyatthatParts(const QRectF& box, int tiers);
    static QVector<Part> stupaParts(const QRectF& box);
    static QPainterPath outline(const QVector<Part>& parts);

    static void paint(QPainter& p, const QVector<Part>& parts, Finish finish, const QColor& body,
                      const QColor& rim = QColor(0xFFD56A));
    // A pillared hall under a tiered roof; `box` includes the body, its bottom is the floor line.
    static void paintPavilion(QPainter& p, const QRectF& box, int tiers, Finish finish, const QColor& body,
                              const QColor& rim = QColor(0xFFD56A));
};
