/*
 * Drives whole game screens in a GameViewRoom built on the demo games, a fake HTTP client and the
 * room's controllable clock, then checks or saves the painted page. Each test serves the demo
 * pictures and may queue canned spin replies, then brings the screen into a state with taps and
 * triggers. It advances the clock so requested pictures and frames arrive, and grabs images,
 * usually taking a second grab after a first one that only triggers fetches. Pixel probes compare
 * shots or count coloured samples in cells mapped from reel-group units. When GAME_VIEW_SHOTS
 * names a folder, the shots are saved there.
 */
#include "demo_room.h"

#include "providers/network_monitor.h"
#include "screens/game/canvas/game_canvas_view.h"
#include "screens/game/canvas/page_overlay_layer.h"

#include <QTest>

#include <memory>

namespace {

// The spin replies a state's round is served, in order.
QList<QByteArray> spinReplies(const QString& state)
{
    // A paid spin winning 40 with three A's. The grid lists five columns of four cells, and a
    // position "c-r" names grid[c][r], so 0-0, 1-0 and 2-0 are the top cells of the first three
    // columns.
    if (state == QLatin1String("win_line"))
        return {R"({"grid":[["A","K","Q","J"],["A","10","Q","J"],["A","K","10","J"],["K","Q","J","10"],)"
                R"(["Q","J","10","K"]],"totalWin":40,"wins":[{"symbol":"A","positions":["0-0","1-0","2-0"],)"
                R"("winAmount":40,"matchCount":3,"ways":1}]})"};
    // Three scatters at 0-0, 1-1 and 2-3 award eight free spins at a bet of 80, with no win.
    const QByteArray award = R"({"grid":[["scatter","A","K","Q"],["A","scatter","K","Q"],["A","K","Q","scatter"],)"
                             R"(["A","K","Q","J"],["10","J","Q","K"]],"totalWin":0,"awardedFreeSpins":8,)"
                             R"("freeSpinsRemaining":8,"freeSpinBetAmount":80,"wins":[{"symbol":"scatter",)"
                             R"("positions":["0-0","1-1","2-3"],"winAmount":0,"isScatter":true,"matchCount":3}]})";
    if (state == QLatin1String("award"))
        return {award};
    // A free spin winning 40 with lions at 0-2, 1-1 and 2-2. It leaves 7 of the 8 free spins the
    // user fragment starts with.
    if (state == QLatin1String("free_tall"))
        return {R"({"grid":[["K","Q","lion","J"],["A","lion","Q","J"],["K","Q","lion","J"],["10","J","Q","K"],)"
                R"(["Q","J","10","K"]],"totalWin":40,"freeSpinsRemaining":7,"freeSpinTotalWin":40,)"
                R"("freeSpinBetAmount":80,"wins":[{"symbol":"lion","positions":["0-2","1-1","2-2"],)"
                R"("winAmount":40,"matchCount":3,"ways":1}]})"};
    // Every other state queues no spin reply.
    return {};
}

} // namespace

