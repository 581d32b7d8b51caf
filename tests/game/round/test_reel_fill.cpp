/*
 * Checks the reel-filling rules of the gameplay namespace with Qt Test: grid shape defaults,
 * symbol weights, the normal pool, weighted picks, RandomSymbolSource's redraws and recent names,
 * wild previews, enrichment, the initial grid and the shuffle tick. Randomness comes from
 * ScriptedRandom, which hands out its numbers in order, so each case lists exactly the draws it
 * expects. Most cases end by checking that the script was used up, which proves the code drew
 * neither more nor fewer numbers. Grids are compared as name lists from namesOf, and gridOfNames
 * seeds known columns so a shuffle's shift is visible.
 */
#include "game_rules_fixture.h"

#include "screens/game/round/reel_fill.h"

#include <QTest>

#include <memory>

using nlohmann::json;
using namespace gameplay;

namespace {

// Plays back a fixed list of uniform numbers and counts what was taken.
class ScriptedRandom final {
public:
    // The state sits behind a shared_ptr, so this object and every lambda made by source() read
    // and advance one cursor. Draws made through the copy handed to RandomSymbolSource therefore
    // show up in taken() and usedUp().
    explicit ScriptedRandom(QList<double> values)
        : m_state(std::make_shared<State>(State{std::move(values), 0}))
    {
    }

    RandomSource source() const
    {
        return [state = m_state] {
            // Running past the script aborts the run with qFatal instead of returning a made-up
            // number, so a case that draws more than it lists fails loudly.
            if (state->next >= state->values.size()) {
                qFatal("the random script ran out after %lld draws", static_cast<long long>(state->next));
            }
            return state->values.at(state->next++);
        };
    }
    qsizetype taken() const { return m_state->next; }
    // True only when every scripted number was taken; paired with the fatal overrun, this proves a
    // case drew exactly as many numbers as it lists.
    bool usedUp() const { return m_state->next == m_state->values.size(); }

private:
    struct State {
        QList<double> values;
        qsizetype next;
    };
    std::shared_ptr<State> m_state;
};

// Enricher that hands each drawn symbol back unchanged, for tests that only look at names.
SymbolEntry identity(const SymbolEntry& symbol)
{
    return symbol;
}

// Two symbols of equal weight: a number below 0.5 draws "A", from 0.5 "B".
const QByteArray kTwoSymbols = R"([{"name": "A"}, {"name": "B"}])";

// Writes "none" for an empty cell so that gaps stay visible when columns are compared.
QStringList namesOf(const ReelColumn& column)
{
    QStringList names;
    for (const SymbolCell& cell : column) {
        names.append(cell ? symbolName(cell) : QStringLiteral("none"));
    }
    return names;
}

// Builds columns of name-only entries, so a shuffle's shift shows as known names moving down, e.g.
// a0 a1 a2 becoming A a0 a1.
ReelGrid gridOfNames(const QList<QStringList>& columns)
{
    ReelGrid grid;
    for (const QStringList& names : columns) {
        ReelColumn column;
        for (const QString& name : names) {
            column.append(SymbolEntry{{"name", name.toStdString()}});
        }
        grid.append(column);
    }
    return grid;
}

} // namespace

class TestReelFill final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void gridShapeDefaults_data();
    void gridShapeDefaults();
    void weight_data();
    void weight();
    void normalPool_data();
    void normalPool();
    void weightedPick_data();
    void weightedPick();
    void antiRepeat_data();
    void antiRepeat();
    void recentNamesKeepTheLastEight();
    void wildPreview_data();
    void wildPreview();
    void drawsAreEnriched();
    void gameWithoutSymbolsFillsNothing();
    void initialGridAvoidsAThirdInARow();
    void shuffleTick();
    void shuffleTickInTurbo();
    void shuffleTickWithoutAnythingSpinning();
    void shuffleKeepsTheFirstColumnsRowCount();
};

