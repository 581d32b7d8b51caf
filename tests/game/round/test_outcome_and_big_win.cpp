/*
 * Tests how a round's outcome is presented: the big-win tier and its animation scales, the forced
 * jackpot animation, the count-up timing, and sound lookups through a game's parent. It also
 * covers how a win is credited and the fixed plan of outcome steps with their holds. Each case
 * builds games from JSON with gameFrom and checks one pure function, so the tables trace the rules
 * by example.
 */
#include "round_fixture.h"

#include "screens/game/round/big_win.h"
#include "screens/game/round/outcome_stage.h"
#include "screens/game/round/texts.h"

#include <QTest>

using nlohmann::json;
using namespace gameplay;

namespace {

// A game with the big-win animations named by letters: s super, m mega, b big.
GameModel gameWithAnimations(const QString& letters)
{
    // Every game carries the mega scale fields 150, 0 and 80 percent; only the letters decide
    // which animation addresses exist.
    json entry = {
        {"id", "g"}, {"megaWinAnimScale", 150}, {"megaWinAnimScaleX", 0}, {"megaWinAnimScaleY", 80}};
    if (letters.contains(u's')) {
        entry["superWinAnimUrl"] = "https://cdn.test/super.json";
    }
    if (letters.contains(u'm')) {
        entry["megaWinAnimUrl"] = "https://cdn.test/mega.json";
    }
    if (letters.contains(u'b')) {
        entry["bigWinAnimUrl"] = "https://cdn.test/big.json";
    }
    return gameFrom(QByteArray::fromStdString(entry.dump()));
}

} // namespace

class TestOutcomeAndBigWin final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tier_data();
    void tier();
    void tierScales();
    void jackpotForcesAnAnimation();
    void countUpDuration_data();
    void countUpDuration();
    void countUpTicks();
    void overlaySounds();
    void credit_data();
    void credit();
    void stepsAndHolds();
    void winPresentation();
};

// The win is judged as a multiple of the bet. Above 10x picks mega, falling back to super and then
// big when it is absent; exactly 10x gives super. At 5x big is chosen, but 9x with only mega gives
// none, and 499 of 100 gives none. During free spins the bet is the free-spin bet, and a free-spin
// bet of 0 gives none.
void TestOutcomeAndBigWin::tier_data()
{
    QTest::addColumn<QString>("animations");
    QTest::addColumn<double>("win");
    QTest::addColumn<double>("currentBet");
    QTest::addColumn<bool>("freeAtStart");
    QTest::addColumn<double>("freeSpinBet");
    QTest::addColumn<QString>("expected");

    QTest::newRow("9x with only mega") << "m" << 900.0 << 100.0 << false << 0.0 << "none";
    QTest::newRow("exactly 10x: super") << "sm" << 1000.0 << 100.0 << false << 0.0 << "superWin";
    QTest::newRow("10.5x: mega") << "sm" << 1050.0 << 100.0 << false << 0.0 << "megaWin";
    QTest::newRow("12x with only super") << "s" << 1200.0 << 100.0 << false << 0.0 << "superWin";
    QTest::newRow("12x with only big") << "b" << 1200.0 << 100.0 << false << 0.0 << "bigWin";
    QTest::newRow("5x: big") << "smb" << 500.0 << 100.0 << false << 0.0 << "bigWin";
    QTest::newRow("just below 5x") << "smb" << 499.0 << 100.0 << false << 0.0 << "none";
    // The player raised the bet to 1000 during free spins played at 100.
    QTest::newRow("free spins: judged against their bet")
        << "smb" << 1000.0 << 1000.0 << true << 100.0 << "superWin";
    QTest::newRow("free spins, their bet unknown") << "smb" << 1000.0 << 1000.0 << true << 0.0 << "none";
    QTest::newRow("a paid round ignores the free-spin bet")
        << "smb" << 1000.0 << 1000.0 << false << 100.0 << "none";
}

