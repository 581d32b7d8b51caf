/*
 * Lays out and paints the drop-down menu that hangs under the menu button. layout stacks an
 * optional payout-table entry above the settings entry, each as wide as the menu, and records the
 * panel they fill and the pointer square above it. paint recomputes that layout on every call and
 * draws through the button's transform, so the menu follows the button. It registers each entry's
 * rectangle in the hit map after mapping it through the same transform and toPage. layout measures
 * with the same fonts that paint uses, so the heights match what is drawn.
 */
#include "screens/game/menus/top_menu_painter.h"

#include "models/game_model.h"
#include "screens/game/canvas/hit_map.h"
#include "screens/game/canvas/layout.h"
#include "screens/game/canvas/paint.h"
#include "screens/game/menus/paint.h"
#include "screens/game/menus/style.h"
#include "screens/game/menus/texts.h"

#include <QFontMetricsF>
#include <QPainter>

namespace gameplay {

namespace style = menu_style;

namespace {

// Neither entry wraps; each text is centred on its box.
constexpr int kPaytableFlags = Qt::AlignCenter | Qt::TextSingleLine;
constexpr int kSettingsFlags = Qt::AlignCenter | Qt::TextSingleLine;

// Used both to measure the entry's height in layout and to paint it, so the two agree.
QFont paytableFont()
{
    return canvas_paint::font(style::kPaytableEntrySize, QFont::Bold, false);
}

// Burmese has no spaces between words, so wrapping would break a word: the entry stays one line,
// its size shrunk just enough when the text is wider than the entry.
QFont settingsFont()
{
    const QFont nominal = canvas_paint::font(style::kSettingsEntrySize, QFont::Bold, false);
    // The width the text may use: the menu width less the side padding on both sides.
    const double room = style::kTopMenuWidth - 2 * style::kSettingsEntryPaddingX;
    // The loop replaces this font only while the text is too wide, so a text that fits keeps the
    // nominal size. With a nominal size of 16 and a text too wide at 16 and 15 but fitting at 14,
    // it stops at 14. It never goes below size 2, so a text that never fits ends at 2.
    QFont fitted = nominal;
    // Fonts come in whole pixel sizes.
    for (int size = style::kSettingsEntrySize - 1;
         size > 1 && canvas_paint::textWidth(fitted, menu_texts::kSettingsEntry) > room; --size)
        fitted = canvas_paint::font(size, QFont::Bold, false);
    return fitted;
}

// The settings entry's text box: 4 units in from the sides, as high as its line.
QRectF settingsTextBox(const QRectF& entry)
{
    return entry.adjusted(style::kSettingsEntryPaddingX, style::kTopMenuEntryPaddingY, -style::kSettingsEntryPaddingX,
                          -style::kTopMenuEntryPaddingY);
}

} // namespace

TopMenuPainter::Layout TopMenuPainter::layout(const GameModel& game)
{
    const QRectF button = menuButtonBox();
    Layout layout;
    // The menu's right edge lines up with the button's right edge.
    const double left = button.right() - style::kTopMenuWidth;
    double top = button.bottom() + style::kTopMenuGap;
    const double panelTop = top;
    // Without a paytable URL the paytable entry stays empty and settings becomes the panel's first
    // entry.
    if (!game.paytableUrl().isEmpty()) {
        // Entry height is the font's line height plus the vertical padding above and below.
        const double height = QFontMetricsF(paytableFont()).height() + 2 * style::kTopMenuEntryPaddingY;
        layout.paytable = QRectF(left, top, style::kTopMenuWidth, height);
        top += height;
    }
    const double textHeight = QFontMetricsF(settingsFont()).height();
    layout.settings = QRectF(left, top, style::kTopMenuWidth, textHeight + 2 * style::kTopMenuEntryPaddingY);
    // The panel runs from the first entry's top to the settings entry's bottom, so it covers one
    // or both entries.
    layout.panel = QRectF(left, panelTop, style::kTopMenuWidth, layout.settings.bottom() - panelTop);
    // The square's right edge is kPointerRightInset in from the button's right edge, and its top
    // is kPointerAbove above the panel's top.
    layout.pointer = QRectF(button.right() - style::kPointerRightInset - style::kPointerSize,
                            panelTop - style::kPointerAbove, style::kPointerSize, style::kPointerSize);
    return layout;
}

void TopMenuPainter::paint(QPainter& painter, const GameModel& game, HitMap& hits, const QTransform& toPage)
{
    const Layout parts = layout(game);
    // Prepended to the painter's current transform, so every part is drawn in the button's own
    // coordinates.
    const QTransform button = menuButtonTransform(game);
    painter.save();
    painter.setTransform(button * painter.transform());
    // The frame goes down first, so the pointer and entries are drawn over it.
    menu_paint::paintMenuFrame(painter, parts.panel, QColor::fromRgba(style::kTopMenuFill));
    paintPointer(painter, parts.pointer);
    const QColor text = QColor::fromRgba(style::kTopMenuText);
    if (parts.paytable) {
        menu_paint::paintEntryLine(painter, *parts.paytable);
        painter.setFont(paytableFont());
        canvas_paint::drawText(painter, *parts.paytable, kPaytableFlags, menu_texts::kPaytableEntry, text);
        // The hit rectangle goes through the same button transform and then toPage, so page taps
        // land where the entry is painted; mapRect yields the bounding box of the mapped
        // rectangle.
        hits.add(CanvasAction::TopMenuPaytable, (button * toPage).mapRect(*parts.paytable));
    }
    painter.setFont(settingsFont());
    // The text sits in the padded box, but the hit area is the whole entry.
    canvas_paint::drawText(painter, settingsTextBox(parts.settings), kSettingsFlags, menu_texts::kSettingsEntry, text);
    hits.add(CanvasAction::TopMenuSettings, (button * toPage).mapRect(parts.settings));
    // Undoes the button transform and the font changes.
    painter.restore();
}

// Draws the square turned 45 degrees about its centre, so it shows as a diamond.
void TopMenuPainter::paintPointer(QPainter& painter, const QRectF& square)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = square.center();
    painter.translate(centre);
    painter.rotate(45);
    // The square is moved to centre on the origin, the point the rotation turns about.
    const QRectF local = square.translated(-centre);
    painter.fillRect(local, QColor::fromRgba(style::kPointerFill));
    // Gold on the top and left sides only: after the turn they are the two upper edges.
    painter.setPen(QPen(QColor::fromRgba(style::kGold), style::kMenuBorder, Qt::SolidLine, Qt::SquareCap));
    painter.drawPolyline(QPolygonF{local.bottomLeft(), local.topLeft(), local.topRight()});
    painter.restore();
}

} // namespace gameplay
