/*
 * Lays out the auto-spin menu once, at construction, and paints it. Each entry gets a full-width
 * box as tall as the label font's line plus padding above and below, stacked from the top inset
 * with a fixed gap. paintPanel draws the frame, then a divider line and the centred, shadowed
 * label for each box.
 */
#include "screens/game/menus/auto_spin_menu.h"

#include "screens/game/canvas/paint.h"
#include "screens/game/menus/paint.h"
#include "screens/game/menus/style.h"

#include <QFontMetricsF>
#include <QPainter>

namespace gameplay {

namespace style = menu_style;

AutoSpinMenu::AutoSpinMenu(QWidget* parent) : MenuPanel(parent)
{
    const QList<MenuEntry>& entries = autoSpinMenuEntries();
    const double entryHeight = QFontMetricsF(labelFont()).height() + 2 * style::kAutoSpinTextPadding;
    const double width = style::kAutoSpinMenuWidth - 2 * style::kAutoSpinInsetX;
    QList<QRectF> boxes;
    double top = style::kAutoSpinInsetY;
    // After n entries, top is insetY + n·(height + gap), so the height given to setPanel keeps one
    // trailing gap before the bottom inset.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        boxes.append(QRectF(style::kAutoSpinInsetX, top, width, entryHeight));
        top += entryHeight + style::kAutoSpinEntryGap;
    }
    setPanel(entries, QSizeF(style::kAutoSpinMenuWidth, top + style::kAutoSpinInsetY), boxes);
}

AutoSpinMenu::~AutoSpinMenu() = default;

QFont AutoSpinMenu::labelFont()
{
    return canvas_paint::font(style::kAutoSpinTextSize, QFont::Bold, false);
}

void AutoSpinMenu::paintPanel(QPainter& painter, const QRectF& panel) const
{
    menu_paint::paintMenuFrame(painter, panel, QColor::fromRgba(style::kAutoSpinFill));
    painter.setFont(labelFont());
    // Boxes and entries share indices, because setPanel was given one box per entry.
    for (qsizetype i = 0; i < entryBoxes().size(); ++i) {
        const QRectF& box = entryBoxes().at(i);
        menu_paint::paintEntryLine(painter, box);
        canvas_paint::drawText(painter, box, Qt::AlignCenter | Qt::TextSingleLine, entries().at(i).label,
                               QColor::fromRgba(style::kWhite), style::kTextShadowOffset,
                               QColor::fromRgba(style::kTextShadow));
    }
}

} // namespace gameplay
