/*
 * Paints the hall's centre logo onto a 1200×600 transparent canvas and also returns the name
 * lettering as a PictureText. centreLogo draws everything under a downward shift of kTopSpace, so
 * its shapes use plaque coordinates. centreLogoTexts returns its paths already shifted into image
 * coordinates, so centreLogo shifts the glyphs back before painting them. Layers go back to front:
 * glow and drop shadow, radiance, gilded crest, lacquered plaque with lattice and rim, lettering,
 * then treasure, filigree and glints.
 */
#include "logo_painter.h"

#include "asset_texts.h"
#include "pagoda_painter.h"
#include "paint_kit.h"
#include "scene_painter.h"
#include "treasure_painter.h"

#include <QPainter>
#include <QPainterPathStroker>

namespace {

// A lintel-shaped plaque, pointed at both ends like a temple door lintel.
QPainterPath plaque(const QRectF& box)
{
    // tip is how far each pointed end reaches inward. For kPlate's height of 220 it is 92.4, so
    // the straight top and bottom edges run from x 132.4 to 1067.6.
    const qreal tip = box.height() * 0.42;
    QPainterPath path;
    path.moveTo(box.left(), box.center().y());
    path.quadTo(QPointF(box.left() + tip * 0.7, box.top() + box.height() * 0.2),
                QPointF(box.left() + tip, box.top()));
    path.lineTo(box.right() - tip, box.top());
    path.quadTo(QPointF(box.right() - tip * 0.7, box.top() + box.height() * 0.2),
                QPointF(box.right(), box.center().y()));
    path.quadTo(QPointF(box.right() - tip * 0.7, box.bottom() - box.height() * 0.2),
                QPointF(box.right() - tip, box.bottom()));
    path.lineTo(box.left() + tip, box.bottom());
    path.quadTo(QPointF(box.left() + tip * 0.7, box.bottom() - box.height() * 0.2),
                QPointF(box.left(), box.center().y()));
    path.closeSubpath();
    return path;
}

// Room above the crest so that its glow fades out inside the picture.
constexpr qreal kTopSpace = 34;
// The plate's centre x of 600 is half the 1200 canvas width, and the crest, lettering, ingots and
// filigree are placed symmetrically about it.
const QRectF kPlate(40, 210, 1120, 220);
constexpr qreal kPlateRim = 16;
constexpr qreal kNameOutline = 5;

} // namespace

QVector<PictureText> LogoPainter::centreLogoTexts()
{
    QFont font = PaintKit::font(QStringLiteral("Noto Serif Display"), 168, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 10);
    const QString name = QString::fromLatin1(asset_texts::logoName);
    // Glyphs are centred on the plate and nudged 4 units down, to y 324 before the top-space
    // shift.
    const QPainterPath glyphs = PaintKit::centredText(name, font, QPointF(600, kPlate.center().y() + 4));
    const QPainterPath shape = plaque(kPlate);
    QPainterPathStroker rim;
    rim.setWidth(kPlateRim);
    // Subtracting the 16-wide rim stroke, 8 on each side of the outline, leaves a face inset 8
    // units from the plaque edge.
    const QPainterPath face = shape.subtracted(rim.createStroke(shape));
    return {{name, font, glyphs.translated(0, kTopSpace), kNameOutline, face.translated(0, kTopSpace)}};
}

