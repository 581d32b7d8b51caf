/*
 * Checks the spin round's pure decisions. These cover how planSpinFailure judges an error text and
 * whether the failure may still touch state, and chargeRound's funds test. They also cover
 * derivedCredit and CreditLedger's bookkeeping around reloads, and validateSpinReply with
 * buildTargetGrid and a caching ReplyCellResolver. Each helper takes plain values, so the cases
 * feed fixed texts, amounts, session numbers and reply JSON, then compare the plan, credit or
 * named grid that comes out.
 */
#include "round_fixture.h"

#include "screens/game/round/credit_ledger.h"

#include "screens/game/round/spin_reply.h"
#include "screens/game/round/spin_round.h"
#include "screens/game/round/texts.h"
#include "services/game_service.h"

#include <QTest>

using nlohmann::json;
using namespace gameplay;

namespace {

// Each column as its slots' names, "-" for an empty slot, "+" marking a completed one.
QStringList namesOf(const ReelGrid& grid)
{
    QStringList columns;
    for (const ReelColumn& column : grid) {
        QStringList names;
        for (const SymbolCell& cell : column) {
            names.append(!cell ? QStringLiteral("-")
                               : symbolName(cell) +
                                     (cell->contains("completed") ? QStringLiteral("+") : QString()));
        }
        columns.append(names.join(u' '));
    }
    return columns;
}

// Lion is a plain symbol and Moon a scatter; both carry images.
const QByteArray kSymbols = R"([{"name": "Lion", "image": "lion.png"},
                                {"name": "Moon", "image": "moon.png", "isScatter": true}])";

// Builds a CreditRound from its fields; the trailing arguments default to no win, no credit and a
// paid round.
CreditRound creditRound(quint64 id, double charged, double uncreditedWin = 0.0, double credited = 0.0,
                        bool free = false)
{
    CreditRound round;
    round.id = id;
    round.charged = charged;
    round.uncreditedWin = uncreditedWin;
    round.credited = credited;
    round.free = free;
    return round;
}

} // namespace

// Registers CreditRound with Qt's meta-type system so that QList<CreditRound> can serve as a data
// column for QFETCH.
Q_DECLARE_METATYPE(gameplay::CreditRound)

class TestSpinRound final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failureJudgement_data();
    void failureJudgement();
    void lateFailureOfAStaleRoundTouchesNothing();
    void spinCallBoundReadsAsATimeOut();
    void derivedCredit_data();
    void derivedCredit();
    void ledgerTakesOnlyExactAnswers();
    void charge_data();
    void charge();
    void replyValidation_data();
    void replyValidation();
    void targetGridCoversOnlyTheScreen();
};

