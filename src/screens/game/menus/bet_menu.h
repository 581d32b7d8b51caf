#pragma once

#include "screens/game/menus/menu_panel.h"

namespace gameplay {

// The coin value menu above the bet control: a dark panel 55 wide with one gradient entry per
// coin value, highest first. A tap on an entry hands on its coin value.
class BetMenu final : public MenuPanel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BetMenu)
public:
    explicit BetMenu(QWidget* parent);
    ~BetMenu() override;

    // Lists these entries, top first, in the game's own font when customFont is set; unchanged
    // entries keep the painted panel.
    void setEntries(const QList<MenuEntry>& entries, bool customFont);

protected:
    void paintPanel(QPainter& painter, const QRectF& panel) const override;

private:
    bool m_customFont = false;
    bool m_laidOut = false;
};

} // namespace gameplay