QImage LogoPainter::centreLogo()
{
    const QSize size(1200, 600);
    QImage image = PaintKit::canvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(0, kTopSpace);
    const QRectF plate = kPlate;
    const QPainterPath plateShape = plaque(plate);
    // The crest box is centred on x 600 and its bottom, 246, lies below the plate top at 210, so
    // the plaque painted later covers the crest's base.
    const auto crest = PagodaPainter::pyatthatParts(QRectF(455, 6, 290, 240), 4);
    const QPainterPath crestShape = PagodaPainter::outline(crest);
    // Glow and shadow are painted first so they stay beneath both shapes. The glow follows the
    // union, so a single halo surrounds crest and plaque together.
    PaintKit::blurredFill(p, plateShape.united(crestShape), QColor(255, 170, 60, 120), 26, {}, 6);
    PaintKit::blurredFill(p, plateShape, QColor(0, 0, 0, 170), 18, QPointF(0, 12));
    ScenePainter::radiance(p, QPointF(600, 170), 170, QColor(255, 236, 170, 150), QColor(255, 170, 60, 60));
    PagodaPainter::paint(p, crest, PagodaPainter::Finish::Gilded, Qt::black);
    // the plaque: red lacquer in a gold border
    QLinearGradient lacquer(plate.topLeft(), plate.bottomLeft());
    lacquer.setColorAt(0.0, QColor(0xC0161C));
    lacquer.setColorAt(0.5, QColor(0x7A060C));
    lacquer.setColorAt(1.0, QColor(0x3A0206));
    p.fillPath(plateShape, lacquer);
    p.save();
    p.setClipPath(plateShape);
    ScenePainter::lattice(p, plate, 48, QColor(255, 200, 110, 28));
    p.restore();
    p.setBrush(Qt::NoBrush);
    // A 16-wide dark stroke under a 12-wide gold one leaves a 2-unit dark edge on each side of the
    // gold rim.
    p.setPen(QPen(QColor(0x3A1800), kPlateRim));
    p.drawPath(plateShape);
    p.setPen(QPen(QBrush(PaintKit::gold(plate.topLeft(), plate.bottomLeft())), 12));
    p.drawPath(plateShape);
    // Scaling about the plate centre gives an inner hairline about 0.965 × 1120 ≈ 1081 wide and
    // 0.86 × 220 ≈ 189 tall.
    QTransform inset;
    inset.translate(plate.center().x(), plate.center().y());
    inset.scale(0.965, 0.86);
    inset.translate(-plate.center().x(), -plate.center().y());
    p.setPen(QPen(QColor(255, 215, 110, 200), 2.5));
    p.drawPath(inset.map(plateShape));
    const PictureText name = centreLogoTexts().constFirst();
    // The glyphs come back already shifted by kTopSpace and the painter is translated too, so they
    // are shifted up once; otherwise they would land 34 units too low.
    PaintKit::goldLettering(p, name.glyphs.translated(0, -kTopSpace), name.outline, QColor(0x2A0400),
                            QColor(255, 200, 80, 110));
    // treasure at the plaque's feet
    TreasurePainter::paintIngot(p, QRectF(60, 372, 170, 128));
    TreasurePainter::paintIngot(p, QRectF(970, 372, 170, 128));
    for (int i = 0; i < 3; ++i) {
        // Coins step 34 toward the centre and 8 upward each. The left stack is at x 250, 284, 318
        // and the right stack mirrors it at 950, 916, 882.
        TreasurePainter::paintCoin(p, QPointF(250 + i * 34, 470 - i * 8), 30, TreasurePainter::Emblem::Stupa,
                                   0.55);
        TreasurePainter::paintCoin(p, QPointF(950 - i * 34, 470 - i * 8), 30, TreasurePainter::Emblem::Stupa,
                                   0.55);
    }
    // a filigree line with a jewel under the name
    QPainterPath filigree;
    // The two mirrored curves stop at 586 and 614. The four-pointed star at 600, with outer radius
    // 22, covers that gap.
    filigree.moveTo(420, 470);
    filigree.cubicTo(QPointF(480, 452), QPointF(540, 490), QPointF(586, 470));
    filigree.moveTo(780, 470);
    filigree.cubicTo(QPointF(720, 452), QPointF(660, 490), QPointF(614, 470));
    PaintKit::strokeGold(p, filigree, 5);
    const QPainterPath diamond = PaintKit::star(QPointF(600, 470), 22, 9, 4);
    p.setPen(QPen(QColor(0x3A1800), 2));
    // The gradient spans 448 to 492, exactly the star's 470 ± 22 height.
    p.setBrush(PaintKit::gold(QPointF(600, 448), QPointF(600, 492)));
    p.drawPath(diamond);
    for (const QPointF& at : {QPointF(262, 262), QPointF(930, 372), QPointF(600, 30), QPointF(720, 250)})
        PaintKit::glint(p, at, 30, QColor(255, 255, 240, 235));
    return image;
}