// Time-outs and transport failures share the slow status, refund what the round charged (400, or 0
// in free spins) and advance the session. Anything else is General, with the failed status, no
// refund and no advance.
void TestSpinRound::failureJudgement_data()
{
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("freeAtStart");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("status");
    QTest::addColumn<double>("refund");
    QTest::addColumn<bool>("advancesSession");

    const int timeout = int(SpinFailureKind::Timeout);
    const int network = int(SpinFailureKind::Network);
    const int general = int(SpinFailureKind::General);
    const QString slow = QStringLiteral("ဆာဗာနှေးနေပါသည် — ခဏစောင့်ပြီး ထပ်ကြိုးစားပါ");
    const QString failed = QStringLiteral("အမှားအယွင်းဖြစ်ပေါ်နေပါသည်");

    // The round charged 400; a refund gives back exactly that.
    QTest::newRow("round's own bound") << spinCallTimeoutText() << false << timeout << slow << 400.0 << true;
    QTest::newRow("service time-out in free spins")
        << "Request timeout: timed out after 20000 ms" << true << timeout << slow << 0.0 << true;
    QTest::newRow("time-out exception text")
        << "TimeoutException after 0:00:25.000000" << false << timeout << slow << 400.0 << true;
    QTest::newRow("refused") << "Socket error: Connection refused" << false << network << slow << 400.0
                             << true;
    QTest::newRow("reset") << "Socket error: Connection reset by peer" << false << network << slow << 400.0
                           << true;
    QTest::newRow("host lookup") << "Socket error: Failed host lookup: 'api.velmora.test'" << false << network
                                 << slow << 400.0 << true;
    QTest::newRow("any other transport failure")
        << "Socket error: Network access is disabled." << false << network << slow << 400.0 << true;
    QTest::newRow("econnreset in free spins") << "read ECONNRESET" << true << network << slow << 0.0 << true;
    QTest::newRow("5xx without a message")
        << QStringLiteral("Spin လုပ်၍မရပါ") << false << general << failed << 0.0 << false;
    QTest::newRow("5xx with a message")
        << "Internal server error" << false << general << failed << 0.0 << false;
    QTest::newRow("reply not JSON") << "Server response invalid" << false << general << failed << 0.0
                                    << false;
    QTest::newRow("data not a map") << "Spin reply \"data\" is not a map" << false << general << failed << 0.0
                                    << false;
    QTest::newRow("grid missing") << "Invalid Grid Data" << false << general << failed << 0.0 << false;
    QTest::newRow("backend refuses for funds")
        << "Insufficient balance" << false << general << failed << 0.0 << false;
    // Transport texts such as "Socket error:" or ECONNRESET count as Network; this message stays
    // General.
    QTest::newRow("a message naming sockets is no transport failure")
        << "socket pool exhausted" << false << general << failed << 0.0 << false;
}

void TestSpinRound::failureJudgement()
{
    QFETCH(QString, error);
    QFETCH(bool, freeAtStart);
    QFETCH(int, kind);
    QFETCH(QString, status);
    QFETCH(double, refund);
    QFETCH(bool, advancesSession);

    // The round carries session 7, the free flag, its charge (0 in free spins) and the screen
    // shape. The current session passed is also 7, so the plan may touch state.
    const SpinRound round{7, freeAtStart, freeAtStart ? 0.0 : 400.0, kFiveByFour};
    const SpinFailurePlan plan = planSpinFailure(error, round, 7);
    QCOMPARE(int(plan.kind), kind);
    // Every failure logs the raw text after the "Spin Error: " prefix.
    QCOMPARE(plan.logLine, QStringLiteral("Spin Error: ") + error);
    QVERIFY(plan.touchesState);
    QCOMPARE(plan.statusMessage, status);
    QCOMPARE(plan.refund, refund);
    QCOMPARE(plan.advanceSession, advancesSession);
}

void TestSpinRound::lateFailureOfAStaleRoundTouchesNothing()
{
    // Aborted by the watchdog (session 7 -> 8), the round's request times out later.
    const SpinRound round{7, false, 400.0, kFiveByFour};
    // The current session 8 no longer matches the round's 7. The kind is still judged, but only
    // the log line survives: nothing is refunded, shown or advanced.
    const SpinFailurePlan plan =
        planSpinFailure(QStringLiteral("Request timeout: timed out after 20000 ms"), round, 8);
    QCOMPARE(plan.kind, SpinFailureKind::Timeout);
    QCOMPARE(plan.logLine, QStringLiteral("Spin Error: Request timeout: timed out after 20000 ms"));
    QVERIFY(!plan.touchesState);
    QVERIFY(!plan.advanceSession);
    QCOMPARE(plan.refund, 0.0);
    QCOMPARE(plan.statusMessage, QString());
}

void TestSpinRound::spinCallBoundReadsAsATimeOut()
{
    // The round's own bound uses the same wording as a service time-out, so it is judged Timeout,
    // as the first failure row shows.
    QCOMPARE(spinCallTimeoutText(), QStringLiteral("Request timeout: timed out after 25000 ms"));
}

