/*
 * Paints the cabinet's pictures with QPainter: cell backgrounds, the top and bottom bars, animated
 * full-body frames with their border, and curtain frames. The bar and curtain sizes and the pill
 * layout come from DemoCabinet, so the art lines up with where the client puts its read-outs. The
 * full-body pictures use a fixed 330 by 480 window. The shared helpers paintPanel, paintGem and
 * accentOf combine with PicturePainter's gradients, rays, sparkles and text. Animated pictures
 * take frame and frames and derive t = frame / frames; the sine terms built from t repeat each
 * loop.
 */
#include "media/cabinet_painter.h"

#include "media/picture_painter.h"

#include "core/demo_cabinet.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
const QColor kLacquer(0x6E, 0x04, 0x10);
const QColor kDeepLacquer(0x24, 0x00, 0x06);
const QColor kDarkGold(0x8A, 0x5A, 0x00);

// A lacquered panel with a double gold rim and a gloss band across its upper half.
void paintPanel(QPainter& p, const QRectF& box, double radius, const QColor& top, const QColor& bottom)
{
    p.setPen(Qt::NoPen);
    p.setBrush(PicturePainter::goldGradient(box));
    p.drawRoundedRect(box, radius, radius);
    p.setBrush(kDeepLacquer);
    p.drawRoundedRect(box.adjusted(4, 4, -4, -4), radius - 2, radius - 2);
    QLinearGradient body(box.topLeft(), box.bottomLeft());
    body.setColorAt(0, top);
    body.setColorAt(1, bottom);
    p.setBrush(body);
    const QRectF inner = box.adjusted(7, 7, -7, -7);
    p.drawRoundedRect(inner, radius - 4, radius - 4);
    QLinearGradient gloss(inner.topLeft(), QPointF(inner.left(), inner.center().y()));
    gloss.setColorAt(0, QColor(255, 255, 255, 70));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(gloss);
    p.drawRoundedRect(QRectF(inner.left() + 6, inner.top() + 2, inner.width() - 12, inner.height() * 0.45),
                      radius - 6, radius - 6);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xFF, 0xE0, 0x80, 150), 1.5));
    p.drawRoundedRect(inner.adjusted(3, 3, -3, -3), radius - 6, radius - 6);
}

// A gem set in gold.
void paintGem(QPainter& p, const QPointF& at, double r, const QColor& colour)
{
    // The gold ring is 3 wider than the stone; for r = 11 the ring radius is 14. The gradient
    // focus and the white highlight both sit up and left of centre, so the light appears to come
    // from one side.
    p.setPen(Qt::NoPen);
    p.setBrush(PicturePainter::goldGradient(QRectF(at.x() - r - 3, at.y() - r - 3, 2 * r + 6, 2 * r + 6)));
    p.drawEllipse(at, r + 3, r + 3);
    QRadialGradient stone(at - QPointF(r * 0.35, r * 0.35), r * 1.4);
    stone.setColorAt(0, colour.lighter(190));
    stone.setColorAt(0.5, colour);
    stone.setColorAt(1, colour.darker(220));
    p.setBrush(stone);
    p.drawEllipse(at, r, r);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(at - QPointF(r * 0.35, r * 0.4), r * 0.28, r * 0.2);
}

QColor accentOf(const QString& key)
{
    // Theme keys other than the three named ones fall back to the lacquer red.
    if (key == QLatin1String("buffalo"))
        return QColor(0x5A, 0x1E, 0x78);
    if (key == QLatin1String("antelope"))
        return QColor(0x0B, 0x6E, 0x55);
    if (key == QLatin1String("eagle"))
        return QColor(0x1A, 0x46, 0x8A);
    return kLacquer;
}

} // namespace

