/*
 * Decides which full-screen animation overlays show and paints one of them. visibleOverlays builds
 * records, in order, for the free-spin award, the big win and the free-spin summary; each record
 * holds amount text, key, animation address, text placement and scales drawn from the game model.
 * Colour helpers pick each type's text colour setting and tell whether it names a picture.
 * paintAdminAnimOverlay draws one record at entrance progress t: the veil, the animation around
 * the page centre, then the amount and an optional line below, laid out by overlayTextLayout and
 * drawn by painters the caller supplies.
 */
#include "screens/game/canvas/overlays.h"

#include "models/game_model.h"
#include "screens/game/canvas/layout.h"
#include "screens/game/canvas/style.h"
#include "screens/game/canvas/texts.h"
#include "screens/game/round/media_urls.h"
#include "screens/game/round/money_format.h"
#include "widgets/animation_player.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace gameplay {

namespace style = canvas_style;
namespace texts = canvas_texts;

namespace {

QString truncatedAmount(double amount, bool myanmar)
{
    // The fraction is dropped toward zero: 12.9 shows as 12, and −3.7 as −3.
    return formatMM(std::trunc(amount), myanmar);
}

OverlayContent awardOverlay(const GameModel& game, const OverlayValues& values)
{
    OverlayContent c;
    // The award shows the count of free spins, untruncated. Its scales are the whole percents
    // divided by 100, so an unset 0 becomes 0 here and is read as 1 later by overlayScaleOr1.
    c.amount = formatMM(values.awardedFreeSpins, values.myanmar);
    c.key = texts::kAwardKey + game.id();
    c.type = texts::kScatterType;
    c.animationUrl = fixUrl(game.scatterAnimUrl());
    c.textOffsetY = game.scatterTextOffsetY();
    c.textScale = game.scatterTextScale();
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
    // Putting the win type in the key gives each tier its own key for the same game.
    c.key = texts::kBigWinKey + game.id() + u'_' + values.bigWinType;
    c.type = values.bigWinType;
    c.animationUrl = values.bigWinAnimUrl;
    // Text placement follows the tier, and any type that is neither super nor mega uses the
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
    // The summary uses its own animation when the game sets one. Otherwise it reuses the scatter
    // animation and scales under a separate key.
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

} // namespace

QList<OverlayContent> visibleOverlays(const GameModel& game, const OverlayValues& values)
{
    QList<OverlayContent> overlays;
    if (values.awardVisible)
        overlays.append(awardOverlay(game, values));
    // The big win is left out in wild multiplier mode even when it is flagged visible.
    if (values.bigWinVisible && !values.wildMultiplierMode)
        overlays.append(bigWinOverlay(game, values));
    if (values.summaryVisible)
        overlays.append(summaryOverlay(game, values));
    return overlays;
}

QString textColorSpecForAnimType(const GameModel& game, const QString& type)
{
    if (type == texts::kScatterType)
        return game.scatterTextColor();
    if (type == texts::kMegaWinType)
        return game.megaWinTextColor();
    if (type == texts::kSuperWinType)
        return game.superWinTextColor();
    if (type == texts::kSummaryType)
        return game.freeSpinSummaryTextColor();
    // Any type not matched above, including the big win itself, uses the big-win colour.
    return game.bigWinTextColor();
}

bool isTextColorImage(const QString& setting)
{
    const QString trimmed = setting.trimmed();
    // Surrounding spaces are ignored, and only a value that starts with one of the three prefixes
    // counts as a picture.
    return !trimmed.isEmpty() && (trimmed.startsWith(texts::kHttpPrefix) || trimmed.startsWith(texts::kSitePathPrefix) ||
                                  trimmed.startsWith(texts::kEmbeddedPicturePrefix));
}

QColor amountColour(const QString& setting, const QString& type)
{
    const bool scatter = type == texts::kScatterType;
    // When the setting does not give a colour, scatter amounts fall back to their own colour and
    // every other type falls back to gold.
    return hexToColor(setting, QColor::fromRgba(scatter ? style::kScatterAmountColour : style::kGold));
}

double overlayScaleOr1(double scale)
{
    return scale > 0 ? scale : 1.0;
}

double textScaleFactor(int percent)
{
    return percent > 0 ? percent / 100.0 : 1.0;
}

OverlayTextLayout overlayTextLayout(const QSizeF& amount, const QSizeF& below, int offsetY, int textScalePercent)
{
    // QSizeF counts as empty when either side is 0 or less, so a zero-sized line below adds no
    // gap.
    const bool hasBelow = !below.isEmpty();
    // The amount and the optional line below are stacked with kBetLineGap between them, each
    // centred horizontally, and the column is centred on (0, offsetY). For example, a 200 × 50
    // amount over a 120 × 30 line makes a column 200 wide and 80 + gap tall. The whole column is
    // then scaled about its centre.
    const double width = std::max(amount.width(), hasBelow ? below.width() : 0.0);
    const double height = amount.height() + (hasBelow ? style::kBetLineGap + below.height() : 0.0);
    const QPointF centre(0, offsetY);
    const double s = textScaleFactor(textScalePercent);
    const QTransform scaled = scaleAbout(centre, s, s);
    const QRectF column(centre.x() - width / 2, centre.y() - height / 2, width, height);
    OverlayTextLayout layout;
    layout.column = scaled.mapRect(column);
    layout.amount = scaled.mapRect(QRectF(QPointF(-amount.width() / 2, column.top()), amount));
    if (hasBelow)
        layout.below = scaled.mapRect(
            QRectF(QPointF(-below.width() / 2, column.top() + amount.height() + style::kBetLineGap), below));
    return layout;
}

double overlayTextDensity(const CanvasFit& fit, const OverlayContent& overlay, double devicePixelRatio)
{
    // The result is the device pixels per text unit from every scale applied to the text. The
    // entrance scale is left out, so the value stays the same throughout the entrance.
    return devicePixelRatio * fit.scale * overlayScaleOr1(overlay.scale) * textScaleFactor(overlay.textScale);
}

void paintAdminAnimOverlay(QPainter& painter, const CanvasFit& fit, const QSizeF& page, const OverlayContent& overlay,
                           double t, AnimationPlayback* animation, const OverlayTextViews& text)
{
    painter.save();
    painter.setOpacity(overlayOpacity(t));
    // The veil covers the whole page under the entrance opacity, even when there is no animation
    // to draw.
    if (overlay.veil.isValid())
        painter.fillRect(QRectF(QPointF(0, 0), page), overlay.veil);
    if (overlay.animationUrl.isEmpty()) {
        // The early return restores the painter too, keeping save and restore balanced.
        painter.restore();
        return;
    }
    const double whole = overlayScaleOr1(overlay.scale) * overlayScale(t) * fit.scale;
    // Drawing is centred on the page centre, which is also the fitted canvas's centre because
    // fitCanvas splits the margins evenly.
    painter.translate(page.width() / 2, page.height() / 2);
    painter.scale(whole, whole);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a playback object, only the text is drawn.
    if (animation) {
        const QRectF box(-style::kOverlayBoxWidth / 2, -style::kOverlayBoxHeight / 2, style::kOverlayBoxWidth,
                         style::kOverlayBoxHeight);
        painter.save();
        // The per-axis scales apply only to the animation box; the save and restore pair keeps
        // them off the text.
        painter.scale(overlayScaleOr1(overlay.scaleX), overlayScaleOr1(overlay.scaleY));
        animation->paint(painter, box);
        painter.restore();
    }
    // The pieces are painted at full size under the text layer's own scale.
    const OverlayTextLayout unscaled = overlayTextLayout(text.amountSize, text.belowSize, overlay.textOffsetY, 100);
    const double s = textScaleFactor(overlay.textScale);
    // Prepending puts the scale in local units, about the text column's centre, so the result
    // matches what overlayTextLayout gives with the overlay's own text scale.
    painter.setTransform(scaleAbout(QPointF(0, overlay.textOffsetY), s, s) * painter.transform());
    if (text.paintAmount)
        text.paintAmount(painter, unscaled.amount.topLeft());
    // The line below is drawn only when the layout has room for one.
    if (text.paintBelow && !unscaled.below.isEmpty())
        text.paintBelow(painter, unscaled.below.topLeft());
    painter.restore();
}

} // namespace gameplay
