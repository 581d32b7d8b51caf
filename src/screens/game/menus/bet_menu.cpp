/*
 * Lays out the bet menu's entries on demand and paints them as gradient rounded buttons with white
 * borders on a filled frame. setEntries rebuilds the boxes only on the first call or when the
 * entries or the font choice change. paintPanel then draws from the stored boxes using the stored
 * font choice.
 */
#include "screens/game/menus/bet_menu.h"

#include "screens/game/canvas/paint.h"
#include "screens/game/menus/paint.h"
#include "screens/game/menus/style.h"

#include <QLinearGradient>
#include <QPainter>

namespace gameplay {

namespace style = menu_style;

BetMenu::BetMenu(QWidget* parent) : MenuPanel(parent) {}

BetMenu::~BetMenu() = default;

void BetMenu::setEntries(const QList<MenuEntry>& entries, bool customFont)
{
    // m_laidOut makes the first call lay out even a list equal to the current, still empty,
    // entries.
    if (m_laidOut && entries == this->entries() && customFont == m_customFont)
        return;
    m_laidOut = true;
    m_customFont = customFont;
    QList<QRectF> boxes;
    const double width = style::kBetMenuWidth - 2 * style::kBetMenuInset;
    double top = style::kBetMenuInset;
    // Boxes have a fixed height. After n entries top is inset + n·(height + gap), so the panel
    // height keeps one trailing gap before the bottom inset.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        boxes.append(QRectF(style::kBetMenuInset, top, width, style::kBetEntryHeight));
        top += style::kBetEntryHeight + style::kBetEntryGap;
    }
    setPanel(entries, QSizeF(style::kBetMenuWidth, top + style::kBetMenuInset), boxes);
}

void BetMenu::paintPanel(QPainter& painter, const QRectF& panel) const
{
    menu_paint::paintMenuFrame(painter, panel, QColor::fromRgba(style::kBetMenuFill));
    const QFont font = canvas_paint::font(style::kBetEntryTextSize, QFont::Black, m_customFont);
    painter.setFont(font);
    for (qsizetype i = 0; i < entryBoxes().size(); ++i) {
        const QRectF& box = entryBoxes().at(i);
        QLinearGradient fill(box.topLeft(), box.bottomLeft());
        fill.setColorAt(0, QColor::fromRgba(style::kBetEntryTop));
        fill.setColorAt(1, QColor::fromRgba(style::kBetEntryBottom));
        // The pen is centred on the outline, so shrinking the box by half the border width keeps
        // the whole stroke inside the entry box.
        const double inset = style::kBetEntryBorder / 2;
        painter.setBrush(fill);
        painter.setPen(QPen(QColor::fromRgba(style::kWhite), style::kBetEntryBorder));
        painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), style::kBetEntryRadius,
                                style::kBetEntryRadius);
        canvas_paint::drawText(painter, box, Qt::AlignCenter | Qt::TextSingleLine, entries().at(i).label,
                               QColor::fromRgba(style::kWhite), style::kTextShadowOffset,
                               QColor::fromRgba(style::kTextShadow));
    }
}

} // namespace gameplay