void TestOutcomeAndBigWin::tier()
{
    QFETCH(QString, animations);
    QFETCH(double, win);
    QFETCH(double, currentBet);
    QFETCH(bool, freeAtStart);
    QFETCH(double, freeSpinBet);
    QFETCH(QString, expected);
    // tierBet takes the free-spin bet for a round that was free at its start, and the current bet
    // otherwise.
    const std::optional<BigWinChoice> choice =
        resolveBigWinAnim(win, tierBet(freeAtStart, freeSpinBet, currentBet), gameWithAnimations(animations));
    QCOMPARE(choice ? choice->type : QStringLiteral("none"), expected);
}

// Mega reads its fields as 150 giving 1.5, X 0 giving 1.0 and Y 80 giving 0.8. Super has no scale
// fields, so all three are 1.0.
void TestOutcomeAndBigWin::tierScales()
{
    // Percent values; one below 1 gives 1.0, absent ones the default 100.
    QCOMPARE(
        resolveBigWinAnim(2000.0, 100.0, gameWithAnimations(QStringLiteral("m"))),
        (BigWinChoice{QStringLiteral("https://cdn.test/mega.json"), 1.5, 1.0, 0.8, round_texts::kMegaWin}));
    QCOMPARE(
        resolveBigWinAnim(2000.0, 100.0, gameWithAnimations(QStringLiteral("s"))),
        (BigWinChoice{QStringLiteral("https://cdn.test/super.json"), 1.0, 1.0, 1.0, round_texts::kSuperWin}));
}

void TestOutcomeAndBigWin::jackpotForcesAnAnimation()
{
    // The tier's percents divided by 100 as they are, 0 included.
    QCOMPARE(
        forcedJackpotAnim(gameWithAnimations(QStringLiteral("mb"))),
        (BigWinChoice{QStringLiteral("https://cdn.test/mega.json"), 1.5, 0.0, 0.8, round_texts::kMegaWin}));
    // With all three present the super animation is forced, so the order is super, mega, big
    // whatever the win.
    QCOMPARE(forcedJackpotAnim(gameWithAnimations(QStringLiteral("smb")))->type, round_texts::kSuperWin);
    QCOMPARE(forcedJackpotAnim(gameWithAnimations(QStringLiteral("b")))->type, round_texts::kBigWin);
    QVERIFY(!forcedJackpotAnim(gameWithAnimations(QString())));
}

// Below 1000 the count-up lasts the animation's own duration. 1000 adds 1000 ms (3000 becomes
// 4000), 5000 adds 2000 (1 becomes 2001) and 10000 adds 3000 (2500 becomes 5500). A duration of 0
// or below still gives 7000 for 25000 and 8500 for 90000. Steps are the duration over 30 ms,
// truncated: 7000 gives 233 and 2001 gives 66.
void TestOutcomeAndBigWin::countUpDuration_data()
{
    QTest::addColumn<int>("animDuration");
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("durationMs");
    QTest::addColumn<int>("steps");

    QTest::newRow("25000 with no duration") << 0 << 25000.0 << 7000 << 233;
    QTest::newRow("below 1000") << 2500 << 999.0 << 2500 << 83;
    QTest::newRow("1000") << 3000 << 1000.0 << 4000 << 133;
    QTest::newRow("5000") << 1 << 5000.0 << 2001 << 66;
    QTest::newRow("10000") << 2500 << 10000.0 << 5500 << 183;
    QTest::newRow("50000 and above") << -5 << 90000.0 << 8500 << 283;
}

void TestOutcomeAndBigWin::countUpDuration()
{
    QFETCH(int, animDuration);
    QFETCH(double, amount);
    QFETCH(int, durationMs);
    QFETCH(int, steps);
    QCOMPARE(countUpDurationMs(animDuration, amount), durationMs);
    QCOMPARE(countUpSteps(durationMs), steps);
}

void TestOutcomeAndBigWin::countUpTicks()
{
    // Shows total times tick over steps, 900 × 1 / 6 = 150, and ends on the last tick. The third
    // field is false at tick 1 and true at ticks 3 and 6.
    QCOMPARE(countUpTick(900.0, 6, 1), (CountUpTick{150.0, false, false}));
    QCOMPARE(countUpTick(900.0, 6, 3), (CountUpTick{450.0, false, true}));
    QCOMPARE(countUpTick(900.0, 6, 6), (CountUpTick{900.0, true, true}));
    // A summary of 0 counts nothing: the first tick ends it.
    QCOMPARE(countUpTick(0.0, 83, 1), (CountUpTick{0.0, true, true}));
    // A step count of 0 shows the whole amount at once and ends.
    QCOMPARE(countUpTick(500.0, 0, 1), (CountUpTick{500.0, true, true}));
}

