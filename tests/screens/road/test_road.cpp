/*
 * Qt Test suite for the road flow: the paging, sorting and avatar rules in road_rules, the room
 * list, the seat screen, and the transition screen that precaches a game's pictures before opening
 * it. Rule tests call road_rules directly on models parsed from JSON snippets. Screen tests build
 * a HallFixture, whose fake clock, HTTP routes and image cache they drive by hand. They open a
 * screen, then advance the clock to let slides, tap locks, fades and downloads play out before
 * checking the result. Data-driven slots pair a _data function that fills QTest rows with a body
 * that fetches those rows by column name.
 */
#include "road_fixture.h"
#include "test_pictures.h"

#include "platform/image_loader.h"
#include "providers/network_monitor.h"
#include "screens/hall/chrome.h"
#include "screens/road/game_seat_screen.h"
#include "screens/road/game_transition_screen.h"
#include "screens/road/page_strip.h"
#include "screens/road/rules.h"
#include "screens/road/sub_game_lobby_screen.h"
#include "screens/road/texts.h"
#include "shell/dialog_host.h"
#include "shell/navigator.h"
#include "widgets/animation_player.h"
#include "widgets/custom_home_widgets.h"
#include "widgets/game_card.h"

#include <QLabel>
#include <QTest>

namespace {

// JSON written with single quotes, for texts holding addresses.
QByteArray q(const char* text)
{
    // Every single quote becomes a double quote, including any inside values, so the result is
    // valid JSON only when single quotes serve purely as delimiters.
    return QByteArray(text).replace('\'', '"');
}

// Parses each entry with model() in turn, so the list keeps the input order; the source-order
// checks below rely on that.
QList<GameModel> models(const QList<QByteArray>& entries)
{
    QList<GameModel> list;
    for (const QByteArray& entry : entries)
        list.append(model(entry));
    return list;
}

// Reduces games to their ids so an ordered result can be checked with one QCOMPARE against a
// QStringList.
QStringList ids(const QList<GameModel>& games)
{
    QStringList out;
    for (const GameModel& game : games)
        out.append(game.id());
    return out;
}

} // namespace

