/*
 * Builds and paints the full-screen overlays: the free-spin award, the big win and the free-spin
 * summary. visibleOverlays collects their OverlayContent in the fixed order award, big win,
 * summary, each from game settings and current values; the big win is left out in wild multiplier
 * mode. paintOverlay draws one overlay. It sets the opacity from t and fills the veil over the
 * page. If there is an animation, it scales about the page centre, draws the animation in a fixed
 * box through the player registry, and then draws the amount with its own scale and offset. The
 * painter is saved and restored, so each overlay leaves its state unchanged.
 */
#include "screens/game/canvas_overlays.h"

#include "models/game_model.h"
#include "screens/game/canvas_layout.h"
#include "screens/game/canvas_paint.h"
#include "screens/game/canvas_style.h"
#include "screens/game/canvas_texts.h"
#include "screens/game/media_urls.h"
#include "screens/game/money_format.h"
#include "widgets/animation_player.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace gameplay {

namespace style = canvas_style;
namespace texts = canvas_texts;

namespace {

double positiveOr(double value)
{
    // Zero or negative scales become 1, so an unset scale does not collapse the drawing.
    return value > 0 ? value : 1.0;
}

QString truncatedAmount(double amount, bool myanmar)
{
    // Truncation drops the fraction toward zero: 12.9 shows as 12 and -1.5 as -1.
    return formatMM(std::trunc(amount), myanmar);
}

OverlayContent awardOverlay(const GameModel& game, const OverlayValues& values)
{
    OverlayContent c;
    c.amount = formatMM(values.awardedFreeSpins, values.myanmar);
    c.key = texts::kAwardKey + game.id();
    c.type = texts::kScatterType;
    c.animationUrl = fixUrl(game.scatterAnimUrl());
    c.textOffsetY = game.scatterTextOffsetY();
    c.textScale = game.scatterTextScale();
    // Game settings here are percentages divided by 100; the big-win scales below are used exactly
    // as given in values.
    c.scale = game.scatterAnimScale() / 100.0;
    c.scaleX = game.scatterAnimScaleX() / 100.0;
    c.scaleY = game.scatterAnimScaleY() / 100.0;
    return c;
}

OverlayContent bigWinOverlay(const GameModel& game, const OverlayValues& values)
{
    OverlayContent c;
    c.veil = QColor::fromRgba(style::kBigWinVeil);
    c.amount = truncatedAmount(values.bigWinDisplayAmount, values.myanmar);
    // The win type is part of the key, so each type has its own animation key.
    c.key = texts::kBigWinKey + game.id() + u'_' + values.bigWinType;
    c.type = values.bigWinType;
    c.animationUrl = values.bigWinAnimUrl;
    // The text offset and scale follow the win type; any type other than super or mega uses the
    // big-win settings.
    if (values.bigWinType == texts::kSuperWinType) {
        c.textOffsetY = game.superWinTextOffsetY();
        c.textScale = game.superWinTextScale();
    } else if (values.bigWinType == texts::kMegaWinType) {
        c.textOffsetY = game.megaWinTextOffsetY();
        c.textScale = game.megaWinTextScale();
    } else {
        c.textOffsetY = game.bigWinTextOffsetY();
        c.textScale = game.bigWinTextScale();
    }
    c.scale = values.bigWinAnimScale;
    c.scaleX = values.bigWinAnimScaleX;
    c.scaleY = values.bigWinAnimScaleY;
    return c;
}

OverlayContent summaryOverlay(const GameModel& game, const OverlayValues& values)
{
    OverlayContent c;
    c.veil = QColor::fromRgba(style::kSummaryVeil);
    c.amount = truncatedAmount(values.summaryAmount, values.myanmar);
    c.type = texts::kSummaryType;
    const QString own = fixUrl(game.freeSpinSummaryAnimUrl());
    // The summary's own animation is used when configured; otherwise the scatter animation is used
    // under a separate summary key.
    if (!own.isEmpty()) {
        c.key = texts::kSummaryKey + game.id();
        c.animationUrl = own;
        c.scale = game.freeSpinSummaryAnimScale() / 100.0;
        c.scaleX = game.freeSpinSummaryAnimScaleX() / 100.0;
        c.scaleY = game.freeSpinSummaryAnimScaleY() / 100.0;
    } else {
        c.key = texts::kSummaryScatterKey + game.id();
        c.animationUrl = fixUrl(game.scatterAnimUrl());
        c.scale = game.scatterAnimScale() / 100.0;
        c.scaleX = game.scatterAnimScaleX() / 100.0;
        c.scaleY = game.scatterAnimScaleY() / 100.0;
    }
    c.textOffsetY = game.freeSpinSummaryTextOffsetY();
    c.textScale = game.freeSpinSummaryTextScale();
    // The bet line appears only for a positive bet.
    if (values.summaryBet > 0)
        c.belowAmount = truncatedAmount(values.summaryBet, values.myanmar);
    return c;
}

QString colourSpecOf(const GameModel& game, const QString& type)
{
    if (type == texts::kScatterType)
        return game.scatterTextColor();
    if (type == texts::kMegaWinType)
        return game.megaWinTextColor();
    if (type == texts::kSuperWinType)
        return game.superWinTextColor();
    if (type == texts::kSummaryType)
        return game.freeSpinSummaryTextColor();
    // Any type not matched above uses the big-win text colour.
    return game.bigWinTextColor();
}

// The amount in its colour over an outline, centred on centre.
void paintAmount(QPainter& painter, const QPointF& centre, const OverlayContent& overlay, const GameModel& game,
                 bool customFont)
{
    const bool scatter = overlay.type == texts::kScatterType;
    const QColor fill = hexToColor(colourSpecOf(game, overlay.type),
                                   QColor::fromRgba(scatter ? style::kScatterAmountColour : style::kGold));
    const QFont font = canvas_paint::font(style::kAmountSize, QFont::Black, customFont);
    const double width = canvas_paint::textWidth(font, overlay.amount);
    QPainterPath path;
    // Starting half the measured width left of centre centres the text horizontally; the baseline
    // sits 0.35 of the size below centre.
    path.addText(centre.x() - width / 2, centre.y() + style::kAmountSize * 0.35, font, overlay.amount);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is doubled because a stroke straddles the path; the fill painted afterwards covers
    // the inner half, so the visible outline has the configured width.
    painter.setPen(QPen(QColor::fromRgba(scatter ? style::kScatterOutline : style::kAmountOutlineColour),
                        2 * (scatter ? style::kScatterAmountOutline : style::kAmountOutline), Qt::SolidLine,
                        Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.fillPath(path, fill);
    if (overlay.belowAmount.isEmpty())
        return;
    const QFont lineFont = canvas_paint::font(style::kBetLineSize, QFont::ExtraBold, customFont);
    // The bet line goes below the amount, in an 800-wide box centred on the amount.
    const double top = centre.y() + style::kAmountSize * 0.7 + style::kBetLineGap;
    QColor colour(Qt::white);
    colour.setAlphaF(style::kBetLineOpacity);
    painter.setFont(lineFont);
    canvas_paint::drawText(painter, QRectF(centre.x() - 400, top, 800, style::kBetLineSize * 1.2),
                           Qt::AlignCenter | Qt::TextSingleLine, overlay.belowAmount, colour,
                           style::kBetLineShadowOffset, QColor::fromRgba(style::kBlack54));
}

} // namespace

QList<OverlayContent> visibleOverlays(const GameModel& game, const OverlayValues& values)
{
    QList<OverlayContent> overlays;
    if (values.awardVisible)
        overlays.append(awardOverlay(game, values));
    if (values.bigWinVisible && !values.wildMultiplierMode)
        overlays.append(bigWinOverlay(game, values));
    if (values.summaryVisible)
        overlays.append(summaryOverlay(game, values));
    return overlays;
}

void paintOverlay(QPainter& painter, const CanvasFit& fit, const QSizeF& page, const OverlayContent& overlay,
                  const GameModel& game, double t, bool customFont, AnimationPlayerRegistry& players)
{
    painter.save();
    painter.setOpacity(overlayOpacity(t));
    // The veil is filled before the animation check, so it shows even when there is no animation.
    if (overlay.veil.isValid())
        painter.fillRect(QRectF(QPointF(0, 0), page), overlay.veil);
    if (overlay.animationUrl.isEmpty()) {
        // Restores here so that the save above stays balanced on the early return.
        painter.restore();
        return;
    }
    const QPointF centre(page.width() / 2, page.height() / 2);
    const double entrance = overlayScale(t);
    // The overall scale is the overlay's scale times the entrance scale times the canvas fit
    // scale.
    const double whole = positiveOr(overlay.scale) * entrance * fit.scale;
    painter.setTransform(scaleAbout(QPointF(0, 0), whole, whole, centre), true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(-style::kOverlayBoxWidth / 2, -style::kOverlayBoxHeight / 2, style::kOverlayBoxWidth,
                     style::kOverlayBoxHeight);
    // The nested save confines the per-axis scale to the animation; the amount text only gets the
    // uniform scale.
    painter.save();
    painter.setTransform(QTransform::fromScale(positiveOr(overlay.scaleX), positiveOr(overlay.scaleY)), true);
    AnimationSpec animation;
    animation.url = overlay.animationUrl;
    animation.key = overlay.key;
    players.use(animation).paint(painter, box);
    painter.restore();
    const double textScale = percentFactor(overlay.textScale);
    // The text is scaled about its own anchor at textOffsetY, so the text scale does not move its
    // position.
    painter.setTransform(scaleAbout(QPointF(0, overlay.textOffsetY), textScale, textScale), true);
    paintAmount(painter, QPointF(0, overlay.textOffsetY), overlay, game, customFont);
    painter.restore();
}

} // namespace gameplay