// Rows pair a game entry with the reels and rows gridShape should report. A count that is zero,
// negative or absent falls back to 5 reels or 4 rows, and each count falls back on its own, so 6
// reels with 0 rows gives 6 by 4.
void TestReelFill::gridShapeDefaults_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<int>("reels");
    QTest::addColumn<int>("rows");
    QTest::newRow("zero and negative") << QByteArray(R"({"reelCount": 0, "rowCount": -1})") << 5 << 4;
    QTest::newRow("absent") << QByteArray("{}") << 5 << 4;
    QTest::newRow("own shape") << QByteArray(R"({"reelCount": 3, "rowCount": 3})") << 3 << 3;
    QTest::newRow("one of each") << QByteArray(R"({"reelCount": 6, "rowCount": 0})") << 6 << 4;
}

void TestReelFill::gridShapeDefaults()
{
    QFETCH(QByteArray, entry);
    QFETCH(int, reels);
    QFETCH(int, rows);
    const GameModel game = gameFrom(entry);
    const GridShape shape = gridShape(game);
    QCOMPARE(shape.reels, reels);
    QCOMPARE(shape.rows, rows);

    // Every number would preview a wild, but the initial fill never asks for one.
    RandomSymbolSource source(
        symbolsFrom(R"([{"name": "W", "isWild": true}, {"name": "A"}])"), [] { return 0.0; }, identity);
    // W is wild, so the normal pool holds only A, and with every number at 0.0 each cell of the
    // grid must be A.
    const ReelGrid grid = initGrid(source, shape);
    QVERIFY(gridMatchesShape(grid, shape));
    for (const ReelColumn& column : grid) {
        QCOMPARE(namesOf(column), QStringList(rows, QStringLiteral("A")));
    }
}

// Weights default to 10 when missing, null, a word or "nan". Numeric text is trimmed before
// parsing, and zero and negative weights are kept as given.
void TestReelFill::weight_data()
{
    QTest::addColumn<QByteArray>("symbol");
    QTest::addColumn<double>("expected");
    QTest::newRow("absent") << QByteArray("{}") << 10.0;
    QTest::newRow("null") << QByteArray(R"({"appearanceWeight": null})") << 10.0;
    QTest::newRow("integer") << QByteArray(R"({"appearanceWeight": 3})") << 3.0;
    QTest::newRow("integer text") << QByteArray(R"({"appearanceWeight": " 25 "})") << 25.0;
    QTest::newRow("real text") << QByteArray(R"({"appearanceWeight": "2.5"})") << 2.5;
    QTest::newRow("real") << QByteArray(R"({"appearanceWeight": 0.5})") << 0.5;
    QTest::newRow("negative") << QByteArray(R"({"appearanceWeight": "-4"})") << -4.0;
    QTest::newRow("zero") << QByteArray(R"({"appearanceWeight": 0})") << 0.0;
    QTest::newRow("word") << QByteArray(R"({"appearanceWeight": "often"})") << 10.0;
    QTest::newRow("not a number") << QByteArray(R"({"appearanceWeight": "nan"})") << 10.0;
}

void TestReelFill::weight()
{
    QFETCH(QByteArray, symbol);
    QFETCH(double, expected);
    QCOMPARE(symbolWeight(parseJson(symbol)), expected);
}

// Wild and scatter flags count whether given as true, "true" or "yes", and non-map entries are
// skipped. In the first row only A (4) and B (default 10) remain, for a total of 14. When every
// map is special the pool keeps them all, so W 10 plus S -2 gives 8. With no maps the pool is
// empty and its total is 0.
void TestReelFill::normalPool_data()
{
    QTest::addColumn<QByteArray>("symbols");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<double>("totalWeight");
    QTest::newRow("wild and scatter left out")
        << QByteArray(R"([{"name": "W", "isWild": "true"}, {"name": "A", "appearanceWeight": 4},
                         {"name": "S", "isScatter": true}, "x", {"name": "B", "isWild": "yes"}])")
        << QStringList{"A", "B"} << 14.0;
    QTest::newRow("all special: every map")
        << QByteArray(
               R"([{"name": "W", "isWild": true}, 7, {"name": "S", "isScatter": "true", "appearanceWeight": -2}])")
        << QStringList{"W", "S"} << 8.0;
    QTest::newRow("no maps") << QByteArray(R"(["A", 1])") << QStringList{} << 0.0;
}

