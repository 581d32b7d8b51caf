/*
 * Paints the game screen's bottom bar and registers where its controls take input. paint sets the
 * bar transform from bottomBarLayout, draws the surface and then the bet control, info box,
 * max-bet button and spin button, each under its own layout transform, and restores the painter.
 * The same transforms composed with toPage turn each control's rect into page coordinates for
 * HitMap, so hit areas follow wherever the layout moves or scales a control. Texts and flags come
 * from the bar readout functions over input.values. Locked values dim the bet and max-bet controls
 * and leave them out of the hit map.
 */
#include "screens/game/canvas/bottom_bar_painter.h"

#include "models/game_model.h"
#include "screens/game/canvas/hit_map.h"
#include "screens/game/canvas/layout.h"
#include "screens/game/canvas/paint.h"
#include "screens/game/canvas/style.h"
#include "screens/game/canvas/texts.h"
#include "screens/game/round/money_format.h"
#include "widgets/animation_player.h"
#include "widgets/soft_shadow.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace gameplay {

namespace style = canvas_style;

namespace {

// A configured hex colour, passed to hexToColor with fallback as its default.
QColor colourOr(const QString& text, QRgb fallback)
{
    return hexToColor(text, QColor::fromRgba(fallback));
}

// White at the given opacity, from 0 to 1.
QColor white(double opacity = 1.0)
{
    QColor c(Qt::white);
    c.setAlphaF(opacity);
    return c;
}

// Two centred lines of the given sizes and line height inside box; a line whose glyphs reach
// further takes the room they need.
void drawTwoLines(QPainter& painter, const QRectF& box, const QFont& first, const QFont& second,
                  const QString& top, const QString& bottom, double lineHeight, const QColor& colour)
{
    // Each line's height comes from fitLine with the line-height factor times its pixel size. The
    // pair's total height is centred on the box, and the second line starts where the first ends.
    const canvas_paint::LineFit firstFit = canvas_paint::fitLine(first, top, first.pixelSize() * lineHeight);
    const canvas_paint::LineFit secondFit = canvas_paint::fitLine(second, bottom, second.pixelSize() * lineHeight);
    const double y = box.center().y() - (firstFit.height + secondFit.height) / 2;
    painter.setFont(first);
    canvas_paint::drawText(painter, firstFit.textBox(first, top, QRectF(box.left(), y, box.width(), firstFit.height)),
                           Qt::AlignCenter | Qt::TextSingleLine, top, colour);
    painter.setFont(second);
    const QRectF secondBox(box.left(), y + firstFit.height, box.width(), secondFit.height);
    canvas_paint::drawText(painter, secondFit.textBox(second, bottom, secondBox), Qt::AlignCenter | Qt::TextSingleLine,
                           bottom, colour);
}

} // namespace

BottomBarPainter::Anchors BottomBarPainter::paint(QPainter& painter, const Input& input, HitMap& hits,
                                                  const QTransform& toPage)
{
    const BottomBarLayout layout = bottomBarLayout(input.game);
    painter.save();
    // Maps bar coordinates to the page for hit rectangles. The painter instead gets the bar
    // transform on top of its own transform, so painting and hit areas each start from their own
    // base.
    const QTransform barToPage = layout.barTransform * toPage;
    painter.setTransform(layout.barTransform * painter.transform());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Drawing order is stacking order: the surface first, then each control over it.
    paintSurface(painter, input, layout);
    Anchors anchors;
    // The anchors hold the page rects of the coin-value button and the spin button for the caller.
    anchors.betButton = paintBetControl(painter, input, layout, hits, barToPage);
    paintInfoBox(painter, input, layout);
    paintMaxBet(painter, input, layout, hits, barToPage);
    anchors.spinButton = paintSpinButton(painter, input, layout, hits, barToPage);
    painter.restore();
    return anchors;
}

void BottomBarPainter::paintSurface(QPainter& painter, const Input& input, const BottomBarLayout& layout)
{
    const QRectF& bar = layout.bar;
    if (input.hasBarPicture) {
        // The bar's own colour stays transparent also when the picture fails.
        const QTransform base = painter.transform();
        // The picture is scaled about the bar's centre by the configured percentage factors and
        // shifted by the configured offsets. The base transform is then put back for the border.
        painter.setTransform(scaleAbout(bar.center(), percentFactor(input.game.bottomBarBgScaleX()),
                                        percentFactor(input.game.bottomBarBgScaleY()),
                                        QPointF(input.game.bottomBarBgOffsetX(), input.game.bottomBarBgOffsetY())) *
                             base);
        canvas_paint::drawCovering(painter, bar, input.barPicture);
        painter.setTransform(base);
    } else {
        painter.fillRect(bar, colourOr(input.game.bottomBarBgColor(), style::kBarFill));
    }
    // The border strip along the bar's top edge is drawn over either surface.
    painter.fillRect(QRectF(bar.left(), bar.top(), bar.width(), style::kBarBorderWidth),
                     colourOr(input.game.bottomBarBorderColor(), style::kBarBorder));
}

