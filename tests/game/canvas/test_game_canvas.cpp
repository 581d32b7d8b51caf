#include "game_view_fixture.h"

#include "screens/game/canvas/game_canvas_view.h"
#include "shell/dialog_host.h"
#include "widgets/no_internet_overlay.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

const QByteArray kGame = R"("reelCount":5,"rowCount":3,"menuBtnSoundUrl":"/media/menu.mp3",)"
                         R"("spinBtnSoundUrl":"/media/spin.mp3","topBarUrl":"assets/none.png",)"
                         R"("symbols":[{"name":"lion"},{"name":"buffalo"}])";

QRgb at(const QImage& image, const QPoint& point)
{
    return image.pixel(point) & 0xFFFFFFFF;
}

bool close(QRgb a, QRgb b, int tolerance = 6)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

// The painted game page: what a few pixels show, and taps on the hit map reaching their actions.
class TestGameCanvas final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void paintsTheLayersWhereTheLayoutPutsThem_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1280 x 720") << QSize(1280, 720);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }
    void paintsTheLayersWhereTheLayoutPutsThem()
    {
        QFETCH(QSize, window);
        GameViewRoom room(kGame, window);
        QCOMPARE(room.screen->size(), window);
        const QImage shot = room.shot();
        // The letterbox above the canvas shows the page background: the gradient's red.
        const QRgb letterbox = at(shot, QPoint(window.width() / 2, 5));
        QVERIFY(qRed(letterbox) > 0x50 && qGreen(letterbox) < 0x10);
        // The bar's own colour in the gap between the bet control's slot and the info box.
        QVERIFY(close(at(shot, room.onPage({399.6, 410})), 0xFF121212));
        // Its top border.
        QVERIFY(close(at(shot, room.onPage({5, 364.5})), 0xFFD32F2F));
        // The band near the canvas's top-left corner, between its two gradient colours.
        const QRgb band = at(shot, room.onPage({3, 40}));
        QVERIFY(qRed(band) > 0x33 && qRed(band) < 0x7A && qGreen(band) < 0x08);
        // The spin button's fill at its left end.
        QVERIFY(close(at(shot, room.onPage({806, 395.5})), 0xFF00E676));

        const QString dir = qEnvironmentVariable("GAME_VIEW_SHOTS");
        if (!dir.isEmpty())
            shot.save(dir + QStringLiteral("/canvas_%1x%2.png").arg(window.width()).arg(window.height()));
    }

    void reelTickRepaintsOnlyTheGridArea()
    {
        GameViewRoom room(kGame, QSize(1920, 1080));
        const QRectF grid = room.screen->gridBox();
        // The default grid box: (90, 59.92) 820 x 316.72 design units, at least that on the page.
        QVERIFY(grid.contains(QRectF(90 * 1.92, 129.12 + 59.92 * 1.92, 820 * 1.92, 316.72 * 1.92).adjusted(1, 1, -1, -1)));
        // Only part of the page.
        QVERIFY(grid.height() < 1080);
    }

    void aReelTickRepaintsAllThatLargeSymbolsChange()
    {
        // Symbols scaled well past their cells and shifted, so that they overlap their neighbours.
        const QByteArray game = kGame + R"(,"symbolScaleX":190,"symbolScaleY":170,"symbolOffsetX":14,)"
                                        R"("symbolOffsetY":-12)";
        GameViewRoom room(game, QSize(1280, 720), QByteArray(R"("isGuest":false)"));
        GamePlayScreen& screen = *room.screen;
        room.state().startAutoSpin(1);
        // Past the spin's start, which repaints the bars too.
        room.clock().advance(40);
        QImage shown = screen.grab().toImage();
        for (int tick = 0; tick < 12; ++tick) {
            room.clock().advance(40);
            // What the screen repaints after the tick, over what it showed before.
            const QRect repainted = screen.gridBox().toAlignedRect();
            {
                QPainter painter(&shown);
                screen.render(&painter, repainted.topLeft(), QRegion(repainted));
            }
            QCOMPARE(shown, screen.grab().toImage());
        }
    }

    void tapsReachTheirActions()
    {
        GameViewRoom room(kGame, QSize(1280, 720));
        GamePlayScreenState& state = room.state();
        // Bet up on the multiplier.
        QCOMPARE(state.multiplierIndex(), 0);
        const gameplay::HitMap& hits = room.screen->canvas().hitMap();
        const auto centreOf = [&](gameplay::CanvasAction action) {
            const std::optional<QRectF> rect = hits.rectOf(action);
            return rect ? rect->center().toPoint() : QPoint(-1, -1);
        };
        room.tap(centreOf(gameplay::CanvasAction::BetUp));
        QCOMPARE(state.multiplierIndex(), 1);
        room.tap(centreOf(gameplay::CanvasAction::BetDown));
        QCOMPARE(state.multiplierIndex(), 0);
        room.tap(centreOf(gameplay::CanvasAction::MaxBet));
        QCOMPARE(state.multiplierIndex(), 4);
        QCOMPARE(state.betIndex(), 4);

        // The coin value button opens the bet menu; a tap on empty canvas closes it.
        room.tap(centreOf(gameplay::CanvasAction::CoinValue));
        QVERIFY(state.betMenuOpen());
        room.tap(room.onPage({500, 200}));
        QVERIFY(!state.betMenuOpen());

        room.tap(centreOf(gameplay::CanvasAction::MenuButton));
        QVERIFY(state.topMenuOpen());
        room.tap(centreOf(gameplay::CanvasAction::MenuButton));
        QVERIFY(!state.topMenuOpen());

        QSignalSpy exits(room.screen, &GamePlayScreen::exitRequested);
        room.tap(QPoint(20, 86 + 20));
        QCOMPARE(exits.size(), 1);
        // The exit dialog it opened blocks the page below.
        DialogHost::of(room.screen)->closeAll();

        // A short tap on the spin button spins; holding it 500 ms opens the auto-spin menu instead.
        QSignalSpy spins(&state, &GamePlayScreenState::spinEntered);
        const QPoint spin = centreOf(gameplay::CanvasAction::Spin);
        room.tap(spin);
        QCOMPARE(spins.size(), 1);
        QVERIFY(room.screen->regionOf(GamePlayScreenState::kSpinButtonKey)->contains(spin));

        QTest::mousePress(room.screen, Qt::LeftButton, {}, spin);
        room.clock().advance(499);
        QVERIFY(!state.autoSpinMenuOpen());
        room.clock().advance(1);
        QVERIFY(state.autoSpinMenuOpen());
        QTest::mouseRelease(room.screen, Qt::LeftButton, {}, spin);
        QCOMPARE(spins.size(), 1);
    }

    void aTapOnTheSpinButtonStopsAutoSpinEvenMidSpin()
    {
        // Signed in with funds, so the first auto spin is charged rather than refused.
        GameViewRoom room(kGame, QSize(1280, 720), QByteArray(R"("isGuest":false)"));
        GamePlayScreenState& state = room.state();
        const std::optional<QRectF> spin = room.screen->canvas().hitMap().rectOf(gameplay::CanvasAction::Spin);
        QVERIFY(spin);
        QSignalSpy spins(&state, &GamePlayScreenState::spinEntered);
        state.startAutoSpin(10);
        QCOMPARE(spins.size(), 1);
        QVERIFY(state.isAutoSpin());
        room.tap(spin->center().toPoint());
        QVERIFY(!state.isAutoSpin());
        QCOMPARE(state.autoSpinsLeft(), 0);
        QCOMPARE(spins.size(), 1);
    }

    void pendingFreeSpinsOfflineShowTheOverlayAndLockTheBar()
    {
        const QByteArray pending = R"("freeSpins":3,"freeSpinGameId":"g1","freeSpinBetAmount":160.0,)"
                                   R"("freeSpinTotalWin":45.5)";
        const QByteArray games = "[" + HallFixture::game("g1", kGame) + "]";
        GameViewRoom room(games, 0, QSize(1280, 720), pending, [](FakeHttpClient& http) {
            http.setRoute("HEAD", QStringLiteral("/health"), FakeReply::failure(QStringLiteral("Socket error: x"), 10));
            http.setRoute("GET", QStringLiteral("/health"), FakeReply::failure(QStringLiteral("Socket error: x"), 10));
        });
        GamePlayScreenState& state = room.state();
        QVERIFY(state.isFreeSpinMode());
        // The bet controls and the spin button take nothing in free spins: taps there reach the backdrop.
        const gameplay::HitMap& hits = room.screen->canvas().hitMap();
        QVERIFY(!hits.rectOf(gameplay::CanvasAction::BetUp));
        QVERIFY(!hits.rectOf(gameplay::CanvasAction::MaxBet));
        QVERIFY(!hits.rectOf(gameplay::CanvasAction::Spin));
        QVERIFY(room.screen->findChildren<NoInternetOverlay*>().isEmpty());

        // The first probes are spent, so the question after the audio start-up is answered false.
        for (int i = 0; i < 2; ++i)
            room.hall.env.await(NetworkMonitor::pingApi());
        QVERIFY(room.hall.env.runUntil([&] { return state.offlineHold(); }, 20'000));
        const QList<NoInternetOverlay*> overlays = room.screen->findChildren<NoInternetOverlay*>();
        QCOMPARE(overlays.size(), 1);
        QVERIFY(overlays.first()->isVisible());
        QCOMPARE(overlays.first()->geometry(), room.screen->rect());

        const QString dir = qEnvironmentVariable("GAME_VIEW_SHOTS");
        if (!dir.isEmpty())
            room.shot().save(dir + QStringLiteral("/offline_free_spins.png"));
    }

    void aPressThatSlidesOffItsControlIsNoTap()
    {
        GameViewRoom room(kGame, QSize(1280, 720));
        const std::optional<QRectF> up = room.screen->canvas().hitMap().rectOf(gameplay::CanvasAction::BetUp);
        QVERIFY(up);
        QTest::mousePress(room.screen, Qt::LeftButton, {}, up->center().toPoint());
        QTest::mouseRelease(room.screen, Qt::LeftButton, {}, room.onPage({500, 200}));
        QCOMPARE(room.state().multiplierIndex(), 0);
    }
};

std::unique_ptr<QObject> makeGameCanvasTests()
{
    return std::make_unique<TestGameCanvas>();
}

#include "test_game_canvas.moc"