void TestSpinRound::charge_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<double>("bet");
    QTest::addColumn<bool>("freeAtStart");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<double>("displayCredit"); // -1: left as it is
    QTest::addColumn<double>("charged");

    // A charge needs points of at least the bet: 1000 against 400 leaves 600 to show and 400
    // against 400 leaves 0. 399 is NoFunds, with nothing charged and no display change. A free
    // spin skips the test, charges nothing and shows the points as they are.
    QTest::newRow("points cover the bet")
        << 1000.0 << 400.0 << false << int(Charge::Outcome::Charged) << 600.0 << 400.0;
    QTest::newRow("points equal to the bet")
        << 400.0 << 400.0 << false << int(Charge::Outcome::Charged) << 0.0 << 400.0;
    QTest::newRow("one unit short") << 399.0 << 400.0 << false << int(Charge::Outcome::NoFunds) << -1.0
                                    << 0.0;
    QTest::newRow("free spin, no funds test")
        << 50.0 << 400.0 << true << int(Charge::Outcome::Free) << 50.0 << 0.0;
}

void TestSpinRound::charge()
{
    QFETCH(double, points);
    QFETCH(double, bet);
    QFETCH(bool, freeAtStart);
    QFETCH(int, outcome);
    QFETCH(double, displayCredit);
    QFETCH(double, charged);

    const Charge result = chargeRound(points, bet, freeAtStart);
    QCOMPARE(int(result.outcome), outcome);
    QCOMPARE(result.displayCredit.value_or(-1.0), displayCredit);
    QCOMPARE(result.charged, charged);
    // The no-funds status text is pinned here as well.
    QCOMPARE(round_texts::kNoFunds, QStringLiteral("သင့်တွင် အကြွေစေ့မလုံလောက်ပါ"));
}

void TestSpinRound::derivedCredit_data()
{
    QTest::addColumn<QList<CreditRound>>("rounds");
    QTest::addColumn<double>("credit");
    // The balance is 1000 and holds every round up to round 3.
    QTest::newRow("nothing since") << QList<CreditRound>{} << 1000.0;
    QTest::newRow("a later round charged") << QList<CreditRound>{creditRound(4, 80)} << 920.0;
    QTest::newRow("a later round credited") << QList<CreditRound>{creditRound(4, 80, 0, 200)} << 1120.0;
    QTest::newRow("a win it holds, not credited yet") << QList<CreditRound>{creditRound(3, 80, 200)} << 800.0;
    QTest::newRow("a round it holds, credited") << QList<CreditRound>{creditRound(3, 80, 0, 200)} << 1000.0;
    QTest::newRow("a later round refunded") << QList<CreditRound>{creditRound(4, 0)} << 1000.0;
    QTest::newRow("a later free spin") << QList<CreditRound>{creditRound(4, 0, 0, 0, true)} << 1000.0;
    QTest::newRow("all at once") << QList<CreditRound>{creditRound(3, 80, 40), creditRound(4, 80),
                                                       creditRound(5, 80, 0, 100)}
                                 << 900.0;
}

void TestSpinRound::derivedCredit()
{
    QFETCH(QList<CreditRound>, rounds);
    QFETCH(double, credit);
    QCOMPARE(gameplay::derivedCredit({1000.0, 3, 9}, rounds), credit);
}

