/*
 * Checks the free-spin rules, the scheduling of the next automatic or free spin, and the follow-up
 * after a failed spin, all as plain functions fed with parsed replies and small state structs. The
 * free-spin path runs a reply through followFreeSpinReply and then creditRound, and playSpin
 * carries FreeSpinState from one spin into the next. The scheduling and retry cases pass flag
 * tuples to scheduleNextSpin, afterSpinFailure and the start checks. runFreeSpinAndSchedulingTests
 * is the entry point that main calls.
 */
#include "round_fixture.h"

#include "screens/game/round/free_spins.h"
#include "screens/game/round/outcome_stage.h"
#include "screens/game/round/spin_scheduling.h"

#include <QTest>

using nlohmann::json;
using namespace gameplay;

namespace {

using K = AwardStep::Kind;

// One finished spin through the free-spin steps and the credit, as the outcome stage runs them.
struct SpinResult {
    // Result of followFreeSpinReply: the change it reports (entering, none or leaving), the state
    // after the reply and, on leaving, the summary total.
    FreeSpinFollow follow;
    // What creditRound decided: a displayed credit to set and a free-spin total to store, either
    // of which may be empty for unchanged.
    CreditDecision credit;
};

// Runs one shown spin and leaves state as the next spin should see it. The follow step must run
// first, so that creditRound sees the mode after the reply. That is why a paid spin entering free
// spins already books its win to the free-spin total.
SpinResult playSpin(FreeSpinState& state, const QByteArray& replyText, bool freeAtStart, double totalWin,
                    double currentBet)
{
    const json reply = parseJson(replyText);
    // The true is the shown flag. totalWin is this spin's win and is added to the client's running
    // sum (the state's fourth field) only when the spin was free at its start.
    SpinResult result{followFreeSpinReply(state, reply, true, freeAtStart, totalWin, currentBet), {}};
    state = result.follow.state;
    // The displayed credit is fixed at 1000, and the last field is the reply's free-spin total as
    // readFreeSpinCounts reads it.
    result.credit = creditRound(
        {totalWin, true, freeAtStart, state.mode, totalWin, 1000.0, readFreeSpinCounts(reply).replyTotal});
    // creditRound fills this only when free spins are involved, so on a paid round the stored
    // backend total stays as it was.
    if (result.credit.freeSpinTotalWin) {
        state.totalWin = *result.credit.freeSpinTotalWin;
    }
    return result;
}

} // namespace

// Test class: QTest runs each private slot in declaration order, and a slot named with _data
// supplies the rows for the slot of the same name.
class TestFreeSpinsAndScheduling final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void awardCount_data();
    void awardCount();
    void awardStages();
    void freeSpinSounds();
    void awardFreeSpinsAndSummaryInSequence();
    void enteringTakesTheBet_data();
    void enteringTakesTheBet();
    void modeFollowsOnlyAShownScreen();
    void nextSpin_data();
    void nextSpin();
    void autoSpinOfTenRounds();
    void afterFailure_data();
    void afterFailure();
    void scheduledStartChecks();
};

// A positive awarded count in the reply wins, whether it is a number or numeric text. Otherwise
// only a spin that is free after landing uses the scatter table: 2 gives 5, 3 gives 8, 4 gives 15,
// 5 and up give 20, and fewer than 2 give 0. A reply count of 0 counts as none, and a paid spin
// without a count gets 0 whatever the scatters.
void TestFreeSpinsAndScheduling::awardCount_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("freeAfterLanding");
    QTest::addColumn<int>("scatters");
    QTest::addColumn<int>("expected");

    QTest::newRow("paid award") << QByteArray(R"({"awardedFreeSpins": 10})") << false << 3 << 10;
    QTest::newRow("numeric text during free spins")
        << QByteArray(R"({"awardedFreeSpins": "4"})") << true << 3 << 4;
    QTest::newRow("free, 2 scatters, none awarded") << QByteArray("{}") << true << 2 << 5;
    QTest::newRow("free, 3 scatters") << QByteArray(R"({"awardedFreeSpins": 0})") << true << 3 << 8;
    QTest::newRow("free, 4 scatters") << QByteArray("{}") << true << 4 << 15;
    QTest::newRow("free, 5 scatters") << QByteArray("{}") << true << 5 << 20;
    QTest::newRow("free, 6 scatters") << QByteArray("{}") << true << 6 << 20;
    QTest::newRow("free, 1 scatter") << QByteArray("{}") << true << 1 << 0;
    QTest::newRow("paid, 4 scatters, none awarded") << QByteArray("{}") << false << 4 << 0;
    QTest::newRow("not an integer") << QByteArray(R"({"awardedFreeSpins": "x"})") << false << 0 << 0;
}

