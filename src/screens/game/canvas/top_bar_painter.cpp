/*
 * Paints the top strip of the game canvas: a gradient band with a gold bottom line, then the
 * top-bar picture stretched into its layout box, with credit, bet and win read-outs in their row
 * slots. Each paint step saves the painter, puts a layout transform in front of the caller's
 * transform, and restores, so the caller's painter state is unchanged afterwards. The three
 * read-outs share one fitted title line and one fitted value line, computed from all their texts
 * together, so titles and values sit at the same heights in every slot. The menu button is never
 * drawn; only its page-mapped box goes into the hit map.
 */
#include "screens/game/canvas/top_bar_painter.h"

#include "models/game_model.h"
#include "screens/game/canvas/hit_map.h"
#include "screens/game/canvas/layout.h"
#include "screens/game/canvas/paint.h"
#include "screens/game/canvas/style.h"
#include "screens/game/round/money_format.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

namespace gameplay {

namespace style = canvas_style;

namespace {

QFont readoutTitleFont(bool customFont)
{
    return canvas_paint::font(style::kReadoutTitleSize, QFont::Black, customFont, style::kReadoutTitleSpacing);
}

QFont readoutValueFont(bool customFont)
{
    return canvas_paint::font(style::kReadoutValueSize, QFont::Black, customFont);
}

} // namespace

void TopBarPainter::paintBand(QPainter& painter, const GameModel& game)
{
    // A zero or negative band height means the game has no band, so nothing is drawn.
    if (game.topBarBgHeight() <= 0)
        return;
    const QRectF band = bandBox(game);
    painter.save();
    // Multiplying on the left applies the band transform to content coordinates before the
    // caller's existing mapping.
    painter.setTransform(bandTransform(game) * painter.transform());
    QLinearGradient fill(band.topLeft(), band.bottomLeft());
    fill.setColorAt(0, QColor::fromRgba(style::kBandTop));
    fill.setColorAt(1, QColor::fromRgba(style::kBandBottom));
    painter.fillRect(band, fill);
    // The gold line lies inside the band's bottom edge, kBandLine thick, painted over the
    // gradient.
    painter.fillRect(QRectF(band.left(), band.bottom() - style::kBandLine, band.width(), style::kBandLine),
                     QColor::fromRgba(style::kGold));
    painter.restore();
}

void TopBarPainter::paintTopBar(QPainter& painter, const Input& input)
{
    if (!input.hasTopBar)
        return;
    const QImage& picture = input.picture;
    // Aspect 0 stands in for "no usable picture", which also avoids dividing by a zero height.
    const double aspect = picture.isNull() || picture.height() == 0 ? 0.0 : double(picture.width()) / picture.height();
    const TopBarLayout layout = topBarLayout(input.game, aspect);
    // The caller's transform is captured once, so the picture transform and the row transform each
    // compose onto the same base instead of onto each other.
    const QTransform base = painter.transform();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(layout.pictureTransform * base);
    canvas_paint::drawStretched(painter, layout.box, picture);
    painter.setTransform(layout.rowTransform * base);
    // The order credit, bet, win must match the order of spaces below; index i pairs each read-out
    // with its slot.
    const QList<Readout> readouts{creditReadout(input.game, input.values), betReadout(input.game, input.values),
                                  winReadout(input.game, input.values)};
    // Computed once for all three read-outs, so every slot uses the same line metrics.
    const ReadoutLines lines = readoutLines(readouts, input.customFont);
    const QList<QRectF> spaces{layout.credit, layout.bet, layout.win};
    for (qsizetype i = 0; i < readouts.size(); ++i)
        paintReadout(painter, spaces.at(i), readouts.at(i), input, lines);
    painter.restore();
}

TopBarPainter::ReadoutLines TopBarPainter::readoutLines(const QList<Readout>& readouts, bool customFont)
{
    QString titles;
    QString values;
    // One line fit comes from all titles joined and one from all values joined, so the fit
    // reflects the text of every read-out, not just one.
    for (const Readout& readout : readouts) {
        titles += readout.title;
        values += readout.value;
    }
    return {canvas_paint::fitLine(readoutTitleFont(customFont), titles,
                                  style::kReadoutTitleSize * style::kReadoutTitleLineHeight),
            canvas_paint::fitLine(readoutValueFont(customFont), values, style::kReadoutValueSize)};
}

void TopBarPainter::paintReadout(QPainter& painter, const QRectF& space, const Readout& readout, const Input& input,
                                 const ReadoutLines& lines)
{
    const QFont titleFont = readoutTitleFont(input.customFont);
    const QFont valueFont = readoutValueFont(input.customFont);
    const double titleHeight = lines.title.height;
    const double valueHeight = lines.value.height;
    // Centres the stack of title, gap and value vertically in the slot: with a slot centre at y
    // 50, title 20, gap 4 and value 30, top is 50 - 27 = 23.
    const double top = space.center().y() - (titleHeight + style::kReadoutGap + valueHeight) / 2;
    const QColor shadow = QColor::fromRgba(style::kBlack54);
    // A free-spin title always uses the green accent; otherwise the configured hex colour is used,
    // with gold when it cannot be read.
    const QColor titleColour = readout.freeSpinTitle
                                   ? QColor::fromRgba(style::kGreenAccent)
                                   : hexToColor(input.game.topBarTitleColor(), QColor::fromRgba(style::kGold));
    const QColor valueColour = hexToColor(input.game.topBarValueColor(), QColor::fromRgba(style::kWhite));

    painter.setFont(titleFont);
    // Outside texts from the configuration: drawn as plain text.
    canvas_paint::drawText(painter,
                           lines.title.textBox(titleFont, readout.title,
                                               QRectF(space.left(), top, space.width(), titleHeight)),
                           Qt::AlignCenter | Qt::TextSingleLine, readout.title, titleColour,
                           style::kReadoutShadowOffset, shadow);

    const double valueWidth = canvas_paint::textWidth(valueFont, readout.value);
    const double coinWidth = readout.coin ? style::kCoinSize + style::kCoinGap : 0.0;
    // The coin and the value are centred as one row; coinWidth already includes the gap between
    // them.
    const double rowLeft = space.center().x() - (coinWidth + valueWidth) / 2;
    const double rowTop = top + titleHeight + style::kReadoutGap;
    if (readout.coin)
        paintCoin(painter, QRectF(rowLeft, rowTop + (valueHeight - style::kCoinSize) / 2, style::kCoinSize,
                                  style::kCoinSize));
    painter.setFont(valueFont);
    canvas_paint::drawText(painter,
                           lines.value.textBox(valueFont, readout.value,
                                               QRectF(rowLeft + coinWidth, rowTop, valueWidth + 1, valueHeight)),
                           Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, readout.value, valueColour,
                           style::kReadoutShadowOffset, shadow);
}

void TopBarPainter::paintCoin(QPainter& painter, const QRectF& box)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, QColor::fromRgba(style::kCoinLight));
    fill.setColorAt(1, QColor::fromRgba(style::kCoinDark));
    painter.setBrush(fill);
    painter.setPen(QPen(QColor::fromRgba(style::kCoinBorder), style::kCoinBorderWidth));
    // Insetting by half the pen width keeps the whole stroked ring inside box.
    const double inset = style::kCoinBorderWidth / 2;
    painter.drawEllipse(box.adjusted(inset, inset, -inset, -inset));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(style::kCoinHoleColour));
    // The square hole is centred on the coin.
    painter.drawRect(QRectF(box.center().x() - style::kCoinHole / 2, box.center().y() - style::kCoinHole / 2,
                            style::kCoinHole, style::kCoinHole));
    painter.restore();
}

void TopBarPainter::registerMenuButton(HitMap& hits, const GameModel& game, const QTransform& toPage)
{
    // The hit box is the menu box mapped through the button transform and then to the page;
    // mapRect gives its bounding rectangle.
    hits.add(CanvasAction::MenuButton, (menuButtonTransform(game) * toPage).mapRect(menuButtonBox()));
}

} // namespace gameplay