QRectF BottomBarPainter::paintBetControl(QPainter& painter, const Input& input, const BottomBarLayout& layout,
                                         HitMap& hits, const QTransform& toPage)
{
    const BetControlTexts texts = betControlTexts(input.game, input.values);
    const QFont labelFont = canvas_paint::font(style::kTotalLabelSize, QFont::Bold, false);
    const QFont totalFont = canvas_paint::font(style::kTotalValueSize, QFont::Black, input.customFont);
    const QFont formulaFont = canvas_paint::font(style::kFormulaSize, QFont::Normal, false);
    // The column is as wide as its widest line plus an inset on each side.
    const double columnWidth = std::max({canvas_paint::textWidth(labelFont, texts.label),
                                         canvas_paint::textWidth(totalFont, texts.total),
                                         canvas_paint::textWidth(formulaFont, texts.formula)}) +
                               2 * style::kTotalColumnInset;
    const QRectF& slot = layout.betSlot;
    const double size = style::kStepButtonSize;
    // The buttons are square and centred on the slot's height, laid out left to right as down,
    // column, up and coin, a gap apart. With slot left 10, size 40, gap 6 and column 100, down
    // spans 10 to 50, the column 56 to 156, up 162 to 202 and coin 208 to 248.
    const double top = slot.center().y() - size / 2;
    const QRectF down(slot.left(), top, size, size);
    const QRectF column(down.right() + style::kBetItemGap, slot.top(), columnWidth, slot.height());
    const QRectF up(column.right() + style::kBetItemGap, top, size, size);
    const QRectF coin(up.right() + style::kBetItemGap, top, size, size);

    const QTransform local = betControlTransform(input.game, slot);
    const QTransform base = painter.transform();
    painter.setTransform(local * base);
    const bool locked = input.values.locked();
    const double controlOpacity = locked ? style::kLockedOpacity : 1.0;
    const QColor buttonColour = colourOr(input.game.betBtnColor(), style::kBetButtonColour);
    const QColor shadow = QColor::fromRgba(style::kSmallShadow);

    // Only the buttons are dimmed when locked; opacity is reset to 1 before the column's texts are
    // drawn.
    painter.setOpacity(controlOpacity);
    const QFont signFont = canvas_paint::font(style::kSignSize, QFont::Bold, false);
    // The minus and plus buttons share box style and sign font and differ only in rect and sign.
    for (const auto& [box, sign] : {std::pair{down, canvas_texts::kMinus}, std::pair{up, canvas_texts::kPlus}}) {
        canvas_paint::drawButtonBox(painter, box, style::kControlRadius, buttonColour, Qt::white,
                                    style::kStepButtonBorder, shadow, style::kSmallShadowOffset);
        painter.setFont(signFont);
        canvas_paint::drawText(painter, box, Qt::AlignCenter, sign, Qt::white);
    }
    canvas_paint::drawButtonBox(painter, coin, style::kControlRadius, buttonColour, Qt::white,
                                style::kCoinButtonBorder, shadow, style::kSmallShadowOffset);
    painter.setFont(canvas_paint::font(style::kCoinValueSize, QFont::Bold, false));
    canvas_paint::drawText(painter, coin, Qt::AlignCenter, texts.coinValue, Qt::white);
    painter.setOpacity(1.0);

    const struct {
        const QFont& font;
        const QString& text;
        double size;
        QColor colour;
    } lines[] = {{labelFont, texts.label, style::kTotalLabelSize, colourOr(input.game.bbTextColor(), style::kBarTextColour)},
                 {totalFont, texts.total, style::kTotalValueSize, Qt::white},
                 {formulaFont, texts.formula, style::kFormulaSize, white(style::kFormulaOpacity)}};
    QList<canvas_paint::LineFit> fits;
    double columnHeight = 0;
    // The fit heights are summed first so the three-line stack can be centred in the column.
    for (const auto& line : lines) {
        fits.append(canvas_paint::fitLine(line.font, line.text, line.size * style::kTotalValueLineHeight));
        columnHeight += fits.last().height;
    }
    double y = column.center().y() - columnHeight / 2;
    const QRectF textColumn = column.adjusted(style::kTotalColumnInset, 0, -style::kTotalColumnInset, 0);
    for (qsizetype i = 0; i < fits.size(); ++i) {
        const auto& line = lines[i];
        painter.setFont(line.font);
        const QRectF lineBox(textColumn.left(), y, textColumn.width(), fits.at(i).height);
        canvas_paint::drawText(painter, fits.at(i).textBox(line.font, line.text, lineBox),
                               Qt::AlignCenter | Qt::TextSingleLine, line.text, line.colour);
        y += fits.at(i).height;
    }
    painter.setTransform(base);

    const QTransform controlToPage = local * toPage;
    // While locked, the buttons are drawn but take no taps. mapRect gives the bounding rect of the
    // mapped box, so a rotating transform widens the hit area.
    if (!locked) {
        hits.add(CanvasAction::BetDown, controlToPage.mapRect(down));
        hits.add(CanvasAction::BetUp, controlToPage.mapRect(up));
        hits.add(CanvasAction::CoinValue, controlToPage.mapRect(coin));
    }
    // The coin rect is returned as the anchor even when the control is locked.
    return controlToPage.mapRect(coin);
}

