#pragma once

#include "game/canvas/game_view_fixture.h"

#include "screens/game/canvas/game_canvas_view.h"
#include "screens/game/menus/auto_spin_menu.h"
#include "screens/game/menus/bet_menu.h"
#include "screens/game/menus/side_panel.h"

#include <QTest>

// A tap at a point of the game page, delivered to whatever lies there as a window would: the
// child layer under the point, else the page.
inline void tapOnPage(QWidget* page, const QPointF& at)
{
    const QPoint point = at.toPoint();
    QWidget* target = page->childAt(point);
    if (!target)
        target = page;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(page, point));
}

inline gameplay::BetMenu& betMenuOf(const GameViewRoom& room)
{
    return *room.screen->findChild<gameplay::BetMenu*>();
}

inline gameplay::AutoSpinMenu& autoSpinMenuOf(const GameViewRoom& room)
{
    return *room.screen->findChild<gameplay::AutoSpinMenu*>();
}

inline gameplay::SidePanel& sidePanelOf(const GameViewRoom& room)
{
    return *room.screen->findChild<gameplay::SidePanel*>();
}

// The centre of the entry labelled label, on the page; (-1, -1) when the menu has none.
inline QPointF entryCentre(const gameplay::MenuPanel& menu, const QString& label)
{
    for (int i = 0; i < menu.entries().size(); ++i) {
        if (menu.entries().at(i).label == label)
            return menu.entryGeometry(i).center();
    }
    return {-1, -1};
}