void TestReelFill::normalPool()
{
    QFETCH(QByteArray, symbols);
    QFETCH(QStringList, names);
    QFETCH(double, totalWeight);
    const NormalPool pool = NormalPool::build(symbolsFrom(symbols));
    QStringList poolNames;
    for (const SymbolEntry& entry : pool.entries) {
        poolNames.append(symbolName(entry));
    }
    QCOMPARE(poolNames, names);
    QCOMPARE(pool.totalWeight, totalWeight);
}

// The unit is scaled by the pool's total, and the first symbol whose running weight reaches that
// target is taken. With 10/0/10 the total is 20: at 0.5 the target 10 is reached exactly by A,
// while 0.5001 gives 10.002, which passes A and the zero-weight Z and lands on C. With -5, 1, 0
// the total is -4, and the running weights -5, -4, -4 never reach the target -2, so the walk ends
// on the last symbol, C.
void TestReelFill::weightedPick_data()
{
    QTest::addColumn<QByteArray>("symbols");
    QTest::addColumn<double>("unit");
    QTest::addColumn<QString>("expected");
    const QByteArray tenZeroTen =
        R"([{"name": "A"}, {"name": "Z", "appearanceWeight": 0}, {"name": "C", "appearanceWeight": "10"}])";
    QTest::newRow("10/0/10 at 0") << tenZeroTen << 0.0 << "A";
    QTest::newRow("10/0/10 at a half, boundary") << tenZeroTen << 0.5 << "A";
    QTest::newRow("10/0/10 just past a half") << tenZeroTen << 0.5001 << "C";
    QTest::newRow("10/0/10 near 1") << tenZeroTen << 0.9999 << "C";
    QTest::newRow("all zero")
        << QByteArray(R"([{"name": "A", "appearanceWeight": 0}, {"name": "B", "appearanceWeight": 0}])")
        << 0.7 << "A";
    // A list without maps builds an empty pool, and the pick is an empty map whose name reads as
    // "".
    QTest::newRow("empty pool: an empty map") << QByteArray(R"(["A"])") << 0.5 << "";
    QTest::newRow("zero total: the first")
        << QByteArray(R"([{"name": "A", "appearanceWeight": 5}, {"name": "B", "appearanceWeight": -5}])")
        << 0.5 << "A";
    QTest::newRow("negative total walks past the end: the last")
        << QByteArray(
               R"([{"name": "A", "appearanceWeight": -5}, {"name": "B", "appearanceWeight": 1}, {"name": "C", "appearanceWeight": 0}])")
        << 0.5 << "C";
}

void TestReelFill::weightedPick()
{
    QFETCH(QByteArray, symbols);
    QFETCH(double, unit);
    QFETCH(QString, expected);
    QCOMPARE(symbolName(gameplay::weightedPick(NormalPool::build(symbolsFrom(symbols)), unit)), expected);
}

