/*
 * Checks the win handling of a round: turning a reply's win list into WinRecord values, the
 * summary text, the win stage that chooses sounds and wild multipliers, which multipliers are
 * stored and shown, and the timing of the highlight cycle. Rows are JSON or short texts;
 * recordsText, multipliersOf, multipliersText and gridOf turn values into compact strings so each
 * expectation fits on one line. winStage feeds buildWinList's output into runWinStage, so a change
 * to record parsing also moves the win-stage rows. Positions and multiplier keys are written
 * "col-row".
 */
#include "round_fixture.h"

#include "screens/game/round/win_records.h"
#include "screens/game/round/win_sounds.h"

#include <QTest>

using nlohmann::json;
using namespace gameplay;

namespace {

// "symbol:positions:amount:multiplier" per record, joined by " | ".
QString recordsText(const QList<WinRecord>& records)
{
    QStringList texts;
    for (const WinRecord& record : records) {
        // The two-string arg fills %1 and %2 in one pass, so a symbol containing "%1" is not
        // substituted again; the number args then fill %3 and %4.
        texts.append(QStringLiteral("%1:%2:%3:%4")
                         .arg(record.symbol, record.positions.join(u','))
                         .arg(record.winAmount)
                         .arg(record.wildMultiplier));
    }
    return texts.join(QStringLiteral(" | "));
}

// Wild-like cells: 0-1, 1-1 and 3-2 by their flag, 2-1 by the name joker, 4-0 by its flag.
const QStringList kWildGrid = {"lion w! a b", "a w! lion b", "a joker lion b", "a b w! lion", "w! a b c"};

// Sound fields for the win stage: Moon holds an empty winSoundUrl beside an animSoundUrl, and W is
// the only wild-flagged symbol, with a real boolean.
const QByteArray kGameSymbols = R"([{"name": "Lion", "winSoundUrl": "roar.mp3"},
    {"name": "Sun", "animSoundUrl": "sun.mp3"},
    {"name": "Moon", "winSoundUrl": "", "animSoundUrl": "moon.mp3"},
    {"name": "W", "isWild": true, "winSoundUrl": "w.mp3"}])";

} // namespace

class TestWins final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void winList_data();
    void winList();
    void winText_data();
    void winText();
    void winStage_data();
    void winStage();
    void multipliersStoredWithTheWins_data();
    void multipliersStoredWithTheWins();
    void multiplierBadge_data();
    void multiplierBadge();
    void winCycle_data();
    void winCycle();
};

