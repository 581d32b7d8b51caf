#include "double_tap.h"
#include "road_fixture.h"

#include "screens/game/game_page_factory.h"
#include "screens/game/game_play_screen.h"
#include "screens/game/modals/exit_dialog.h"
#include "screens/road/game_transition_screen.h"
#include "screens/road/page_strip.h"
#include "shell/dialog_host.h"
#include "widgets/game_card.h"

#include <QAbstractButton>
#include <QMenu>
#include <QScopeGuard>
#include <QTest>

namespace {

// Nine free machines of room "g_copy1": three pages of four, four and one.
QList<QByteArray> nineMachines()
{
    QList<QByteArray> machines;
    for (int i = 1; i <= 9; ++i)
        machines.append(HallFixture::game("g_copy1_copy" + QByteArray::number(i)));
    return machines;
}

// The page selector tapped through the window, its menu shown.
QMenu* openPageMenu(HallFixture& hall, GameSeatScreen* seats)
{
    QWidget* selector = seats->pageSelector();
    if (!selector)
        return nullptr;
    QTest::mouseClick(hall.app->windowHandle(), Qt::LeftButton, {},
                      centreInWindow(hall, selector, selector->rect()));
    auto* menu = seats->findChild<QMenu*>();
    return menu && menu->isVisible() ? menu : nullptr;
}

} // namespace