// A draw whose name already occurs twice among the recent names is redrawn, up to five times, and
// the first redraw with another name ends it. In the first row the third draw takes 0.1 (A,
// already twice recent), 0.2 (still A) and 0.9 (B), so three symbols cost five numbers.
void TestReelFill::antiRepeat_data()
{
    QTest::addColumn<QByteArray>("symbols");
    QTest::addColumn<QList<double>>("script");
    QTest::addColumn<QStringList>("names"); // one per draw
    QTest::newRow("third draw of a name twice recent is redrawn")
        << kTwoSymbols << QList<double>{0.1, 0.1, 0.1, 0.2, 0.9} << QStringList{"A", "A", "B"};
    QTest::newRow("the first differing redraw ends the redraws")
        << kTwoSymbols << QList<double>{0.1, 0.1, 0.1, 0.9} << QStringList{"A", "A", "B"};
    // The third draw takes 0.1 and then five more 0.1 redraws, eight numbers in all, and keeps A.
    QTest::newRow("after five repeating redraws the last stays")
        << kTwoSymbols << QList<double>{0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1} << QStringList{"A", "A", "A"};
    // The draws run A, B, A, then 0.2 gives A again; A occurs twice among the recent names though
    // not side by side, so 0.9 redraws it to B.
    QTest::newRow("twice among the recent, not only in a row")
        << kTwoSymbols << QList<double>{0.1, 0.9, 0.1, 0.2, 0.9} << QStringList{"A", "B", "A", "B"};
    // W is wild, so the pool holds only A, and four draws take exactly four numbers with no
    // redraw.
    QTest::newRow("a pool of one never redraws")
        << QByteArray(R"([{"name": "A"}, {"name": "W", "isWild": true}])")
        << QList<double>{0.1, 0.1, 0.1, 0.1} << QStringList{"A", "A", "A", "A"};
}

void TestReelFill::antiRepeat()
{
    QFETCH(QByteArray, symbols);
    QFETCH(QList<double>, script);
    QFETCH(QStringList, names);
    ScriptedRandom random(script);
    RandomSymbolSource source(symbolsFrom(symbols), random.source(), identity);
    QStringList drawn;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // randomSymbol() without flags asks for no wild preview, so each draw spends numbers on
        // the pool alone.
        drawn.append(symbolName(source.randomSymbol()));
    }
    QCOMPARE(drawn, names);
    QVERIFY(random.usedUp());
}

void TestReelFill::recentNamesKeepTheLastEight()
{
    // Ten draws cycling through five names: no name is drawn while twice among the recent ones.
    const QByteArray five = R"([{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"}, {"name": "E"}])";
    // Five names of weight 10 give a total of 50, so 0.1, 0.3, 0.5, 0.7 and 0.9 map to targets 5,
    // 15, 25, 35 and 45 and pick A to E in turn.
    ScriptedRandom random({0.1, 0.3, 0.5, 0.7, 0.9, 0.1, 0.3, 0.5, 0.7, 0.9});
    RandomSymbolSource source(symbolsFrom(five), random.source(), identity);
    for (int i = 0; i < 10; ++i) {
        source.randomSymbol();
    }
    // Only the last eight names are kept, oldest first, so the first A and B of the ten have
    // dropped out.
    QCOMPARE(source.recentNames(), (QStringList{"C", "D", "E", "A", "B", "C", "D", "E"}));
    QVERIFY(random.usedUp());
}

// The flags are allow, round running and free spins. In free spins a number below 0.22 previews a
// wild; outside them the number must be below 0.14. A successful preview returns W1, the first
// wild listed, without taking another number. A failed preview still spends its number, and the
// next number draws from the pool, which holds only A here.
void TestReelFill::wildPreview_data()
{
    QTest::addColumn<bool>("allow");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("freeSpins");
    QTest::addColumn<QByteArray>("symbols");
    QTest::addColumn<QList<double>>("script");
    QTest::addColumn<QString>("expected");
    const QByteArray withWild =
        R"([{"name": "A"}, {"name": "W1", "isWild": "true"}, {"name": "W2", "isWild": true}])";
    QTest::newRow("free spins below 0.22")
        << true << true << true << withWild << QList<double>{0.2199} << "W1";
    QTest::newRow("free spins at 0.22")
        << true << true << true << withWild << QList<double>{0.22, 0.1} << "A";
    QTest::newRow("normal below 0.14") << true << true << false << withWild << QList<double>{0.1399} << "W1";
    QTest::newRow("normal at 0.2") << true << true << false << withWild << QList<double>{0.2, 0.1} << "A";
    // When no round runs, or no preview is asked for, no preview number is taken: the single 0.0
    // goes to the pool and gives A.
    QTest::newRow("no round: no preview draw")
        << true << false << true << withWild << QList<double>{0.0} << "A";
    QTest::newRow("not asked: no preview draw")
        << false << true << true << withWild << QList<double>{0.0} << "A";
    // The preview number 0.0 is taken even though the game has no wild; the next number, 0.9,
    // picks B from A and B.
    QTest::newRow("no wild: on to the pool")
        << true << true << true << QByteArray(R"([{"name": "A"}, {"name": "B"}])") << QList<double>{0.0, 0.9}
        << "B";
}

