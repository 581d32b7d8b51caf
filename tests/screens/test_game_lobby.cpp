/*
 * Checks the game lobby screen through its static helpers and as a live widget inside a hall
 * fixture. The static cases call cardSize, routeFor and lobbyGames directly on games parsed from
 * JSON text. The widget cases first put a games list in the fixture, then build a page that holds
 * only the lobby and wait for the game provider's load. They then inspect the cards, the scroll
 * offset, the empty-state label and button, the message bar and the navigator. Route screen
 * factories are set on the class rather than on one lobby, so a test that replaces one clears it
 * before it ends.
 */
#include "hall_fixture.h"

#include "screens/game_lobby_screen.h"
#include "screens/home_style.h"
#include "screens/home_texts.h"
#include "shell/message_bar.h"
#include "shell/navigator.h"
#include "shell/page.h"
#include "widgets/game_card.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QWheelEvent>

namespace {

GameModel model(const QByteArray& json)
{
    // The result of fromJson is dereferenced without a check, so every entry passed here must be a
    // readable game.
    return *GameModel::fromJson(nlohmann::json::parse(json.toStdString()));
}

// Keeps the order of the entries, which the routeFor and lobbyGames cases rely on.
QList<GameModel> models(const QList<QByteArray>& entries)
{
    QList<GameModel> list;
    for (const QByteArray& entry : entries)
        list.append(model(entry));
    return list;
}

// A page holding only the lobby, band-sized.
class LobbyPage final : public Page {
public:
    // The lobby is created with the page as its Qt parent, so the page deletes it.
    explicit LobbyPage(int bandHeight) : lobby(new GameLobbyScreen(this)), m_bandHeight(bandHeight) {}
    GameLobbyScreen* lobby;

protected:
    // Every resize puts the lobby in a fixed band 75 px below the top, as wide as the page and
    // m_bandHeight tall, so card sizes here depend only on the band given and the page width.
    void resizeEvent(QResizeEvent* /*event*/) override { lobby->setGeometry(0, 75, width(), m_bandHeight); }

private:
    int m_bandHeight;
};

} // namespace

// Lets Route serve as the type of a QTest data column.
Q_DECLARE_METATYPE(GameLobbyScreen::Route)

