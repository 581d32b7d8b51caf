#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>

#include <functional>

class QPainter;

// Drawing steps shared by every picture: soft shadows and glows, metallic fills, bevels, glints.
// Soft effects are rendered in device pixels of the painter they are given.
class PaintKit final {
public:
    PaintKit() = delete;

    static QImage canvas(QSize size);
    static void blur(QImage& image, int radius);

    // `path` filled with `color` (grown by `spread`), blurred and drawn: drop shadows and glows.
    static void blurredFill(QPainter& p, const QPainterPath& path, const QColor& color, int radius,
                            QPointF offset = {}, qreal spread = 0);
    // Runs `draw` on a transparent layer the size of the painter's device (same transform), blurs
    // the layer and composites it: hazes, mists and light rays.
    static void softLayer(QPainter& p, int radius, const std::function<void(QPainter&)>& draw);
    // Light along the upper-left inner edge of `path`, shade along the lower-right one.
    static void innerBevel(QPainter& p, const QPainterPath& path, qreal depth, int radius,
                           const QColor& light, const QColor& dark);

    static QLinearGradient gold(QPointF from, QPointF to);
    static QLinearGradient cylinderGold(qreal left, qreal right);
    static QLinearGradient lacquer(QPointF from, QPointF to, const QColor& light, const QColor& dark);
    static void strokeGold(QPainter& p, const QPainterPath& path, qreal width);

    // A four-pointed sparkle with a soft halo.
    static void glint(QPainter& p, QPointF centre, qreal radius, const QColor& color);
    static QPainterPath star(QPointF centre, qreal outer, qreal inner, int points, qreal rotation = 0);
    static QPainterPath centredText(const QString& text, const QFont& font, QPointF centre);
    // Gold lettering with a dark outline, bevel and glow, used on buttons and the logo.
    static void goldLettering(QPainter& p, const QPainterPath& text, qreal outline,
                              const QColor& outlineColor, const QColor& glowColor);

    static QFont font(const QString& family, qreal pixelSize, int weight = QFont::Bold);
    // Registers the faces the pictures are drawn in, from the system font package by file, so that
    // the pictures do not depend on the machine's fontconfig setup. Gives the files it could not load.
    static QStringList loadFaces();
};