void TestFreeSpinsAndScheduling::awardCount()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, freeAfterLanding);
    QFETCH(int, scatters);
    QFETCH(int, expected);
    // Qualified with gameplay:: because the slot of the same name hides the free function inside
    // this class.
    QCOMPARE(gameplay::awardCount(parseJson(reply), freeAfterLanding, scatters), expected);
}

// With false, the stage opens on a gong and ends on a 1500 ms wait. With true, both are dropped
// and the retrigger notice follows the award sound. The 2500 ms wait before the overlay is common
// to both.
void TestFreeSpinsAndScheduling::awardStages()
{
    QCOMPARE(
        awardStageSteps(false),
        (QList<AwardStep>{{K::Gong}, {K::AwardSound}, {K::Wait, 2500}, {K::AwardOverlay}, {K::Wait, 1500}}));
    QCOMPARE(awardStageSteps(true),
             (QList<AwardStep>{{K::AwardSound}, {K::RetriggerNotice}, {K::Wait, 2500}, {K::AwardOverlay}}));
    QCOMPARE(retriggerMessage(8), QStringLiteral("8 FREE SPINS RETRIGGERED!"));
}

// The games find their parent by parentGameId in the hall list. The parent has both award fields
// and gives its scatter-hit sound ahead of its coin sound. For the overlay, it gives
// freeSpinStartSoundUrl ahead of winSoundUrl.
void TestFreeSpinsAndScheduling::freeSpinSounds()
{
    const QList<GameModel> hall = {
        gameFrom(R"({"id": "p", "coinSoundUrl": "p-coin.mp3", "scatterHitSoundUrl": "p-hit.mp3",
        "freeSpinStartSoundUrl": "p-start.mp3", "winSoundUrl": "p-win.mp3", "bgmUrl": "p-bgm.mp3"})")};
    // The game's second field comes before the parent's first.
    const GameModel coinOnly = gameFrom(R"({"id": "c", "parentGameId": "p", "coinSoundUrl": "c-coin.mp3",
        "bgmUrl": "c-bgm.mp3"})");
    QCOMPARE(awardSoundUrl(coinOnly, hall), QStringLiteral("c-coin.mp3"));
    QCOMPARE(freeSpinMusicUrl(coinOnly, hall), QStringLiteral("c-bgm.mp3"));
    // The child has neither overlay field, so the parent's freeSpinStartSoundUrl is taken.
    QCOMPARE(awardOverlaySoundUrl(coinOnly, hall), QStringLiteral("p-start.mp3"));
    const GameModel bare = gameFrom(R"({"id": "b", "parentGameId": "p"})");
    QCOMPARE(awardSoundUrl(bare, hall), QStringLiteral("p-hit.mp3"));
    QCOMPARE(freeSpinMusicUrl(bare, hall), QStringLiteral("p-bgm.mp3"));
    const GameModel lone =
        gameFrom(R"({"id": "l", "winSoundUrl": "l-win.mp3", "freeSpinBgmUrl": "l-free.mp3"})");
    QCOMPARE(awardOverlaySoundUrl(lone, hall), QStringLiteral("l-win.mp3"));
    QCOMPARE(freeSpinMusicUrl(lone, hall), QStringLiteral("l-free.mp3"));
}

