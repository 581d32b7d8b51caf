/*
 * Paints the round page arrows, the back button and a radial backdrop onto a QPainter. Each drawer
 * falls back to drawn shapes when its picture is null. drawSideArrow and drawBackButton wrap their
 * work in save and restore, so their render hints, pen, brush and mirror transform do not reach
 * the caller. Both share the private arrow icon.
 */
#include "screens/road/paint.h"

#include "screens/road/style.h"
#include "widgets/screen_paint.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace road_paint {

namespace {
// A white arrow pointing right (or left), centred on centre.
void drawArrowIcon(QPainter& p, const QPointF& centre, double size, bool left)
{
    // The shaft runs from centre minus half to centre plus half along dir. With size 36, half is
    // 12.24 and each head stroke reaches 10.08 back from the tip and 10.08 above or below it.
    const double half = size * 0.34;
    const double dir = left ? -1.0 : 1.0;
    QPainterPath path;
    path.moveTo(centre.x() - dir * half, centre.y());
    path.lineTo(centre.x() + dir * half, centre.y());
    // A second moveTo starts a separate subpath, so the two head strokes meet at the tip without
    // being joined to the shaft's start.
    path.moveTo(centre.x() + dir * (half - size * 0.28), centre.y() - size * 0.28);
    path.lineTo(centre.x() + dir * half, centre.y());
    path.lineTo(centre.x() + dir * (half - size * 0.28), centre.y() + size * 0.28);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, size * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}
} // namespace

void drawRadialFallback(QPainter& p, const QRectF& box, QRgb centre, QRgb edge)
{
    // The radius is half the longer side, so points past it, such as the corners, keep the edge
    // colour under the gradient's default pad spread.
    QRadialGradient gradient(box.center(), std::max(box.width(), box.height()) / 2);
    gradient.setColorAt(0, QColor::fromRgba(centre));
    gradient.setColorAt(1, QColor::fromRgba(edge));
    p.fillRect(box, gradient);
}

void drawSideArrow(QPainter& p, const QRectF& box, const QImage& picture, bool left, QRgb glow, double iconSize)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QRadialGradient halo(box.center(), box.width() / 2);
    QColor glowColour = QColor::fromRgba(glow);
    // The glow stays solid out to 70% of the radius, then fades to a fully transparent copy of the
    // same colour at the rim, so the halo has no hard edge.
    halo.setColorAt(0.7, glowColour);
    glowColour.setAlpha(0);
    halo.setColorAt(1, glowColour);
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(box);
    // The 6 px inset leaves a ring of halo visible around whatever is drawn in the disc.
    const QRectF disc = box.adjusted(6, 6, -6, -6);
    if (!picture.isNull()) {
        if (left) {
            // This mirrors about the disc's vertical centre line: x maps to 2·cx − x, so the
            // right-pointing picture points left while staying inside the disc.
            p.translate(disc.center().x() * 2, 0);
            p.scale(-1, 1);
        }
        screen_paint::drawFitted(p, picture, disc);
    } else {
        QLinearGradient gold(disc.topLeft(), disc.topRight());
        gold.setColorAt(0, QColor::fromRgba(road_style::kArrowGoldFrom));
        gold.setColorAt(1, QColor::fromRgba(road_style::kArrowGoldTo));
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(gold);
        // Insetting by 1 px keeps the 2 px white outline within the disc.
        p.drawEllipse(disc.adjusted(1, 1, -1, -1));
        drawArrowIcon(p, disc.center(), iconSize, left);
    }
    p.restore();
}

void drawBackButton(QPainter& p, const QRectF& box, const QImage& picture, double ringWidth, double iconSize,
                    double discAlpha)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!picture.isNull()) {
        screen_paint::drawFitted(p, picture, box);
    } else {
        p.setPen(QPen(QColor::fromRgba(road_style::kYellowAccent), ringWidth));
        // discAlpha scales the black fill's alpha, so 0.6 gives 153 out of 255.
        p.setBrush(QColor(0, 0, 0, static_cast<int>(255 * discAlpha)));
        // Insetting by half the ring width plus one keeps the whole stroked ring inside box, so a
        // ring width of 1.5 gives an inset of 1.75.
        const double inset = ringWidth / 2 + 1;
        p.drawEllipse(box.adjusted(inset, inset, -inset, -inset));
        drawArrowIcon(p, box.center(), iconSize, true);
    }
    p.restore();
}

} // namespace road_paint