void TestWins::winList_data()
{
    QTest::addColumn<QByteArray>("wins");
    QTest::addColumn<double>("totalWin");
    QTest::addColumn<QString>("expected");

    // The map position with col 9 lies outside the grid and is dropped, while wildMultiplier given
    // as the text "3" is read as 3.
    QTest::newRow("maps and texts; a cell outside dropped")
        << QByteArray(R"([{"symbol": "lion", "winAmount": 40, "wildMultiplier": "3",
                           "positions": [{"col": 1, "row": 2}, "3-0", {"col": 9, "row": 0}]}])")
        << 40.0 << "lion:1-2,3-0:40:3";
    // Trace: "3-0" and "4-3" are kept, " 2-1" is kept after trimming, "9-9" and "5-0" fall
    // outside, and "a-b", "1-2-3", "" and "-1-0" are dropped; kept positions stay in input order,
    // and a missing multiplier prints as 1.
    QTest::newRow("position texts only when both parts are integers inside the grid")
        << QByteArray(R"([{"symbol": "sun", "winAmount": "12.5",
                           "positions": ["3-0", "9-9", "a-b", "1-2-3", "", " 2-1", "-1-0", "4-3", "5-0"]}])")
        << 12.5 << "sun:3-0,2-1,4-3:12.5:1";
    // A col given as the text "2" is accepted, while the real 1.0, a missing col and the bare
    // number 7 are not positions.
    QTest::newRow("texts of numbers in maps; a real is no integer")
        << QByteArray(R"([{"symbol": "sun", "winAmount": 5, "positions": [{"col": "2", "row": "1"},
                           {"col": 1.0, "row": 0}, {"row": 1}, 7]}])")
        << 5.0 << "sun:2-1:5:1";
    // "4-3" is kept while "5-0" and "0-4" are dropped, so kFiveByFour spans columns 0 to 4 and
    // rows 0 to 3; a record with no position left disappears.
    QTest::newRow("every position outside: dropped")
        << QByteArray(R"([{"symbol": "lion", "winAmount": 40, "positions": [{"col": 5, "row": 0}, "0-4"]},
                          {"symbol": "sun", "winAmount": 10, "positions": ["0-0"]}])")
        << 50.0 << "sun:0-0:10:1";
    QTest::newRow("no positions: dropped")
        << QByteArray(
               R"([{"symbol": "lion", "winAmount": 40}, {"symbol": "sun", "winAmount": 1, "positions": []}])")
        << 41.0 << "";
    // A zero-amount scatter survives only with a real boolean isScatter; the sun record with
    // amount "x" is dropped as well.
    QTest::newRow("a scatter without an amount stays; the text true does not count")
        << QByteArray(R"([{"symbol": "moon", "winAmount": 0, "isScatter": true, "positions": ["0-0"]},
                          {"symbol": "moon", "winAmount": 0, "isScatter": "true", "positions": ["1-0"]},
                          {"symbol": "sun", "winAmount": "x", "positions": ["2-0"]}])")
        << 10.0 << "moon:0-0:0:1";
    // The non-map entry is skipped, a missing symbol prints as empty text, and the unreadable
    // multiplier falls back to 1.
    QTest::newRow("not a map, no symbol, multiplier not an integer")
        << QByteArray(R"([3, {"winAmount": 8, "wildMultiplier": "x", "positions": ["4-3"]}])") << 8.0
        << ":4-3:8:1";
    // A total of 0 empties the list even when wins are listed.
    QTest::newRow("totalWin 0 with wins")
        << QByteArray(R"([{"symbol": "lion", "winAmount": 40, "positions": ["0-0"]}])") << 0.0 << "";
    QTest::newRow("wins not a list") << QByteArray(R"({"symbol": "lion"})") << 40.0 << "";
}

void TestWins::winList()
{
    QFETCH(QByteArray, wins);
    QFETCH(double, totalWin);
    QFETCH(QString, expected);
    QCOMPARE(recordsText(buildWinList(parseJson(wins), totalWin, kFiveByFour)), expected);
}

void TestWins::winText_data()
{
    QTest::addColumn<QByteArray>("wins");
    QTest::addColumn<QString>("expected"); // "<none>": the default stays

    // Symbols are upper-cased, counts may be texts, and a multiplier of 1 adds no "xNW" part.
    QTest::newRow("with and without a multiplier")
        << QByteArray(R"([{"symbol": "cherry", "matchCount": 4, "ways": 12, "wildMultiplier": 3},
                          {"symbol": "cherry", "matchCount": "4", "ways": "12", "wildMultiplier": 1}])")
        << "CHERRY x4 (12 Ways x3W) | CHERRY x4 (12 Ways)";
    // Records that buildWinList would drop still get a piece, missing counts print as x0 with 1
    // way, and the three entries give two pieces.
    QTest::newRow("dropped wins keep their piece; defaults")
        << QByteArray(R"([{"symbol": "lion", "positions": [{"col": 9, "row": 9}]}, 5, {}])")
        << "LION x0 (1 Ways) |  x0 (1 Ways)";
    QTest::newRow("empty list") << QByteArray("[]") << "<none>";
    QTest::newRow("absent") << QByteArray("null") << "<none>";
}

void TestWins::winText()
{
    QFETCH(QByteArray, wins);
    QFETCH(QString, expected);
    QCOMPARE(gameplay::winText(parseJson(wins)).value_or(QStringLiteral("<none>")), expected);
}