// The state reads mode, remaining, backend total, client sum, bet. The backend total follows each
// reply's freeSpinTotalWin: 0, 120, 120, 900. The client sum adds only the wins of spins that were
// free at their start: 120 + 0 + 830 = 950. The entering paid spin's 50 is not added.
void TestFreeSpinsAndScheduling::awardFreeSpinsAndSummaryInSequence()
{
    FreeSpinState state;

    // A paid spin wins 10 free spins and 50: free-spin mode is on by the credit step, so the win
    // goes to the free-spin total and the displayed credit waits for the summary.
    SpinResult spin =
        playSpin(state,
                 R"({"awardedFreeSpins": 10, "freeSpinsRemaining": 10, "freeSpinBetAmount": "400",
                                   "freeSpinTotalWin": 0})",
                 false, 50.0, 800.0);
    QCOMPARE(spin.follow.change, FreeSpinChange::Entering);
    // The bet is the reply's numeric text 400, not the current bet of 800.
    QCOMPARE(state, (FreeSpinState{true, 10, 0.0, 0.0, 400.0}));
    // No credit is set for the paid win of 50, because the mode is already on at the credit step;
    // the free-spin total is the reply's 0.
    QCOMPARE(spin.credit, (CreditDecision{std::nullopt, 0.0}));

    spin = playSpin(state, R"({"freeSpinsRemaining": 9, "freeSpinTotalWin": 120})", true, 120.0, 800.0);
    QCOMPARE(spin.follow.change, FreeSpinChange::None);
    QCOMPARE(state, (FreeSpinState{true, 9, 120.0, 120.0, 400.0}));

    // A retrigger by three scatters that the reply does not count: 8 presented, the reply's
    // remaining count kept.
    const json retrigger =
        parseJson(R"({"awardedFreeSpins": 0, "freeSpinsRemaining": 16, "freeSpinTotalWin": 120})");
    // The reply's 0 awarded during free spins falls back to the scatter table, so 3 scatters
    // present 8.
    QCOMPARE(gameplay::awardCount(retrigger, state.mode, 3), 8);
    // dump() turns the parsed reply back into text for playSpin.
    spin = playSpin(state, retrigger.dump().c_str(), true, 0.0, 800.0);
    // Remaining becomes the reply's 16 rather than 9 + 8. A spin that wins 0 leaves the client sum
    // at 120.
    QCOMPARE(state, (FreeSpinState{true, 16, 120.0, 120.0, 400.0}));
    QCOMPARE(spin.credit, (CreditDecision{std::nullopt, 120.0}));

    // The last spin: the client's sum 950 is above the backend's 900.
    spin = playSpin(state, R"({"freeSpinsRemaining": 0, "freeSpinTotalWin": 900})", true, 830.0, 800.0);
    // Remaining 0 turns the mode off. The summary shows the client's 950 while the backend's 900
    // is still stored.
    QCOMPARE(spin.follow.change, FreeSpinChange::Leaving);
    QCOMPARE(spin.follow.summaryTotal, 950.0);
    QCOMPARE(state, (FreeSpinState{false, 0, 900.0, 950.0, 400.0}));
    // afterSummary clears both totals and keeps the bet of 400; the mode stays off.
    QCOMPARE(afterSummary(state), (FreeSpinState{false, 0, 0.0, 0.0, 400.0}));
}

// Entering from an empty state with a current bet of 800: a numeric freeSpinBetAmount becomes the
// free-spin bet, and anything else gives 800. The third row also shows that a remaining count
// given as text is read as 5.
void TestFreeSpinsAndScheduling::enteringTakesTheBet_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<double>("bet");

    QTest::newRow("the reply's") << QByteArray(R"({"freeSpinsRemaining": 5, "freeSpinBetAmount": 160.0})")
                                 << 160.0;
    QTest::newRow("absent: the current bet") << QByteArray(R"({"freeSpinsRemaining": 5})") << 800.0;
    QTest::newRow("not a number: the current bet")
        << QByteArray(R"({"freeSpinsRemaining": "5", "freeSpinBetAmount": "lots"})") << 800.0;
}

void TestFreeSpinsAndScheduling::enteringTakesTheBet()
{
    QFETCH(QByteArray, reply);
    QFETCH(double, bet);
    // Empty state, a shown screen, not free at start, no win, a current bet of 800.
    const FreeSpinFollow follow = followFreeSpinReply({}, parseJson(reply), true, false, 0.0, 800.0);
    QCOMPARE(follow.change, FreeSpinChange::Entering);
    QCOMPARE(follow.state.betAmount, bet);
    QCOMPARE(follow.state.remaining, 5);
}

// With the screen not shown, a reply of 0 remaining neither ends the mode nor touches remaining or
// the backend total. Only the spin's 50 is added to the client sum: 200 becomes 250.
void TestFreeSpinsAndScheduling::modeFollowsOnlyAShownScreen()
{
    const FreeSpinState during{true, 1, 300.0, 200.0, 400.0};
    const FreeSpinFollow follow =
        followFreeSpinReply(during, parseJson(R"({"freeSpinsRemaining": 0})"), false, true, 50.0, 800.0);
    QCOMPARE(follow.change, FreeSpinChange::None);
    QCOMPARE(follow.state, (FreeSpinState{true, 1, 300.0, 250.0, 400.0}));
}