// Run by QTEST_MAIN: Qt Test calls each private slot as a test function, with init() run before
// each one.
class TestRoad final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Calls setUpTheRoad() ahead of every test function, because Qt Test runs init() before each
    // slot and each data row.
    void init() { setUpTheRoad(); }

    // ---- rules ----

    void roomsAreFilteredAndPaged_data()
    {
        // Columns are the room count, the expected page count and the expected rooms on each page,
        // at five per page.
        QTest::addColumn<int>("rooms");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QList<int>>("perPage");
        // Zero rooms still give one empty page; eleven give ceil(11 / 5) = 3 pages of 5, 5 and 1.
        QTest::newRow("none") << 0 << 1 << QList<int>{0};
        QTest::newRow("one") << 1 << 1 << QList<int>{1};
        QTest::newRow("five") << 5 << 1 << QList<int>{5};
        QTest::newRow("eleven") << 11 << 3 << QList<int>{5, 5, 1};
    }
    void roomsAreFilteredAndPaged()
    {
        QFETCH(int, rooms);
        QFETCH(int, pages);
        QFETCH(QList<int>, perPage);
        // Three decoys come first: the parent itself, a room of another game and a grandchild. The
        // size check below proves childrenOf drops all three.
        QList<QByteArray> entries{R"({"id":"g"})", R"({"id":"g2_copy1"})", R"({"id":"g_copy1_copy1"})"};
        // Rooms are appended from the highest number down, so with 5 rooms the list runs g_copy5 …
        // g_copy1. The first child must then be g_copy5, which shows the source order is kept.
        for (int i = rooms; i >= 1; --i)
            entries.append("{\"id\":\"g_copy" + QByteArray::number(i) + "\"}");
        const QList<GameModel> children = road_rules::childrenOf(model(R"({"id":"g"})"), models(entries));
        QCOMPARE(children.size(), rooms);
        if (rooms > 1) // source order, not sorted
            QCOMPARE(children.first().id(), QStringLiteral("g_copy%1").arg(rooms));
        // pageRange returns a half-open pair, so end − first is the page's count; for 11 rooms,
        // page 2 gives first 10 and end 11.
        QCOMPARE(road_rules::totalPages(rooms, 5), pages);
        for (int page = 0; page < pages; ++page) {
            const auto [first, end] = road_rules::pageRange(page, rooms, 5);
            QCOMPARE(first, page * 5);
            QCOMPARE(end - first, perPage.at(page));
        }
    }

    void machinesSortNumericallyAndNumberTheirSeats()
    {
        // The candidates are the base game, the room itself, direct machines with suffixes 10, 2
        // and X, a machine of another room, and a third-level descendant. Only the three direct
        // machines of r_copy1 come back.
        const QList<GameModel> all =
            models({R"({"id":"r"})", R"({"id":"r_copy1"})", R"({"id":"r_copy1_copy10"})",
                    R"({"id":"r_copy1_copy2"})", R"({"id":"r_copy1_copyX"})", R"({"id":"r_copy2_copy1"})",
                    R"({"id":"r_copy1_copy1_copy1"})"});
        const QList<GameModel> machines = road_rules::sortedMachines(model(R"({"id":"r_copy1"})"), all);
        // The order is numeric, not lexical, so 2 precedes 10, and the non-numeric copyX sorts
        // ahead of both. Seat numbers follow: copyX gets 1, while the others take their suffix.
        QCOMPARE(ids(machines), QStringList({"r_copy1_copyX", "r_copy1_copy2", "r_copy1_copy10"}));
        QCOMPARE(road_rules::seatNumber(machines.at(0)), 1);
        QCOMPARE(road_rules::seatNumber(machines.at(1)), 2);
        QCOMPARE(road_rules::seatNumber(machines.at(2)), 10);
        // mainGame finds the base game of the room within the given list, here r.
        QCOMPARE(road_rules::mainGame(model(R"({"id":"r_copy1"})"), all).id(), QStringLiteral("r"));
    }

    void seatAvatarsComeFromTheMainGameFirst()
    {
        // The avatar list mixes a duplicate, a blank entry and one padded with spaces.
        const GameModel main = model(
            q("{'id':'r','occupiedAvatars':['http://a/1.png',' http://a/2.png ','','http://a/1.png']}"));
        const QStringList admin = road_rules::adminSeatAvatars(main);
        // The admin list comes back trimmed, without blanks and without the repeat, in first-seen
        // order.
        QCOMPARE(admin, QStringList({"http://a/1.png", "http://a/2.png"}));
        // Seat 4: i = 3 is past both avatars, so the slot index chooses.
        const GameModel seat4 = model(R"({"id":"r_copy1_copy4"})");
        // With two admin avatars, slot 5 gives the second and slot 4 the first. Both results fit
        // the slot index taken modulo the list's length.
        QCOMPARE(road_rules::seatAvatar(seat4, 5, admin), QStringLiteral("http://a/2.png"));
        QCOMPARE(road_rules::seatAvatar(seat4, 4, admin), QStringLiteral("http://a/1.png"));
        const GameModel own = model(q("{'id':'r_copy1_copy2','occupiedAvatars':['','http://a/own.png']}"));
        // A machine's own non-blank avatar wins even with no admin list and slot 0; its blank
        // first entry is passed over.
        QCOMPARE(road_rules::seatAvatar(own, 0, {}), QStringLiteral("http://a/own.png"));
        // The page label counts the first page when the page is past the end.
        const QList<GameModel> machines =
            models({R"({"id":"r_copy1_copy1","isOccupied":true})", R"({"id":"r_copy1_copy2"})"});
        // The expected (1, 2) is the first page's one occupied seat out of its two machines.
        QCOMPARE(road_rules::occupiedOnPage(machines, 5, 4), std::make_pair(1, 2));
    }

    void cardWidthBoundsNeverInvert_data()
    {
        // Rows give the slot width, the band height and the expected card width.
        QTest::addColumn<double>("slot");
        QTest::addColumn<double>("band");
        QTest::addColumn<double>("width");
        // Here the height-derived 204 lies between the floor of 110 and 0.98 × 300 = 294, so
        // neither bound applies.
        QTest::newRow("height rules") << 300.0 << 332.0 << 204.0;
        QTest::newRow("at least 110") << 300.0 << 100.0 << 110.0;
        // 0.98 × 100 = 98 caps the width that a tall band would give.
        QTest::newRow("at most 0.98 of the slot") << 100.0 << 532.0 << 98.0;
        // 0.98 x 80 is below 110: the slot's limit wins, the card never overflows its slot.
        QTest::newRow("crossed bounds") << 80.0 << 100.0 << 78.4;
    }
    void cardWidthBoundsNeverInvert()
    {
        QFETCH(double, slot);
        QFETCH(double, band);
        QFETCH(double, width);
        // qFuzzyCompare absorbs rounding in results such as 0.98 × 80 = 78.4.
        QVERIFY(qFuzzyCompare(road_rules::roomCardWidth(slot, band), width));
    }

    void prewarmListResolvesAndKeepsOnlyNetworkAddresses()
    {
        // Two fields share one address here, and so do a symbol's image and its animation. A local
        // asset path and pipe-separated lists exercise resolution and filtering.
        const GameModel game = model(q(
            "{'id':'m','gameBgUrl':'http://x/bg.png','bgmUrl':'http://x/bg.png','topBarUrl':'assets/top.png',"
            "'paytableUrl':'a.png|b.png','rulesUrl':'c.png|http://x/r.png',"
            "'symbols':[{'name':'A','image':'http://x/a.png','animUrl':'http://x/a.png'},'B']}"));
        // Each network address appears once, in the order the fields are read; local paths such as
        // the top bar and the paytable frames are dropped.
        QCOMPARE(road_rules::prewarmAddresses(game),
                 QStringList({"http://x/bg.png", "", "http://x/r.png", "http://x/a.png"}));
    }

    // ---- room list ----

    void roomListArrowsWheelAndPages()
    {
        // Eleven rooms at five per page make three pages, the last with a single room.
        HallFixture hall;
        QList<QByteArray> rooms;
        for (int i = 1; i <= 11; ++i)
            rooms.append(HallFixture::game("g_copy" + QByteArray::number(i)));
        auto* list =
            open(hall, gamesJson(rooms), [&] { return new SubGameLobbyScreen(model(R"({"id":"g"})"), {}); });
        QCOMPARE(list->totalPages(), 3);
        // sideArrow(true) is the left arrow and sideArrow(false) the right; on page 0 only the
        // right one exists.
        QVERIFY(!list->sideArrow(true));
        QVERIFY(list->sideArrow(false));
        // Wheel up on page 0 does nothing.
        list->scrollSubLobbyBy(-120);
        // Each advance outlasts the page slide, so currentPage reads the settled page; 120 is one
        // standard wheel notch.
        hall.env.clock().advance(400);
        QCOMPARE(list->currentPage(), 0);
        list->scrollSubLobbyBy(120);
        hall.env.clock().advance(400);
        QCOMPARE(list->currentPage(), 1);
        QVERIFY(list->sideArrow(true) && list->sideArrow(false));
        // The right arrow steps from page 1 to 2. There the right arrow is gone and wheeling down
        // does nothing, so the room list does not wrap round.
        QTest::mouseClick(list->sideArrow(false), Qt::LeftButton);
        hall.env.clock().advance(450);
        QCOMPARE(list->currentPage(), 2);
        QVERIFY(list->sideArrow(true));
        QVERIFY(!list->sideArrow(false));
        list->scrollSubLobbyBy(120);
        hall.env.clock().advance(400);
        QCOMPARE(list->currentPage(), 2);
        // The last page's single room stands in the leftmost fifth; the parent's HOT shows.
        QWidget* page = list->pager()->pageWidget(2);
        QVERIFY(page);
        const QList<GameCard*> cards = page->findChildren<GameCard*>();
        QCOMPARE(cards.size(), 1);
        QVERIFY(cards.first()->geometry().center().x() < page->width() / 5);
        QVERIFY(cards.first()->showsHot());
    }

    void roomListWithoutRoomsHasOnePageAndNoArrows()
    {
        HallFixture hall;
        auto* list =
            open(hall, gamesJson({}), [&] { return new SubGameLobbyScreen(model(R"({"id":"g"})"), {}); });
        // Zero rooms still report one page, the same floor of one that totalPages gives for zero.
        QCOMPARE(list->totalPages(), 1);
        QVERIFY(!list->sideArrow(true));
        QVERIFY(!list->sideArrow(false));
        // The hall's chrome without the marquee, its second cell taking no taps.
        const auto* chrome = qobject_cast<HallChrome*>(list->chrome());
        QVERIFY(chrome);
        QVERIFY(!chrome->control(QStringLiteral("marquee")));
        // cell2 exists but is transparent to mouse events, so taps on it reach whatever lies
        // beneath.
        QVERIFY(chrome->control(QStringLiteral("cell2"))->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(chrome->control(QStringLiteral("deposit")));
    }

    // The badge draws what lies beneath it from a cached picture: it must follow the room list's
    // background arriving after the list opened.
    void roomListBadgeShowsTheBackgroundOnceItArrives()
    {
        HallFixture hall;
        const QString url = QStringLiteral("https://media.example.com/room-bg.png");
        // The background's reply comes only after 2000 ms. setGames hands its address over as
        // gameScreenBg alongside an empty game list.
        hall.env.http().setRoute("GET", url, test_pictures::pictureReply({40, 40}, Qt::red, 2000));
        hall.setGames(gamesJson({}), "\"gameScreenBg\":\"" + url.toUtf8() + "\"");
        hall.start([] { return new ColourPage(Qt::black); });
        hall.app->resize(1280, 720);
        // Games are loaded before the list is pushed, so the list opens knowing the background's
        // address while its picture is still downloading.
        hall.env.await(provider<GameProvider>().loadGames());
        auto* list = new SubGameLobbyScreen(model(R"({"id":"g"})"), {});
        hall.app->navigator().push(list);
        hall.env.clock().advance(50);
        const auto* chrome = qobject_cast<HallChrome*>(list->chrome());
        QVERIFY(chrome);
        QWidget* badge = chrome->control(QStringLiteral("badge"));
        QVERIFY(badge);
        // Above the badge's icon the page itself shows.
        const auto aboveIcon = [&] {
            // Pending events run first, so the grab shows the latest paint rather than a stale
            // one.
            QCoreApplication::processEvents();
            // Point (1, 1) of the badge, mapped into the list, lies above the icon, where the
            // badge draws the page beneath it.
            return QColor(list->grab().toImage().pixel(badge->mapTo(list, QPoint(1, 1))));
        };
        // Before the reply the spot must not be red; 2100 ms later, past the 2000 ms reply, it
        // must be the red test picture.
        QVERIFY(aboveIcon() != QColor(255, 0, 0));
        hall.env.clock().advance(2100);
        QCOMPARE(aboveIcon(), QColor(255, 0, 0));
    }

    void twoRoomTapsWithinTheLockOpenOneSeatScreen()
    {
        HallFixture hall;
        auto* list = open(hall, gamesJson({HallFixture::game("g_copy1"), HallFixture::game("g_copy2")}),
                          [&] { return new SubGameLobbyScreen(model(R"({"id":"g"})"), {}); });
        // The depth is taken before any tap, so the single push is counted relative to it.
        const int depth = hall.app->navigator().depth();
        const QList<GameModel> rooms = list->currentSubGames();
        list->openSeatScreen(rooms.at(0));
        hall.env.clock().advance(300);
        // This second tap comes 300 ms after the first, still inside the lock, so only g_copy1's
        // seat screen is pushed.
        list->openSeatScreen(rooms.at(1));
        QCOMPARE(hall.app->navigator().depth(), depth + 1);
        auto* seats = qobject_cast<GameSeatScreen*>(hall.app->navigator().current());
        QVERIFY(seats);
        QCOMPARE(seats->game().id(), QStringLiteral("g_copy1"));
        // Back on the list after the lock has cleared, a room opens again.
        hall.app->navigator().pop();
        // The 900 ms after the pop lets the lock lapse, so a fresh tap pushes once more.
        hall.env.clock().advance(900);
        list->openSeatScreen(rooms.at(1));
        QCOMPARE(hall.app->navigator().depth(), depth + 1);
    }

    // The room list comes in under the cloud curtain, which shows it from the midpoint (v = 0.5
    // of 1400 ms): taps on a room are taken from then on, before the clouds have gone.
    void roomTapsWhileTheCurtainLeaves_data()
    {
        QTest::addColumn<QList<int>>("tapsAtMs");
        QTest::addColumn<int>("seatScreens");
        QTest::addColumn<int>("clicks");
        // 840 ms is 0.6 of the 1400 ms curtain and 560 ms is 0.4, on either side of the 700 ms
        // midpoint.
        QTest::newRow("v = 0.6") << QList<int>{840} << 1 << 1;
        QTest::newRow("v = 0.4: the page below is still seen") << QList<int>{560} << 0 << 0;
        QTest::newRow("two taps 300 ms apart") << QList<int>{840, 1140} << 1 << 1;
        // The tap that found nothing to hit leaves no lock behind.
        QTest::newRow("v = 0.4, then v = 0.61") << QList<int>{560, 860} << 1 << 1;
        // 1500 ms is past the whole 1400 ms curtain.
        QTest::newRow("after the curtain") << QList<int>{1500} << 1 << 1;
    }
    void roomTapsWhileTheCurtainLeaves()
    {
        QFETCH(QList<int>, tapsAtMs);
        QFETCH(int, seatScreens);
        QFETCH(int, clicks);
        HallFixture hall;
        // The room has no machines, so a tap that reaches the seat screen takes no seat.
        hall.setGames(gamesJson({HallFixture::game("g_copy1"), HallFixture::game("g_copy2")}));
        hall.start([] { return new ColourPage(Qt::black); });
        hall.app->resize(1280, 720);
        hall.env.await(provider<GameProvider>().loadGames());
        Navigator& navigator = hall.app->navigator();
        int pushed = 0;
        // Counts every seat screen that becomes current, so a second push would show up even if it
        // were later covered or popped.
        connect(&navigator, &Navigator::currentChanged, &navigator, [&pushed](Page* page) {
            if (qobject_cast<GameSeatScreen*>(page))
                ++pushed;
        });
        auto* list = new SubGameLobbyScreen(model(R"({"id":"g"})"), {});
        // Clears earlier click sounds, so the play count below covers only these taps.
        hall.clickPlayer().events.clear();
        const qint64 start = hall.env.clock().now();
        navigator.push(list, CloudCurtainTransition::route());
        QCOMPARE(list->cards().size(), 2);
        GameCard* room1 = list->cards().first();
        // The card centre is mapped into window coordinates once and reused for every tap.
        const QPoint onRoom1 = room1->mapTo(hall.app.get(), room1->cardRect().center());
        for (const int at : tapsAtMs) {
            // Advances exactly to start + at, for example to 840 ms after the push, whatever time
            // has already passed.
            hall.env.clock().advance(start + at - hall.env.clock().now());
            // Through the window, so the tap lands on whatever is on top at that point.
            QTest::mouseClick(hall.app->windowHandle(), Qt::LeftButton, {}, onRoom1);
        }
        hall.env.clock().advance(2000);
        QCOMPARE(pushed, seatScreens);
        // Depth 2 is the starting page plus the list; each seat screen adds one.
        QCOMPARE(navigator.depth(), 2 + seatScreens);
        // One play click per accepted tap. A tap that lands on the page still seen, or one inside
        // the lock, makes no sound.
        QCOMPARE(hall.clickPlayer().events.count(QStringLiteral("play")), clicks);
        if (seatScreens)
            QCOMPARE(qobject_cast<GameSeatScreen*>(navigator.current())->game().id(),
                     QStringLiteral("g_copy1"));
    }

    // ---- seat screen ----

    void nineMachinesMakeThreePages()
    {
        HallFixture hall;
        QList<QByteArray> machines;
        // Machines are added from 9 down to 1, yet seatGames starts with copy1, so they are
        // sorted. Nine machines make three pages of four, four and one.
        for (int i = 9; i >= 1; --i)
            machines.append(HallFixture::game("g_copy1_copy" + QByteArray::number(i)));
        GameSeatScreen* seats = openSeats(hall, machines);
        QCOMPARE(seats->totalPages(), 3);
        QCOMPARE(seats->seatGames().first().id(), QStringLiteral("g_copy1_copy1"));
        seats->choosePage(2);
        hall.env.clock().advance(450);
        QCOMPARE(seats->currentPage(), 2);
        // Page index 2 is labelled room page 3, with 0 occupied out of its 1 machine.
        QCOMPARE(seats->pageLabel(), road_texts::kRoomLabel + QStringLiteral("3 (0 / 1)"));
        // The right arrow on the last page goes round to the first.
        QTest::mouseClick(seats->sideArrow(false), Qt::LeftButton);
        hall.env.clock().advance(450);
        QCOMPARE(seats->currentPage(), 0);
        QTest::mouseClick(seats->sideArrow(true), Qt::LeftButton);
        hall.env.clock().advance(450);
        QCOMPARE(seats->currentPage(), 2);
    }

    void aDragOverAMachineTurnsThePageWithoutATap()
    {
        HallFixture hall;
        QList<QByteArray> machines;
        for (int i = 1; i <= 5; ++i)
            machines.append(HallFixture::game("g_copy1_copy" + QByteArray::number(i)));
        GameSeatScreen* seats = openSeats(hall, machines);
        QWidget* page = seats->pager()->pageWidget(0);
        // The press starts 100 px right of the page centre, on a machine slot, which the drag must
        // not take.
        QWidget* slot = page->childAt(page->width() / 2 + 100, page->height() / 2);
        QVERIFY(slot);
        const QPoint from = slot->mapFrom(page, QPoint(page->width() / 2 + 100, page->height() / 2));
        QTest::mousePress(slot, Qt::LeftButton, {}, from);
        // Six moves of 80 px drag 480 px to the left, enough to turn from page 0 to page 1 of the
        // five machines.
        for (int step = 1; step <= 6; ++step)
            QTest::mouseMove(slot, from - QPoint(step * 80, 0));
        QTest::mouseRelease(slot, Qt::LeftButton, {}, from - QPoint(480, 0));
        hall.env.clock().advance(400);
        QCOMPARE(seats->currentPage(), 1);
        QCOMPARE(hall.app->navigator().current(), seats);
        // No occupy request goes out: the release that ends a drag is not treated as a tap on the
        // machine.
        QCOMPARE(requestsTo(hall, QStringLiteral("/game/seat/occupy")), 0);
    }

    void aRoomWithoutMachinesHasNoSelectorNorArrows()
    {
        HallFixture hall;
        GameSeatScreen* seats = openSeats(hall, {});
        // With no machines the selector and both arrows are absent, returned as null.
        QVERIFY(!seats->pageSelector());
        QVERIFY(!seats->sideArrow(true));
        QVERIFY(!seats->sideArrow(false));
    }

    void tapOnAMachine_data()
    {
        // Rows give the machine's JSON fragment, the occupy reply's status, whether the transition
        // opens, and how many occupy requests go out.
        QTest::addColumn<QByteArray>("machine");
        QTest::addColumn<int>("occupyStatus");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("occupyRequests");
        QTest::newRow("free seat") << QByteArray(R"("isOccupied":false)") << 200 << true << 1;
        QTest::newRow("taken seat") << QByteArray(R"("isOccupied":true)") << 200 << false << 0;
        // The occupation's answer is not awaited: a refusal still opens the game.
        QTest::newRow("occupy refused") << QByteArray(R"("isOccupied":false)") << 409 << true << 1;
    }
    void tapOnAMachine()
    {
        QFETCH(QByteArray, machine);
        QFETCH(int, occupyStatus);
        QFETCH(bool, opens);
        QFETCH(int, occupyRequests);
        HallFixture hall;
        // Occupy and leave both answer after 20 ms. The occupy body reports failure in every row,
        // yet the free-seat rows still open the game.
        hall.env.http().setRoute("POST", QStringLiteral("/game/seat/occupy"),
                                 FakeReply::json(occupyStatus, R"({"success":false})", 20));
        hall.env.http().setRoute("POST", QStringLiteral("/game/seat/leave"),
                                 FakeReply::json(200, R"({"success":true})", 20));
        GameSeatScreen* seats = openSeats(hall, {HallFixture::game("g_copy1_copy1", machine)});
        const GameModel target = seats->seatGames().first();
        seats->tapMachine(target);
        // A second tap right after only clicks.
        seats->tapMachine(target);
        // 100 ms gives the 20 ms occupy reply time to arrive before the requests are counted.
        hall.env.clock().advance(100);
        QCOMPARE(requestsTo(hall, QStringLiteral("/game/seat/occupy")), occupyRequests);
        auto* transition = qobject_cast<GameTransitionScreen*>(hall.app->navigator().current());
        // For a taken seat the seat screen stays current, so the cast yields null.
        QCOMPARE(transition != nullptr, opens);
        DialogHost* dialogs = DialogHost::of(seats);
        if (!opens) {
            QCOMPARE(dialogs->count(), 1);
            // The message is a QLabel holding kRoomFull, and it closes by itself within 1500 ms.
            QCOMPARE(qobject_cast<QLabel*>(dialogs->top().content())->text(), road_texts::kRoomFull);
            hall.env.clock().advance(1500);
            QCOMPARE(dialogs->count(), 0);
            return;
        }
        QCOMPARE(transition->game().id(), QStringLiteral("g_copy1_copy1"));
        // The game page opens once the bar has run; closing it brings the seats back and leaves.
        hall.env.clock().advance(3000);
        QVERIFY(transition->hasNavigated());
        hall.app->navigator().pop();
        // After the pop the seats are current again and a leave request has gone out. Occupy still
        // counts one, so the second tap sent nothing.
        hall.env.clock().advance(1000);
        QCOMPARE(hall.app->navigator().current(), seats);
        QVERIFY(requestsTo(hall, QStringLiteral("/game/seat/leave")) >= 1);
        QCOMPARE(requestsTo(hall, QStringLiteral("/game/seat/occupy")), 1);
    }

    void offlineAtOpeningShowsTheOverlayAndIgnoresTaps()
    {
        HallFixture hall;
        // Health probes fail after 10 ms until this route is replaced.
        hall.env.http().setRoute("HEAD", QStringLiteral("/health"),
                                 FakeReply::failure(QStringLiteral("refused"), 10));
        // The backend has not answered for a while and two probes have failed already.
        GameSeatScreen* seats = openSeats(hall, {HallFixture::game("g_copy1_copy1")}, [&hall] {
            hall.env.clock().advance(NetworkMonitor::kFreshSuccessMs + 1000);
            const auto probe = []() -> QCoro::Task<> {
                // The ping's result is discarded; only the failed probe it leaves behind matters
                // here.
                const bool up = co_await NetworkMonitor::pingApi();
                Q_UNUSED(up);
            };
            for (int i = 1; i < NetworkMonitor::kFailureAllowance; ++i)
                hall.env.await(probe());
        });
        // Waits up to 10 000 ms of running for the screen to report itself offline.
        QVERIFY(hall.env.runUntil([seats] { return seats->isOffline(); }, 10'000));
        seats->tapMachine(seats->seatGames().first());
        hall.env.clock().advance(100);
        // While the screen is offline a tap sends no occupy request, and the seats stay current.
        QCOMPARE(requestsTo(hall, QStringLiteral("/game/seat/occupy")), 0);
        QCOMPARE(hall.app->navigator().current(), seats);
        // The poll finds the backend again.
        hall.env.http().setRoute("HEAD", QStringLiteral("/health"),
                                 FakeReply::json(200, R"({"status":"ok"})", 10));
        // With the health route now answering 200, a later poll clears the offline state.
        QVERIFY(hall.env.runUntil([seats] { return !seats->isOffline(); }, 10'000));
    }

    void selfClosingMessageLeavesOthersAlone()
    {
        HallFixture hall;
        GameSeatScreen* seats = openSeats(hall, {HallFixture::game("g_copy1_copy1", R"("isOccupied":true)")});
        seats->tapMachine(seats->seatGames().first());
        DialogHost* dialogs = DialogHost::of(seats);
        QCOMPARE(dialogs->count(), 1);
        // The player closes it, and another dialog opens before the message's moment has passed.
        dialogs->top().close();
        hall.env.clock().advance(300);
        // This dialog opens after the message was closed. The message's timer, which fires during
        // the next 1500 ms, must neither close it nor pop a page.
        const DialogHandle other = dialogs->open(new QLabel(QStringLiteral("other")));
        const int depth = hall.app->navigator().depth();
        hall.env.clock().advance(1500);
        QVERIFY(other.isOpen());
        QCOMPARE(hall.app->navigator().depth(), depth);
        QCOMPARE(hall.app->navigator().current(), seats);
    }

    // ---- transition ----

    void transitionPrecachesInBatchesWithinTheCaps()
    {
        HallFixture hall;
        // Builds a JSON array of twelve symbols, s0 to s11, each with its own image address.
        QByteArray symbols = "[";
        for (int i = 0; i < 12; ++i)
            symbols += (i ? "," : "") + QByteArray(R"({"name":"s)") + QByteArray::number(i) +
                       q("','image':'http://img.test/") + QByteArray::number(i) + R"(.png"})";
        symbols += "]";
        // Every picture answers in 100 ms; two routes are then overridden.
        for (int i = 0; i < 12; ++i)
            hall.env.http().setRoute("GET", QStringLiteral("http://img.test/%1.png").arg(i),
                                     test_pictures::pictureReply(QSize(4, 4), Qt::red, 100));
        // One picture fails at once, one never answers within the cap.
        hall.env.http().setRoute("GET", QStringLiteral("http://img.test/1.png"),
                                 FakeReply::json(404, "{}", 10));
        hall.env.http().setRoute("GET", QStringLiteral("http://img.test/2.png"),
                                 test_pictures::pictureReply(QSize(4, 4), Qt::red, 20'000));
        auto* transition = open(hall, gamesJson({}), [&] {
            return new GameTransitionScreen(model(R"({"id":"m","symbols":)" + symbols + "}"));
        });
        QCOMPARE(hall.env.images().maxCount(), 1000);
        QCOMPARE(hall.env.images().maxBytes(), Q_INT64_C(314572800));
        QCOMPARE(transition->totalAssets(), 12);
        // Timeline: 4 loaded at 200 ms, still 4 at 4200 ms, 5 at 5000 ms once the slow picture's
        // cap runs out, 10 at 5100 ms as the next 100 ms pictures land, and all 12 at 5250 ms.
        hall.env.clock().advance(200);
        // The first batch: four finished, the slow one still held within its cap.
        QCOMPARE(transition->loadedAssets(), 4);
        hall.env.clock().advance(4000);
        QCOMPARE(transition->loadedAssets(), 4);
        // 4 of 12 is 33.3 percent, so 34 allows rounding up while the bar waits on the stuck
        // batch.
        QVERIFY(transition->shownPercent() <= 34);
        hall.env.clock().advance(800);
        QCOMPARE(transition->loadedAssets(), 5);
        hall.env.clock().advance(100);
        QCOMPARE(transition->loadedAssets(), 10);
        hall.env.clock().advance(150);
        QCOMPARE(transition->loadedAssets(), 12);
        QCOMPARE(transition->statusText(), road_texts::kEntering);
        QVERIFY(transition->hasNavigated());
        // Once the transition has navigated, the current page is the fixture's game page, a
        // ColourPage.
        QVERIFY(dynamic_cast<ColourPage*>(hall.app->navigator().current()));
        // The game page closing closes the transition too.
        hall.app->navigator().pop();
        hall.env.clock().advance(500);
        // Popping the game page also takes the transition off the stack within 500 ms.
        QVERIFY(!qobject_cast<GameTransitionScreen*>(hall.app->navigator().current()));
    }

    void transitionWarmsTheFramesRoundsShowAtTheWidthTheGamePlaysThem_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("everyFrame");
        // Three frames joined by pipes, each 800 × 200 as served below.
        const QByteArray frames = "http://img.test/w0.png|http://img.test/w1.png|http://img.test/w2.png";
        // Rows give the game JSON, which uses the frames in one field, and whether every frame or
        // only the first should end up cached.
        QTest::newRow("win overlay") << "{\"id\":\"m\",\"normalWinAnimUrl\":\"" + frames + "\"}" << true;
        QTest::newRow("symbol animation")
            << "{\"id\":\"m\",\"symbols\":[{\"name\":\"a\",\"animUrl\":\"" + frames + "\"}]}" << true;
        // What only free spins show loads when first shown: its first frame alone is held.
        QTest::newRow("free-spin summary")
            << "{\"id\":\"m\",\"freeSpinSummaryAnimUrl\":\"" + frames + "\"}" << false;
    }
    void transitionWarmsTheFramesRoundsShowAtTheWidthTheGamePlaysThem()
    {
        QFETCH(QByteArray, entry);
        QFETCH(bool, everyFrame);
        HallFixture hall;
        QStringList frames;
        for (int i = 0; i < 3; ++i) {
            frames << QStringLiteral("http://img.test/w%1.png").arg(i);
            hall.env.http().setRoute("GET", frames.last(),
                                     test_pictures::pictureReply(QSize(800, 200), Qt::red, 100));
        }
        auto* transition = open(hall, gamesJson({}), [&] { return new GameTransitionScreen(model(entry)); });
        // The three frames count as one asset.
        QCOMPARE(transition->totalAssets(), 1);
        hall.env.clock().advance(3000);
        QVERIFY(transition->hasNavigated());
        platform::ImageLoader& images = hall.env.images();
        for (const QString& frame : frames) {
            // Width 400 asks for the copy decoded at half the 800 px source, the width at which
            // the game plays the frames.
            const bool held = images.isCached(platform::ImageSource::network(frame), 400);
            QVERIFY2(held == (everyFrame || frame == frames.first()), qPrintable(frame));
        }
        // No full-size copy of the first frame, which the game never draws from.
        QVERIFY(!images.isCached(platform::ImageSource::network(frames.first()), 0));
        if (!everyFrame)
            return;

        // The game's animation takes each frame from the cache: nothing fetched or decoded again.
        const qsizetype fetched = hall.env.http().requests().size();
        const int cached = images.cachedCount();
        // At 100 ms per frame, each 100 ms advance steps to the next index, and every frame comes
        // out at 400 × 100.
        SequenceAnimator animation(frames, BoxFit::Contain, 100, std::nullopt);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(animation.shownIndex(), i);
            QCOMPARE(animation.currentImage().size(), QSize(400, 100));
            hall.env.clock().advance(100);
        }
        QCOMPARE(hall.env.http().requests().size(), fetched);
        QCOMPARE(images.cachedCount(), cached);
    }

    void transitionWithoutPicturesOpensTheGameWhenTheBarEnds()
    {
        HallFixture hall;
        auto* transition =
            open(hall, gamesJson({}), [&] { return new GameTransitionScreen(model(R"({"id":"m"})")); });
        // With no pictures the progress is already 1.0, yet the bar runs its own length: not done
        // at 2600 ms, done by 2900 ms.
        QCOMPARE(transition->totalAssets(), 0);
        QCOMPARE(transition->prewarmProgress(), 1.0);
        hall.env.clock().advance(2600);
        QVERIFY(!transition->hasNavigated());
        QVERIFY(transition->statusText() != road_texts::kEntering);
        hall.env.clock().advance(300);
        QVERIFY(transition->hasNavigated());
    }

    void transitionSafetyLimitOpensTheGameAfterAMinute()
    {
        HallFixture hall;
        // The background takes 120 000 ms to answer. At 59 000 ms nothing has loaded and the game
        // is not open; by 60 100 ms the safety limit has opened it.
        hall.env.http().setRoute("GET", QStringLiteral("http://img.test/bg.png"),
                                 test_pictures::pictureReply(QSize(4, 4), Qt::red, 120'000));
        auto* transition = open(hall, gamesJson({}), [&] {
            return new GameTransitionScreen(model(q("{'id':'m','gameBgUrl':'http://img.test/bg.png'}")));
        });
        hall.env.clock().advance(59'000);
        QVERIFY(!transition->hasNavigated());
        QCOMPARE(transition->loadedAssets(), 0);
        hall.env.clock().advance(1'100);
        QVERIFY(transition->hasNavigated());
    }
};

QTEST_MAIN(TestRoad)
#include "test_road.moc"