void TestWins::winStage_data()
{
    QTest::addColumn<QByteArray>("wins");
    QTest::addColumn<bool>("freeAtStart");
    QTest::addColumn<QString>("stored");    // cell multipliers stored with the win list
    QTest::addColumn<QString>("fromReply"); // the reply multiplier map
    QTest::addColumn<QStringList>("sounds");
    QTest::addColumn<QString>(
        "flags"); // W wild win, S sound played, X wild sound, M multiplier round, N normal-win sound
    QTest::addColumn<QString>("multipliers");

    // The two entries differ only in the case of the symbol and one sound plays, so symbols are
    // grouped without case.
    const QByteArray lionTwice = R"([{"symbol": "Lion", "winAmount": 10, "positions": ["0-0"]},
                                     {"symbol": "lion", "winAmount": 5, "positions": ["1-2"]}])";
    QTest::newRow("paid: two wins of one symbol sound once") << lionTwice << false << ""
                                                             << "" << QStringList{"roar.mp3"} << "S"
                                                             << "";
    // 1-1 is a wild cell in kWildGrid, which sets W but plays only Lion's sound and no wild sound.
    QTest::newRow("paid: a win on a wild cell is heard through its symbol only")
        << QByteArray(R"([{"symbol": "Lion", "winAmount": 10, "positions": ["0-0", "1-1"]}])") << false << ""
        << "" << QStringList{"roar.mp3"} << "WS"
        << "";
    QTest::newRow("paid: no symbol sound, the normal-win sound plays")
        << QByteArray(R"([{"symbol": "Dragon", "winAmount": 10, "positions": ["0-0"]}])") << false << ""
        << "" << QStringList{} << "N"
        << "";
    // Moon's empty winSoundUrl still counts as set, so its animSoundUrl is not used; Sun has no
    // winSoundUrl and falls back to sun.mp3.
    QTest::newRow("a held but empty win sound hides the animation sound")
        << QByteArray(R"([{"symbol": "moon", "winAmount": 3, "positions": ["0-0"]},
                          {"symbol": "sun", "winAmount": 3, "positions": ["0-0"]}])")
        << false << ""
        << "" << QStringList{"sun.mp3"} << "S"
        << "";
    QTest::newRow("paid: a wild symbol's own sound plays")
        << QByteArray(R"([{"symbol": "W", "winAmount": 10, "positions": ["0-1"]}])") << false << ""
        << "" << QStringList{"w.mp3"} << "WS"
        << "";
    // In a free spin the wild symbol's w.mp3 gives way to the wild-win and award sounds passed in
    // the inputs.
    QTest::newRow("free: a wild symbol's own sound is skipped, the wild-win sound plays")
        << QByteArray(R"([{"symbol": "W", "winAmount": 10, "positions": ["0-1"]}])") << true << ""
        << "" << QStringList{"wild.mp3", "award.mp3"} << "WSXN"
        << "";
    // With x3 stored on 2-1, Lion's roar.mp3 is left out and only the wild-win sound is heard.
    QTest::newRow("free with 2-1 x3 stored: no symbol sounds, multiplier round")
        << QByteArray(R"([{"symbol": "Lion", "winAmount": 30, "positions": ["2-1", "2-2"]}])") << true
        << "2-1=3"
        << "2-1=3" << QStringList{"wild.mp3"} << "WSXMN"
        << "2-1=3";
    // No cell multipliers are given, so the wins' own multipliers are used; the later x2 replaces
    // x3 and lands on wild cells 1-1, 2-1 and 3-2, not on 0-1 or 4-0.
    QTest::newRow("free, wins x3 then x2, no reply multipliers: x2 on the wilds of columns 1 to 3")
        << QByteArray(R"([{"symbol": "Lion", "winAmount": 30, "wildMultiplier": 3, "positions": ["1-1"]},
                          {"symbol": "Sun", "winAmount": 20, "wildMultiplier": "2", "positions": ["2-2"]}])")
        << true << ""
        << "" << QStringList{"roar.mp3", "sun.mp3", "wild.mp3", "award.mp3"} << "WSXMN"
        << "1-1=2 2-1=2 3-2=2";
    // The reply map is taken when nothing is stored, and its entry of 1 is left out, leaving
    // 2-2=4; Dragon on 0-0 sits on no wild cell, so there is no W.
    QTest::newRow("free, reply multipliers not yet stored are taken")
        << QByteArray(R"([{"symbol": "Dragon", "winAmount": 30, "positions": ["0-0"]}])") << true << ""
        << "0-1=1 2-2=4" << QStringList{"wild.mp3"} << "SXMN"
        << "2-2=4";
    // Dragon's x4 sits on 0-0, away from any wild, yet the same three wild cells receive x4.
    QTest::newRow("free, a multiplier on a win away from the wilds still marks them")
        << QByteArray(R"([{"symbol": "Dragon", "winAmount": 30, "wildMultiplier": 4, "positions": ["0-0"]}])")
        << true << ""
        << "" << QStringList{"wild.mp3"} << "SXMN"
        << "1-1=4 2-1=4 3-2=4";
}

