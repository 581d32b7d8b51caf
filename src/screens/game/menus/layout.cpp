/*
 * Builds the lists the bet and auto-spin menus show, and works out where those menus and the side
 * panel stand on the page. Each entry pairs a label with the value a tap on it hands on. The
 * placement helpers take the page size, the menu size and an anchor, and fall back to a fixed spot
 * while the anchor is 0 or below. The side panel's left edge follows its slide progress through an
 * eased curve.
 */
#include "screens/game/menus/layout.h"

#include "platform/anim_controller.h"
#include "screens/game/canvas/texts.h"
#include "screens/game/menus/style.h"
#include "screens/game/menus/texts.h"
#include "screens/game/round/money_format.h"

#include <algorithm>

namespace gameplay {

namespace style = menu_style;

QList<MenuEntry> betMenuEntries(const QList<int>& betValues, bool myanmarDigits)
{
    QList<MenuEntry> entries;
    entries.reserve(betValues.size());
    // Reverse iteration: for betValues {100, 500, 1000} the entries read 1000, 500, 100 from the
    // top.
    std::for_each(betValues.crbegin(), betValues.crend(), [&](int value) {
        entries.append({formatMM(value, myanmarDigits) + canvas_texts::kCoinSuffix, value});
    });
    return entries;
}

const QList<MenuEntry>& autoSpinMenuEntries()
{
    // A function-local static, built on the first call, so the returned reference stays valid for
    // the rest of the program; both endless choices carry -1.
    static const QList<MenuEntry> entries{{menu_texts::kEndless, -1},       {menu_texts::kEndlessFast, -1},
                                          {QStringLiteral("500"), 500},     {QStringLiteral("100"), 100},
                                          {QStringLiteral("50"), 50},       {QStringLiteral("10"), 10}};
    return entries;
}

QPointF betMenuTopLeft(const QSizeF& page, const QSizeF& menu, double anchorLeft, double menuBottom)
{
    // For example, with no anchor on a page 800 wide, the menu's left edge is 0.45 × 800 = 360.
    const double left = anchorLeft > 0 ? anchorLeft : style::kBetMenuFallbackShare * page.width();
    return {left, page.height() - menuBottom - menu.height()};
}

QPointF autoSpinMenuTopLeft(const QSizeF& page, const QSizeF& menu, double anchorLeft, double menuBottom)
{
    // For example, with no anchor, a page 800 wide and a menu 120 wide, the left edge is 800 − 6 −
    // 120 = 674.
    const double left =
        anchorLeft > 0 ? anchorLeft : page.width() - style::kAutoSpinFallbackRightMargin - menu.width();
    return {left, page.height() - menuBottom - menu.height()};
}

double sidePanelLeft(double t)
{
    const double eased = platform::Curve::easeInOut().transform(std::clamp(t, 0.0, 1.0));
    // The clamp keeps t outside 0..1 from overshooting; t = 0 gives −60, so only the tab beyond it
    // shows, and t = 1 gives 0.
    return -style::kSidePanelWidth * (1.0 - eased);
}

} // namespace gameplay