QImage CabinetPainter::cellBackground(const QString& kind)
{
    QImage image = PicturePainter::canvas(256, 256);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A 256 square canvas with an 8 margin gives a 240 box. Any kind other than "burst" gets the
    // jewel tile.
    const QRectF box(8, 8, 240, 240);
    if (kind == QLatin1String("burst")) {
        // A golden sunburst with a soft halo, for the scatter's celebration.
        QRadialGradient halo(box.center(), 124);
        halo.setColorAt(0, QColor(0xFF, 0xF4, 0xB0, 230));
        halo.setColorAt(0.45, QColor(0xFF, 0xB3, 0x00, 150));
        halo.setColorAt(1, QColor(0xFF, 0x6A, 0x00, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(box.center(), 124, 124);
        PicturePainter::paintRays(p, box.center(), 124, 0.0, 16, QColor(0xFF, 0xF8, 0xD0, 190));
        PicturePainter::paintRays(p, box.center(), 96, 0.5, 16, QColor(0xFF, 0xC1, 0x07, 160));
        for (int i = 0; i < 6; ++i) {
            // Six sparkles, 60 degrees apart and turned 0.4 radians, sit on radius 96, where the
            // inner ray ring ends.
            const double a = 2 * kPi * i / 6 + 0.4;
            PicturePainter::paintSparkle(p, box.center() + QPointF(std::cos(a), std::sin(a)) * 96, 9, 0.9);
        }
        return image;
    }
    // A jewel-box tile: gold bevel, ruby velvet, a darker well and a glassy top sheen.
    p.setPen(Qt::NoPen);
    // The shadow is drawn first, 5 lower, so the gold bevel covers all of it but the bottom edge.
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawRoundedRect(box.translated(0, 5), 34, 34);
    p.setBrush(PicturePainter::goldGradient(box));
    p.drawRoundedRect(box, 34, 34);
    p.setBrush(kDarkGold);
    p.drawRoundedRect(box.adjusted(7, 7, -7, -7), 28, 28);
    // The velvet's centre is raised 26, which makes the top of the tile brighter than the bottom.
    QRadialGradient velvet(box.center() - QPointF(0, 26), 150);
    velvet.setColorAt(0, QColor(0xC8, 0x1E, 0x32));
    velvet.setColorAt(0.55, QColor(0x7A, 0x06, 0x16));
    velvet.setColorAt(1, QColor(0x2C, 0x00, 0x06));
    p.setBrush(velvet);
    p.drawRoundedRect(box.adjusted(10, 10, -10, -10), 26, 26);
    QLinearGradient sheen(box.topLeft(), QPointF(box.left(), box.center().y()));
    sheen.setColorAt(0, QColor(255, 255, 255, 80));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(sheen);
    p.drawRoundedRect(QRectF(box.left() + 20, box.top() + 14, box.width() - 40, box.height() * 0.42), 22, 22);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xFF, 0xE9, 0xA0, 160), 2));
    p.drawRoundedRect(box.adjusted(14, 14, -14, -14), 22, 22);
    return image;
}

QImage CabinetPainter::topBar(const DemoTheme& theme)
{
    // The read-outs are drawn over this picture where the client's row puts them: one recessed
    // pill under each, gems only between and beside the pills.
    const QSize size = DemoCabinet::topBarPictureSize();
    const int w = size.width();
    const int h = size.height();
    QImage image = PicturePainter::canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = accentOf(theme.key);
    // The panel stops 22 above the bottom. That strip holds the fringe drops, which run from h -
    // 24 to h - 4.
    paintPanel(p, QRectF(4, 4, w - 8, h - 26), 30, accent.lighter(135), kDeepLacquer);
    const QList<QRectF> pills = DemoCabinet::topBarPills();
    for (const QRectF& pill : pills) {
        p.setPen(QPen(PicturePainter::goldGradient(pill), 4));
        QLinearGradient inside(pill.topLeft(), pill.bottomLeft());
        inside.setColorAt(0, QColor(0x0C, 0x00, 0x02));
        inside.setColorAt(1, QColor(0x3A, 0x02, 0x0A));
        p.setBrush(inside);
        p.drawRoundedRect(pill, 36, 36);
    }
    // Every gem is centred on the first pill's vertical middle, and pills must not be empty
    // because first() and last() are read. One small red gem sits halfway between each
    // neighbouring pair of pills.
    const double middle = pills.first().center().y();
    for (int i = 0; i + 1 < pills.size(); ++i)
        paintGem(p, QPointF((pills[i].right() + pills[i + 1].left()) / 2, middle), 11, QColor(0xD0, 0x10, 0x20));
    // The two large green gems sit roughly halfway into the margins left and right of the pills,
    // each pulled 6 inward.
    paintGem(p, QPointF(pills.first().left() / 2 + 6, middle), 20, QColor(0x10, 0x90, 0x40));
    paintGem(p, QPointF((w + pills.last().right()) / 2 - 6, middle), 20, QColor(0x10, 0x90, 0x40));
    // Gold fringe under the bar.
    for (int x = 40; x < w - 40; x += 28) {
        p.setPen(Qt::NoPen);
        p.setBrush(PicturePainter::goldGradient(QRectF(x - 6, h - 26, 12, 24)));
        QPainterPath drop;
        drop.moveTo(x - 6, h - 24);
        drop.lineTo(x + 6, h - 24);
        drop.lineTo(x, h - 4);
        drop.closeSubpath();
        p.drawPath(drop);
    }
    return image;
}