void TestWins::winStage()
{
    QFETCH(QByteArray, wins);
    QFETCH(bool, freeAtStart);
    QFETCH(QString, stored);
    QFETCH(QString, fromReply);
    QFETCH(QStringList, sounds);
    QFETCH(QString, flags);
    QFETCH(QString, multipliers);

    const json replyWins = parseJson(wins);
    // totalWin 50 must be nonzero, since a total of 0 empties the list and every row would lose
    // its records.
    const QList<WinRecord> records = buildWinList(replyWins, 50.0, kFiveByFour);
    const CellMultipliers storedMap = multipliersOf(stored);
    const CellMultipliers replyMap = multipliersOf(fromReply);
    const ReelGrid grid = gridOf(kWildGrid);
    const SymbolList symbols = symbolsFrom(kGameSymbols);
    // Aggregate initialisation fills WinStageInputs in declaration order, so these values must
    // keep this order; wild.mp3 and award.mp3 are the names the sound rows expect.
    const WinStageInputs in{records,
                            replyWins,
                            replyMap,
                            storedMap,
                            grid,
                            kFiveByFour,
                            freeAtStart,
                            50.0,
                            true,
                            symbols,
                            QStringLiteral("wild.mp3"),
                            QStringLiteral("award.mp3"),
                            identityEnrich};
    const WinStage stage = runWinStage(in);

    QCOMPARE(stage.sounds, sounds);
    // Flags are appended in a fixed W, S, X, M, N order so one string comparison checks all five.
    QString got;
    got += stage.wildWin ? QStringLiteral("W") : QString();
    got += stage.soundPlayed ? QStringLiteral("S") : QString();
    got += stage.wildSoundPlayed ? QStringLiteral("X") : QString();
    got += stage.multiplierRound ? QStringLiteral("M") : QString();
    got += playsNormalWinSound(stage) ? QStringLiteral("N") : QString();
    QCOMPARE(got, flags);
    QCOMPARE(multipliersText(stage.wildMultipliers), multipliers);
}

void TestWins::multipliersStoredWithTheWins_data()
{
    QTest::addColumn<bool>("wasFreeSpin");
    QTest::addColumn<bool>("freeSpinMode");
    QTest::addColumn<bool>("popsShowing");
    QTest::addColumn<QString>("fromReply");
    QTest::addColumn<QString>("expected");

    // In a free spin only entries above 1 are kept, so 1-0=1 is left out.
    QTest::newRow("free spin: the entries above 1") << true << false << false << "2-1=3 1-0=1"
                                                    << "2-1=3";
    // A paid spin that enters free spins keeps the reply's entries too; a plain paid spin keeps
    // none.
    QTest::newRow("paid spin entering free spins") << false << true << false << "2-1=3"
                                                   << "2-1=3";
    QTest::newRow("paid spin: none") << false << false << false << "2-1=3"
                                     << "";
    QTest::newRow("free spin without reply multipliers") << true << true << false << ""
                                                         << "";
    // While pops show, the current map (4-0=7) is returned and the reply map is ignored.
    QTest::newRow("pops showing keep theirs") << false << false << true << ""
                                              << "4-0=7";
}