void BottomBarPainter::paintInfoBox(QPainter& painter, const Input& input, const BottomBarLayout& layout)
{
    const QTransform base = painter.transform();
    painter.setTransform(layout.infoTransform * base);
    const QRectF& box = layout.infoBox;
    // A configured background is painted scaled about the box's centre by its percentage factors.
    // Without one, a rounded box with a soft black glow is drawn.
    if (input.infoBackground) {
        painter.setTransform(scaleAbout(box.center(), percentFactor(input.game.infoBgScaleX()),
                                        percentFactor(input.game.infoBgScaleY())) *
                             layout.infoTransform * base);
        input.infoBackground->paint(painter, box);
        painter.setTransform(layout.infoTransform * base);
    } else {
        QPainterPath path;
        path.addRoundedRect(box, style::kControlRadius, style::kControlRadius);
        soft_shadow::drawPathShadow(painter, path, Qt::black, style::kInfoGlowBlur);
        canvas_paint::drawButtonBox(painter, box, style::kControlRadius, QColor::fromRgba(style::kInfoFill),
                                    QColor::fromRgba(style::kGold), style::kInfoBorder);
    }

    const QFont statusFont = canvas_paint::font(style::kStatusSize, QFont::Bold, false);
    const InfoLine second = infoSecondLine(input.game, input.values);
    QFont secondFont = second.isWin ? canvas_paint::font(style::kInfoWinSize, QFont::Bold, input.customFont)
                                    : canvas_paint::font(style::kInfoLabelSize, QFont::Bold, false);
    const double inner = box.width() - 2 * style::kStatusInset;
    // The status is elided on the right to the inner width, so it never needs shrinking.
    const QString status = QFontMetricsF(statusFont).elidedText(input.statusMessage, Qt::ElideRight, inner);
    const canvas_paint::LineFit statusFit =
        canvas_paint::fitLine(statusFont, status, style::kStatusSize * style::kTotalValueLineHeight);
    const canvas_paint::LineFit secondFit =
        canvas_paint::fitLine(secondFont, second.text, secondFont.pixelSize() * style::kTotalValueLineHeight);
    const double statusHeight = statusFit.height;
    // Shrunk to fit: the line is scaled down about its centre when wider than the box, or when
    // its glyphs would reach over the box's border.
    const double width = canvas_paint::textWidth(secondFont, second.text);
    const double glow = second.isWin ? style::kInfoWinGlowSpread : 0.0;
    // The room is what is left for the second line after the border and glow on both sides, the
    // status line and the gap.
    const double room = box.height() - 2 * (style::kInfoBorder + glow) - statusHeight - style::kInfoLineGap;
    // Takes the smallest of 1, the width ratio and the height ratio. Inner 200 and text width 250
    // give 0.8, and room 30 with fit height 40 gives 0.75, so the line is drawn at 0.75. An empty
    // text counts as fitting its width.
    const double shrink = std::min({1.0, width > 0 ? inner / width : 1.0, room / secondFit.height});
    const double secondHeight = secondFit.height * shrink;
    // The status line, the gap and the shrunk second line are centred on the box together.
    const double y = box.center().y() - (statusHeight + style::kInfoLineGap + secondHeight) / 2;

    painter.setFont(statusFont);
    const QRectF statusBox(box.left() + style::kStatusInset, y, inner, statusHeight);
    canvas_paint::drawText(painter, statusFit.textBox(statusFont, status, statusBox),
                           Qt::AlignCenter | Qt::TextSingleLine, status,
                           colourOr(input.game.bbTextColor(), style::kBarTextColour));

    const QPointF secondCentre(box.center().x(), y + statusHeight + style::kInfoLineGap + secondHeight / 2);
    // Scaling about the second line's centre shrinks it in place without moving it off its slot.
    painter.setTransform(scaleAbout(secondCentre, shrink, shrink) * painter.transform());
    // The layout box is at least as wide as the text and centred on the same point, so the text is
    // laid out at full size and only the transform shrinks it.
    const double wideWidth = std::max(width, inner);
    const QRectF wide = secondFit.textBox(secondFont, second.text,
                                          QRectF(secondCentre.x() - wideWidth / 2,
                                                 secondCentre.y() - secondFit.height / 2, wideWidth,
                                                 secondFit.height));
    painter.setFont(secondFont);
    if (second.isWin) {
        QColor glowColour = QColor::fromRgba(style::kInfoWinGlow);
        glowColour.setAlphaF(0.6);
        const int flags = Qt::AlignCenter | Qt::TextSingleLine;
        // The glow is four copies pushed glow units left, right, up and down at 60% alpha, with
        // the white text drawn over them.
        for (const QPointF d : {QPointF(-glow, 0), QPointF(glow, 0), QPointF(0, -glow), QPointF(0, glow)})
            canvas_paint::drawText(painter, wide.translated(d), flags, second.text, glowColour);
        canvas_paint::drawText(painter, wide, flags, second.text, Qt::white);
    } else {
        canvas_paint::drawText(painter, wide, Qt::AlignCenter | Qt::TextSingleLine, second.text,
                               QColor::fromRgba(style::kInfoLabelColour));
    }
    painter.setTransform(base);
}