QImage CabinetPainter::bottomBar(const DemoTheme& theme)
{
    // As wide for its height as the bar, which the picture covers: nothing is cropped.
    const QSize size = DemoCabinet::bottomBarPictureSize();
    const int w = size.width();
    const int h = size.height();
    QImage image = PicturePainter::canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = accentOf(theme.key);
    // Gold crown moulding along the top, under the bar's own border line.
    p.setPen(Qt::NoPen);
    // The moulding is drawn first. The panel starting at y = 10 then covers its lower part, and
    // the small gems at y = 10 sit on that seam.
    p.setBrush(PicturePainter::goldGradient(QRectF(0, 0, w, 18)));
    p.drawRoundedRect(QRectF(10, 1, w - 20, 16), 8, 8);
    paintPanel(p, QRectF(4, 10, w - 8, h - 14), 30, accent.lighter(120), QColor(0x16, 0x00, 0x04));
    // A brushed metal lip along the console's front edge, below the controls' texts.
    const QRectF strip(60, h - 9, w - 120, 6);
    QLinearGradient metal(strip.topLeft(), strip.bottomLeft());
    metal.setColorAt(0, QColor(0xFF, 0xEF, 0xB5));
    metal.setColorAt(0.5, QColor(0xB8, 0x86, 0x1E));
    metal.setColorAt(1, QColor(0x6A, 0x42, 0x00));
    p.setBrush(metal);
    p.drawRoundedRect(strip, 3, 3);
    // The buttons and the status box cover the console's face: its only jewels sit on the moulding.
    for (const double x : {50.0, w - 50.0})
        paintGem(p, QPointF(x, 10), 8, QColor(0xD0, 0x10, 0x20));
    return image;
}