// The lobby: which games it shows, their size, scrolling, its empty state and what a tap opens.
class TestGameLobby final : public QObject {
    Q_OBJECT
private:
    // The factory lambda records the page it builds so that its lobby can be returned. Awaiting
    // loadGames makes sure the provider's load has finished before the caller looks at the cards.
    GameLobbyScreen* openLobby(HallFixture& hall, int bandHeight)
    {
        LobbyPage* page = nullptr;
        hall.start([&page, bandHeight] { return page = new LobbyPage(bandHeight); });
        hall.env.await(provider<GameProvider>().loadGames());
        return page->lobby;
    }

private Q_SLOTS:
    // The rows imply a card height of the band less 32 px, floored at zero, and a width of 0.68
    // times that height, held between 130 px and 0.19 of the screen width. Band 250 gives 218 px
    // high and 0.68 × 218 = 148.24 wide, inside both bounds. Band 200 gives 0.68 × 168 = 114.24,
    // raised to 130.
    void cardSizeFollowsTheBandWithinItsBounds_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("screen");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("minimum width applies") << 200 << 1280 << QSizeF(130, 168);
        QTest::newRow("width limit applies") << 400 << 1280 << QSizeF(0.19 * 1280, 368);
        QTest::newRow("in between") << 250 << 1280 << QSizeF(0.68 * 218, 218);
        // Below about 684 px the limit is narrower than the minimum: the limit wins.
        QTest::newRow("narrow screen keeps the limit") << 400 << 600 << QSizeF(0.19 * 600, 368);
        QTest::newRow("band lower than the inset") << 20 << 1280 << QSizeF(130, 0);
    }
    void cardSizeFollowsTheBandWithinItsBounds()
    {
        QFETCH(int, band);
        QFETCH(int, screen);
        QFETCH(QSizeF, size);
        const QSizeF got = GameLobbyScreen::cardSize(band, screen);
        // Widths come from fractional products such as 0.19 × 1280 = 243.2, so they are compared
        // fuzzily and the value got is printed on failure; heights are whole and compared exactly.
        QVERIFY2(qFuzzyCompare(got.width(), size.width()), qPrintable(QString::number(got.width())));
        QCOMPARE(got.height(), size.height());
    }

    // A game's rooms are entries whose id is its own id plus one "_copy" level: g12_copy1 only
    // shares a prefix, and g1_copy1_copy1 is two levels down, so neither counts. A game with a
    // room opens the room list, except for the exactly spelled category "fishing", which opens the
    // seat screen. Without rooms, either kind gets NoRooms.
    void tapOpensRoomsSeatsOrSaysThereAreNone_data()
    {
        QTest::addColumn<QByteArray>("game");
        QTest::addColumn<QList<QByteArray>>("others");
        QTest::addColumn<GameLobbyScreen::Route>("route");
        const QByteArray g1 = R"({"id":"g1"})";
        const QByteArray fish = R"({"id":"g1","category":"fishing"})";
        QTest::newRow("game with a room")
            << g1 << QList<QByteArray>{R"({"id":"g1_copy1"})"} << GameLobbyScreen::Route::RoomList;
        QTest::newRow("seats category with a room")
            << fish << QList<QByteArray>{R"({"id":"g1_copy1"})"} << GameLobbyScreen::Route::SeatScreen;
        QTest::newRow("seats category without rooms")
            << fish << QList<QByteArray>{} << GameLobbyScreen::Route::NoRooms;
        QTest::newRow("category compared exactly")
            << QByteArray(R"({"id":"g1","category":"Fishing"})") << QList<QByteArray>{R"({"id":"g1_copy1"})"}
            << GameLobbyScreen::Route::RoomList;
        QTest::newRow("another game's room is no child")
            << g1 << QList<QByteArray>{R"({"id":"g12_copy1"})"} << GameLobbyScreen::Route::NoRooms;
        QTest::newRow("a machine alone is no child")
            << g1 << QList<QByteArray>{R"({"id":"g1_copy1_copy1"})"} << GameLobbyScreen::Route::NoRooms;
    }
    void tapOpensRoomsSeatsOrSaysThereAreNone()
    {
        QFETCH(QByteArray, game);
        QFETCH(QList<QByteArray>, others);
        QFETCH(GameLobbyScreen::Route, route);
        // The list given to routeFor also holds the tapped game itself, which must not count as
        // its own room.
        QCOMPARE(GameLobbyScreen::routeFor(model(game), models(QList<QByteArray>{game} + others)), route);
    }

    // Any id with a _copy level is left out, whatever its depth, and the remaining games keep
    // their input order rather than being sorted.
    void showsOnlyTopLevelGamesInListOrder()
    {
        const QList<GameModel> all = models({R"({"id":"b"})", R"({"id":"b_copy1"})", R"({"id":"a"})",
                                             R"({"id":"b_copy1_copy1"})", R"({"id":"c"})"});
        QStringList ids;
        for (const GameModel& g : GameLobbyScreen::lobbyGames(all))
            ids.append(g.id());
        QCOMPARE(ids, QStringList({"b", "a", "c"}));
    }

    // Only cards near the visible part of the strip exist as widgets, so the count is checked
    // within a range rather than against the 30 games.
    void stripPlacesCardsAndMakesOnlyThoseInView()
    {
        HallFixture hall;
        QByteArray games = "[";
        for (int i = 0; i < 30; ++i)
            games += (i ? "," : "") + HallFixture::game("g" + QByteArray::number(i)) + "," +
                     HallFixture::game("g" + QByteArray::number(i) + "_copy1");
        hall.setGames(games + "]");
        GameLobbyScreen* lobby = openLobby(hall, 200);
        const QList<GameCard*> cards = lobby->cards();
        // 1280 px show nine cards of 130 + 10 px, and the edge of a tenth.
        QVERIFY2(cards.size() >= 9 && cards.size() <= 11, qPrintable(QString::number(cards.size())));
        QCOMPARE(cards.first()->game().id(), QStringLiteral("g0"));
        QCOMPARE(cards.first()->cardRect().size(), QSize(130, 168));
        // Card geometry includes the GameCard::kOverflow margins around the drawn card; with them
        // removed, the first card sits 10 px from the left end and 2 px below the lobby's top.
        QCOMPARE(cards.first()->geometry().marginsRemoved(GameCard::kOverflow).topLeft(), QPoint(10, 2));
        // A padding of 10 px at each end, 30 cards of 130 px and 29 gaps of 10 px make 4210 px, so
        // the offset can reach 4210 − 1280 = 2930.
        QCOMPARE(lobby->maxScrollOffset(), 2 * 10 + 30 * 130 + 29 * 10 - 1280);
    }

    void wheelMovesTheStripWithinItsEnds()
    {
        HallFixture hall;
        QByteArray games = "[";
        for (int i = 0; i < 12; ++i)
            games += (i ? "," : "") + HallFixture::game("g" + QByteArray::number(i));
        hall.setGames(games + "]");
        GameLobbyScreen* lobby = openLobby(hall, 200);
        QWidget* viewport = lobby->findChild<QScrollArea*>()->viewport();
        // Sends a vertical wheel event at a fixed viewport point; a negative angle is a downward
        // notch, which moves the strip forward.
        const auto wheel = [viewport](int angleY) {
            QWheelEvent event(QPointF(50, 50), viewport->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, angleY),
                              Qt::NoButton, {}, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &event);
        };
        wheel(-120);
        // The fixture clock is moved on 400 ms so the movement has finished before the offset is
        // read; one 120-unit notch gives 100 px.
        hall.env.clock().advance(400);
        QCOMPARE(lobby->scrollOffset(), 100);
        // Ten more notches would ask for about 1000 px more, but a strip of 12 cards ends at 20 +
        // 1560 + 110 − 1280 = 410, so the offset stops there.
        for (int i = 0; i < 10; ++i)
            wheel(-120);
        hall.env.clock().advance(400);
        QCOMPARE(lobby->scrollOffset(), lobby->maxScrollOffset());
        QCOMPARE(lobby->maxScrollOffset(), 2 * 10 + 12 * 130 + 11 * 10 - 1280);
    }

    void emptyListShowsTheNoGamesTextAndARefresh()
    {
        HallFixture hall;
        // A failed read leaves the document to be fetched again by the refresh.
        hall.env.http().setRoute("GET", QStringLiteral("/game/assets"), FakeReply::json(500, "{}", 20));
        // The first load gets the 500 reply after 20 ms, so the lobby opens in its empty state
        // with no cards.
        GameLobbyScreen* lobby = openLobby(hall, 200);
        QVERIFY(lobby->cards().isEmpty());
        auto* text = lobby->findChild<QLabel*>();
        QVERIFY(text && text->isVisible());
        QCOMPARE(text->text(), home_texts::kNoGames);
        auto* refresh = lobby->findChild<QPushButton*>();
        QVERIFY(refresh && refresh->isVisible());
        QCOMPARE(refresh->text(), home_texts::kRefresh);
        // The next read returns one game, and the request log and click events are cleared so that
        // what follows comes from the refresh alone.
        hall.setGames("[" + HallFixture::game("late") + "]");
        hall.env.http().clearRequests();
        hall.clickPlayer().events.clear();
        QTest::mouseClick(refresh, Qt::LeftButton);
        // Waits at most 2000 ms for the refreshed list to produce a card.
        hall.env.runUntil([lobby] { return !lobby->cards().isEmpty(); }, 2000);
        // The refresh plays no click sound.
        QVERIFY(!hall.clickPlayer().events.contains(QStringLiteral("play")));
        QCOMPARE(lobby->cards().size(), 1);
        // The empty-state label hides once a card exists.
        QVERIFY(!text->isVisible());
    }

    void tappedCardsOpenTheirRouteOrTheRedMessage()
    {
        HallFixture hall;
        // g1 has one room and g2 has none; g1_copy1 gets no card, which leaves two cards.
        hall.setGames("[" + HallFixture::game("g1") + "," + HallFixture::game("g1_copy1") + "," +
                      HallFixture::game("g2") + "]");
        QList<QString> opened;
        // The RoomList factory is replaced so that a tap records the game id and the size of the
        // list it received, then returns a bare page for the navigator to push.
        GameLobbyScreen::setScreenFactory(
            GameLobbyScreen::Route::RoomList, [&opened](const GameModel& game, const QList<GameModel>& all) {
                opened.append(game.id() + QStringLiteral("/%1").arg(all.size()));
                return new Page;
            });
        GameLobbyScreen* lobby = openLobby(hall, 200);
        const QList<GameCard*> cards = lobby->cards();
        QCOMPARE(cards.size(), 2);
        const auto tap = [](GameCard* card) {
            // Clicks the centre of the drawn card rather than of the widget, which is larger by
            // the overflow margins.
            QTest::mouseClick(card, Qt::LeftButton, {}, card->cardRect().center());
        };
        hall.clickPlayer().events.clear();
        // g2 has no rooms, so the lobby shows the no-rooms text on a red bar and pushes nothing,
        // leaving the navigator with its first page only.
        tap(cards.at(1));
        QCOMPARE(hall.app->messages().text(), home_texts::kNoRooms);
        QCOMPARE(hall.app->messages().background(), QColor(0xFFFF5252));
        QCOMPARE(hall.app->navigator().depth(), 1);
        tap(cards.at(0));
        // The factory receives the whole list of three games, not only g1's rooms.
        QCOMPARE(opened, QList<QString>{"g1/3"});
        QCOMPARE(hall.app->navigator().depth(), 2);
        // Both taps play the click sound: the one that ends in a message and the one that opens a
        // screen.
        QCOMPARE(hall.clickPlayer().events.count(QStringLiteral("play")), 2);
        // The factory belongs to the class and outlives this test, so it is cleared with an empty
        // function before returning.
        GameLobbyScreen::setScreenFactory(GameLobbyScreen::Route::RoomList, {});
    }
};

// QTEST_MAIN builds the application object needed for the widgets these tests create.
QTEST_MAIN(TestGameLobby)
#include "test_game_lobby.moc"