void TestOutcomeAndBigWin::overlaySounds()
{
    const QList<GameModel> hall = {
        gameFrom(R"({"id": "p", "superWinSoundUrl": "p-super.mp3", "bigWinSoundUrl": "p-big.mp3"})")};
    const GameModel room = gameFrom(R"({"id": "r", "parentGameId": "p", "bigWinSoundUrl": "r-big.mp3",
                                        "winSoundUrl": "r-win.mp3"})");
    // Each field is asked of the game, then of the parent, before the next field.
    QCOMPARE(bigWinSoundUrl(round_texts::kSuperWin, room, hall), QStringLiteral("p-super.mp3"));
    QCOMPARE(bigWinSoundUrl(round_texts::kMegaWin, room, hall), QStringLiteral("r-big.mp3"));
    QCOMPARE(bigWinSoundUrl(round_texts::kBigWin, gameFrom(R"({"id": "w", "winSoundUrl": "w.mp3"})"), hall),
             QStringLiteral("w.mp3"));
    // The summary's chain is the game's whole chain before the parent's.
    QCOMPARE(freeSpinSummarySoundUrl(room, hall), QStringLiteral("r-big.mp3"));
    // A child with no sounds takes the parent's big-win sound for the summary, not its super-win
    // one.
    QCOMPARE(freeSpinSummarySoundUrl(gameFrom(R"({"id": "c", "parentGameId": "p"})"), hall),
             QStringLiteral("p-big.mp3"));
}

// The call fixes a round win of 50 and a reply free-spin total of 900. A shown paid win adds to
// the displayed credit (1000 becomes 1050), or sets the credit to the win when none is shown; a
// loss changes nothing. When free spins are on at the start or end of the spin, the credit stays
// put and the free-spin total takes 900, win or loss. A closed screen changes nothing.
void TestOutcomeAndBigWin::credit_data()
{
    QTest::addColumn<double>("lastWin");
    QTest::addColumn<bool>("freeAtStart");
    QTest::addColumn<bool>("freeSpinMode");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<double>("displayCredit");  // -1: none
    QTest::addColumn<double>("creditAfter");    // -1: unchanged
    QTest::addColumn<double>("freeTotalAfter"); // -1: unchanged

    QTest::newRow("paid win") << 50.0 << false << false << true << 1000.0 << 1050.0 << -1.0;
    QTest::newRow("paid win, no credit shown yet") << 50.0 << false << false << true << -1.0 << 50.0 << -1.0;
    QTest::newRow("paid loss") << 0.0 << false << false << true << 1000.0 << -1.0 << -1.0;
    QTest::newRow("free spin win") << 50.0 << true << true << true << 1000.0 << -1.0 << 900.0;
    QTest::newRow("losing free spin") << 0.0 << true << true << true << 1000.0 << -1.0 << 900.0;
    QTest::newRow("paid win entering free spins") << 50.0 << false << true << true << 1000.0 << -1.0 << 900.0;
    QTest::newRow("last free spin") << 50.0 << true << false << true << 1000.0 << -1.0 << 900.0;
    QTest::newRow("screen closed") << 50.0 << false << false << false << 1000.0 << -1.0 << -1.0;
}

void TestOutcomeAndBigWin::credit()
{
    QFETCH(double, lastWin);
    QFETCH(bool, freeAtStart);
    QFETCH(bool, freeSpinMode);
    QFETCH(bool, shown);
    QFETCH(double, displayCredit);
    QFETCH(double, creditAfter);
    QFETCH(double, freeTotalAfter);
    // Maps the -1 column value to no displayed credit.
    const std::optional<double> credit = displayCredit < 0 ? std::nullopt : std::optional(displayCredit);
    const CreditDecision decision =
        creditRound({lastWin, shown, freeAtStart, freeSpinMode, 50.0, credit, 900.0});
    QCOMPARE(decision.displayCredit.value_or(-1.0), creditAfter);
    QCOMPARE(decision.freeSpinTotalWin.value_or(-1.0), freeTotalAfter);
}