QImage CabinetPainter::fullBodyFrame(const DemoTheme& theme, int frame, int frames, bool win)
{
    const int w = 330;
    const int h = 480;
    QImage image = PicturePainter::canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double t = double(frame) / frames;
    // beat swings between 0 and 1: frame 0 gives 0.5 and a quarter of the loop gives 1.
    const double beat = 0.5 + 0.5 * std::sin(2 * kPi * t);

    // A gold cabinet panel over the whole box, so that nothing of the cells it takes over shows past
    // its edge, with an arched window of crimson sky behind the king.
    const QRectF whole(2, 2, w - 4, h - 4);
    p.setPen(Qt::NoPen);
    p.setBrush(PicturePainter::goldGradient(whole));
    p.drawRoundedRect(whole, 22, 22);
    p.setBrush(kDeepLacquer);
    p.drawRoundedRect(whole.adjusted(6, 6, -6, -6), 17, 17);
    // The arch has straight sides from 110 below the top, a dome of two cubic curves meeting at
    // the top centre, and bottom corners of radius 24.
    const QRectF box(14, 14, w - 28, h - 28);
    QPainterPath arch;
    arch.moveTo(box.left(), box.bottom() - 24);
    arch.lineTo(box.left(), box.top() + 110);
    arch.cubicTo(box.left(), box.top() + 20, box.center().x() - 60, box.top(), box.center().x(), box.top());
    arch.cubicTo(box.center().x() + 60, box.top(), box.right(), box.top() + 20, box.right(), box.top() + 110);
    arch.lineTo(box.right(), box.bottom() - 24);
    arch.quadTo(box.right(), box.bottom(), box.right() - 24, box.bottom());
    arch.lineTo(box.left() + 24, box.bottom());
    arch.quadTo(box.left(), box.bottom(), box.left(), box.bottom() - 24);
    p.setPen(Qt::NoPen);
    p.setBrush(PicturePainter::goldGradient(box));
    p.drawPath(arch);
    // save and restore bracket the clip to the inner arch, so the rim line and top gem drawn
    // afterwards are not clipped.
    p.save();
    QTransform inset;
    inset.translate(box.center().x(), box.center().y());
    // Scaling about the centre shrinks the arch by 20 in each direction. With the 302 wide box the
    // inner arch is 282 wide, about 10 inside on each side.
    inset.scale((box.width() - 20) / box.width(), (box.height() - 20) / box.height());
    inset.translate(-box.center().x(), -box.center().y());
    const QPainterPath inner = inset.map(arch);
    p.setClipPath(inner);
    QRadialGradient sky(QPointF(w / 2.0, h * 0.38), h * 0.7);
    sky.setColorAt(0, QColor(0xFF, 0xC2, 0x4A));
    sky.setColorAt(0.35, accentOf(theme.key).lighter(170));
    sky.setColorAt(1, QColor(0x1A, 0x00, 0x04));
    p.fillRect(image.rect(), sky);
    // A win uses 24 rays instead of 18, moves the ray phase twice as fast, and raises the alpha
    // range to 140–210 from 90–160.
    PicturePainter::paintRays(p, QPointF(w / 2.0, h * 0.38), h * 0.75, win ? 2 * t : t, win ? 24 : 18,
                              QColor(0xFF, 0xF2, 0xB0, int((win ? 140 : 90) + 70 * beat)));
    // The king's medallion, breathing with the beat.
    const QImage king = PicturePainter::symbol(theme.hero);
    // The medallion grows from 250 by up to 5%, or 10% on a win; with beat = 1 on a win it is 275.
    const double size = 250 * (1.0 + (win ? 0.1 : 0.05) * beat);
    p.drawImage(QRectF(w / 2.0 - size / 2, h * 0.38 - size / 2, size, size), king);
    // The name plate.
    const QRectF plate(34, h - 120, w - 68, 64);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawRoundedRect(plate.translated(0, 4), 16, 16);
    p.setBrush(PicturePainter::goldGradient(plate));
    p.drawRoundedRect(plate, 16, 16);
    p.setBrush(QColor(0x8A, 0x00, 0x12));
    p.drawRoundedRect(plate.adjusted(5, 5, -5, -5), 12, 12);
    PicturePainter::paintGoldText(p, win ? QStringLiteral("BIG WIN") : QStringLiteral("KING"),
                                  plate.adjusted(10, 6, -10, -6), 30,
                                  QColor(0xFF, 0xD5, 0x4A), QColor(0x3A, 0x00, 0x00), 2);
    // Sparkles travelling up the window.
    const int sparkles = win ? 14 : 7;
    for (int i = 0; i < sparkles; ++i) {
        const double phase = std::fmod(t + i / double(sparkles), 1.0);
        // Columns are spread by 40 + (i * 47) mod (w - 80); for i = 6 that gives 40 + 282 mod 250
        // = 72. Each sparkle rises from 0.85h to 0.10h, and its size and opacity follow sin(pi *
        // phase). They are zero at both ends, so the wrap of fmod is not visible.
        const QPointF at(40 + (i * 47) % (w - 80), h * 0.85 - phase * h * 0.75);
        PicturePainter::paintSparkle(p, at, 6 + 6 * std::sin(kPi * phase), std::sin(kPi * phase));
    }
    p.restore();
    // Inner rim.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xFF, 0xF3, 0xC0, 200), 2));
    p.drawPath(inner);
    // Drawn after restore, so the gem is not clipped; it sits on the arch's top edge.
    paintGem(p, QPointF(w / 2.0, 22), 12, QColor(0xD0, 0x10, 0x20));
    return image;
}

