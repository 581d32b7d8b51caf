/*
 * Checks the text helpers behind the game screen's bars against games built from JSON keys:
 * credit, bet and win read-outs, the bet control, the info box's second line, the max-bet lines
 * and the spin button's look through a round. Each case pairs a Myanmar or Western game, chosen by
 * the digits of topBarDummyCredit, with BarValues and compares the returned texts and flags.
 * makeBarReadoutTests hands the test object to whatever runs it.
 */
#include "game_view_fixture.h"

#include "screens/game/canvas/bar_readouts.h"

#include <QTest>

#include <memory>

using namespace gameplay;

namespace {

// A game in Myanmar mode (its sample credit holds Myanmar digits) or in Western mode.
GameModel gameIn(bool myanmar, const QByteArray& keys = {})
{
    QByteArray all = myanmar ? R"("topBarDummyCredit":"၁၀၀,၀၀၀")" : R"("topBarDummyCredit":"100,000")";
    // Extra keys follow a comma, as gameFrom takes keys without braces.
    if (!keys.isEmpty())
        all += "," + keys;
    return gameFrom(all);
}

BarValues values(bool myanmar)
{
    // Coin value 5 and multiplier 4 give the expected bet of 1,600, shown as 80 x 4 x 5 by the bet
    // control's formula.
    BarValues v;
    v.myanmar = myanmar;
    v.credit = 1234567.89;
    v.coinValue = 5;
    v.multiplier = 4;
    return v;
}

} // namespace

