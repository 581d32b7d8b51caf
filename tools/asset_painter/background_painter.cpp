/*
 * Paints the opaque full-screen backdrops, each as a QImage of BackgroundPainter::Width by Height,
 * by stacking layers back to front on one QPainter. The helpers in the anonymous namespace draw
 * reusable pieces (sky, water, halo, falling treasure, wall, column, drapes, floor, ceiling,
 * balustrade) from calls into ScenePainter, PagodaPainter, PaintKit, TreasurePainter and
 * HallChromePainter. Each public method starts from blank(), and its call order is its layer
 * order, so moving a call changes what covers what. landing() is the only two-pass picture: its
 * first painter must end before mirrorIntoWater copies the pixels, and a second painter then adds
 * the foreground over the reflection.
 */
#include "background_painter.h"

#include "hall_chrome_painter.h"
#include "pagoda_painter.h"
#include "paint_kit.h"
#include "scene_painter.h"
#include "treasure_painter.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QtMath>

namespace {

// The whole picture as one rectangle, shared by the sky gradient, the dimming fills and the
// vignettes.
constexpr QRectF screen(0, 0, BackgroundPainter::Width, BackgroundPainter::Height);

QImage blank()
{
    // Premultiplied ARGB filled opaque black, so every pixel starts opaque and translucent layers
    // painted later still give an opaque picture.
    QImage image(BackgroundPainter::Width, BackgroundPainter::Height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

// Works on a copy (c is taken by value), so the caller's colour keeps its alpha; `a` is a fraction
// from 0 to 1.
QColor alpha(QColor c, qreal a)
{
    c.setAlphaF(a);
    return c;
}

void gildedStupa(QPainter& p, const QRectF& box, const QColor& halo)
{
    // The parts are built once and used twice: their outline is blurred in the halo colour first,
    // so the glow sits behind the gilded stupa painted over it.
    const auto parts = PagodaPainter::stupaParts(box);
    PaintKit::blurredFill(p, PagodaPainter::outline(parts), halo, 46, {}, 6);
    PagodaPainter::paint(p, parts, PagodaPainter::Finish::Gilded, Qt::black);
}

void duskSky(QPainter& p, qreal horizon)
{
    // Gradient stops must rise from 0 to 1, so the horizon is turned into a fraction of the
    // height, and the horizon should not lie below the bottom edge. With the horizon at half the
    // height, h is 0.5, the orange stop sits at 0.48 and the brightest yellow at 0.5; below it the
    // sky drops straight to the dark final stop.
    const qreal h = horizon / BackgroundPainter::Height;
    ScenePainter::sky(p, screen,
                      {{0.0, QColor(0x12000A)},
                       {h * 0.38, QColor(0x36040F)},
                       {h * 0.66, QColor(0x701016)},
                       {h * 0.86, QColor(0xB63C1E)},
                       {h * 0.96, QColor(0xEA8630)},
                       {h, QColor(0xFFD47C)},
                       {1.0, QColor(0x2A0208)}});
}

// Still water below `waterline`: the scene above it mirrored, softened, darkened and rippled.
void mirrorIntoWater(QImage& image, qreal waterline)
{
    // The reflection copies the band of equal height just above the waterline, from top - depth
    // down to top; that band lies wholly inside the image only while the waterline is at least
    // half the image height.
    const int top = static_cast<int>(waterline);
    const int depth = image.height() - top;
    // Flipping vertically puts the row just above the waterline just below it, as a real
    // reflection would.
    QImage reflection = image.copy(0, top - depth, image.width(), depth).mirrored(false, true);
    // Blurred while still a separate image, so only the reflection softens and the scene above
    // stays sharp.
    PaintKit::blur(reflection, 7);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(0, top, reflection);
    // Darkens with depth: 35 % at the waterline, 85 % at the bottom edge.
    QLinearGradient dim(QPointF(0, top), QPointF(0, image.height()));
    dim.setColorAt(0.0, alpha(QColor(0x1A0208), 0.35));
    dim.setColorAt(1.0, alpha(QColor(0x0A0003), 0.85));
    p.fillRect(QRectF(0, top, image.width(), depth), dim);
    // A fixed seed gives the same ripples on every run.
    QRandomGenerator rng(77);
    const qreal sunX = image.width() / 2.0;
    // t sets depth and size together, and t * t crowds streaks near the waterline. For t = 0.5 a
    // streak sits a quarter of the depth down (plus 4 px), may land up to 390 px either side of
    // the sun, is 2.3 px thick, and directly under the sun has opacity (0.12 + 0.5) × 0.7 ≈ 0.43,
    // fading to 0.084 at the edge of its spread.
    for (int i = 0; i < 260; ++i) {
        const qreal t = rng.generateDouble();
        const qreal y = top + 4 + t * t * depth;
        const qreal spread = 140 + 500 * t;
        const qreal x = sunX + (rng.generateDouble() * 2 - 1) * spread;
        const qreal len = 20 + 90 * rng.generateDouble() * (0.4 + t);
        const qreal near = 1.0 - std::min(1.0, std::abs(x - sunX) / spread);
        p.setPen(QPen(alpha(QColor(0xFFE2A0), (0.12 + 0.5 * near) * (1.0 - 0.6 * t)), 1.2 + 2.2 * t,
                      Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x - len / 2, y), QPointF(x + len / 2, y));
    }
    // A bright line on the waterline, offset half a pixel, hides the seam between the scene and
    // its reflection.
    p.setPen(QPen(alpha(QColor(0xFFD890), 0.5), 2));
    p.drawLine(QPointF(0, top + 0.5), QPointF(image.width(), top + 0.5));
}

// Concentric gold rings with a crown of lotus petals, a halo behind the logo.
void lotusHalo(QPainter& p, QPointF centre, qreal radius, const QColor& line)
{
    // Saved and restored so the pens, brushes and transforms set here do not leak to the caller.
    p.save();
    p.setBrush(Qt::NoBrush);
    // Four rings; the two outer ones (1.0 and 1.06 of the radius) are drawn 3 px thick, the inner
    // pair 2 px.
    for (const qreal k : {0.62, 0.7, 1.0, 1.06}) {
        p.setPen(QPen(line, k > 0.9 ? 3 : 2));
        p.drawEllipse(centre, radius * k, radius * k);
    }
    // 32 petals, each 11.25° apart, run from 0.7 to 0.99 of the radius, so they fill the space
    // between the second ring and the outer pair.
    const int petals = 32;
    p.setPen(QPen(line, 2));
    for (int i = 0; i < petals; ++i) {
        p.save();
        p.translate(centre);
        p.rotate(360.0 * i / petals);
        QPainterPath petal;
        petal.moveTo(0, -radius * 0.7);
        petal.cubicTo(QPointF(radius * 0.09, -radius * 0.78), QPointF(radius * 0.06, -radius * 0.92),
                      QPointF(0, -radius * 0.99));
        petal.cubicTo(QPointF(-radius * 0.06, -radius * 0.92), QPointF(-radius * 0.09, -radius * 0.78),
                      QPointF(0, -radius * 0.7));
        p.drawPath(petal);
        p.restore();
    }
    // 64 dots of radius 3 on a circle at 1.12 of the radius, just outside the outermost ring.
    for (int i = 0; i < 64; ++i) {
        const qreal a = 2 * M_PI * i / 64;
        p.setPen(Qt::NoPen);
        p.setBrush(line);
        p.drawEllipse(centre + QPointF(std::cos(a), std::sin(a)) * radius * 1.12, 3, 3);
    }
    p.restore();
}

// Coins and ingots falling through the side thirds of the picture; the far ones out of focus.
void scatterTreasure(QPainter& p, quint32 seed)
{
    // Seeded, so the same seed always gives the same scatter. Each piece draws its random numbers
    // in field order (braced initialisers run left to right); reordering the fields or the draws
    // changes the picture.
    QRandomGenerator rng(seed);
    struct Piece {
        QPointF at;
        qreal size;
        qreal tilt;
        bool ingot;
    };
    QVector<Piece> far, near;
    // Pieces alternate sides: even i lands at x 330–660, odd i at 1260–1590, leaving the middle
    // clear. Sizes run 10–36, about one piece in five is an ingot, and pieces under size 20 count
    // as far.
    for (int i = 0; i < 26; ++i) {
        const bool left = i % 2 == 0;
        const qreal x = left ? 330 + rng.generateDouble() * 330 : 1260 + rng.generateDouble() * 330;
        const Piece piece{QPointF(x, 60 + rng.generateDouble() * 760), 10 + rng.generateDouble() * 26,
                          0.35 + 0.65 * rng.generateDouble(), rng.bounded(5) == 0};
        (piece.size < 20 ? far : near).push_back(piece);
    }
    // An ingot's box is centred on the point, 2 × size wide and 1.5 × size tall, starting 0.6 ×
    // size above it; size 20 at (400, 300) gives (380, 288, 40, 30).
    const auto draw = [](QPainter& lp, const Piece& piece) {
        if (piece.ingot)
            TreasurePainter::paintIngot(lp, QRectF(piece.at.x() - piece.size, piece.at.y() - piece.size * 0.6,
                                                   piece.size * 2, piece.size * 1.5));
        else
            TreasurePainter::paintCoin(lp, piece.at, piece.size, TreasurePainter::Emblem::Stupa, piece.tilt);
    };
    // Far pieces go first through a soft layer at 75 % opacity, and near pieces are then drawn
    // sharp over them, so near always covers far.
    PaintKit::softLayer(p, 5, [&](QPainter& lp) {
        lp.setOpacity(0.75);
        for (const Piece& piece : far)
            draw(lp, piece);
    });
    for (const Piece& piece : near)
        draw(p, piece);
}

// Dark red lacquered wall with a faint lattice and a warm light on it.
void templeWall(QPainter& p, const QRectF& area, QPointF light)
{
    // Dark at the top and bottom, brightest at mid-height; the warm radiance and the faint lattice
    // go on top in that order.
    QLinearGradient wall(area.topLeft(), area.bottomLeft());
    wall.setColorAt(0.0, QColor(0x2A0206));
    wall.setColorAt(0.5, QColor(0x5A0A0E));
    wall.setColorAt(1.0, QColor(0x2A0206));
    p.fillRect(area, wall);
    ScenePainter::radiance(p, light, area.width() * 0.55, alpha(QColor(0xFF9A4A), 0.4),
                           alpha(QColor(0xC83018), 0.18));
    ScenePainter::lattice(p, area, 70, alpha(QColor(0xFFC860), 0.06));
}

// A gilded column with red lacquer bands.
void column(QPainter& p, const QRectF& box)
{
    p.save();
    // Drop shadow of the whole column, pushed 10 px toward the inside of the screen: right for a
    // column at the left edge, left otherwise.
    PaintKit::blurredFill(
        p,
        [&] {
            QPainterPath path;
            path.addRect(box);
            return path;
        }(),
        QColor(0, 0, 0, 150), 20, QPointF(box.left() < 10 ? 10 : -10, 0));
    p.fillRect(box, PaintKit::cylinderGold(box.left(), box.right()));
    // Bands start 60 px below the top and repeat every 150 px while y stays under bottom − 40. A
    // box from 60 to 1000 gets six bands, at 120, 270, 420, 570, 720 and 870.
    for (qreal y = box.top() + 60; y < box.bottom() - 40; y += 150) {
        const QRectF band(box.left(), y, box.width(), 46);
        QLinearGradient red(band.topLeft(), band.topRight());
        red.setColorAt(0, QColor(0x3A0004));
        red.setColorAt(0.4, QColor(0xC01A1A));
        red.setColorAt(1, QColor(0x3A0004));
        p.fillRect(band, red);
        // 3 px dark trims on the top and bottom edges of each 46 px band; the 32 px tall gold
        // diamond in the middle stays clear of them.
        p.fillRect(QRectF(band.left(), band.top(), band.width(), 3), QColor(0x5A2C00));
        p.fillRect(QRectF(band.left(), band.bottom() - 3, band.width(), 3), QColor(0x5A2C00));
        const QPointF c = band.center();
        QPainterPath diamond;
        diamond.moveTo(c + QPointF(0, -16));
        diamond.lineTo(c + QPointF(14, 0));
        diamond.lineTo(c + QPointF(0, 16));
        diamond.lineTo(c + QPointF(-14, 0));
        diamond.closeSubpath();
        p.fillPath(diamond, PaintKit::gold(c - QPointF(0, 16), c + QPointF(0, 16)));
    }
    p.restore();
}

// Red velvet swags with gold fringe hanging from the upper corners.
void drapes(QPainter& p, qreal width)
{
    // The swag is built once for the left corner; for the right, the painter is moved to `width`
    // and mirrored, so both sides use the same coordinates.
    for (const int side : {-1, 1}) {
        p.save();
        if (side > 0) {
            p.translate(width, 0);
            p.scale(-1, 1);
        }
        QPainterPath swag;
        swag.moveTo(0, 40);
        swag.lineTo(520, 40);
        // The same two curves are repeated in `edge` for the gold trim, so changing one without
        // the other separates the trim from the velvet.
        swag.cubicTo(QPointF(430, 150), QPointF(200, 170), QPointF(90, 300));
        swag.cubicTo(QPointF(60, 360), QPointF(40, 520), QPointF(30, 640));
        swag.lineTo(0, 660);
        swag.closeSubpath();
        PaintKit::blurredFill(p, swag, QColor(0, 0, 0, 160), 22, QPointF(10, 14));
        QLinearGradient velvet(QPointF(0, 40), QPointF(420, 260));
        velvet.setColorAt(0, QColor(0xB0141C));
        velvet.setColorAt(0.5, QColor(0x7A0810));
        velvet.setColorAt(1, QColor(0x3A0206));
        p.fillPath(swag, velvet);
        p.save();
        // Folds are clipped to the swag so the dark and light strokes never spill outside the
        // velvet.
        p.setClipPath(swag);
        for (int i = 0; i < 7; ++i) {
            QPainterPath fold;
            fold.moveTo(40 + i * 70, 40);
            fold.cubicTo(QPointF(20 + i * 60, 160), QPointF(10 + i * 30, 300), QPointF(i * 10, 660));
            p.setPen(QPen(QColor(0, 0, 0, 60), 14));
            p.drawPath(fold);
            p.setPen(QPen(QColor(255, 120, 120, 35), 4));
            p.drawPath(fold.translated(10, 0));
        }
        p.restore();
        QPainterPath edge;
        edge.moveTo(520, 40);
        edge.cubicTo(QPointF(430, 150), QPointF(200, 170), QPointF(90, 300));
        edge.cubicTo(QPointF(60, 360), QPointF(40, 520), QPointF(30, 640));
        PaintKit::strokeGold(p, edge, 6);
        QPen tassels(QBrush(PaintKit::gold(QPointF(0, 0), QPointF(0, 20))), 2.5);
        p.setPen(tassels);
        // Tassels are spaced by fraction of the edge's length (pointAtPercent), from 2 % onward in
        // 3.5 % steps, each hanging 16 px straight down.
        for (qreal t = 0.02; t < 1.0; t += 0.035) {
            const QPointF at = edge.pointAtPercent(t);
            p.drawLine(at, at + QPointF(0, 16));
        }
        p.restore();
    }
}

// Polished dark floor that catches the wall's light.
void polishedFloor(QPainter& p, const QRectF& area)
{
    QLinearGradient floor(area.topLeft(), area.bottomLeft());
    floor.setColorAt(0, QColor(0x3A060A));
    floor.setColorAt(1, QColor(0x120003));
    p.fillRect(area, floor);
    // The pool of light sits 20 px below the floor's top edge, under the wall's light, and a 3 px
    // gold line marks the meeting of wall and floor.
    ScenePainter::radiance(p, QPointF(area.center().x(), area.top() + 20), area.width() * 0.4,
                           alpha(QColor(0xFFB060), 0.25), alpha(QColor(0xFF7A30), 0.08));
    p.fillRect(QRectF(area.left(), area.top(), area.width(), 3), alpha(QColor(0xFFC860), 0.6));
}

// Beams and brackets of a teak ceiling along the top edge.
void ceilingBeams(QPainter& p, qreal width)
{
    QLinearGradient beam(QPointF(0, 0), QPointF(0, 90));
    beam.setColorAt(0, QColor(0x120002));
    beam.setColorAt(1, QColor(0x3A0608));
    p.fillRect(QRectF(0, 0, width, 90), beam);
    // The gold strip (84–94) overlaps the bottom of the 90 px beam band, so no seam shows between
    // them.
    p.fillRect(QRectF(0, 84, width, 10), PaintKit::gold(QPointF(0, 84), QPointF(0, 94)));
    // Brackets every 192 px starting at 96, so each is centred in a 192 px bay; each hangs from
    // the strip's bottom at 94 down to a point at 140.
    for (qreal x = 96; x < width; x += 192) {
        QPainterPath bracket;
        bracket.moveTo(x - 40, 94);
        bracket.quadTo(QPointF(x - 10, 100), QPointF(x, 140));
        bracket.quadTo(QPointF(x + 10, 100), QPointF(x + 40, 94));
        bracket.closeSubpath();
        p.fillPath(bracket, PaintKit::gold(QPointF(0, 94), QPointF(0, 140)));
    }
}

// A stone balustrade with gilded posts along the bottom of a terrace.
void balustrade(QPainter& p, const QRectF& area)
{
    p.save();
    QLinearGradient stone(area.topLeft(), area.bottomLeft());
    stone.setColorAt(0, QColor(0x4A0A0E));
    stone.setColorAt(1, QColor(0x14000A));
    // Stone starts 30 px down, and the top rail (18–34) overlaps it so the balusters hang from the
    // rail.
    p.fillRect(QRectF(area.left(), area.top() + 30, area.width(), area.height() - 30), stone);
    p.fillRect(QRectF(area.left(), area.top() + 18, area.width(), 16),
               PaintKit::gold(QPointF(0, area.top() + 18), QPointF(0, area.top() + 34)));
    // Balusters every 80 px starting at 40, running from the rail at top + 34 to top + 130 and
    // bulging to ±22 px halfway; the bottom rail (128–142) covers their feet. For a terrace at 800
    // the rails span 818–834 and 928–942.
    for (qreal x = 40; x < area.width(); x += 80) {
        QPainterPath baluster;
        baluster.moveTo(x - 10, area.top() + 34);
        baluster.quadTo(QPointF(x - 22, area.top() + 80), QPointF(x - 8, area.top() + 130));
        baluster.lineTo(x + 8, area.top() + 130);
        baluster.quadTo(QPointF(x + 22, area.top() + 80), QPointF(x + 10, area.top() + 34));
        baluster.closeSubpath();
        p.fillPath(baluster, PaintKit::cylinderGold(x - 20, x + 20));
    }
    p.fillRect(QRectF(area.left(), area.top() + 128, area.width(), 14),
               PaintKit::gold(QPointF(0, area.top() + 128), QPointF(0, area.top() + 142)));
    p.restore();
}

} // namespace

QImage BackgroundPainter::landing()
{
    QImage image = blank();
    const qreal horizon = 792;
    const qreal waterline = 838;
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The sky's brightest stop is placed 10 px above the waterline, 36 px below the horizon
        // the distant temples use.
        duskSky(p, waterline - 10);
        ScenePainter::radiance(p, QPointF(960, horizon), 980, alpha(QColor(0xFFE9A8), 0.8),
                               alpha(QColor(0xFF8A2A), 0.32));
        ScenePainter::sunburst(p, QPointF(960, horizon - 60), 1400, 40, alpha(QColor(0xFFE4A0), 0.13));
        ScenePainter::mist(p, QRectF(0, 430, 1920, 240), 11, alpha(QColor(0xFF9E62), 0.22));
        ScenePainter::bokeh(p, QRectF(0, 0, 1920, 700), 70, 5, alpha(QColor(0xFFD98A), 0.45), 24);
        ScenePainter::templePlain(p, horizon, 1920, 21, QColor(0x5A141C), alpha(QColor(0xFFB85A), 0.6), 0.75);
        ScenePainter::mist(p, QRectF(0, horizon - 40, 1920, 70), 13, alpha(QColor(0xFFB878), 0.3));
        // The stupa's box runs from 330 to 840, 2 px past the waterline, so its base meets the
        // water with no gap.
        gildedStupa(p, QRectF(800, 330, 320, waterline - 328), alpha(QColor(0xFFD884), 0.65));
        ScenePainter::templePlain(p, waterline - 26, 1920, 47, QColor(0x2E050C),
                                  alpha(QColor(0xFF9A40), 0.55), 1.2);
    }
    mirrorIntoWater(image, waterline);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    ScenePainter::mist(p, QRectF(0, waterline - 20, 1920, 60), 17, alpha(QColor(0xFFC080), 0.28));
    // Two silhouette pavilions 860 px wide, starting at x −300 and 1360, each cut by a screen edge
    // and set on a dark bar that grounds it.
    for (const qreal x : {-300.0, 1360.0}) {
        p.fillRect(QRectF(x + 40, 1030, 780, 60), QColor(0x100104));
        PagodaPainter::paintPavilion(p, QRectF(x, 220, 860, 820), 5, PagodaPainter::Finish::Silhouette,
                                     QColor(0x180206), alpha(QColor(0xFFC860), 0.9));
    }
    ScenePainter::palm(p, QPointF(520, 1040), 360, 0.12, QColor(0x170105));
    ScenePainter::palm(p, QPointF(1410, 1040), 320, -0.16, QColor(0x170105));
    QLinearGradient ground(QPointF(0, 930), QPointF(0, 1080));
    ground.setColorAt(0.0, alpha(QColor(0x0A0003), 0.0));
    ground.setColorAt(1.0, alpha(QColor(0x0A0003), 0.85));
    p.fillRect(QRectF(0, 930, 1920, 150), ground);
    // The glints fall on the stupa's spire and body.
    for (const QPointF& at : {QPointF(960, 342), QPointF(932, 560), QPointF(1014, 470)})
        PaintKit::glint(p, at, 26, alpha(QColor(0xFFFBE8), 0.9));
    // The vignette is painted last so it darkens every layer, the reflection included.
    ScenePainter::vignette(p, screen, 0.6);
    return image;
}

QImage BackgroundPainter::loading()
{
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // One centre for the base gradient, sunburst, radiance and halo, so they all radiate from the
    // same point.
    const QPointF heart(960, 340);
    QRadialGradient base(heart, 1350);
    base.setColorAt(0.0, QColor(0x9A1414));
    base.setColorAt(0.35, QColor(0x5A0610));
    base.setColorAt(0.8, QColor(0x22020A));
    base.setColorAt(1.0, QColor(0x12000A));
    p.fillRect(screen, base);
    ScenePainter::sunburst(p, heart, 1500, 48, alpha(QColor(0xFFD27A), 0.16));
    ScenePainter::radiance(p, heart, 720, alpha(QColor(0xFFE6A0), 0.5), alpha(QColor(0xFF7A20), 0.22));
    lotusHalo(p, heart, 400, alpha(QColor(0xFFD36A), 0.24));
    ScenePainter::bokeh(p, QRectF(0, 0, 1920, 900), 80, 9, alpha(QColor(0xFFD98A), 0.4), 22);
    scatterTreasure(p, 19);
    // Gilded pavilions 560 px wide at x −150 and 1510, each partly off its side of the screen.
    for (const qreal x : {-150.0, 1510.0})
        PagodaPainter::paintPavilion(p, QRectF(x, 70, 560, 960), 7, PagodaPainter::Finish::Gilded,
                                     QColor(0x3A0408));
    // Two overlapping cloud bands, the darker lower one painted second so it sits in front.
    ScenePainter::cloudBand(p, QRectF(-60, 850, 2040, 150), 3, QColor(0xD0483A), QColor(0x6A0C14));
    ScenePainter::cloudBand(p, QRectF(-90, 930, 2100, 160), 8, QColor(0x9A2028), QColor(0x3A0410));
    // The last 120 px fade to 80 % black to ground the clouds.
    QLinearGradient floor(QPointF(0, 960), QPointF(0, 1080));
    floor.setColorAt(0.0, alpha(QColor(0x0A0003), 0.0));
    floor.setColorAt(1.0, alpha(QColor(0x0A0003), 0.8));
    p.fillRect(QRectF(0, 960, 1920, 120), floor);
    ScenePainter::vignette(p, screen, 0.55);
    return image;
}

QImage BackgroundPainter::hall()
{
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal floorTop = 640;
    templeWall(p, QRectF(0, 0, 1920, floorTop + 2), QPointF(960, 330));
    // a row of arched niches with roof crests along the back wall
    for (int i = 0; i < 5; ++i) {
        // Five niches centred at 192, 576, 960, 1344 and 1728, one in each fifth of a 1920 px
        // wall, each running from 190 down to the floor.
        const qreal cx = 192 + i * 384;
        const QRectF niche(cx - 120, 190, 240, floorTop - 190);
        QPainterPath arch;
        arch.moveTo(niche.bottomLeft());
        arch.lineTo(niche.left(), niche.top() + 110);
        arch.quadTo(QPointF(niche.left(), niche.top() + 20), QPointF(cx, niche.top()));
        arch.quadTo(QPointF(niche.right(), niche.top() + 20), QPointF(niche.right(), niche.top() + 110));
        arch.lineTo(niche.bottomRight());
        arch.closeSubpath();
        QLinearGradient deep(niche.topLeft(), niche.bottomLeft());
        deep.setColorAt(0, QColor(0x1A0206));
        deep.setColorAt(1, QColor(0x3A060A));
        p.fillPath(arch, deep);
        ScenePainter::radiance(p, QPointF(cx, niche.top() + 160), 170, alpha(QColor(0xFFB050), 0.28),
                               alpha(QColor(0xFF7A20), 0.1));
        PaintKit::strokeGold(p, arch, 4);
        // The roof crests run from 30 to 205, overlapping the niche tops; the ceiling painted next
        // covers everything above 94, so the crests seem to rise from behind the beams.
        PagodaPainter::paint(p, PagodaPainter::pyatthatParts(QRectF(cx - 110, 30, 220, 175), 3),
                             PagodaPainter::Finish::Gilded, Qt::black);
    }
    ceilingBeams(p, 1920);
    // The lanterns hang at 118, just under the brackets' tips, at x values that fall between
    // niches.
    for (const qreal x : {384.0, 768.0, 1152.0, 1536.0})
        ScenePainter::lantern(p, QPointF(x, 118), 64, QColor(0xD01818));
    ScenePainter::carpet(p, QRectF(0, floorTop, 1920, 1080 - floorTop), 960, QColor(0x6A0A10));
    // The skirting gradient straddles the floor's top edge, so the gold band covers the join
    // between wall and carpet.
    QLinearGradient skirting(QPointF(0, floorTop - 14), QPointF(0, floorTop + 4));
    skirting.setColorAt(0, QColor(0xFFE08A));
    skirting.setColorAt(1, QColor(0x8A5200));
    p.fillRect(QRectF(0, floorTop - 12, 1920, 14), skirting);
    ScenePainter::bokeh(p, QRectF(0, 140, 1920, 480), 40, 41, alpha(QColor(0xFFD98A), 0.3), 18);
    ScenePainter::vignette(p, screen, 0.65);
    return image;
}

QImage BackgroundPainter::gameScreen()
{
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    templeWall(p, screen, QPointF(960, 520));
    // a great gilded roof in line art high on the wall, framed by two columns
    const auto roof = PagodaPainter::pyatthatParts(QRectF(520, 80, 880, 700), 5);
    // The roof is a translucent dark fill plus a faint gold outline, line art that recedes behind
    // the foreground.
    p.fillPath(PagodaPainter::outline(roof), alpha(QColor(0x1E0204), 0.35));
    p.setPen(QPen(alpha(QColor(0xFFC860), 0.22), 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(PagodaPainter::outline(roof));
    // Columns 70 px wide at 0 and 1850, so the right one ends at x 1920.
    for (const qreal x : {0.0, 1850.0})
        column(p, QRectF(x, 60, 70, 940));
    drapes(p, 1920);
    for (const qreal x : {250.0, 1670.0})
        ScenePainter::lantern(p, QPointF(x, 96), 70, QColor(0xD01818));
    polishedFloor(p, QRectF(0, 820, 1920, 200));
    // The chrome goes last so no scenery covers the top bar or the bottom band.
    HallChromePainter::topBar(p, Width);
    HallChromePainter::bottomBand(p, Width, Height);
    return image;
}

QImage BackgroundPainter::roomList()
{
    QImage image = blank();
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        duskSky(p, 760);
        ScenePainter::radiance(p, QPointF(960, 700), 900, alpha(QColor(0xFFE9A8), 0.55),
                               alpha(QColor(0xFF8A2A), 0.25));
        ScenePainter::sunburst(p, QPointF(960, 660), 1300, 36, alpha(QColor(0xFFE4A0), 0.1));
        ScenePainter::templePlain(p, 730, 1920, 5, QColor(0x5A141C), alpha(QColor(0xFFB85A), 0.6), 0.9);
        ScenePainter::templePlain(p, 790, 1920, 15, QColor(0x30050C), alpha(QColor(0xFF9A40), 0.5), 1.5);
        // Dims 35 % at the top, eases to 20 % at 70 % of the height, then deepens to 90 % at the
        // bottom, so the foreground terrace stands out.
        QLinearGradient dim(QPointF(0, 0), QPointF(0, 1080));
        dim.setColorAt(0.0, alpha(QColor(0x0A0003), 0.35));
        dim.setColorAt(0.7, alpha(QColor(0x0A0003), 0.2));
        dim.setColorAt(1.0, alpha(QColor(0x0A0003), 0.9));
        p.fillRect(screen, dim);
        // a balustrade in the foreground, the hall's terrace over the plain
        balustrade(p, QRectF(0, 800, 1920, 180));
        for (const qreal x : {0.0, 1850.0})
            column(p, QRectF(x, 60, 70, 940));
        drapes(p, 1920);
        HallChromePainter::topBar(p, Width);
        HallChromePainter::bottomBand(p, Width, Height);
        // This vignette, lighter than the others, is painted after the chrome and so darkens the
        // bars' corners too.
        ScenePainter::vignette(p, screen, 0.4);
    }
    return image;
}