QImage CabinetPainter::fullBodyBorder(int frame, int frames)
{
    // The tall window's size, so that the rim lies on the window's edge.
    const int w = 330;
    const int h = 480;
    QImage image = PicturePainter::canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = double(frame) / frames;
    const QRectF rim(5, 5, w - 10, h - 10);
    // Four halo strokes go from 16 wide at alpha 40 down to 4 wide at alpha 70, so the glow is
    // densest next to the gold line drawn after them.
    for (int glow = 4; glow >= 1; --glow) {
        p.setPen(QPen(QColor(0xFF, 0xD5, 0x4A, 40 + 10 * (4 - glow)), 4.0 * glow));
        p.drawRoundedRect(rim, 28, 28);
    }
    p.setPen(QPen(PicturePainter::goldGradient(rim), 5));
    p.drawRoundedRect(rim, 28, 28);
    // Sparkles chasing each other round the rim.
    QPainterPath path;
    // The same rounded rectangle, as a path, lets pointAtPercent place the sparkles. The six
    // sparkles stay a sixth of the rim apart and wrap through fmod.
    path.addRoundedRect(rim, 28, 28);
    for (int i = 0; i < 6; ++i) {
        const double at = std::fmod(t + i / 6.0, 1.0);
        PicturePainter::paintSparkle(p, path.pointAtPercent(at), 14, 1.0);
    }
    return image;
}

QImage CabinetPainter::curtainFrame(int frame, int frames)
{
    // Wider than any cell, so that covering a cell makes it the cell's height; the curtain is a
    // centred square the size of a symbol, the rest stays clear.
    const QSize size = DemoCabinet::curtainPictureSize();
    const int w = size.width();
    const int h = size.height();
    QImage image = PicturePainter::canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = h * DemoCabinet::kCurtainSquare;
    // The curtain is a centred square whose side is the picture height times kCurtainSquare.
    // Clipping to its rounded window keeps the rest of the picture clear.
    const QRectF box((w - side) / 2, (h - side) / 2, side, side);
    QPainterPath window;
    window.addRoundedRect(box, 14, 14);
    p.setClipPath(window);
    const double t = double(frame) / frames;
    // Velvet folds: vertical bands whose light shifts as the cloth sways.
    const int folds = 6;
    for (int i = 0; i < folds; ++i) {
        // sway ranges over plus or minus 6. It shifts each band by at most 1.8 and moves the
        // highlight stop within 0.45 ± 0.1. The extra 1 of width and the 2 of bleed on each side
        // keep neighbouring bands from leaving gaps.
        const double sway = 6 * std::sin(2 * kPi * (t + i / double(folds)));
        const QRectF band(box.left() + i * side / folds + sway * 0.3, box.top(), side / folds + 1, side);
        QLinearGradient fold(band.topLeft(), band.topRight());
        fold.setColorAt(0, QColor(0x3A, 0x00, 0x08));
        fold.setColorAt(0.45 + sway / 60.0, QColor(0xD6, 0x1A, 0x2E));
        fold.setColorAt(1, QColor(0x4A, 0x00, 0x0A));
        p.fillRect(band.adjusted(-2, 0, 2, 0), fold);
    }
    // Shade towards the hem and a gold pelmet with tassels.
    QLinearGradient shade(0, box.top(), 0, box.bottom());
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 120));
    p.fillRect(box, shade);
    const QRectF pelmet(box.left(), box.top(), side, 26);
    p.setPen(Qt::NoPen);
    p.setBrush(PicturePainter::goldGradient(pelmet));
    p.drawRect(pelmet);
    for (double x = box.left() + 8; x < box.right() - 8; x += 24) {
        // Using x in the phase puts neighbouring tassels out of step, with each swinging by up to
        // 3.
        const double swing = 3 * std::sin(2 * kPi * t + x);
        p.setBrush(PicturePainter::goldGradient(QRectF(x, 22, 14, 20)));
        QPainterPath tassel;
        tassel.moveTo(x + 3, pelmet.bottom());
        tassel.lineTo(x + 10, pelmet.bottom());
        tassel.lineTo(x + 12 + swing, pelmet.bottom() + 16);
        tassel.lineTo(x + 1 + swing, pelmet.bottom() + 16);
        tassel.closeSubpath();
        p.drawPath(tassel);
    }
    paintGem(p, QPointF(w / 2.0, pelmet.center().y()), 8, QColor(0xD0, 0x10, 0x20));
    // Clipping is turned off so the gold outline is stroked on both sides of the window's edge.
    p.setClipping(false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(PicturePainter::goldGradient(box), 4));
    p.drawPath(window);
    return image;
}
