/*
 * Tests the game lobby. Table-driven checks cover its static helpers: card size from band height
 * and screen width, the route a tap takes, and which games are listed. The other tests host the
 * lobby in LobbyPage inside a HallFixture, with games served by faked HTTP. Its fake clock drives
 * thumbnail frames, scroll animations, the drag bounce and the navigator's curtain. openLobby
 * waits for the game list to load, so cards exist when a test starts. The RoomList screen factory
 * is static, so the test that sets it resets it at the end.
 */
#include "colour_page.h"
#include "hall_fixture.h"

#include "screens/hall/game_lobby_screen.h"
#include "screens/hall/home_style.h"
#include "screens/hall/home_texts.h"
#include "shell/message_bar.h"
#include "shell/navigator.h"
#include "shell/page.h"
#include "widgets/animation_player.h"
#include "widgets/game_card.h"

#include "test_pictures.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QWheelEvent>

namespace {

GameModel model(const QByteArray& json)
{
    // Dereferences the parsed optional, so every JSON entry given here must describe a valid game.
    return *GameModel::fromJson(nlohmann::json::parse(json.toStdString()));
}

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
    // The lobby is created as a child of the page, so the page owns it.
    explicit LobbyPage(int bandHeight) : lobby(new GameLobbyScreen(this)), m_bandHeight(bandHeight) {}
    GameLobbyScreen* lobby;

protected:
    void resizeEvent(QResizeEvent* /*event*/) override
    {
        // Each resize puts the lobby 75 px down at full width, with a height of the band plus
        // kBelowBand, so the band stays fixed while the width follows the window.
        lobby->setGeometry(0, 75, width(), m_bandHeight + GameLobbyScreen::kBelowBand);
    }

private:
    int m_bandHeight;
};

} // namespace

// Registers Route with the meta-type system, so it can be a column in addColumn and QFETCH.
Q_DECLARE_METATYPE(GameLobbyScreen::Route)

// The lobby: which games it shows, their size, scrolling, its empty state and what a tap opens.
class TestGameLobby final : public QObject {
    Q_OBJECT
private:
    GameLobbyScreen* openLobby(HallFixture& hall, int bandHeight)
    {
        LobbyPage* page = nullptr;
        // The lambda stores the page it builds, so the lobby can be reached once the fixture has
        // made the page.
        hall.start([&page, bandHeight] { return page = new LobbyPage(bandHeight); });
        // Waits for the game list to load, so the cards are built before the lobby is returned.
        hall.env.await(provider<GameProvider>().loadGames());
        return page->lobby;
    }

