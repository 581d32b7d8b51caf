#pragma once

#include "game/canvas/game_view_fixture.h"

#include "screens/game/modals/paytable_modal.h"
#include "screens/game/modals/settings_modal.h"

#include <QTest>

// The game page of the game view tests, with the modals' helpers: the modal widgets, taps on
// their controls and the sounds played.
namespace modal_room {

inline gameplay::SettingsModal& settings(const GameViewRoom& room)
{
    return *room.screen->findChild<gameplay::SettingsModal*>();
}

inline gameplay::PaytableModal& paytable(const GameViewRoom& room)
{
    return *room.screen->findChild<gameplay::PaytableModal*>();
}

// The top menu's entries, and past the sound they play.
inline void openSettings(const GameViewRoom& room)
{
    room.state().onSettingsEntryTap();
    room.clock().advance(50);
}

inline void openPaytable(const GameViewRoom& room)
{
    room.state().onPaytableEntryTap();
    room.clock().advance(50);
}

inline void click(QWidget* widget, const QPointF& at)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.toPoint());
}

inline void tap(gameplay::SettingsModal& modal, gameplay::SettingsModal::Control control)
{
    click(&modal, modal.controlRect(control).center());
}

inline void tap(gameplay::PaytableModal& modal, gameplay::PaytableModal::Control control)
{
    const std::optional<QRectF> box = modal.controlRect(control);
    QVERIFY(box.has_value());
    click(&modal, box->center());
}

// Every play of every player so far: the game's effects, the hall's click and music.
inline int plays(const GameViewRoom& room)
{
    int count = 0;
    for (FakeAudioPlayer* player : room.hall.env.audio().players) {
        if (player)
            count += static_cast<int>(player->events.count(QStringLiteral("play")));
    }
    return count;
}

inline bool near(QRgb a, QRgb b, int tolerance = 8)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

inline QRgb pixelAt(const QImage& image, const QPointF& at)
{
    return image.pixel((at * image.devicePixelRatio()).toPoint());
}

} // namespace modal_room