// Taps through the window with the events' own timestamps: a burst of taps at one spot acts
// once, on what its first tap found; a tap at another spot is a tap of its own.
class TestRoadTaps final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { setUpTheRoad(); }

    // The gaps between the presses, each within the double-tap interval of the one before: the
    // seat screen that the first tap opens takes none of the later ones, also past its fade's end.
    void aBurstOfTapsOnARoomOpensOneSeatScreenAndTakesNoSeat_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QList<int>>("gapsMs");
        const QList<QPair<const char*, QList<int>>> bursts{{"100 ms", {100}},
                                                           {"250 ms", {250}},
                                                           {"450 ms", {450}},
                                                           {"0/200/500 ms", {200, 300}},
                                                           {"0/250/550 ms", {250, 300}},
                                                           {"five, 150 ms apart", {150, 150, 150, 150}}};
        for (const QSize window : {QSize(1280, 720), QSize(1920, 1080)}) {
            for (const auto& [name, gaps] : bursts) {
                const QString row = QStringLiteral("%1, %2").arg(window.width()).arg(QLatin1String(name));
                QTest::newRow(qPrintable(row)) << window << gaps;
            }
        }
    }
    void aBurstOfTapsOnARoomOpensOneSeatScreenAndTakesNoSeat()
    {
        QFETCH(QSize, window);
        QFETCH(QList<int>, gapsMs);
        HallFixture hall;
        const auto road = qScopeGuard([&hall] { leaveTheRoad(hall); });
        SubGameLobbyScreen* list = openRoomList(hall, window);
        GameCard* room1 = list->cards().first();
        const QPoint onRoom1 = centreInWindow(hall, room1, room1->cardRect());
        tapBurst(hall.app->windowHandle(), onRoom1, gapsMs, hall.env.clock());
        hall.env.clock().advance(1000);
        auto* seats = currentAs<GameSeatScreen>(hall);
        QVERIFY(seats);
        QCOMPARE(seats->game().id(), QStringLiteral("g_copy1"));
        QCOMPARE(hall.app->navigator().depth(), 3);
        QCOMPARE(requestsTo(hall, QStringLiteral("/game/seat/occupy")), 0);
        // A machine lies under that spot: a tap there now, the seats shown whole, takes it.
        QTest::mouseClick(hall.app->windowHandle(), Qt::LeftButton, {}, onRoom1);
        hall.env.clock().advance(100);
        QCOMPARE(requestsTo(hall, QStringLiteral("/game/seat/occupy")), 1);
        QVERIFY(currentAs<GameTransitionScreen>(hall));
    }

    // The seat screen leaves by a 300 ms fade; from its end the room list's own back button lies
    // under the pointer.
    void aDoubleTapOnTheSeatsBackButtonGoesBackOnePage_data()
    {
        QTest::addColumn<int>("gapMs");
        for (const int gap : {200, 320, 400, 490})
            QTest::newRow(qPrintable(QStringLiteral("%1 ms").arg(gap))) << gap;
    }
    void aDoubleTapOnTheSeatsBackButtonGoesBackOnePage()
    {
        QFETCH(int, gapMs);
        HallFixture hall;
        SubGameLobbyScreen* list = openRoomList(hall, QSize(1280, 720));
        list->openSeatScreen(list->currentSubGames().first());
        hall.env.clock().advance(1000);
        auto* seats = currentAs<GameSeatScreen>(hall);
        QVERIFY(seats);
        QWidget* back = seats->backButton();
        const QPoint onBack = centreInWindow(hall, back, back->rect());
        // The room list's own back button lies under the seat screen's.
        QVERIFY(list->backButton()->geometry().contains(list->mapFrom(hall.app.get(), onBack)));
        doubleTap(hall.app->windowHandle(), onBack, gapMs, hall.env.clock());
        hall.env.clock().advance(2000);
        QCOMPARE(hall.app->navigator().depth(), 2);
        QCOMPARE(hall.app->navigator().current(), list);
    }

    void aDoubleTapOnTheExitConfirmEndsAtTheSeatsAndTakesNoSeat_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("gapMs");
        QTest::newRow("1280, 100 ms") << QSize(1280, 720) << 100;
        QTest::newRow("1280, 250 ms") << QSize(1280, 720) << 250;
        QTest::newRow("1920, 250 ms") << QSize(1920, 1080) << 250;
    }
    void aDoubleTapOnTheExitConfirmEndsAtTheSeatsAndTakesNoSeat()
    {
        QFETCH(QSize, window);
        QFETCH(int, gapMs);
        GamePageFactory::set([](const GameModel& game) { return new GamePlayScreen(game); });
        HallFixture hall;
        const auto road = qScopeGuard([&hall] { leaveTheRoad(hall); });
        SubGameLobbyScreen* list = openRoomList(hall, window);
        list->openSeatScreen(list->currentSubGames().first());
        hall.env.clock().advance(1000);
        auto* seats = currentAs<GameSeatScreen>(hall);
        QVERIFY(seats);
        seats->tapMachine(seats->seatGames().first());
        QVERIFY(hall.env.runUntil([&] { return currentAs<GamePlayScreen>(hall) != nullptr; }, 10'000));
        hall.env.clock().advance(2000);
        currentAs<GamePlayScreen>(hall)->state().showExitConfirmationDialog();
        hall.env.clock().advance(100);
        auto* dialog = qobject_cast<gameplay::ExitDialog*>(DialogHost::of(seats)->top().content());
        QVERIFY(dialog);
        QAbstractButton* confirm = dialog->confirmButton();
        const QPoint onConfirm = centreInWindow(hall, confirm, confirm->rect());
        doubleTap(hall.app->windowHandle(), onConfirm, gapMs, hall.env.clock());
        hall.env.clock().advance(2000);
        QCOMPARE(hall.app->navigator().current(), seats);
        QCOMPARE(requestsTo(hall, QStringLiteral("/game/seat/occupy")), 1);
        // A free machine lies under the confirm button: a tap there now takes it.
        QTest::mouseClick(hall.app->windowHandle(), Qt::LeftButton, {}, onConfirm);
        hall.env.clock().advance(100);
        QCOMPARE(requestsTo(hall, QStringLiteral("/game/seat/occupy")), 2);
    }

    // The page selector's menu is a pop-up of its own window, 40 below the selector's top.
    void aPickFromThePageMenuSoonAfterItOpensIsTaken_data()
    {
        QTest::addColumn<int>("gapMs");
        QTest::newRow("300 ms") << 300;
        QTest::newRow("480 ms") << 480;
    }
    void aPickFromThePageMenuSoonAfterItOpensIsTaken()
    {
        QFETCH(int, gapMs);
        HallFixture hall;
        GameSeatScreen* seats = openSeats(hall, nineMachines());
        const QPointer<QMenu> menu = openPageMenu(hall, seats);
        QVERIFY(menu);
        const QPoint onThird = menu->actionGeometry(menu->actions().at(2)).center();
        tapAfter(menu->windowHandle(), onThird, gapMs, hall.env.clock());
        hall.env.clock().advance(450);
        QVERIFY(!menu || !menu->isVisible());
        QCOMPARE(seats->currentPage(), 2);
    }

    void aDoubleTapOnThePageSelectorLeavesItsMenuOpen()
    {
        HallFixture hall;
        GameSeatScreen* seats = openSeats(hall, nineMachines());
        QWidget* selector = seats->pageSelector();
        QVERIFY(selector);
        doubleTap(hall.app->windowHandle(), centreInWindow(hall, selector, selector->rect()), 200,
                  hall.env.clock());
        hall.env.clock().advance(450);
        const QPointer<QMenu> menu = seats->findChild<QMenu*>();
        QVERIFY(menu && menu->isVisible());
        QCOMPARE(seats->currentPage(), 0);
        // The menu still takes its pick.
        tapAfter(menu->windowHandle(), menu->actionGeometry(menu->actions().at(1)).center(), 600,
                 hall.env.clock());
        hall.env.clock().advance(450);
        QCOMPARE(seats->currentPage(), 1);
    }

    // A pick closes the menu over the fourth machine's slot: the pick's second tap takes no seat.
    void aDoubleTapOnAPageEntryPicksThePageAndNothingBelow()
    {
        HallFixture hall;
        const auto road = qScopeGuard([&hall] { leaveTheRoad(hall); });
        serveSeats(hall);
        GameSeatScreen* seats = openSeats(hall, nineMachines());
        const QPointer<QMenu> menu = openPageMenu(hall, seats);
        QVERIFY(menu);
        const QPoint onSecond = menu->actionGeometry(menu->actions().at(1)).center();
        const QPoint inWindow = hall.app->mapFromGlobal(menu->mapToGlobal(onSecond));
        QVERIFY(seats->pager()->pageWidget(0)->childAt(
            seats->pager()->pageWidget(0)->mapFrom(hall.app.get(), inWindow)));
        hall.env.clock().advance(600);
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, onSecond);
        QVERIFY(!menu || !menu->isVisible());
        tapAfter(hall.app->windowHandle(), inWindow, 150, hall.env.clock());
        hall.env.clock().advance(1000);
        QCOMPARE(requestsTo(hall, QStringLiteral("/game/seat/occupy")), 0);
        QCOMPARE(hall.app->navigator().current(), seats);
        QCOMPARE(seats->currentPage(), 1);
    }
};

QTEST_MAIN(TestRoadTaps)
#include "test_road_taps.moc"
