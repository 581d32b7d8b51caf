#pragma once

#include <QColor>
#include <QGradientStops>
#include <QPointF>
#include <QRectF>

class QPainter;

// Pieces of scenery shared by the full-screen backgrounds: skies, light, temple horizons, palms,
// mist, lanterns, wall patterns and floors.
class ScenePainter final {
public:
    ScenePainter() = delete;

    static void sky(QPainter& p, const QRectF& area, const QGradientStops& stops);
    static void radiance(QPainter& p, QPointF centre, qreal radius, const QColor& core, const QColor& outer);
    // Soft light rays fanning out of `centre`; blurred so that they read as haze, not stripes.
    static void sunburst(QPainter& p, QPointF centre, qreal length, int rays, const QColor& color);
    static void bokeh(QPainter& p, const QRectF& area, int count, quint32 seed, const QColor& color,
                      qreal maxRadius);
    // A plain of small stupas and palms along `horizon`, the Bagan view.
    static void templePlain(QPainter& p, qreal horizon, qreal width, quint32 seed, const QColor& body,
                            const QColor& rim, qreal scale = 1.0);
    static void palm(QPainter& p, QPointF foot, qreal height, qreal lean, const QColor& color);
    static void mist(QPainter& p, const QRectF& band, quint32 seed, const QColor& color);
    static void vignette(QPainter& p, const QRectF& area, qreal strength);
    static void lantern(QPainter& p, QPointF top, qreal size, const QColor& body);
    // A faint repeated lotus-and-diamond motif over `area`.
    static void lattice(QPainter& p, const QRectF& area, qreal cell, const QColor& line);
    static void carpet(QPainter& p, const QRectF& floor, qreal vanishX, const QColor& base);
    static void cloudBand(QPainter& p, const QRectF& band, quint32 seed, const QColor& light,
                          const QColor& shade);
};
