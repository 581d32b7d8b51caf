#pragma once

#include "screens/game/menus/menu_panel.h"

namespace gameplay {

// The auto-spin menu near the spin button: a dark red panel 120 wide with the six counts, the
// endless ones first. A tap on an entry hands on its count (-1 endless).
class AutoSpinMenu final : public MenuPanel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AutoSpinMenu)
public:
    explicit AutoSpinMenu(QWidget* parent);
    ~AutoSpinMenu() override;

protected:
    void paintPanel(QPainter& painter, const QRectF& panel) const override;

private:
    static QFont labelFont();
};

} // namespace gameplay