// Columns are shown, offline hold, free-spin mode, celebrating, auto and auto spins left. A closed
// screen or an offline hold schedules nothing and keeps the count. Free spins go ahead of auto and
// leave its count alone, at 80 ms, or 2000 ms while celebrating. Auto counts down every 100 ms. A
// count of 1 or 0 stops auto instead, and -1 never counts down.
void TestFreeSpinsAndScheduling::nextSpin_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("offlineHold");
    QTest::addColumn<bool>("freeSpinMode");
    QTest::addColumn<bool>("celebrating");
    QTest::addColumn<bool>("autoSpin");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("leftAfter");

    const int nothing = int(NextSpinAction::Nothing);
    const int free = int(NextSpinAction::FreeSpin);
    const int autoSpin = int(NextSpinAction::AutoSpin);
    const int stop = int(NextSpinAction::StopAutoSpin);
    QTest::newRow("screen closed") << false << false << true << false << true << 5 << nothing << 0 << 5;
    QTest::newRow("offline hold") << true << true << false << false << true << 5 << nothing << 0 << 5;
    QTest::newRow("free spins go first, auto count kept")
        << true << false << true << false << true << 5 << free << 80 << 5;
    QTest::newRow("free spins after an award")
        << true << false << true << true << false << 0 << free << 2000 << 0;
    QTest::newRow("auto counting") << true << false << false << false << true << 10 << autoSpin << 100 << 9;
    QTest::newRow("auto's last spin") << true << false << false << false << true << 1 << stop << 0 << 0;
    QTest::newRow("auto endless") << true << false << false << false << true << -1 << autoSpin << 100 << -1;
    QTest::newRow("auto with nothing left") << true << false << false << false << true << 0 << stop << 0 << 0;
    QTest::newRow("nothing on") << true << false << false << true << false << 0 << nothing << 0 << 0;
}

void TestFreeSpinsAndScheduling::nextSpin()
{
    QFETCH(bool, shown);
    QFETCH(bool, offlineHold);
    QFETCH(bool, freeSpinMode);
    QFETCH(bool, celebrating);
    QFETCH(bool, autoSpin);
    QFETCH(int, left);
    QFETCH(int, action);
    QFETCH(int, delayMs);
    QFETCH(int, leftAfter);
    const NextSpin next = scheduleNextSpin({shown, offlineHold, freeSpinMode, celebrating, autoSpin, left});
    QCOMPARE(next, (NextSpin{NextSpinAction(action), delayMs, leftAfter}));
}

void TestFreeSpinsAndScheduling::autoSpinOfTenRounds()
{
    // Started while idle: the first spin at once, then one per scheduling until the count runs out.
    int left = 10;
    // Starts at 1 for the spin that starts at once; each AutoSpin the loop receives adds one.
    int spins = 1;
    // Counts 10 down to 2 each return AutoSpin, nine more spins in all. At 1 the result is
    // StopAutoSpin with 0 left, so spins ends at 10.
    for (;;) {
        const NextSpin next = scheduleNextSpin({true, false, false, false, true, left});
        left = next.autoSpinsLeft;
        if (next.action != NextSpinAction::AutoSpin) {
            QCOMPARE(next.action, NextSpinAction::StopAutoSpin);
            break;
        }
        QCOMPARE(next.delayMs, 100);
        ++spins;
    }
    QCOMPARE(spins, 10);
    QCOMPARE(left, 0);
    QVERIFY(autoSpinStartsAtOnce(false, false));
    // Started during a spin or free spins: the running one's end counts as the first.
    QVERIFY(!autoSpinStartsAtOnce(true, false));
    QVERIFY(!autoSpinStartsAtOnce(false, true));
}