void TestWins::multipliersStoredWithTheWins()
{
    QFETCH(bool, wasFreeSpin);
    QFETCH(bool, freeSpinMode);
    QFETCH(bool, popsShowing);
    QFETCH(QString, fromReply);
    QFETCH(QString, expected);
    const CellMultipliers current = multipliersOf(QStringLiteral("4-0=7"));
    QCOMPARE(multipliersText(applyWildMultipliersForWins(multipliersOf(fromReply), wasFreeSpin, freeSpinMode,
                                                         popsShowing, current)),
             expected);
}

void TestWins::multiplierBadge_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("popsShowing");
    QTest::addColumn<bool>("freeSpinMode");
    QTest::addColumn<bool>("hasWins");
    QTest::addColumn<bool>("shows");

    // While pops show, a badge needs a value above 1 whatever the other flags; otherwise it shows
    // only in a free spin with wins, so even x5 stays hidden without wins.
    QTest::newRow("pops: above 1") << "2-1" << true << false << false << true;
    QTest::newRow("pops: 1") << "0-0" << true << true << true << false;
    QTest::newRow("pops: absent") << "3-3" << true << true << true << false;
    QTest::newRow("free spin with wins") << "2-1" << false << true << true << true;
    QTest::newRow("free spin without wins, even x5") << "1-1" << false << true << false << false;
    QTest::newRow("paid spin with wins") << "2-1" << false << false << true << false;
}

void TestWins::multiplierBadge()
{
    QFETCH(QString, key);
    QFETCH(bool, popsShowing);
    QFETCH(bool, freeSpinMode);
    QFETCH(bool, hasWins);
    QFETCH(bool, shows);
    QCOMPARE(shouldShowWildMultiplier(key, multipliersOf(QStringLiteral("2-1=3 0-0=1 1-1=5")), popsShowing,
                                      freeSpinMode, hasWins),
             shows);
}

void TestWins::winCycle_data()
{
    QTest::addColumn<int>("wins");
    QTest::addColumn<int>("elapsedMs");
    QTest::addColumn<int>("highlighted");

    // Trace for three wins: before 2000 ms all stay lit (-1); then each step lasts 1500 ms, so
    // 6500 ms is (6500 - 2000) / 1500 = 3 steps, and 3 mod 3 gives the first win again.
    QTest::newRow("one win stays all lit") << 1 << 9000 << -1;
    QTest::newRow("three: all lit for 2 s") << 3 << 1999 << -1;
    QTest::newRow("three: first at 2 s") << 3 << 2000 << 0;
    QTest::newRow("three: still first") << 3 << 3499 << 0;
    QTest::newRow("three: second at 3.5 s") << 3 << 3500 << 1;
    QTest::newRow("three: third at 5 s") << 3 << 5000 << 2;
    QTest::newRow("three: back to the first") << 3 << 6500 << 0;
}

void TestWins::winCycle()
{
    QFETCH(int, wins);
    QFETCH(int, elapsedMs);
    QFETCH(int, highlighted);
    QCOMPARE(highlightedWinAt(elapsedMs, wins), highlighted);
    // The cycle starts whenever wins exist, a running spin or not; it steps from two.
    QVERIFY(winCycleStarts(wins));
    QCOMPARE(winCycleSteps(wins), wins >= 2);
    QVERIFY(!winCycleStarts(0));
    // nextHighlightedWin wraps from the last index, 2 of 3, back to 0.
    QCOMPARE(nextHighlightedWin(2, 3), 0);
    QCOMPARE(nextHighlightedWin(0, 3), 1);
}

int runWinTests(int argc, char** argv)
{
    // Returns the QTest exit code, which is zero only when every slot passes.
    TestWins tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "test_wins.moc"