// The development backend's demo games drawn at the two common window sizes, their pictures
// served from the generated media. With GAME_VIEW_SHOTS set to a folder the pages are saved there.
class TestDemoShots final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void demoGamesDrawTheirPictures_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("index");
        // Each row opens the demo game at this index of the list, at this window size.
        QTest::newRow("first game, 1280 x 720") << QSize(1280, 720) << 0;
        QTest::newRow("first game, 1920 x 1080") << QSize(1920, 1080) << 0;
        QTest::newRow("second game, 1280 x 720") << QSize(1280, 720) << 1;
    }
    void demoGamesDrawTheirPictures()
    {
        QFETCH(QSize, window);
        QFETCH(int, index);
        const QByteArray games = demo_room::demoGames();
        // The user fragment gives the player 250000 points, and servePictures answers the picture
        // fetches.
        GameViewRoom room(games, index, window, R"("points":250000)", demo_room::servePictures);
        // Pictures arrive after their fetch.
        room.clock().advance(200);
        const QImage before = room.shot();
        room.clock().advance(200);
        const QImage shot = room.shot();
        QCOMPARE(shot.size(), window);
        // The cover picture replaces the gradient in the letterbox.
        const QRgb corner = shot.pixel(2, 2);
        QVERIFY(corner != 0xFF2B0000);

        // Saved as demo_<index>_<width>x<height>.png.
        const QString dir = qEnvironmentVariable("GAME_VIEW_SHOTS");
        if (!dir.isEmpty())
            shot.save(dir + QStringLiteral("/demo_%1_%2x%3.png").arg(index).arg(window.width()).arg(window.height()));
        Q_UNUSED(before);
    }

    // Every state a player meets, on the first demo game at both window sizes; with GAME_VIEW_SHOTS
    // set the whole window (dialogs included) is saved as state_<name>_<width>.png.
    void everyStateAtBothSizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("window");
        // Eighteen states at two sizes make 36 rows, named like "idle 1280".
        const char* states[] = {"idle",    "spin",      "win_line", "big",      "mega",     "super",
                                "award",   "free_tall", "summary",  "bet_menu", "auto_menu", "top_menu",
                                "settings", "paytable", "side_panel", "exit",   "offline",  "no_funds"};
        for (const char* state : states) {
            for (const QSize window : {QSize(1280, 720), QSize(1920, 1080)}) {
                const QByteArray row = QByteArray(state) + " " + QByteArray::number(window.width());
                QTest::newRow(row.constData()) << QString::fromLatin1(state) << window;
            }
        }
    }
    void everyStateAtBothSizes()
    {
        QFETCH(QString, name);
        QFETCH(QSize, window);
        const QByteArray games = demo_room::demoGames();
        const int index = demo_room::indexOf(games, QStringLiteral("savanna"));
        QByteArray user = R"("points":250000)";
        // With no points, the spin tap further down meets the no-funds notice.
        if (name == QLatin1String("no_funds"))
            user = R"("points":0)";
        // Free spins left pending by an earlier visit resume by themselves (offline: they wait).
        if (name == QLatin1String("offline") || name == QLatin1String("free_tall"))
            user = R"("points":250000,"freeSpins":8,"freeSpinGameId":"savanna","freeSpinBetAmount":80.0)";
        // The route setup runs as the room is built. It always serves pictures, makes the /health
        // pings fail for offline, and queues this state's spin replies in order.
        GameViewRoom room(games, index, window, user, [&](FakeHttpClient& http) {
            demo_room::servePictures(http);
            if (name == QLatin1String("offline")) {
                // Both HEAD and GET fail, so a ping by either method meets a socket error.
                for (const char* method : {"HEAD", "GET"})
                    http.setRoute(method, QStringLiteral("/health"), FakeReply::failure(QStringLiteral("Socket error: x"), 10));
            }
            for (const QByteArray& data : spinReplies(name))
                http.queueRoute("POST", QStringLiteral("/game/spin"),
                                FakeReply::json(200, R"({"success":true,"data":)" + data + "}", 50));
        });
        GamePlayScreenState& state = room.state();
        TestEnv& env = room.hall.env;
        room.clock().advance(300);
        // Read after the settling advance and before any branch acts. The big-win branches
        // multiply it by 6, 12 or 10.
        const double bet = state.betAmount();
        bool reached = true;
        if (name == QLatin1String("spin")) {
            state.onSpinButtonTap();
            room.clock().advance(400);
        } else if (name == QLatin1String("win_line")) {
            state.onSpinButtonTap();
            // The animation appears only once the queued reply is served and the reels stop. So
            // the test waits on that condition, up to 20'000, rather than advancing a fixed time.
            reached = env.runUntil([&] { return state.normalWinAnimVisible(); }, 20'000);
            room.clock().advance(300);
        } else if (name == QLatin1String("big") || name == QLatin1String("mega") || name == QLatin1String("super")) {
            const double times = name == QLatin1String("big") ? 6 : name == QLatin1String("mega") ? 12 : 10;
            state.triggerBigWin(times * bet, bet);
            room.clock().advance(1200);
        } else if (name == QLatin1String("award")) {
            state.onSpinButtonTap();
            reached = env.runUntil([&] { return state.freeSpinAwardVisible(); }, 30'000);
            room.clock().advance(900);
        } else if (name == QLatin1String("free_tall")) {
            // There is no tap here, because the pending free spins start by themselves. The wait
            // ends once the single queued free spin has been requested, its win lines are set and
            // no reel is still spinning.
            reached = env.runUntil(
                [&] {
                    return env.http().requestsTo(QStringLiteral("/game/spin")).size() == 1 && !state.winLines().isEmpty()
                        && !state.reelSpinning().contains(true);
                },
                60'000);
        } else if (name == QLatin1String("summary")) {
            // A summary of 12345 won at a bet of 160, given 1500 to enter.
            state.showFreeSpinSummary(12345, 160);
            room.clock().advance(1500);
        } else if (name == QLatin1String("bet_menu")) {
            state.onCoinValueTap();
        } else if (name == QLatin1String("auto_menu")) {
            state.onSpinButtonLongPress();
        } else if (name == QLatin1String("top_menu")) {
            state.onMenuButtonTap();
        } else if (name == QLatin1String("settings")) {
            state.onSettingsEntryTap();
        } else if (name == QLatin1String("paytable")) {
            state.onPaytableEntryTap();
        } else if (name == QLatin1String("side_panel")) {
            state.onSidebarTabTap();
            room.clock().advance(400);
        } else if (name == QLatin1String("exit")) {
            state.showExitConfirmationDialog();
        } else if (name == QLatin1String("offline")) {
            // Two pings are awaited against the failing /health routes, then the test waits for
            // the screen to hold offline.
            for (int i = 0; i < 2; ++i)
                env.await(NetworkMonitor::pingApi());
            reached = env.runUntil([&] { return state.offlineHold(); }, 20'000);
        } else if (name == QLatin1String("no_funds")) {
            state.onSpinButtonTap();
            // Checked straight after the tap, with no clock advance in between.
            reached = state.noFundsNoticeVisible();
        }
        // On failure the message names the state that was not reached.
        QVERIFY2(reached, qPrintable(name));
        // The first paint asks for the pictures and frames the state shows; they arrive after it.
        room.hall.app->grab();
        // Lets the pictures and frames requested by the first grab arrive before the second grab,
        // which is the one checked and saved.
        room.clock().advance(60);
        const QImage shot = room.hall.app->grab().toImage();
        QCOMPARE(shot.size(), window);
        const QString dir = qEnvironmentVariable("GAME_VIEW_SHOTS");
        if (!dir.isEmpty())
            shot.save(dir + QStringLiteral("/state_%1_%2.png").arg(name).arg(window.width()));
    }

    // A paid spin whose reply wins on three cells: the page shows the normal-win animation over
    // each of them, drawn in the reel group above the symbols.
    void normalWinShowsItsAnimation()
    {
        const QByteArray games = demo_room::demoGames();
        const int index = demo_room::indexOf(games, QStringLiteral("savanna"));
        GameViewRoom room(games, index, QSize(1280, 720), R"("points":250000)", [](FakeHttpClient& http) {
            demo_room::servePictures(http);
            // setRoute rather than queueRoute, so every spin in this test gets the same winning
            // reply.
            http.setRoute("POST", QStringLiteral("/game/spin"),
                          FakeReply::json(200,
                                          R"({"success":true,"data":{"grid":[["A","K","Q","J"],["A","10","Q","J"],)"
                                          R"(["A","K","10","J"],["K","Q","J","10"],["Q","J","10","K"]],"totalWin":40,)"
                                          R"("wins":[{"symbol":"A","positions":["0-0","1-0","2-0"],"winAmount":40,)"
                                          R"("matchCount":3,"ways":1}]}})",
                                          50));
        });
        room.clock().advance(200);
        const QImage before = room.shot();
        room.state().onSpinButtonTap();
        QVERIFY(room.hall.env.runUntil([&] { return room.state().normalWinAnimVisible(); }, 20'000));
        room.clock().advance(300);
        const QImage shot = room.shot();
        // The first column's top cell now shows the animation's "WIN" over the symbol; a cell
        // that did not win is as before the spin's symbols allow (not compared).
        const QRect won = room.screen->canvas().groupToPage().mapRect(QRectF(90, 59.92, 164, 79.18)).toRect();
        int changed = 0;
        // Every second pixel in each direction is sampled.
        for (int y = won.top(); y < won.bottom(); y += 2) {
            for (int x = won.left(); x < won.right(); x += 2) {
                const QColor pixel = shot.pixelColor(x, y);
                // Counts samples with strong red and green and little blue; more than 50 must
                // appear in the won cell.
                changed += pixel.red() > 200 && pixel.green() > 170 && pixel.blue() < 120 ? 1 : 0;
            }
        }
        QVERIFY2(changed > 50, qPrintable(QString::number(changed)));
        const QString dir = qEnvironmentVariable("GAME_VIEW_SHOTS");
        if (!dir.isEmpty()) {
            before.save(dir + QStringLiteral("/demo_before_win.png"));
            shot.save(dir + QStringLiteral("/demo_normal_win.png"));
        }
    }

    // Free spins awarded by three scatters: a multiplier round pops its badges over the wilds,
    // then the hero's win takes its column over with the tall animation.
    void freeSpinsShowBadgesAndTheTallAnimation()
    {
        const QByteArray games = demo_room::demoGames();
        const int index = demo_room::indexOf(games, QStringLiteral("savanna"));
        GameViewRoom room(games, index, QSize(1280, 720), R"("points":250000)", demo_room::servePictures);
        FakeHttpClient& http = room.hall.env.http();
        // Replies are served in queue order: the award, then the first free spin, then the second.
        auto queue = [&](const QByteArray& data) {
            http.queueRoute("POST", QStringLiteral("/game/spin"),
                            FakeReply::json(200, R"({"success":true,"data":)" + data + "}", 50));
        };
        // Three scatters on the diagonal award three free spins at a bet of 80.
        queue(R"({"grid":[["scatter","A","K","Q"],["A","scatter","K","Q"],["A","K","scatter","Q"],)"
              R"(["A","K","Q","J"],["10","J","Q","K"]],"totalWin":0,"awardedFreeSpins":3,"freeSpinsRemaining":3,)"
              R"("freeSpinBetAmount":80,"wins":[{"symbol":"scatter","positions":["0-0","1-1","2-2"],)"
              R"("winAmount":0,"isScatter":true,"matchCount":3}]})");
        // First free spin: wilds at 1-1, 2-2 and 3-1 carry multipliers 2, 3 and 5, keyed
        // "column_row".
        queue(R"({"grid":[["A","K","Q","J"],["A","wild","Q","J"],["A","K","wild","J"],["10","wild","Q","K"],)"
              R"(["Q","J","10","K"]],"totalWin":60,"freeSpinsRemaining":2,"freeSpinTotalWin":60,"freeSpinBetAmount":80,)"
              R"("wins":[{"symbol":"A","positions":["0-0","1-0","1-1","2-0","2-2"],"winAmount":60,)"
              R"("wildMultiplier":3,"matchCount":3,"ways":4}],"wildMultipliers":{"1_1":2,"2_2":3,"3_1":5}})");
        // Second free spin: a lion win at 0-1, 1-1 and 2-2 takes the free-spin total to 100.
        queue(R"({"grid":[["K","lion","Q","J"],["A","lion","Q","J"],["K","Q","lion","J"],["10","J","Q","K"],)"
              R"(["Q","J","10","K"]],"totalWin":40,"freeSpinsRemaining":1,"freeSpinTotalWin":100,"freeSpinBetAmount":80,)"
              R"("wins":[{"symbol":"lion","positions":["0-1","1-1","2-2"],"winAmount":40,"matchCount":3,"ways":1}]})");
        room.clock().advance(200);
        GamePlayScreenState& state = room.state();
        state.onSpinButtonTap();
        // One tap plays the award reply. The free spins then run without further taps until the
        // multiplier round starts.
        QVERIFY(room.hall.env.runUntil([&] { return state.wildMultiplierMode(); }, 60'000));
        const QImage popping = room.shot();
        // After 800 more the badges have popped, so the probed spot must differ between the two
        // shots.
        room.clock().advance(800);
        const QImage badges = room.shot();
        // Centre of column 2, row 2, 2.5 cells across and down, where the wild with the 3x
        // multiplier sits.
        const QPointF wild = room.screen->canvas().groupToPage().map(QPointF(90 + 164 * 2.5, 59.92 + 79.18 * 2.5));
        // The 3x badge's purple ring, over the wild of column 2.
        QVERIFY(badges.pixelColor(wild.toPoint()) != popping.pixelColor(wild.toPoint()));
        // Three spin requests mean both free spins have been played. The wait ends when the last
        // one's wins are shown and the reels have stopped.
        QVERIFY(room.hall.env.runUntil(
            [&] {
                return http.requestsTo(QStringLiteral("/game/spin")).size() == 3 && !state.winLines().isEmpty()
                    && !state.reelSpinning().contains(true);
            },
            60'000));
        // The first paint asks for the tall animation's frames; they arrive before the next spin.
        room.shot();
        room.clock().advance(30);
        const QImage tall = room.shot();
        QVERIFY(state.isFreeSpinMode() && !state.winLines().isEmpty());
        // The tall window's gold rim, down the middle of the first column's covered rows.
        const QPointF rim = room.screen->canvas().groupToPage().map(QPointF(90 + 82, 59.92 + 79.18 * 1.5));
        QVERIFY(tall.pixelColor(rim.toPoint()) != popping.pixelColor(rim.toPoint()));
        const QString dir = qEnvironmentVariable("GAME_VIEW_SHOTS");
        if (!dir.isEmpty()) {
            popping.save(dir + QStringLiteral("/demo_multiplier_pop.png"));
            badges.save(dir + QStringLiteral("/demo_multiplier_badges.png"));
            tall.save(dir + QStringLiteral("/demo_full_body.png"));
        }
        room.hall.app->navigator().popToFirst();
        room.clock().advance(120'000);
    }

    // Each overlay of two demo games at its full size: the first game's amounts are coloured (its
    // summary's filled with an embedded picture), the other's big-win amount with a site picture.
    void demoOverlaysShow_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("overlay");
        // Five overlays of savanna plus antelope's big win, with rows named "<game> <overlay>".
        for (const char* overlay : {"award", "big", "mega", "super", "summary"})
            QTest::newRow((QByteArray("savanna ") + overlay).constData()) << "savanna" << overlay;
        QTest::newRow("antelope big") << "antelope" << "big";
    }
    void demoOverlaysShow()
    {
        QFETCH(QString, game);
        QFETCH(QString, overlay);
        const QByteArray games = demo_room::demoGames();
        GameViewRoom room(games, demo_room::indexOf(games, game), QSize(1280, 720), R"("points":250000)",
                          demo_room::servePictures);
        room.clock().advance(400);
        GamePlayScreenState& state = room.state();
        const double bet = state.betAmount();
        // The time each overlay takes to reach full size: 1500 for the award, 6200 for the
        // summary, 2700 for the big wins.
        int fullMs = 1500;
        if (overlay == QLatin1String("award")) {
            state.triggerFreeSpinAward(8);
        } else if (overlay == QLatin1String("summary")) {
            state.showFreeSpinSummary(12345, 160);
            fullMs = 6200;
        } else {
            const double times = overlay == QLatin1String("big") ? 6 : overlay == QLatin1String("mega") ? 12 : 10;
            state.triggerBigWin(times * bet, bet);
            fullMs = 2700;
        }
        // Stops 300 short, so the paint that requests frames comes first. The remaining 300 then
        // reaches fullMs for the final shot.
        room.clock().advance(fullMs - 300);
        // The first paint asks for the frames and the fill picture.
        room.shot();
        room.clock().advance(300);
        const QImage shot = room.shot();
        // The overlay must be drawn by a visible PageOverlayLayer child of the screen.
        auto* layer = room.screen->findChild<gameplay::PageOverlayLayer*>();
        QVERIFY(layer && layer->isVisible());

        const QString dir = qEnvironmentVariable("GAME_VIEW_SHOTS");
        if (!dir.isEmpty())
            shot.save(dir + QStringLiteral("/overlay_%1_%2.png").arg(game, overlay));
    }
};

std::unique_ptr<QObject> makeDemoShotTests()
{
    return std::make_unique<TestDemoShots>();
}

#include "test_demo_shots.moc"