void TestReelFill::wildPreview()
{
    QFETCH(bool, allow);
    QFETCH(bool, running);
    QFETCH(bool, freeSpins);
    QFETCH(QByteArray, symbols);
    QFETCH(QList<double>, script);
    QFETCH(QString, expected);
    ScriptedRandom random(script);
    RandomSymbolSource source(symbolsFrom(symbols), random.source(), identity);
    QCOMPARE(symbolName(source.randomSymbol({allow, running, freeSpins})), expected);
    QVERIFY(random.usedUp());
}

// The enricher records each symbol it receives and adds an image field. Both the previewed wild
// and the pool draw come back through it, once each.
void TestReelFill::drawsAreEnriched()
{
    ScriptedRandom random({0.0, 0.0});
    QList<SymbolEntry> enriched;
    RandomSymbolSource source(symbolsFrom(R"([{"name": "A"}, {"name": "W", "isWild": true}])"),
                              random.source(), [&enriched](const SymbolEntry& symbol) {
                                  enriched.append(symbol);
                                  SymbolEntry done = symbol;
                                  done["image"] = "done.png";
                                  return done;
                              });
    // The round is running outside free spins, and 0.0 is below 0.14, so this draw is the wild W.
    const SymbolCell wild = source.randomSymbol({true, true, false});
    COMPARE_JSON(*wild, parseJson(R"({"name": "W", "isWild": true, "image": "done.png"})"));
    // Without flags the remaining 0.0 draws from the pool, which holds only A.
    const SymbolCell normal = source.randomSymbol();
    COMPARE_JSON(*normal, parseJson(R"({"name": "A", "image": "done.png"})"));
    QCOMPARE(enriched.size(), 2);
}

// With no symbols at all, filling and shuffling take no numbers and every cell stays empty.
void TestReelFill::gameWithoutSymbolsFillsNothing()
{
    ScriptedRandom random({});
    RandomSymbolSource source({}, random.source(), identity);
    ReelGrid grid = initGrid(source, {2, 3});
    QCOMPARE(grid.size(), 2);
    for (const ReelColumn& column : grid) {
        QCOMPARE(namesOf(column), (QStringList{"none", "none", "none"}));
    }
    grid[0][0] = SymbolEntry{{"name", "old"}};
    QList<int> counts = {0, 0};
    // Column 0 spins in a running round. The new top cell is empty, "old" moves down one row and
    // the bottom row drops off, so the column keeps three rows, and the call still reports a tick.
    QVERIFY(shuffleReels(grid, counts, {{true, false}, false, true, false}, source));
    QCOMPARE(namesOf(grid[0]), (QStringList{"none", "old", "none"}));
    QCOMPARE(random.taken(), 0);
}

void TestReelFill::initialGridAvoidsAThirdInARow()
{
    // Rows 1 and 2 draw A; row 3 draws A and its own five redraws give A too, so the grid draws
    // again and gets B; row 4 may repeat B (twice in a row is allowed).
    ScriptedRandom random({0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.9, 0.9});
    RandomSymbolSource source(symbolsFrom(kTwoSymbols), random.source(), identity);
    // The shape gives reels first, then rows: here one reel of four rows.
    const ReelGrid grid = initGrid(source, {1, 4});
    QCOMPARE(namesOf(grid.first()), (QStringList{"A", "A", "B", "B"}));
    QVERIFY(random.usedUp());
}

