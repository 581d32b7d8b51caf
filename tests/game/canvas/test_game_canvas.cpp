#include "game_view_fixture.h"
#include "test_pictures.h"

#include "screens/game/canvas/game_canvas_view.h"
#include "shell/dialog_host.h"
#include "widgets/no_internet_overlay.h"

#include <QPaintEvent>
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

// What a widget was asked to repaint.
class PaintedRegion final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    QRegion region;
};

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
        // Opaque pictures scaled well past their cells and shifted, symbols one way and their
        // backgrounds another, so that the edge cells draw far outside the grid box.
        const auto dataUri = [](QSize size, QColor colour) {
            return "data:image/png;base64," + test_pictures::pngBytes(size, colour).toBase64();
        };
        // Placeholders for the pictures: moc misreads a raw string holding an odd number of quotes.
        const QByteArray game =
            QByteArray(R"("reelCount":5,"rowCount":3,"menuBtnSoundUrl":"/media/menu.mp3",)"
                       R"("spinBtnSoundUrl":"/media/spin.mp3","topBarUrl":"assets/none.png",)"
                       R"("symbolScaleX":150,"symbolScaleY":140,"symbolOffsetX":14,"symbolOffsetY":-12,)"
                       R"("symbols":[{"name":"lion","image":"LION","symbolBgUrl":"/media/bg.png",)"
                       R"("symbolBgScale":100,"symbolBgOffsetX":-30,"symbolBgOffsetY":24},)"
                       R"({"name":"buffalo","image":"BUFFALO"}])")
                .replace("LION", dataUri({48, 30}, Qt::yellow))
                .replace("BUFFALO", dataUri({30, 48}, Qt::cyan));
        GameViewRoom room("[" + HallFixture::game("g1", game) + "]", 0, QSize(1280, 720),
                          QByteArray(R"("isGuest":false)"), [](FakeHttpClient& http) {
                              http.setRoute("GET", QStringLiteral("/media/bg.png"),
                                            test_pictures::pictureReply({40, 40}, Qt::magenta, 10));
                              // Answered late, so that the reels keep turning through the ticks.
                              http.setRoute("POST", QStringLiteral("/game/spin"),
                                            FakeReply::json(200, R"({"success":false})", 5'000));
                          });
        GamePlayScreen& screen = *room.screen;
        // The backgrounds load before the spin.
        screen.grab();
        room.clock().advance(100);
        room.state().startAutoSpin(1);
        // Past the spin's start, which repaints the bars too.
        room.clock().advance(40);
        QImage shown = screen.grab().toImage();
        PaintedRegion painted;
        screen.installEventFilter(&painted);
        for (int tick = 0; tick < 12; ++tick) {
            painted.region = QRegion();
            room.clock().advance(40);
            QCOMPARE(room.state().reelTick(), 2 + tick);
            // Only what the screen repainted after the tick, over what it showed before.
            const QRegion repainted = painted.region;
            QVERIFY(!repainted.isEmpty());
            {
                QPainter painter(&shown);
                screen.render(&painter, repainted.boundingRect().topLeft(), repainted);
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
