/*
 * Drives the game screen's state through whole spin rounds on the virtual clock, with spin and
 * balance replies scripted through the SpinRoom helper, and checks what the player sees and is
 * charged. Each test builds its own room, queues one reply per expected spin request (with the
 * delay in ms before it answers), starts a round and then either advances the clock by set amounts
 * or runs it until a condition holds. The figures follow a starting balance of 1234567.89 and a
 * bet of 80, so 1234487.89 is the balance with one bet charged. NetworkMonitor::activeSpins()
 * counts the rounds still open. LandingClock records when each column stops.
 */
#include "spin_room.h"

#include "providers/auth_provider.h"
#include "screens/game/round/texts.h"
#include "services/api_client.h"

namespace {

// The plain grid has no scatters, so a round on it lands with no suspense.
const QByteArray kGrid = SpinRoom::plainGrid();
// Scatters land in columns 0 and 2: suspense from column 3 on.
const QByteArray kScatterGrid =
    R"([["scatter","lion"],["lion","buffalo"],["buffalo","scatter"],["lion","lion"],["buffalo","buffalo"]])";
// Fields added to a spin reply: one two-symbol lion way worth 200, which takes the charged
// 1234487.89 back up to 1234687.89.
const QByteArray kWinExtra =
    R"("totalWin":200,"wins":[{"symbol":"lion","positions":["0-0","1-0"],"winAmount":200,"matchCount":2,"ways":1}])";

// When each column stopped, counted from the spin's start.
class LandingClock final {
public:
    // The start is read when the object is built, so it must be built just before the spin it is
    // to time.
    LandingClock(SpinRoom& room) : m_room(room), m_start(room.clock().now())
    {
        // Runs on every reel tick and stamps the first tick on which a column is seen stopped.
        QObject::connect(&room.state(), &GamePlayScreenState::reelTickChanged, &room.state(), [this] {
            const QList<bool>& spinning = m_room.state().reelSpinning();
            for (int c = 0; c < spinning.size(); ++c) {
                // A column is recorded only once all columns to its left are, so the list stays in
                // column order and no column is stamped twice. Stops seen after the round has
                // ended are not recorded.
                if (!spinning.at(c) && m_landedAt.size() == c && m_room.state().isSpinning())
                    m_landedAt.append(m_room.clock().now() - m_start);
            }
        });
    }
    // Times in ms from construction, one per column stopped so far, at most five for five columns.
    const QList<qint64>& landedAt() const { return m_landedAt; }

private:
    // The room must outlive this object, because the connected lambda reads it on every tick.
    SpinRoom& m_room;
    qint64 m_start;
    // Grows by one entry per column, so its size tells how many columns have landed.
    QList<qint64> m_landedAt;
};

} // namespace