    // Twelve games in a 200 px band: a strip longer than the window.
    GameLobbyScreen* openTwelveGames(HallFixture& hall)
    {
        QByteArray games = "[";
        for (int i = 0; i < 12; ++i)
            games += (i ? "," : "") + HallFixture::game("g" + QByteArray::number(i));
        hall.setGames(games + "]");
        // Twelve cards make 20 + 12·130 + 11·10 = 1690 px, which is wider than the 1280 px window.
        return openLobby(hall, 200);
    }

private Q_SLOTS:
    void cardSizeFollowsTheBandWithinItsBounds_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("screen");
        QTest::addColumn<QSizeF>("size");
        // Band 200 gives a height of 168, which shows a 32 px inset. Then 0.68·168 = 114.24 is
        // below 130, so the minimum width applies.
        QTest::newRow("minimum width applies") << 200 << 1280 << QSizeF(130, 168);
        // Band 400 gives a height of 368, and 0.68·368 = 250.24 exceeds 0.19·1280 = 243.2, so the
        // width is capped.
        QTest::newRow("width limit applies") << 400 << 1280 << QSizeF(0.19 * 1280, 368);
        // Band 250 gives a height of 218, and 0.68·218 = 148.24 lies between 130 and 243.2.
        QTest::newRow("in between") << 250 << 1280 << QSizeF(0.68 * 218, 218);
        // Below about 684 px the limit is narrower than the minimum: the limit wins.
        QTest::newRow("narrow screen keeps the limit") << 400 << 600 << QSizeF(0.19 * 600, 368);
        // 20 minus the 32 px inset is negative, so the height is clamped to 0 and the width falls
        // back to 130.
        QTest::newRow("band lower than the inset") << 20 << 1280 << QSizeF(130, 0);
    }
    void cardSizeFollowsTheBandWithinItsBounds()
    {
        QFETCH(int, band);
        QFETCH(int, screen);
        QFETCH(QSizeF, size);
        const QSizeF got = GameLobbyScreen::cardSize(band, screen);
        // The width is compared fuzzily because products such as 0.19·1280 are fractional doubles,
        // while heights are whole.
        QVERIFY2(qFuzzyCompare(got.width(), size.width()), qPrintable(QString::number(got.width())));
        QCOMPARE(got.height(), size.height());
    }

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
        // The tapped game itself is part of the list routeFor searches.
        QCOMPARE(GameLobbyScreen::routeFor(model(game), models(QList<QByteArray>{game} + others)), route);
    }

    void showsOnlyTopLevelGamesInListOrder()
    {
        const QList<GameModel> all = models({R"({"id":"b"})", R"({"id":"b_copy1"})", R"({"id":"a"})",
                                             R"({"id":"b_copy1_copy1"})", R"({"id":"c"})"});
        QStringList ids;
        for (const GameModel& g : GameLobbyScreen::lobbyGames(all))
            ids.append(g.id());
        // Only ids without a _copy suffix remain, and they keep list order, so b stays before a.
        QCOMPARE(ids, QStringList({"b", "a", "c"}));
    }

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
        // 8 px under the cards: 200 - 8 - 168.
        QCOMPARE(cards.first()->geometry().marginsRemoved(GameCard::kOverflow).topLeft(), QPoint(10, 24));
        // Second card: 10 + 130 + 10 = 150.
        QCOMPARE(cards.at(1)->geometry().marginsRemoved(GameCard::kOverflow).topLeft(), QPoint(150, 24));
        // Padding at both ends (20), plus 3900 px of cards and 290 px of gaps, minus the 1280 px
        // view, gives 2930.
        QCOMPARE(lobby->maxScrollOffset(), 2 * 10 + 30 * 130 + 29 * 10 - 1280);
    }

    void frameListThumbnailPlaysOnTheClock()
    {
        HallFixture hall;
        const QString media = QStringLiteral("https://media.example.com/");
        hall.env.http().setRoute("GET", media + "a.png",
                                 test_pictures::pictureReply({800, 1000}, Qt::red, 10));
        hall.env.http().setRoute("GET", media + "b.png",
                                 test_pictures::pictureReply({800, 1000}, Qt::green, 10));
        hall.env.http().setRoute("GET", media + "gone.png", FakeReply::json(404, "{}", 10));
        hall.setGames("[" +
                      HallFixture::game("g1", R"("thumbnail":")" + media.toUtf8() + "a.png|" +
                                                  media.toUtf8() + "b.png|" + media.toUtf8() +
                                                  R"(gone.png")") +
                      "]");
        GameLobbyScreen* lobby = openLobby(hall, 200);
        QCOMPARE(lobby->cards().size(), 1);
        GameCard* card = lobby->cards().first();
        const QPoint centre = card->cardRect().center();
        // Reads the colour at the card's centre from a grab of the card.
        const auto shown = [card, centre] { return QColor(card->grab().toImage().pixel(centre)); };
        hall.env.clock().advance(60);
        QCOMPARE(shown(), QColor(Qt::red));
        // Network frames are decoded at most 400 px wide.
        QCOMPARE(card->thumbnail()->sequence()->currentImage().width(), 400);
        // Each frame shows for 120 ms: red at 60 ms, green at 180, blank at 300 and red again at
        // 420.
        hall.env.clock().advance(120);
        QCOMPARE(shown(), QColor(Qt::green));
        // The failed frame is blank, not the fallback, and the sequence goes on to the first again.
        hall.env.clock().advance(120);
        QVERIFY(!card->thumbnail()->showsFallback());
        QVERIFY(shown() != QColor(Qt::green) && shown() != QColor(Qt::red));
        hall.env.clock().advance(120);
        QCOMPARE(shown(), QColor(Qt::red));
    }

    void wheelMovesTheStripWithinItsEnds()
    {
        HallFixture hall;
        GameLobbyScreen* lobby = openTwelveGames(hall);
        QWidget* viewport = lobby->findChild<QScrollArea*>()->viewport();
        const auto wheel = [viewport](int angleY) {
            // A vertical angle of −120 is one wheel notch, and the lobby turns it into horizontal
            // strip movement.
            QWheelEvent event(QPointF(50, 50), viewport->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, angleY),
                              Qt::NoButton, {}, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &event);
        };
        wheel(-120);
        hall.env.clock().advance(400);
        // After the 400 ms animation, one notch has moved the strip 100 px.
        QCOMPARE(lobby->scrollOffset(), 100);
        for (int i = 0; i < 10; ++i)
            wheel(-120);
        hall.env.clock().advance(400);
        QCOMPARE(lobby->scrollOffset(), lobby->maxScrollOffset());
        QCOMPARE(lobby->maxScrollOffset(), 2 * 10 + 12 * 130 + 11 * 10 - 1280);
    }

    void dragPastAnEndBouncesBack()
    {
        HallFixture hall;
        GameLobbyScreen* lobby = openTwelveGames(hall);
        QWidget* viewport = lobby->findChild<QScrollArea*>()->viewport();
        QWidget* strip = lobby->findChild<QScrollArea*>()->widget();
        const auto send = [viewport](QEvent::Type type, int x, Qt::MouseButtons buttons) {
            const QPointF at(x, 100);
            QMouseEvent event(type, at, viewport->mapToGlobal(at),
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        };
        // A pull of 100 px to the right at the start moves the strip half as far.
        send(QEvent::MouseButtonPress, 300, Qt::LeftButton);
        for (int x = 320; x <= 400; x += 20)
            send(QEvent::MouseMove, x, Qt::LeftButton);
        QCOMPARE(lobby->scrollOffset(), 0);
        QCOMPARE(lobby->overscroll(), -50.0);
        QCOMPARE(strip->x(), 50);
        send(QEvent::MouseButtonRelease, 400, Qt::NoButton);
        hall.env.clock().advance(200);
        // After release the strip springs back. It is part way at 200 ms and home by 450 ms.
        QVERIFY(strip->x() > 0 && strip->x() < 50);
        hall.env.clock().advance(250);
        QCOMPARE(lobby->overscroll(), 0.0);
        QCOMPARE(strip->x(), 0);

        // At the end the strip follows to the left of its last position.
        const int end = lobby->maxScrollOffset();
        send(QEvent::MouseButtonPress, 1200, Qt::LeftButton);
        // Steps left in 100 px moves to 800, and the next line finishes at 1200 − end − 60.
        for (int x = 1100; x >= 1200 - end - 60; x -= 100)
            send(QEvent::MouseMove, x, Qt::LeftButton);
        send(QEvent::MouseMove, 1200 - end - 60, Qt::LeftButton);
        QCOMPARE(lobby->scrollOffset(), end);
        // The drag covers end + 60 px. The first end px reach the last offset, and half the
        // remaining 60 becomes overscroll 30.
        QCOMPARE(lobby->overscroll(), 30.0);
        QCOMPARE(strip->x(), -end - 30);
        send(QEvent::MouseButtonRelease, 1200 - end - 60, Qt::NoButton);
        hall.env.clock().advance(450);
        QCOMPARE(strip->x(), -end);
    }

    void emptyListShowsTheNoGamesTextAndARefresh()
    {
        HallFixture hall;
        // A failed read leaves the document to be fetched again by the refresh.
        hall.env.http().setRoute("GET", QStringLiteral("/game/assets"), FakeReply::json(500, "{}", 20));
        GameLobbyScreen* lobby = openLobby(hall, 200);
        QVERIFY(lobby->cards().isEmpty());
        auto* text = lobby->findChild<QLabel*>();
        QVERIFY(text && text->isVisible());
        QCOMPARE(text->text(), home_texts::kNoGames);
        auto* refresh = lobby->findChild<QPushButton*>();
        QVERIFY(refresh && refresh->isVisible());
        QCOMPARE(refresh->text(), home_texts::kRefresh);
        // The next read of the game list returns a single game.
        hall.setGames("[" + HallFixture::game("late") + "]");
        hall.env.http().clearRequests();
        hall.clickPlayer().events.clear();
        QTest::mouseClick(refresh, Qt::LeftButton);
        // Runs the clock until a card appears, for at most 2000 ms.
        hall.env.runUntil([lobby] { return !lobby->cards().isEmpty(); }, 2000);
        // The refresh plays no click sound.
        QVERIFY(!hall.clickPlayer().events.contains(QStringLiteral("play")));
        QCOMPARE(lobby->cards().size(), 1);
        QVERIFY(!text->isVisible());
    }

    void tappedCardsOpenTheirRouteOrTheRedMessage()
    {
        HallFixture hall;
        hall.setGames("[" + HallFixture::game("g1") + "," + HallFixture::game("g1_copy1") + "," +
                      HallFixture::game("g2") + "]");
        QList<QString> opened;
        GameLobbyScreen::setScreenFactory(
            GameLobbyScreen::Route::RoomList, [&opened](const GameModel& game, const QList<GameModel>& all) {
                opened.append(game.id() + QStringLiteral("/%1").arg(all.size()));
                return new ColourPage(Qt::blue);
            });
        GameLobbyScreen* lobby = openLobby(hall, 200);
        const QList<GameCard*> cards = lobby->cards();
        QCOMPARE(cards.size(), 2);
        const auto tap = [](GameCard* card) {
            QTest::mouseClick(card, Qt::LeftButton, {}, card->cardRect().center());
        };
        hall.clickPlayer().events.clear();
        // The second card is g2. With no rooms it shows the red message, and the navigator stays
        // at depth 1.
        tap(cards.at(1));
        QCOMPARE(hall.app->messages().text(), home_texts::kNoRooms);
        QCOMPARE(hall.app->messages().background(), QColor(0xFFFF5252));
        QCOMPARE(hall.app->navigator().depth(), 1);
        tap(cards.at(0));
        // The factory receives all three games, the room g1_copy1 included.
        QCOMPARE(opened, QList<QString>{"g1/3"});
        QCOMPARE(hall.app->navigator().depth(), 2);
        // Both taps play a click, including the one that opened nothing.
        QCOMPARE(hall.clickPlayer().events.count(QStringLiteral("play")), 2);

        // The cloud curtain: in from the left over the hall, out to the right over the rooms,
        // 1400 ms each way.
        Navigator& navigator = hall.app->navigator();
        const int w = hall.app->width();
        const auto pixel = [&hall](int x) {
            return QColor(hall.app->grab().toImage().pixel(x, hall.app->height() / 2));
        };
        QVERIFY(navigator.isTransitioning());
        hall.env.clock().advance(350);
        QVERIFY(pixel(w - 20) != QColor(Qt::blue));
        QVERIFY(pixel(20) != QColor(Qt::blue));
        hall.env.clock().advance(700);
        QCOMPARE(pixel(20), QColor(Qt::blue));
        QVERIFY(pixel(w - 20) != QColor(Qt::blue));
        // The transition is still running at 1390 ms and has ended by 1410 ms, with the rooms'
        // blue at the right edge.
        hall.env.clock().advance(340);
        QVERIFY(navigator.isTransitioning());
        hall.env.clock().advance(20);
        QVERIFY(!navigator.isTransitioning());
        QCOMPARE(pixel(w - 20), QColor(Qt::blue));
        navigator.pop();
        // Going back takes the same time: still running at 1390 ms and over by 1410 ms.
        hall.env.clock().advance(1390);
        QVERIFY(navigator.isTransitioning());
        hall.env.clock().advance(20);
        QVERIFY(!navigator.isTransitioning());
        // The factory is static, so the default is restored for later tests.
        GameLobbyScreen::setScreenFactory(GameLobbyScreen::Route::RoomList, {});
    }
};

QTEST_MAIN(TestGameLobby)
#include "test_game_lobby.moc"