void TestSpinRound::ledgerTakesOnlyExactAnswers()
{
    CreditLedger ledger;
    // start takes the balance 1000 and reload number 5, and the answer to reload 5 is then
    // accepted as the new balance.
    ledger.start(1000.0, 5);
    QCOMPARE(ledger.credit(), 1000.0);
    // Sent before the screen's first round.
    QVERIFY(ledger.reloadAnswered(5, 1100.0));
    QCOMPARE(ledger.credit(), 1100.0);
    ledger.beginRound(1, 80.0, false);
    // Round 1 charges 80: 1100 - 80 = 1020.
    QCOMPARE(ledger.credit(), 1020.0);
    // Sent while the spin request was out.
    ledger.reloadSent(6);
    // An answer to a reload sent while the spin request was out is refused, and the credit does
    // not move.
    QVERIFY(!ledger.reloadAnswered(6, 900.0));
    QCOMPARE(ledger.credit(), 1020.0);
    // Sent once the reply had come: it holds the win, which waits for the round's credit.
    ledger.replied(1, 200.0);
    ledger.reloadSent(7);
    QVERIFY(ledger.reloadAnswered(7, 1220.0));
    // The answer 1220 is taken, but round 1's uncredited win of 200 is held back, so the credit
    // stays 1020 until credit(1, 200).
    QCOMPARE(ledger.credit(), 1020.0);
    ledger.credit(1, 200.0);
    QCOMPARE(ledger.credit(), 1220.0);
    ledger.endRound(1);
    // Sent at rest, answered after the next charge.
    ledger.reloadSent(8);
    ledger.beginRound(2, 80.0, false);
    QCOMPARE(ledger.credit(), 1140.0);
    QVERIFY(ledger.reloadAnswered(8, 1250.0));
    // Reload 8 was sent before round 2's charge of 80, so 1250 - 80 = 1170 is shown.
    QCOMPARE(ledger.credit(), 1170.0);
    // An older answer never replaces a newer balance.
    QVERIFY(!ledger.reloadAnswered(7, 5.0));
    QCOMPARE(ledger.credit(), 1170.0);
    ledger.refund(2);
    // Refunding round 2 gives its 80 back: 1170 + 80 = 1250.
    QCOMPARE(ledger.credit(), 1250.0);
    // A free spin's win waits for the summary's reload, not for a credit.
    ledger.beginRound(3, 0.0, true);
    QVERIFY(ledger.freeRoundRunning());
    ledger.replied(3, 500.0);
    QCOMPARE(ledger.credit(), 1250.0);
    ledger.endRound(3);
    QVERIFY(!ledger.freeRoundRunning());
}

void TestSpinRound::replyValidation_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("error");
    QTest::addColumn<double>("totalWin");
    QTest::addColumn<QString>("multipliers");

    // wildMultipliers keys such as "2_1" come out as "2-1", sorted. A value is kept when it is an
    // integer or integer text; anything else, the real 3.0 or "x", reads as 1. totalWin accepts a
    // number or numeric text and otherwise reads 0.
    QTest::newRow("multipliers normalised")
        << QByteArray(
               R"({"grid": [[]], "totalWin": "12.5", "wildMultipliers": {"2_1": "3", "1_0": "x", "3_3": 1}})")
        << QString() << 12.5 << "1-0=1 2-1=3 3-3=1";
    QTest::newRow("a real multiplier is no integer text")
        << QByteArray(R"({"grid": [], "totalWin": 40, "wildMultipliers": {"0_1": 3.0, "4_2": 2}})")
        << QString() << 40.0 << "0-1=1 4-2=2";
    QTest::newRow("totalWin absent") << QByteArray(R"({"grid": []})") << QString() << 0.0 << "";
    QTest::newRow("totalWin not a number")
        << QByteArray(R"({"grid": [], "totalWin": "lots"})") << QString() << 0.0 << "";
    QTest::newRow("wildMultipliers null")
        << QByteArray(R"({"grid": [], "wildMultipliers": null})") << QString() << 0.0 << "";
    // Only the five columns of the screen are checked, so the sixth entry 7 raises no error.
    QTest::newRow("a column beyond the screen is not read")
        << QByteArray(R"({"grid": [[], [], [], [], [], 7]})") << QString() << 0.0 << "";
    // A grid that is missing, null or a map fails with Invalid Grid Data; a bad column and a list
    // of multipliers each have their own error text.
    QTest::newRow("no grid") << QByteArray(R"({"totalWin": 5})") << "Invalid Grid Data" << 0.0 << "";
    QTest::newRow("grid null") << QByteArray(R"({"grid": null})") << "Invalid Grid Data" << 0.0 << "";
    QTest::newRow("grid a map") << QByteArray(R"({"grid": {"0": []}})") << "Invalid Grid Data" << 0.0 << "";
    QTest::newRow("a column on the screen is not a list")
        << QByteArray(R"({"grid": [[], "lion"]})") << round_texts::kGridColumnNotAList << 0.0 << "";
    QTest::newRow("wildMultipliers a list") << QByteArray(R"({"grid": [], "wildMultipliers": [3]})")
                                            << round_texts::kWildMultipliersNotAMap << 0.0 << "";
}