// The plan is a fixed list of 22 steps whose values run 1 to 22 in order. Each step with a hold or
// a session check is written as step:hold:ms, with the hold kind as its enum value. No step has a
// session check without a hold.
void TestOutcomeAndBigWin::stepsAndHolds()
{
    const QList<OutcomeStepPlan>& steps = outcomeSteps();
    QCOMPARE(steps.size(), 22);
    QStringList holding;
    for (int i = 0; i < steps.size(); ++i) {
        QCOMPARE(int(steps.at(i).step), i + 1);
        if (steps.at(i).hold != OutcomeHold::None || steps.at(i).sessionCheck) {
            holding.append(QStringLiteral("%1:%2:%3%4")
                               .arg(i + 1)
                               .arg(int(steps.at(i).hold))
                               .arg(steps.at(i).holdMs)
                               .arg(steps.at(i).sessionCheck ? QStringLiteral(" checked") : QString()));
        }
    }
    // Award stage, multiplier pops, win presentation, summary: the only waits, each checked.
    QCOMPARE(holding,
             (QStringList{"3:2:0 checked", "15:1:2800 checked", "16:3:0 checked", "18:4:0 checked"}));
    // 1200 with all three flags on, 900 when the first is off and either other is on, and 1500
    // with none.
    QCOMPARE(plainWinHoldMs(true, true, true), 1200);
    QCOMPARE(plainWinHoldMs(false, true, false), 900);
    QCOMPARE(plainWinHoldMs(false, false, true), 900);
    QCOMPARE(plainWinHoldMs(false, false, false), 1500);
    // A big win of 25000 then its summary of 25000 hold the round well past the 18 s watchdog.
    QCOMPARE(bigWinOverlayMs(7000) + summaryOverlayMs(7000), 20550);
}

void TestOutcomeAndBigWin::winPresentation()
{
    // winCase splits on a zero win and then on the big-win flag.
    QCOMPARE(winCase(0.0, true), WinCase::Loss);
    QCOMPARE(winCase(10.0, false), WinCase::PlainWin);
    QCOMPARE(winCase(10.0, true), WinCase::BigWin);
    // The text true counts as a jackpot; the number 1 does not.
    QVERIFY(isJackpot(parseJson(R"({"isJackpot": "true"})")));
    QVERIFY(!isJackpot(parseJson(R"({"isJackpot": 1})")));
    QVERIFY(isBigWin(false, true, 0));
    QVERIFY(!isBigWin(true, true, 3)); // an award in the same reply shows no overlay
    QCOMPARE(losingStatus(true), QStringLiteral("နောက်တစ်ကြိမ် ကံစမ်းပါ"));
    QCOMPARE(losingStatus(false), QStringLiteral("ဆုငွေများကိုစောင့်မျှော်နေပါသည်"));
    const CellMultipliers x3{{QStringLiteral("2-1"), 3}};
    // A pop is pending only with the flag on, a win above 0 and a multiplier above 1.
    QVERIFY(popPending(true, x3, 10.0));
    QVERIFY(!popPending(true, x3, 0.0));
    QVERIFY(!popPending(false, x3, 10.0));
    QVERIFY(!popPending(true, {{QStringLiteral("2-1"), 1}}, 10.0));
    const QList<GameModel> hall = {gameFrom(R"({"id": "p", "winSoundUrl": "p-win.mp3",
                                                "normalWinSoundUrl": "p-normal.mp3"})")};
    // A child without sounds takes the parent's winSoundUrl even though the parent also has
    // normalWinSoundUrl.
    QCOMPARE(normalWinSoundUrl(gameFrom(R"({"id": "r", "parentGameId": "p"})"), hall),
             QStringLiteral("p-win.mp3"));
    QCOMPARE(normalWinSoundUrl(gameFrom(R"({"id": "r", "normalWinSoundUrl": "n.mp3"})"), hall),
             QStringLiteral("n.mp3"));
}

int runOutcomeAndBigWinTests(int argc, char** argv)
{
    TestOutcomeAndBigWin tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "test_outcome_and_big_win.moc"