// The spin round as the game screen's state runs it on the virtual clock with scripted replies.
class TestGameSpin final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The bet is charged the moment spin() is called, before any reply: credit and held points
    // drop by 80 at once. The win of 200 is credited only once the reels have landed.
    void paidSpinChargesLandsCreditsAndHandsOff()
    {
        SpinRoom room;
        QVERIFY(room.signedIn);
        room.queueSpin(SpinRoom::reply(kGrid, kWinExtra), 100);
        room.state().spin();
        QCOMPARE(room.credit(), 1234487.89);
        QCOMPARE(room.heldPoints(), 1234487.89);
        QCOMPARE(NetworkMonitor::activeSpins(), 1);
        QVERIFY(room.state().isSpinning());
        QCOMPARE(room.state().statusMessage(), round_texts::kGoodLuck);
        QVERIFY(room.runUntil([&] { return !room.state().isSpinning(); }));
        // The request body carries the bet shown (80), the game id and the free-spin flag.
        QCOMPARE(room.spinBody(0), QByteArray(R"({"betAmount":80.0,"gameId":"g1","isFreeSpin":false})"));
        QCOMPARE(room.credit(), 1234687.89);
        QCOMPARE(room.state().lastWinAmount(), 200.0);
        QCOMPARE(room.state().statusMessage(), QStringLiteral("LION x2 (1 Ways)"));
        QCOMPARE(room.state().winLines().size(), 1);
        // Column 3, row 0 of the plain grid is a lion, so the landed grid is the reply's grid.
        QCOMPARE(room.state().grid().at(3).at(0)->value("name", std::string()), std::string("lion"));
        QCOMPARE(NetworkMonitor::activeSpins(), 0);
        QVERIFY(!room.state().isSpinWatchdogRunning());
    }

    // Each row is one way a spin request can fail, with the status line and balance expected
    // afterwards.
    void failuresAreJudgedByTheirText_data()
    {
        QTest::addColumn<QString>("transportError");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QString>("status_line");
        QTest::addColumn<double>("credit");
        // The service's own time-out answers at 20 s; the watchdog has aborted at 18 s, and the
        // round's late time-out still gives back its charge.
        QTest::newRow("time-out") << QStringLiteral("Request timeout: timed out after 20000 ms") << 0
                                  << QByteArray() << 20'000 << round_texts::kServerSlow << 1234567.89;
        // A refused connection is judged like a time-out: the player sees the slow-server text and
        // gets the 80 back.
        QTest::newRow("connection") << QStringLiteral("Socket error: Connection refused") << 0 << QByteArray()
                                    << 50 << round_texts::kServerSlow << 1234567.89;
        // Failures the backend may already have booked (a 5xx, an unreadable or malformed body)
        // keep the charge of 80 and show the general error text.
        QTest::newRow("5xx") << QString() << 500 << QByteArray(R"({"success":false,"message":"down"})") << 50
                             << round_texts::kErrorOccurred << 1234487.89;
        QTest::newRow("malformed grid")
            << QString() << 200 << QByteArray(R"({"success":true,"data":{"grid":"x"}})") << 50
            << round_texts::kErrorOccurred << 1234487.89;
        QTest::newRow("not json") << QString() << 200 << QByteArray("<html>") << 50
                                  << round_texts::kErrorOccurred << 1234487.89;
    }
    // The request is sent once and never retried; the extra 5 s at the end would show a second
    // request.
    void failuresAreJudgedByTheirText()
    {
        QFETCH(QString, transportError);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, delayMs);
        QFETCH(QString, status_line);
        QFETCH(double, credit);
        SpinRoom room;
        // An empty transport error means the reply arrives with the given status and body instead
        // of as a transport failure.
        if (!transportError.isEmpty())
            room.queueSpinFailure(transportError, delayMs);
        else
            room.queueSpin(body, delayMs, status);
        const qint64 start = room.clock().now();
        room.state().spin();
        QVERIFY(room.runUntil([&] { return NetworkMonitor::activeSpins() == 0; }));
        // The round must not end before its reply arrives.
        QVERIFY(room.clock().now() - start >= delayMs);
        QCOMPARE(room.state().statusMessage(), status_line);
        QCOMPARE(room.credit(), credit);
        QVERIFY(!room.state().isSpinning());
        QVERIFY(!room.state().isReelShuffleRunning());
        // Every failure, whatever its kind, writes a log line that starts with the spin error
        // text.
        QVERIFY(room.hall.env.log().hasLineStartingWith(round_texts::kSpinErrorLog));
        room.clock().advance(5'000);
        QCOMPARE(room.spinRequests(), 1);
    }

    // The refund is the amount the round charged, not the bet shown when the refund arrives.
    void lateTimeOutRefundsWhatTheRoundCharged()
    {
        SpinRoom room;
        // The backend never saw the spin; its answers come after the request's time-out.
        room.setMePoints(SpinRoom::kPoints, 3'000);
        room.queueSpinFailure(QStringLiteral("Request timeout: timed out after 20000 ms"), 20'000);
        room.state().spin();
        // Past the 18 s watchdog but before the request's own 20 s time-out: the player already
        // sees the slow-server text.
        room.clock().advance(18'100);
        QCOMPARE(room.state().statusMessage(), round_texts::kServerSlow);
        // The bet shown now is 160; the round charged 80.
        room.state().increaseBet();
        QCOMPARE(room.state().betAmount(), 160.0);
        QCOMPARE(room.credit(), 1234487.89);
        // 18100 + 1899 = 19999 ms, one short of the time-out, so the refund has not come yet and
        // the reload count is taken before it.
        room.clock().advance(1'899);
        const int reloads = room.meRequests();
        // At 20100 ms the time-out arrives: 1234487.89 + 80 = 1234567.89, even though the bet is
        // now 160.
        room.clock().advance(101);
        QCOMPARE(room.credit(), 1234567.89);
        QCOMPARE(room.heldPoints(), 1234567.89);
        QCOMPARE(NetworkMonitor::activeSpins(), 0);
        // The watchdog's reload answers from before the refund: one sent after it follows.
        room.clock().advance(3'500);
        QCOMPARE(room.meRequests(), reloads + 1);
        QCOMPARE(room.credit(), 1234567.89);
    }

    // A reply at 16 s arrives before the 18 s watchdog, so the round lands normally and the
    // watchdog never logs.
    void lateWinningReplyLandsAndIsCredited()
    {
        SpinRoom room;
        // The backend booked the bet and the win of 200.
        room.setMePoints(1234687.89);
        room.queueSpin(SpinRoom::reply(kGrid, kWinExtra), 16'000);
        room.state().spin();
        room.clock().advance(16'010);
        QVERIFY(!room.state().isSpinWatchdogRunning());
        QVERIFY(room.runUntil([&] { return !room.state().isSpinning(); }));
        QVERIFY(!room.hall.env.log().hasLineStartingWith(round_texts::kWatchdogLog));
        QCOMPARE(room.state().statusMessage(), QStringLiteral("LION x2 (1 Ways)"));
        QCOMPARE(room.state().lastWinAmount(), 200.0);
        QCOMPARE(room.credit(), 1234687.89);
        // A later reload does not move the balance away from the credited win.
        room.clock().advance(100);
        QCOMPARE(room.heldPoints(), 1234687.89);
        QCOMPARE(room.credit(), 1234687.89);
    }

    // The same failures as the ones that keep the charge, here followed by the balance reload they
    // trigger.
    void generalFailureShowsTheReloadedBalance_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("5xx") << 500 << QByteArray(R"({"success":false,"message":"down"})");
        QTest::newRow("wrong shape") << 200 << QByteArray(R"({"success":true,"data":{"grid":"x"}})");
        QTest::newRow("html") << 200 << QByteArray("<html>");
    }
    void generalFailureShowsTheReloadedBalance()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        SpinRoom room;
        // The backend ran the spin before it failed: the bet is gone and 40 came back.
        room.setMePoints(1234527.89, 300);
        room.queueSpin(body, 50, status);
        room.state().spin();
        QVERIFY(room.runUntil([&] { return NetworkMonitor::activeSpins() == 0; }));
        // Right after the failure the charged balance still stands; the reload has not answered
        // yet.
        QCOMPARE(room.credit(), 1234487.89);
        room.clock().advance(400);
        // 400 ms later the reload has answered and its figure replaces the charged balance.
        QCOMPARE(room.credit(), 1234527.89);

        // A round that starts before the reload answers keeps the credit it charged: the answer
        // (the second failed round ran too, winning nothing) less that round's bet.
        room.setMePoints(1234447.89, 300);
        room.queueSpin(body, 50, status);
        room.state().spin();
        QVERIFY(room.runUntil([&] { return NetworkMonitor::activeSpins() == 0; }));
        room.queueSpin(SpinRoom::reply(kGrid), 1'000);
        room.state().spin();
        // The third round charges 80 at once: 1234447.89 − 80 = 1234367.89, and the reload that
        // answers while it runs must not undo that charge.
        QCOMPARE(room.credit(), 1234367.89);
        room.clock().advance(400);
        QVERIFY(room.state().isSpinning());
        QCOMPARE(room.credit(), 1234367.89);
    }

    // A round stopped halfway must leave nothing behind that lands in, or sounds in, the round
    // started after it.
    void anAbortedLandingLeavesTheNextRoundAlone()
    {
        SpinRoom room;
        // The old reply holds a symbol the reel fill never draws; the next round's reply comes a
        // second after its start.
        const QByteArray ghosts =
            R"([["ghost","ghost"],["ghost","ghost"],["ghost","ghost"],["ghost","ghost"],["ghost","ghost"]])";
        // The ghost reply answers after 50 ms, so column 0 lands early.
        room.queueSpin(SpinRoom::reply(ghosts), 50);
        room.queueSpin(SpinRoom::reply(kGrid), 1'000);
        room.state().spin();
        // Waits for column 0 to stop; a missing entry counts as still spinning.
        QVERIFY(room.runUntil([&] { return !room.state().reelSpinning().value(0, true); }, 5'000));
        // In the gap before the second column: the round is stopped and a new one starts.
        room.state().abortSpinSession(5);
        room.state().spin();
        QVERIFY(room.state().isSpinning());
        auto* reelStop = qobject_cast<FakeAudioPlayer*>(room.state().reelStopPlayer());
        // Reel-stop plays counted so far, so that any play by the stopped round after this point
        // would show.
        const qsizetype stops = reelStop->events.count(QStringLiteral("play"));
        int ghostsLanded = 0;
        // Scans columns 1 to 4 on every tick for ghost symbols; column 0 has already landed
        // ghosts.
        QObject::connect(&room.state(), &GamePlayScreenState::reelTickChanged, &room.state(), [&] {
            const gameplay::ReelGrid& grid = room.state().grid();
            for (int c = 1; c < grid.size(); ++c) {
                for (const gameplay::SymbolCell& cell : grid.at(c))
                    ghostsLanded += cell && cell->value("name", std::string()) == "ghost" ? 1 : 0;
            }
        });
        // 950 ms is just short of the new reply's 1000 ms, so every reel must still spin and no
        // stop sound may play.
        room.clock().advance(950);
        QCOMPARE(ghostsLanded, 0);
        QCOMPARE(reelStop->events.count(QStringLiteral("play")), stops);
        QCOMPARE(room.state().reelSpinning(), QList<bool>(5, true));
        // Disconnected before the new round lands, so that its own landing is not scanned.
        QObject::disconnect(&room.state(), &GamePlayScreenState::reelTickChanged, &room.state(), nullptr);
        // The new round lands its own reply.
        QVERIFY(room.runUntil([&] { return !room.state().isSpinning(); }));
        const auto nameAt = [&](int c, int r) {
            return room.state().grid().at(c).at(r)->value("name", std::string());
        };
        // Spot checks against the plain grid's cells in columns 1, 3 and 4.
        QCOMPARE(nameAt(1, 1), std::string("buffalo"));
        QCOMPARE(nameAt(3, 0), std::string("lion"));
        QCOMPARE(nameAt(4, 1), std::string("buffalo"));
    }

    // The room's user arrives with two pending free spins at a bet of 8; the opening resumes them
    // without a spin() call.
    void bigWinOfAFreeSpinIsJudgedAgainstItsBet()
    {
        // Resumed free spins at a bet of 8 while the bet shown is 80: a win of 80 is ten times it.
        SpinRoom room(R"("bigWinAnimUrl":"/media/big.json")",
                      R"("freeSpins":2,"freeSpinGameId":"g1","freeSpinBetAmount":8)");
        room.queueSpin(SpinRoom::reply(kGrid,
                                       R"("totalWin":80,"freeSpinsRemaining":1,"freeSpinTotalWin":80,)"
                                       R"("wins":[{"symbol":"lion","positions":["0-0"],"winAmount":80}])"));
        QVERIFY(room.runUntil([&] { return room.spinRequests() == 1; }, 5'000));
        // The request sends the bet shown, 80, flagged as a free spin.
        QCOMPARE(room.spinBody(0), QByteArray(R"({"betAmount":80.0,"gameId":"g1","isFreeSpin":true})"));
        QVERIFY(room.runUntil([&] { return room.state().bigWinVisible(); }, 10'000));
        QCOMPARE(room.state().bigWinType(), round_texts::kBigWin);
    }

    // 79 points is one short of the 80 bet, so not even the first automatic round can start.
    void noFundsShowsTheNoticeAndSendsNothing()
    {
        SpinRoom room({}, R"("points":79.0)");
        QVERIFY(room.signedIn);
        room.state().startAutoSpin(10);
        QCOMPARE(room.state().statusMessage(), round_texts::kNoFunds);
        QVERIFY(room.state().noFundsNoticeVisible());
        QVERIFY(!room.state().isAutoSpin());
        // The notice stays up for exactly 2000 ms: visible at 1999, gone at 2000.
        room.clock().advance(1'999);
        QVERIFY(room.state().noFundsNoticeVisible());
        room.clock().advance(1);
        QVERIFY(!room.state().noFundsNoticeVisible());
        QCOMPARE(room.spinRequests(), 0);
        QCOMPARE(NetworkMonitor::activeSpins(), 0);
    }

    // Each row gives the time expected between the stops of neighbouring columns.
    void landingScheduleFollowsTheRound_data()
    {
        QTest::addColumn<QByteArray>("grid");
        QTest::addColumn<bool>("autoSpin");
        // Bounds (exclusive, inclusive) of the time between two columns' stops, per column 1..4.
        QTest::addColumn<QList<int>>("lowest");
        QTest::addColumn<QList<int>>("highest");
        // Normal: 140 ms gap, 4 rows of 52 ms ticks, 55 ms brake.
        QTest::newRow("normal") << kGrid << false << QList<int>{351, 351, 351, 351}
                                << QList<int>{413, 413, 413, 413};
        // Auto-spin: 90 ms gap, 4 rows of 40 ms ticks, 35 ms brake.
        QTest::newRow("fast") << kGrid << true << QList<int>{245, 245, 245, 245}
                              << QList<int>{295, 295, 295, 295};
        // Suspense after column 2: 280 ms gap, 6 rows at 2 rows per 18 ms tick, no brake.
        QTest::newRow("suspense") << kScatterGrid << false << QList<int>{351, 351, 316, 316}
                                  << QList<int>{413, 413, 344, 344};
    }
    void landingScheduleFollowsTheRound()
    {
        QFETCH(QByteArray, grid);
        QFETCH(bool, autoSpin);
        QFETCH(QList<int>, lowest);
        QFETCH(QList<int>, highest);
        SpinRoom room;
        room.queueSpin(SpinRoom::reply(grid), 100);
        LandingClock landing(room);
        // Auto-spin with a single round, which lands on the fast schedule.
        if (autoSpin)
            room.state().startAutoSpin(1);
        else
            room.state().spin();
        // Runs until all five columns are stamped.
        QVERIFY(room.runUntil([&] { return landing.landedAt().size() == 5; }));
        // Each gap is measured from the column before it, so the bounds apply per gap and not to
        // the total.
        for (int c = 1; c < 5; ++c) {
            const qint64 gap = landing.landedAt().at(c) - landing.landedAt().at(c - 1);
            QVERIFY2(gap > lowest.at(c - 1) && gap <= highest.at(c - 1),
                     qPrintable(QStringLiteral("column %1 after %2 ms").arg(c).arg(gap)));
        }
    }

    // With scatters in columns 0 and 2, turbo and the suspense sound start once the second scatter
    // has landed.
    void scattersSoundByOrdinalAndStartSuspense()
    {
        SpinRoom room(
            R"("scatterHitSoundUrl":"/media/hit.mp3","scatterSuspenseSoundUrl":"/media/suspense.mp3")");
        room.queueSpin(SpinRoom::reply(kScatterGrid), 100);
        room.state().spin();
        QVERIFY(room.runUntil([&] { return room.state().scatterCount() == 2; }));
        QVERIFY(room.state().turboSpin());
        // Cells are named column-row: column 0, row 0 and column 2, row 1 of the scatter grid.
        QCOMPARE(room.state().landedScatterCells(),
                 (QSet<QString>{QStringLiteral("0-0"), QStringLiteral("2-1")}));
        auto* suspense = qobject_cast<FakeAudioPlayer*>(room.state().suspensePlayer());
        QVERIFY(suspense->playing);
        QVERIFY(!room.state().scatterCelebrating());
        // Without landing sounds of its own, each landed scatter plays the game's scatter-hit sound.
        int hits = 0;
        // Counts the hit sound's source, with the site's base address added, across every fake
        // player, so each landed scatter adds one.
        for (FakeAudioPlayer* player : room.hall.env.audio().players)
            hits += static_cast<int>(player->events.count(
                QStringLiteral("source ") + ApiClient::siteBaseUrl() + QStringLiteral("/media/hit.mp3")));
        QCOMPARE(hits, 2);
        QVERIFY(room.runUntil([&] { return !room.state().isSpinning(); }));
        QVERIFY(!suspense->playing);
        // Once the round ends, turbo and the reel shuffle are not both still running.
        QVERIFY(!room.state().turboSpin() || !room.state().isReelShuffleRunning());
    }

    // One paid spin awards two free spins; the two queued free-spin replies run by themselves, and
    // the session ends in a summary.
    void awardFreeSpinsAndSummaryInSequence()
    {
        SpinRoom room(R"("animDuration":1000)");
        room.queueSpin(SpinRoom::reply(kScatterGrid, R"("awardedFreeSpins":2,"freeSpinsRemaining":2,)"
                                                     R"("freeSpinBetAmount":80)"));
        room.queueSpin(SpinRoom::reply(kGrid,
                                       R"("totalWin":100,"freeSpinsRemaining":1,"freeSpinTotalWin":100,)"
                                       R"("wins":[{"symbol":"lion","positions":["0-0"],"winAmount":100}])"));
        room.queueSpin(
            SpinRoom::reply(kGrid, R"("totalWin":50,"freeSpinsRemaining":0,"freeSpinTotalWin":150,)"
                                   R"("wins":[{"symbol":"buffalo","positions":["0-1"],"winAmount":50}])"));
        // Balance after the single paid bet; free spins charge nothing.
        room.setMePoints(1234487.89);
        room.state().spin();
        QVERIFY(room.runUntil([&] { return room.state().freeSpinAwardVisible(); }));
        QCOMPARE(room.state().awardedFreeSpins(), 2);
        QVERIFY(room.state().scatterCelebrating());
        QVERIFY(room.runUntil([&] { return room.state().isFreeSpinMode(); }));
        QCOMPARE(room.state().freeSpinsRemaining(), 2);
        QCOMPARE(room.state().freeSpinBetAmount(), 80.0);
        QVERIFY(room.runUntil([&] { return room.state().freeSpinSummaryVisible(); }));
        QCOMPARE(room.spinRequests(), 3);
        // The second request, the first free spin, is flagged as free at the free-spin bet of 80.
        QCOMPARE(room.spinBody(1), QByteArray(R"({"betAmount":80.0,"gameId":"g1","isFreeSpin":true})"));
        QCOMPARE(room.state().statusMessage(), round_texts::kFreeSpinSummaryStatus);
        // 100 + 50, the session's total, is the last win shown.
        QCOMPARE(room.state().lastWinAmount(), 150.0);
        // Free spins do not move the displayed balance; the summary's end reloads it.
        QCOMPARE(room.credit(), 1234487.89);
        // The reload that follows the summary reports 1234487.89 + 150.
        room.setMePoints(1234637.89);
        QVERIFY(room.runUntil(
            [&] { return !room.state().freeSpinSummaryVisible() && !room.state().isSpinning(); }));
        QCOMPARE(room.state().freeSpinSummaryAmount(), 150.0);
        QCOMPARE(room.credit(), 1234637.89);
        QVERIFY(!room.state().isFreeSpinMode());
        QCOMPARE(room.state().freeSpinTotalWin(), 0.0);
        // No fourth request follows once the session has ended.
        room.clock().advance(5'000);
        QCOMPARE(room.spinRequests(), 3);
        QCOMPARE(NetworkMonitor::activeSpins(), 0);
    }

    // A big win of 1600 (20 × 80) plays its 10 s animation and then the summary; together they
    // last more than the 18 s watchdog, which must never show its slow text.
    void bigWinThenSummaryOutlastTheWatchdog()
    {
        SpinRoom room(R"("animDuration":10000,"bigWinAnimUrl":"/media/big.json")");
        // The last free spin of a session: a win of 20 times the free-spin bet.
        room.queueSpin(SpinRoom::reply(kScatterGrid, R"("awardedFreeSpins":1,"freeSpinsRemaining":1,)"
                                                     R"("freeSpinBetAmount":80)"));
        room.queueSpin(SpinRoom::reply(kGrid,
                                       R"("totalWin":1600,"freeSpinsRemaining":0,"freeSpinTotalWin":1600,)"
                                       R"("wins":[{"symbol":"lion","positions":["0-0"],"winAmount":1600}])"));
        room.setMePoints(1236087.89);
        bool sawSlow = false;
        // Watches every change, so that even a passing slow message is caught.
        connect(&room.state(), &GamePlayScreenState::changed, this,
                [&] { sawSlow = sawSlow || room.state().statusMessage() == round_texts::kServerSlow; });
        room.state().spin();
        QVERIFY(room.runUntil([&] { return room.state().bigWinVisible(); }));
        const qint64 bigWinAt = room.clock().now();
        QCOMPARE(room.state().bigWinType(), round_texts::kBigWin);
        QVERIFY(room.runUntil([&] { return room.state().freeSpinSummaryVisible(); }));
        QVERIFY(room.runUntil(
            [&] { return !room.state().freeSpinSummaryVisible() && !room.state().isSpinning(); }));
        QVERIFY(room.clock().now() - bigWinAt > 18'000);
        QVERIFY(!sawSlow);
        QCOMPARE(room.state().bigWinDisplayAmount(), 1600.0);
        QCOMPARE(room.state().freeSpinSummaryAmount(), 1600.0);
        // 1234487.89 + 1600, taken from the reload.
        QCOMPARE(room.credit(), 1236087.89);
        QCOMPARE(NetworkMonitor::activeSpins(), 0);
    }

    void staleRoundLeavesTheCurrentOneAlone_data()
    {
        QTest::addColumn<bool>("lateFailure");
        QTest::newRow("late reply") << false;
        QTest::newRow("late failure") << true;
    }
    // The first round's answer, a win or a failure, arrives at 19 s, while a second round is
    // running; it must change nothing in that round.
    void staleRoundLeavesTheCurrentOneAlone()
    {
        QFETCH(bool, lateFailure);
        SpinRoom room;
        if (lateFailure)
            room.queueSpinFailure(QStringLiteral("Socket error: Connection reset by peer"), 19'000);
        else
            room.queueSpin(SpinRoom::reply(kGrid, kWinExtra), 19'000);
        // The reply for the second round answers 5 s after it is sent.
        room.queueSpin(SpinRoom::reply(kGrid), 5'000);
        room.state().spin();
        // The watchdog ends the first round at 18 s; the player is free to spin again.
        room.clock().advance(18'000);
        QCOMPARE(room.state().statusMessage(), round_texts::kServerSlow);
        QVERIFY(!room.state().isSpinning());
        room.clock().advance(100);
        // The player spins again; the first round's answer arrives while this one waits. The backend
        // never booked the first round and books this one.
        room.state().spin();
        room.setMePoints(1234487.89);
        const int session = room.state().spinSessionId();
        const double charged = room.credit();
        QCOMPARE(charged, 1234487.89);
        // At 19600 ms the first round's answer has come in; the new round keeps its session id,
        // its reels, its charge and a win of zero.
        room.clock().advance(1'500);
        QCOMPARE(room.state().spinSessionId(), session);
        QVERIFY(room.state().isSpinning());
        QVERIFY(room.state().isReelShuffleRunning());
        QVERIFY(room.state().isSpinWatchdogRunning());
        QCOMPARE(room.state().statusMessage(), round_texts::kGoodLuck);
        QCOMPARE(room.state().reelSpinning(), QList<bool>(5, true));
        QCOMPARE(room.credit(), charged);
        QCOMPARE(room.state().lastWinAmount(), 0.0);
        QCOMPARE(NetworkMonitor::activeSpins(), 1);
        QVERIFY(room.runUntil([&] { return !room.state().isSpinning(); }));
        // The plain grid wins nothing, so the round closes on the waiting-for-prizes text and
        // keeps its charge.
        QCOMPARE(room.state().statusMessage(), round_texts::kWaitingForPrizes);
        QCOMPARE(room.credit(), charged);
        QCOMPARE(NetworkMonitor::activeSpins(), 0);
    }

    // Each row gives the spin requests made in two minutes and whether auto-spin is still on
    // afterwards.
    void autoSpinRunsStopsAndIdles_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("autoAfter");
        QTest::newRow("ten rounds") << QString() << 10 << false;
        QTest::newRow("three general failures") << QStringLiteral("general") << 3 << false;
        // A time-out makes one request and leaves auto-spin on with all 10 rounds still left.
        QTest::newRow("time-out") << QStringLiteral("Request timeout: timed out after 20000 ms") << 1 << true;
    }
    void autoSpinRunsStopsAndIdles()
    {
        QFETCH(QString, failure);
        QFETCH(int, requests);
        QFETCH(bool, autoAfter);
        SpinRoom room;
        // A route answers every spin request the same way, unlike the one-reply-per-request queue.
        if (failure.isEmpty())
            room.hall.env.http().setRoute("POST", QStringLiteral("/game/spin"),
                                          FakeReply::json(200, SpinRoom::reply(kGrid), 50));
        else if (failure == QStringLiteral("general"))
            room.hall.env.http().setRoute("POST", QStringLiteral("/game/spin"),
                                          FakeReply::json(500, R"({"success":false})", 50));
        else
            room.hall.env.http().setRoute("POST", QStringLiteral("/game/spin"),
                                          FakeReply::failure(failure, 20'000));
        room.state().startAutoSpin(10);
        // Two minutes is long enough for ten plain rounds, or for the failures to end the run.
        room.clock().advance(120'000);
        QCOMPARE(room.spinRequests(), requests);
        QCOMPARE(room.state().isAutoSpin(), autoAfter);
        QVERIFY(!room.state().isSpinning());
        QCOMPARE(NetworkMonitor::activeSpins(), 0);
        QCOMPARE(room.state().autoSpinsLeft(), autoAfter ? 10 : 0);
    }

    // After the round ends, the highlight steps through the three wins every 1.5 s and wraps from
    // the last back to the first.
    void winCycleStepsThroughWinsAfterTheRound()
    {
        SpinRoom room;
        room.queueSpin(SpinRoom::reply(
            kGrid, R"("totalWin":300,"wins":[{"symbol":"lion","positions":["0-0"],"winAmount":100},)"
                   R"({"symbol":"buffalo","positions":["0-1"],"winAmount":100},)"
                   R"({"symbol":"lion","positions":["1-0"],"winAmount":100}])"));
        room.state().spin();
        QVERIFY(room.runUntil([&] { return room.state().winLines().size() == 3; }));
        QVERIFY(room.runUntil([&] { return !room.state().isSpinning(); }));
        QVERIFY(room.state().isWinCycleRunning());
        // The first highlight comes within 2 s of the round's end.
        QVERIFY(room.runUntil([&] { return room.state().highlightedWinIndex() == 0; }, 2'000));
        room.clock().advance(1'500);
        QCOMPARE(room.state().highlightedWinIndex(), 1);
        room.clock().advance(1'500);
        QCOMPARE(room.state().highlightedWinIndex(), 2);
        room.clock().advance(1'500);
        QCOMPARE(room.state().highlightedWinIndex(), 0);
    }

    // The screen is closed while the free-spin award is shown; 30 s later no spin round is left
    // counted as active.
    void closingDuringAnAwardTouchesNoController()
    {
        SpinRoom room;
        room.queueSpin(SpinRoom::reply(kScatterGrid, R"("awardedFreeSpins":3,"freeSpinsRemaining":3)"));
        room.state().spin();
        QVERIFY(room.runUntil([&] { return room.state().freeSpinAwardVisible(); }));
        room.hall.app->navigator().popToFirst();
        room.clock().advance(30'000);
        QCOMPARE(NetworkMonitor::activeSpins(), 0);
    }
};

// QTEST_MAIN builds the application object and runs every private slot as a test.
QTEST_MAIN(TestGameSpin)
#include "test_game_spin.moc"