void TestSpinRound::replyValidation()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, error);
    QFETCH(double, totalWin);
    QFETCH(QString, multipliers);

    const SpinReplyCheck check = validateSpinReply(parseJson(data), kFiveByFour);
    QCOMPARE(check.error, error);
    // A reply is present exactly when there is no error.
    QCOMPARE(check.reply.has_value(), error.isEmpty());
    if (check.reply) {
        QCOMPARE(check.reply->totalWin, totalWin);
        QCOMPARE(multipliersText(check.reply->multipliers), multipliers);
        QVERIFY(check.reply->grid().is_array());
    }
}

void TestSpinRound::targetGridCoversOnlyTheScreen()
{
    // Six columns for five reels; column 1 holds two rows, column 2 five; a cell of an unknown
    // name keeps its name.
    const json data = parseJson(R"({"grid": [
        ["lion", "moon", {"name": "LION"}, "coin"],
        ["moon", "dragon"],
        ["lion", "lion", "lion", "lion", "moon"],
        [],
        ["lion", null, "lion", "lion"],
        ["moon", "moon", "moon", "moon"]]})");
    const SpinReplyCheck check = validateSpinReply(data, kFiveByFour);
    QVERIFY(check.reply);
    const SymbolList symbols = symbolsFrom(kSymbols);
    int completions = 0;
    // The enricher counts its calls and marks each result completed, which namesOf shows as "+".
    const SymbolEnricher enrich = [&completions](const SymbolEntry& symbol) {
        ++completions;
        SymbolEntry completed = symbol;
        completed["completed"] = true;
        return completed;
    };
    ReplyCellResolver cells(symbols, enrich);
    // The resolver reports that it serves a symbol list equal to the one it was built from.
    QVERIFY(cells.serves(symbolsFrom(kSymbols)));
    // Each column is cut or padded to the screen's four rows: column 1 gets two empty slots,
    // column 2 loses its fifth cell, the empty column 3 is all empty and the sixth column is
    // ignored. Names match the game's symbols regardless of case, and a null cell becomes a
    // completed cell without a name.
    const ReelGrid target = buildTargetGrid(check.reply->grid(), kFiveByFour, cells);
    QCOMPARE(namesOf(target), (QStringList{"Lion+ Moon+ Lion+ Moon+", "Moon+ dragon+ - -",
                                           "Lion+ Lion+ Lion+ Lion+", "- - - -", "Lion+ + Lion+ Lion+"}));
    // Each distinct cell was resolved and completed once: "lion", "moon", {"name": "LION"},
    // "coin", "dragon" and null.
    QCOMPARE(completions, 6);
    QCOMPARE(cells.cachedCells(), 6);
    // A second build over the same reply is answered from the resolver's cache, so the count stays
    // at 6.
    QCOMPARE(namesOf(buildTargetGrid(check.reply->grid(), kFiveByFour, cells)), namesOf(target));
    QCOMPARE(completions, 6);

    // Warmed up, a resolver has the names as the game spells them before any reply.
    ReplyCellResolver warm(symbols, enrich);
    // warmUp completes the two game symbols, taking the count from 6 to 8, so "Lion" and "Moon" as
    // the game spells them are then found without another completion.
    warm.warmUp();
    QCOMPARE(completions, 8);
    const ReelGrid spelled = buildTargetGrid(parseJson(R"([["Lion", "Moon"]])"), {1, 2}, warm);
    QCOMPARE(namesOf(spelled), QStringList{"Lion+ Moon+"});
    QCOMPARE(completions, 8);
}

// Runs every test slot of the class through Qt Test and returns its status, which is non-zero when
// a test failed.
int runSpinRoundTests(int argc, char** argv)
{
    TestSpinRound tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "test_spin_round.moc"
