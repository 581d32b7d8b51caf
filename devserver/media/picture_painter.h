#pragma once

#include "core/demo_media.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QString>

class QPainter;

// Draws every demo picture: the dark red and gold look of the hall, symbols that read at a glance
// (four animals, the royals, a wild and a scatter), their win animations, the game backgrounds,
// reel frames, paytables, win overlays, avatars, seated players, payment tiles and the deposit
// result animations.
class PicturePainter final {
public:
    static QImage symbol(const QString& name);
    static QImage symbolFrame(const QImage& symbol, int frame, int frames);
    static QImage overlay(const QString& name, int frame, int frames);
    static QImage background(const DemoTheme& theme, bool withTitle);
    static QImage thumbnail(const DemoTheme& theme);
    static QImage reelFrame(const DemoTheme& theme);
    static QImage paytable(const DemoTheme& theme, int page);
    static QImage rules(const DemoTheme& theme);
    static QImage settingsPanel();
    static QImage multiplierBadge(int multiplier);
    static QImage avatar(int index);
    static QImage seatFigure(int index);
    static QImage paymentLogo(const QString& provider);
    static QImage depositFrame(bool success, int frame, int frames);
    // A texture for picture-filled amounts: horizontal rainbow bands under a gold sheen.
    static QImage textFill();

    // Shared with the cabinet painter.
    static QImage canvas(int w, int h);
    static QLinearGradient goldGradient(const QRectF& box);
    static void paintRays(QPainter& p, const QPointF& centre, double radius, double turn, int count,
                          QColor colour);
    static void paintSparkle(QPainter& p, const QPointF& at, double size, double alpha);
    static void paintGoldText(QPainter& p, const QString& text, const QRectF& box, double pointSize,
                              const QColor& light, const QColor& dark, double outline);

private:
    static void paintAnimal(QPainter& p, const QString& name);
    static void paintRoyal(QPainter& p, const QString& name);
    static void paintWild(QPainter& p);
    static void paintScatter(QPainter& p);
    static void paintMedallion(QPainter& p, const QColor& inner, const QColor& outer);
    static void paintLantern(QPainter& p, const QPointF& top, double size);
    static void paintCloud(QPainter& p, const QPointF& at, double size, const QColor& colour);
    static QPainterPath textPath(const QString& text, const QFont& font, const QRectF& box);
};
