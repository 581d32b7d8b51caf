#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

// What the game screen's bet and auto-spin menus list and where they and the side panel stand on
// the page (page units).
namespace gameplay {

// One menu entry: its label and the value a tap hands on (a coin value, an auto-spin count).
struct MenuEntry {
    QString label;
    int value = 0;
    bool operator==(const MenuEntry&) const = default;
};

// The coin values highest first (the list read backwards), each as its money text and "C".
QList<MenuEntry> betMenuEntries(const QList<int>& betValues, bool myanmarDigits);
// The six auto-spin choices with the counts they start; -1 is endless (both endless labels).
const QList<MenuEntry>& autoSpinMenuEntries();

// The menus' top-left corners on a page: the left edge at the anchor while it is above 0, else
// at the fallback (the bet menu at 45 % of the page width, the auto-spin menu's right edge 6 from
// the page's right edge); the bottom edge menuBottom above the page's bottom.
QPointF betMenuTopLeft(const QSizeF& page, const QSizeF& menu, double anchorLeft, double menuBottom);
QPointF autoSpinMenuTopLeft(const QSizeF& page, const QSizeF& menu, double anchorLeft, double menuBottom);

// The side panel with its tab: its left edge at progress t of its slide (0 closed, 1 open), on
// the ease-in-out curve.
double sidePanelLeft(double t);

} // namespace gameplay