// The read-outs of the top bar, the bet control, info box and spin button texts.
class TestBarReadouts final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void topBarReadouts_data()
    {
        QTest::addColumn<bool>("myanmar");
        QTest::addColumn<bool>("freeSpins");
        QTest::addColumn<double>("lastWin");
        QTest::addColumn<QStringList>("expected"); // credit, bet title, bet, win
        // Amounts drop their cents without rounding up: 1234567.89 shows as 1,234,567 and 2500.75
        // as 2,500.
        QTest::newRow("western") << false << false << 2500.75
                                 << QStringList{"$1,234,567", "BET", "$1,600", "$2,500"};
        QTest::newRow("western, no win") << false << false << 0.0
                                         << QStringList{"$1,234,567", "BET", "$1,600", "$0"};
        // Myanmar mode converts the digits, drops the dollar sign and puts a suffix after the
        // credit only.
        QTest::newRow("myanmar") << true << false << 2500.75
                                 << QStringList{"၁,၂၃၄,၅၆၇ ကျပ်", "BET", "၁,၆၀၀", "၂,၅၀၀"};
        QTest::newRow("myanmar, no win") << true << false << 0.0
                                         << QStringList{"၁,၂၃၄,၅၆၇ ကျပ်", "BET", "၁,၆၀၀", "၀"};
        // The win follows the free-spin total, not the last win.
        QTest::newRow("free spins") << false << true << 99.0
                                    << QStringList{"$1,234,567", "FREE SPINS", "7", "$12,345"};
    }
    void topBarReadouts()
    {
        QFETCH(bool, myanmar);
        QFETCH(bool, freeSpins);
        QFETCH(double, lastWin);
        QFETCH(QStringList, expected);
        const GameModel game = gameIn(myanmar);
        BarValues v = values(myanmar);
        v.freeSpinMode = freeSpins;
        v.freeSpinsRemaining = 7;
        // In free spins 12345.9 appears as $12,345 in the win slot, and the bet slot shows the 7
        // remaining spins.
        v.freeSpinTotalWin = 12345.9;
        v.lastWinAmount = lastWin;
        const Readout credit = creditReadout(game, v);
        QCOMPARE(credit.title, QStringLiteral("CREDIT"));
        QCOMPARE(credit.value, expected.at(0));
        QVERIFY(credit.coin);
        const Readout bet = betReadout(game, v);
        QCOMPARE(bet.title, expected.at(1));
        QCOMPARE(bet.value, expected.at(2));
        // Only the credit read-out carries the coin.
        QCOMPARE(bet.freeSpinTitle, freeSpins);
        QVERIFY(!bet.coin);
        QCOMPARE(winReadout(game, v).value, expected.at(3));
    }

    void configuredTitlesAndBlankOnes()
    {
        // A title that is only spaces, or empty, falls back to the default title.
        const GameModel game = gameIn(false, R"("topBarCreditTitle":"BAL","topBarBetTitle":"  ","topBarWinTitle":"")");
        const BarValues v = values(false);
        QCOMPARE(creditReadout(game, v).title, QStringLiteral("BAL"));
        QCOMPARE(betReadout(game, v).title, QStringLiteral("BET"));
        QCOMPARE(winReadout(game, v).title, QStringLiteral("WIN"));
    }

    void betControlTexts_data()
    {
        QTest::addColumn<bool>("myanmar");
        QTest::addColumn<QStringList>("expected"); // label, total, formula, coin
        // The label is the default Myanmar text even for a Western game, and the total has no
        // dollar sign.
        QTest::newRow("western") << false
                                 << QStringList{"စုစုပေါင်းလောင်းကြေး", "1,600", "80 x 4 x 5C", "5C"};
        // The coin value button keeps Western digits.
        QTest::newRow("myanmar") << true << QStringList{"စုစုပေါင်းလောင်းကြေး", "၁,၆၀၀", "၈၀ x ၄ x ၅C", "5C"};
    }
    void betControlTexts()
    {
        QFETCH(bool, myanmar);
        QFETCH(QStringList, expected);
        const BetControlTexts texts = gameplay::betControlTexts(gameIn(myanmar), values(myanmar));
        QCOMPARE((QStringList{texts.label, texts.total, texts.formula, texts.coinValue}), expected);
        // betLabelText replaces the default label.
        QCOMPARE(gameplay::betControlTexts(gameIn(false, R"("betLabelText":"TOTAL")"), values(false)).label,
                 QStringLiteral("TOTAL"));
    }

    void infoAndMaxBetLines()
    {
        BarValues v = values(true);
        QCOMPARE(infoSecondLine(gameIn(true), v).text, QStringLiteral("အသင့်ဖြစ်ပါပြီ"));
        // Outside free spins bottomBarLabel replaces the default line; in free spins bottomBarText
        // does.
        QCOMPARE(infoSecondLine(gameIn(true, R"("bottomBarLabel":"GO")"), v).text, QStringLiteral("GO"));
        v.freeSpinMode = true;
        QCOMPARE(infoSecondLine(gameIn(true), v).text, QStringLiteral("အခမဲ့လှည့်ခွင့်"));
        QCOMPARE(infoSecondLine(gameIn(true, R"("bottomBarText":"FS")"), v).text, QStringLiteral("FS"));
        BarValues western = values(false);
        western.freeSpinMode = true;
        QCOMPARE(infoSecondLine(gameIn(false, R"("bottomBarText":"FS")"), western).text, QStringLiteral("FREE SPINS"));
        // With free spins still on, a last win takes the line: 1500.9 shows as 1,500 in Myanmar
        // digits and isWin is set.
        v.lastWinAmount = 1500.9;
        const InfoLine win = infoSecondLine(gameIn(true), v);
        QVERIFY(win.isWin);
        QCOMPARE(win.text, QStringLiteral("၁,၅၀၀"));

        QCOMPARE(maxBetLines(gameIn(false)),
                 std::make_pair(QStringLiteral("အများဆုံး"), QStringLiteral("လောင်းကြေး")));
        // maxBetText and betLabelText replace the two default lines.
        QCOMPARE(maxBetLines(gameIn(false, R"("maxBetText":"MAX","betLabelText":"BET")")),
                 std::make_pair(QStringLiteral("MAX"), QStringLiteral("BET")));
    }

    void spinButtonThroughARound_data()
    {
        QTest::addColumn<bool>("spinning");
        QTest::addColumn<bool>("autoSpin");
        QTest::addColumn<int>("autoLeft");
        QTest::addColumn<bool>("freeSpins");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<bool>("tap");
        QTest::addColumn<bool>("longPress");
        QTest::newRow("idle") << false << false << 0 << false << false << "လှည့်ပါ" << "Hold for Auto" << 1.0
                              << true << true;
        QTest::newRow("spinning") << true << false << 0 << false << false << "လှည့်ပါ" << "Hold for Auto" << 0.5
                                  << true << false;
        // An endless auto-spin, autoSpinsLeft -1, shows as the infinity sign.
        QTest::newRow("auto endless") << true << true << -1 << false << false << "ရပ်မည်" << "AUTO ∞" << 1.0
                                      << true << false;
        QTest::newRow("auto 37 between spins") << false << true << 37 << false << false << "ရပ်မည်" << "AUTO 37"
                                               << 1.0 << true << true;
        // In free spins the button refuses both tap and long press and shows the 3 spins left.
        QTest::newRow("free spins") << true << false << 0 << true << false << "FREE SPIN" << "(3 LEFT)" << 1.0
                                    << false << false;
        // An offline hold keeps the idle texts but takes neither tap nor long press.
        QTest::newRow("offline hold") << false << false << 0 << false << true << "လှည့်ပါ" << "Hold for Auto"
                                      << 1.0 << false << false;
    }
    void spinButtonThroughARound()
    {
        QFETCH(bool, spinning);
        QFETCH(bool, autoSpin);
        QFETCH(int, autoLeft);
        QFETCH(bool, freeSpins);
        QFETCH(bool, offline);
        BarValues v = values(false);
        v.spinning = spinning;
        v.autoSpin = autoSpin;
        v.autoSpinsLeft = autoLeft;
        v.freeSpinMode = freeSpins;
        v.freeSpinsRemaining = 3;
        v.offlineHold = offline;
        const SpinButtonLook look = spinButtonLook(gameIn(false), v);
        QTEST(look.first, "first");
        QTEST(look.second, "second");
        QTEST(look.opacity, "opacity");
        QTEST(look.takesTap, "tap");
        QTEST(look.takesLongPress, "longPress");
        QCOMPARE(look.autoBorder, autoSpin);
        // locked() must be true when spinning, in free spins or held offline, checked on each row.
        QCOMPARE(v.locked(), spinning || freeSpins || offline);
    }

    void spinButtonTextFromTheGame()
    {
        QCOMPARE(spinButtonLook(gameIn(false, R"("spinButtonText":"GO")"), values(false)).first, QStringLiteral("GO"));
    }
};

std::unique_ptr<QObject> makeBarReadoutTests()
{
    return std::make_unique<TestBarReadouts>();
}

#include "test_bar_readouts.moc"