void BottomBarPainter::paintMaxBet(QPainter& painter, const Input& input, const BottomBarLayout& layout,
                                   HitMap& hits, const QTransform& toPage)
{
    const QTransform base = painter.transform();
    painter.setTransform(layout.maxBetTransform * base);
    const bool locked = input.values.locked();
    // When locked, the button is dimmed here and its hit area is left out below.
    painter.setOpacity(locked ? style::kLockedOpacity : 1.0);
    const QRectF& box = layout.maxBetButton;
    canvas_paint::drawButtonBox(painter, box, style::kControlRadius,
                                colourOr(input.game.maxBetBtnColor(), style::kMaxBetColour),
                                white(style::kMaxBetBorderOpacity), 1.0);
    const auto [top, bottom] = maxBetLines(input.game);
    const QFont font = canvas_paint::font(style::kMaxBetTextSize, QFont::Bold, false);
    // Both lines use the same font.
    drawTwoLines(painter, box, font, font, top, bottom, style::kMaxBetLineHeight, Qt::white);
    painter.setOpacity(1.0);
    painter.setTransform(base);
    if (!locked)
        hits.add(CanvasAction::MaxBet, (layout.maxBetTransform * toPage).mapRect(box));
}

QRectF BottomBarPainter::paintSpinButton(QPainter& painter, const Input& input, const BottomBarLayout& layout,
                                         HitMap& hits, const QTransform& toPage)
{
    const SpinButtonLook look = spinButtonLook(input.game, input.values);
    const QTransform base = painter.transform();
    painter.setTransform(layout.spinTransform * base);
    painter.setOpacity(look.opacity);
    const QRectF& box = layout.spinButton;
    // With a spin picture, a failed load shows the fallback text. A loaded picture is drawn
    // contained within the button and clipped to its rounded corners, and save and restore drop
    // the clip afterwards.
    if (input.hasSpinPicture) {
        if (input.spinPictureFailed) {
            painter.setFont(canvas_paint::font(style::kSpinFirstSize, QFont::Black, false));
            canvas_paint::drawText(painter, box, Qt::AlignCenter, canvas_texts::kSpinFallback, Qt::white);
        } else {
            painter.save();
            QPainterPath clip;
            clip.addRoundedRect(box, style::kSpinRadius, style::kSpinRadius);
            painter.setClipPath(clip, Qt::IntersectClip);
            canvas_paint::drawContained(painter, box, input.spinPicture);
            painter.restore();
        }
    } else {
        // Without a picture, the button is drawn with its border in the auto colour while auto
        // spin runs.
        canvas_paint::drawButtonBox(painter, box, style::kSpinRadius, QColor::fromRgba(style::kSpinFill),
                                    look.autoBorder ? QColor::fromRgba(style::kSpinAutoBorder) : QColor(Qt::white),
                                    style::kSpinBorder);
        const QFont first = canvas_paint::font(style::kSpinFirstSize, QFont::Black, false);
        const QFont second = canvas_paint::font(style::kSpinSecondSize, QFont::Bold, false);
        drawTwoLines(painter, box, first, second, look.first, look.second, 1.15, Qt::white);
    }
    painter.setOpacity(1.0);
    painter.setTransform(base);
    const QRectF onPage = (layout.spinTransform * toPage).mapRect(box);
    // The button is registered when it takes either a tap or a long press, with the flag telling
    // the hit map whether long presses count. The page rect is returned as an anchor in any case.
    if (look.takesTap || look.takesLongPress)
        hits.add(CanvasAction::Spin, onPage, look.takesLongPress);
    return onPage;
}

} // namespace gameplay