void TestReelFill::shuffleTick()
{
    ScriptedRandom random({0.1, 0.9});
    RandomSymbolSource source(symbolsFrom(kTwoSymbols), random.source(), identity);
    ReelGrid grid = gridOfNames({{"a0", "a1", "a2"}, {"b0", "b1", "b2"}, {"c0", "c1", "c2"}});
    QList<int> counts = {4, 4, 4};
    // Outside a round (the idle scroll between free spins) the flags alone drive the tick.
    QVERIFY(shuffleReels(grid, counts, {{true, false, true}, false, false, false}, source));
    QCOMPARE(namesOf(grid[0]), (QStringList{"A", "a0", "a1"}));
    QCOMPARE(namesOf(grid[1]), (QStringList{"b0", "b1", "b2"}));
    QCOMPARE(namesOf(grid[2]), (QStringList{"B", "c0", "c1"}));
    // Each spinning column that has an entry in counts goes up by one, from 4 to 5.
    QCOMPARE(counts, (QList<int>{5, 4, 5}));
    QVERIFY(random.usedUp());
}

void TestReelFill::shuffleTickInTurbo()
{
    // The round runs, so each new cell first asks for a wild preview (0.9: none).
    ScriptedRandom random({0.9, 0.1, 0.9, 0.9});
    RandomSymbolSource source(symbolsFrom(kTwoSymbols), random.source(), identity);
    ReelGrid grid = gridOfNames({{"a0", "a1", "a2", "a3"}, {"b0", "b1", "b2", "b3"}});
    QList<int> counts = {0}; // a shorter list counts only the columns it has
    // With the first flag set, the spinning column 1 takes two new cells in one tick. Each cell
    // spends 0.9 on a preview, then a pool number: 0.1 gives A, then 0.9 gives B. Each new cell
    // goes on top, so B ends above A, and b2 and b3 drop off.
    QVERIFY(shuffleReels(grid, counts, {{false, true}, true, true, false}, source));
    QCOMPARE(namesOf(grid[1]), (QStringList{"B", "A", "b0", "b1"}));
    QCOMPARE(namesOf(grid[0]), (QStringList{"a0", "a1", "a2", "a3"}));
    QCOMPARE(counts, QList<int>{0});
    QVERIFY(random.usedUp());
}

void TestReelFill::shuffleTickWithoutAnythingSpinning()
{
    ScriptedRandom random({});
    RandomSymbolSource source(symbolsFrom(kTwoSymbols), random.source(), identity);
    ReelGrid grid = gridOfNames({{"a0", "a1"}});
    QList<int> counts = {0};
    // With no column spinning and no round running, the tick reports false and leaves the grid
    // alone.
    QVERIFY(!shuffleReels(grid, counts, {{false}, true, false, false}, source));
    QCOMPARE(namesOf(grid[0]), (QStringList{"a0", "a1"}));
    // A running round ticks (the counter moves) even with every reel stopped.
    QVERIFY(shuffleReels(grid, counts, {{false}, false, true, false}, source));
    QCOMPARE(namesOf(grid[0]), (QStringList{"a0", "a1"}));
    QCOMPARE(random.taken(), 0);
}

void TestReelFill::shuffleKeepsTheFirstColumnsRowCount()
{
    ScriptedRandom random({0.1, 0.9});
    RandomSymbolSource source(symbolsFrom(kTwoSymbols), random.source(), identity);
    // The columns hold three, one and zero rows; shuffled columns are sized to the first column's
    // three rows.
    ReelGrid grid = gridOfNames({{"a0", "a1", "a2"}, {"b0"}});
    grid.append(ReelColumn{});
    QList<int> counts;
    // An empty counts list counts no column. Column 1 gets A on top and is padded with empty cells
    // to three rows, column 2 gets B and two empty cells, and column 0 does not spin.
    QVERIFY(shuffleReels(grid, counts, {{false, true, true}, false, false, false}, source));
    QCOMPARE(namesOf(grid[1]), (QStringList{"A", "b0", "none"}));
    QCOMPARE(namesOf(grid[2]), (QStringList{"B", "none", "none"}));
}

// Runs every test slot of the class through Qt Test and returns its status, which is non-zero when
// a test failed.
int runReelFillTests(int argc, char** argv)
{
    TestReelFill tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "test_reel_fill.moc"