// Columns are failure kind, shown, free-spin mode, auto and error count. In auto, a general
// failure retries after 1500 ms and adds one to the count; at 2 errors it stops auto and the count
// becomes 3. A time-out or network failure schedules nothing and keeps the count. In free-spin
// mode a general failure retries the free spin, ahead of auto, without counting. A closed screen
// or a plain spin gets nothing.
void TestFreeSpinsAndScheduling::afterFailure_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("freeSpinMode");
    QTest::addColumn<bool>("autoSpin");
    QTest::addColumn<int>("errors");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("errorsAfter");

    const int general = int(SpinFailureKind::General);
    const int timeout = int(SpinFailureKind::Timeout);
    const int network = int(SpinFailureKind::Network);
    const int nothing = int(RetryAction::Nothing);
    const int retryAuto = int(RetryAction::RetryAutoSpin);
    const int retryFree = int(RetryAction::RetryFreeSpin);
    const int stop = int(RetryAction::StopAutoSpin);
    QTest::newRow("auto: first failure") << general << true << false << true << 0 << retryAuto << 1500 << 1;
    QTest::newRow("auto: second failure") << general << true << false << true << 1 << retryAuto << 1500 << 2;
    QTest::newRow("auto: third failure stops") << general << true << false << true << 2 << stop << 0 << 3;
    QTest::newRow("auto: time-out leaves it idle")
        << timeout << true << false << true << 1 << nothing << 0 << 1;
    QTest::newRow("auto: network failure leaves it idle")
        << network << true << false << true << 0 << nothing << 0 << 0;
    QTest::newRow("free spins retry without limit")
        << general << true << true << true << 2 << retryFree << 1500 << 2;
    QTest::newRow("free spins: time-out, nothing scheduled")
        << timeout << true << true << false << 0 << nothing << 0 << 0;
    QTest::newRow("screen closed") << general << false << true << true << 0 << nothing << 0 << 0;
    QTest::newRow("a plain spin") << general << true << false << false << 0 << nothing << 0 << 0;
}

void TestFreeSpinsAndScheduling::afterFailure()
{
    QFETCH(int, kind);
    QFETCH(bool, shown);
    QFETCH(bool, freeSpinMode);
    QFETCH(bool, autoSpin);
    QFETCH(int, errors);
    QFETCH(int, action);
    QFETCH(int, delayMs);
    QFETCH(int, errorsAfter);
    QCOMPARE(afterSpinFailure(SpinFailureKind(kind), {shown, freeSpinMode, autoSpin, errors}),
             (FailureFollowUp{RetryAction(action), delayMs, errorsAfter}));
}

// SpinStartState reads shown, spinning, offline, free-spin mode, auto, as the trailing notes show.
// A scheduled auto spin needs the screen shown, no spin running, no offline flag and no free-spin
// mode. A scheduled free spin needs the mode still on. Retries are checked again at their start,
// so auto switched off or a running spin cancels them.
void TestFreeSpinsAndScheduling::scheduledStartChecks()
{
    const SpinStartState idle{true, false, false, false, true};
    QVERIFY(scheduledSpinMayStart(NextSpinAction::AutoSpin, idle));
    QVERIFY(!scheduledSpinMayStart(NextSpinAction::AutoSpin, {true, false, true, false, true})); // offline
    QVERIFY(!scheduledSpinMayStart(NextSpinAction::AutoSpin, {true, false, false, true, true})); // free spins
    QVERIFY(!scheduledSpinMayStart(NextSpinAction::AutoSpin, {true, true, false, false, true})); // spinning
    QVERIFY(!scheduledSpinMayStart(NextSpinAction::AutoSpin, {false, false, false, false, true})); // closed
    QVERIFY(!scheduledSpinMayStart(NextSpinAction::FreeSpin, idle)); // mode ended
    QVERIFY(scheduledSpinMayStart(NextSpinAction::FreeSpin, {true, false, false, true, false}));
    QVERIFY(!scheduledSpinMayStart(NextSpinAction::FreeSpin, {true, false, true, true, false})); // offline
    QVERIFY(retryMayStart(RetryAction::RetryAutoSpin, idle));
    QVERIFY(
        !retryMayStart(RetryAction::RetryAutoSpin, {true, false, false, false, false})); // stopped meanwhile
    QVERIFY(!retryMayStart(RetryAction::RetryFreeSpin, {true, true, false, true, false})); // spinning
}

// Returns qExec's result, 0 when every slot passes; main adds it to the other groups' results.
int runFreeSpinAndSchedulingTests(int argc, char** argv)
{
    TestFreeSpinsAndScheduling tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "test_free_spins_and_scheduling.moc"
