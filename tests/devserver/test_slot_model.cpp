/*
 * Exercises the slot model's functions directly: grid drawing, ways evaluation with substituting
 * wilds and per-cell multipliers, scatter pays and free-spin awards, and a long simulation of
 * return to player. The two helpers let each test write a grid as symbol names in screen rows,
 * while the model stores it reel-major as grid[reel][row]. The drawing tests seed SlotModel::Rng
 * with fixed values, so every run sees the same grids. Each evaluate call takes the config, a
 * grid, a multiplier per cell, a stake and a free-spin flag, and the tests check the returned wins
 * against hand-worked numbers.
 */
#include "core/slot_model.h"

#include <QTest>

namespace {

// Looks up a symbol by name and unwraps the result with value(), so the tests can name symbols
// instead of using raw indices.
int sym(const SlotConfig& config, const char* name)
{
    return SlotModel::symbolIndex(config, name).value();
}

// A 5 x 4 grid from rows of names, written as the player sees them (row by row).
Grid gridFromRows(const SlotConfig& config, const std::vector<std::vector<const char*>>& rows)
{
    // Reels form the outer vector and rows the inner one, so the rows given here are transposed:
    // rows[1][0], "lion" in the ways test, lands in grid[0][1].
    Grid grid(config.reels, std::vector<int>(config.rows));
    for (int row = 0; row < config.rows; ++row) {
        for (int reel = 0; reel < config.reels; ++reel)
            grid[reel][row] = sym(config, rows[row][reel]);
    }
    return grid;
}

} // namespace

class TestSlotModel final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void drawnGridsHaveTheGameShape_data();
    void drawnGridsHaveTheGameShape();
    void waysCountFromTheLeftWithWildsSubstituting();
    void freeSpinWildMultipliersScaleTheWays();
    void scattersPayAnywhereAndAward_data();
    void scattersPayAnywhereAndAward();
    void listedWinsAddUpToTheTotalUnderTheCap();
    void returnToPlayerLiesBetween94And97Percent();
};

// Besides 5 x 4, the shape rows check that drawGrid follows the config's reel and row counts
// instead of a fixed size.
void TestSlotModel::drawnGridsHaveTheGameShape_data()
{
    QTest::addColumn<int>("reels");
    QTest::addColumn<int>("rows");
    QTest::newRow("5x4") << 5 << 4;
    QTest::newRow("3x3") << 3 << 3;
    QTest::newRow("6x5") << 6 << 5;
}

void TestSlotModel::drawnGridsHaveTheGameShape()
{
    QFETCH(int, reels);
    QFETCH(int, rows);
    const SlotConfig config = SlotModel::standardConfig(reels, rows);
    SlotModel::Rng rng(7);
    for (int i = 0; i < 2000; ++i) {
        // Odd iterations pass true for the flag and even ones pass false, so each kind of draw is
        // checked on 1000 grids.
        const Grid grid = SlotModel::drawGrid(config, i % 2 == 1, rng);
        QCOMPARE(int(grid.size()), reels);
        for (int reel = 0; reel < reels; ++reel) {
            QCOMPARE(int(grid[reel].size()), rows);
            int scatters = 0;
            for (int cell : grid[reel]) {
                scatters += SlotModel::isScatter(config, cell);
                // Wilds stand on the inner reels only.
                if (reel == 0 || reel == reels - 1)
                    QVERIFY(!SlotModel::isWild(config, cell));
            }
            // Each reel holds at most one scatter.
            QVERIFY(scatters <= 1);
        }
    }
}

void TestSlotModel::waysCountFromTheLeftWithWildsSubstituting()
{
    const SlotConfig config = SlotModel::standardConfig();
    // lion on reel 0 (two cells), reel 1 (one lion, one wild), reel 2 (one lion); reel 3 has none.
    const Grid grid = gridFromRows(config, {{"lion", "lion", "lion", "K", "Q"},
                                            {"lion", "wild", "J", "Q", "J"},
                                            {"A", "10", "K", "J", "10"},
                                            {"Q", "J", "10", "A", "K"}});
    const SpinOutcome outcome =
        SlotModel::evaluate(config, grid, SlotModel::unitMultipliers(config), 800, false);
    const auto lion = std::find_if(outcome.wins.begin(), outcome.wins.end(),
                                   [&](const SpinWinLine& w) { return w.symbol == sym(config, "lion"); });
    QVERIFY(lion != outcome.wins.end());
    QCOMPARE(lion->matchCount, 3);
    // Reel 0 has two lions, reel 1 has a lion and a wild (two), and reel 2 has one lion, which
    // gives 2 x 2 x 1 = 4 ways; reel 3 has no lion, so the match stops at three.
    QCOMPARE(lion->ways, std::int64_t{4}); // 2 x 2 x 1
    // The amount is 10 times the three-match pay times 4 ways, with pays indexed by match count.
    QCOMPARE(lion->amount, std::int64_t{10} * config.symbols[sym(config, "lion")].pays[3] * 4);
    // The five cells are the two lions on reel 0, the lion and the wild on reel 1, and the lion on
    // reel 2; (1, 1) is the wild as (reel, row).
    QCOMPARE(int(lion->cells.size()), 5);
    QVERIFY(std::find(lion->cells.begin(), lion->cells.end(), std::make_pair(1, 1)) != lion->cells.end());
    // The wild also completes other symbols that reach it: none here reaches three reels.
    QCOMPARE(int(outcome.wins.size()), 1);
    QCOMPARE(outcome.totalWin, lion->amount);
    QCOMPARE(outcome.awardedFreeSpins, 0);
}

void TestSlotModel::freeSpinWildMultipliersScaleTheWays()
{
    const SlotConfig config = SlotModel::standardConfig();
    const Grid grid = gridFromRows(config, {{"A", "wild", "A", "K", "Q"},
                                            {"J", "A", "10", "Q", "J"},
                                            {"10", "10", "K", "J", "10"},
                                            {"Q", "J", "10", "10", "K"}});
    CellMultipliers multipliers = SlotModel::unitMultipliers(config);
    // Row 0 of reel 1 is the wild's cell, so only the way through the wild gets the 3.
    multipliers[1][0] = 3;
    const SpinOutcome paid = SlotModel::evaluate(config, grid, multipliers, 80, false);
    const SpinOutcome free = SlotModel::evaluate(config, grid, multipliers, 80, true);
    auto winOf = [&](const SpinOutcome& o) {
        return *std::find_if(o.wins.begin(), o.wins.end(),
                             [&](const SpinWinLine& w) { return w.symbol == sym(config, "A"); });
    };
    // Reel 1 holds an A and a wild: 2 ways; in free spins the wild way counts 3 times.
    QCOMPARE(winOf(paid).ways, std::int64_t{2});
    QCOMPARE(winOf(paid).wildMultiplier, 1);
    QCOMPARE(winOf(free).ways, std::int64_t{2});
    QCOMPARE(winOf(free).wildMultiplier, 3);
    // Paid, the two ways count 1 + 1 = 2; free, they count 1 + 3 = 4, so the amount is the paid
    // amount times 4 / 2 while ways still reports 2.
    QCOMPARE(winOf(free).amount, winOf(paid).amount * 4 / 2);
}

void TestSlotModel::scattersPayAnywhereAndAward_data()
{
    QTest::addColumn<int>("scatters");
    QTest::addColumn<bool>("freeSpin");
    QTest::addColumn<int>("award");
    QTest::addColumn<int>("payMultiple");
    QTest::newRow("2 paid") << 2 << false << 0 << 0;
    // Columns: scatters on the grid, the free-spin flag, the spins awarded, and the total win as a
    // multiple of the stake.
    QTest::newRow("3 paid") << 3 << false << 8 << 2;
    QTest::newRow("4 paid") << 4 << false << 12 << 10;
    QTest::newRow("5 paid") << 5 << false << 15 << 50;
    QTest::newRow("2 free: a retrigger, never scatters without an award") << 2 << true << 5 << 0;
    QTest::newRow("3 free") << 3 << true << 8 << 2;
    QTest::newRow("5 free") << 5 << true << 20 << 50;
}

void TestSlotModel::scattersPayAnywhereAndAward()
{
    QFETCH(int, scatters);
    QFETCH(bool, freeSpin);
    QFETCH(int, award);
    QFETCH(int, payMultiple);
    const SlotConfig config = SlotModel::standardConfig();
    // A losing grid gives a baseline with no ways win, so any total comes from the scatters alone.
    Grid grid = SlotModel::losingGrid(config);
    for (int reel = 0; reel < scatters; ++reel)
        grid[reel][reel % config.rows] = sym(config, "scatter");
    const SpinOutcome outcome =
        SlotModel::evaluate(config, grid, SlotModel::unitMultipliers(config), 400, freeSpin);
    QCOMPARE(outcome.scatterCount, scatters);
    QCOMPARE(outcome.awardedFreeSpins, award);
    // The scatter pays the stake (400) times the multiple wherever the scatters stand.
    QCOMPARE(outcome.totalWin, std::int64_t{400} * payMultiple);
    const bool listed = std::any_of(outcome.wins.begin(), outcome.wins.end(),
                                    [](const SpinWinLine& w) { return w.isScatter; });
    // A scatter entry is listed only when it awards spins or pays.
    QCOMPARE(listed, award > 0 || payMultiple > 0);
}

void TestSlotModel::listedWinsAddUpToTheTotalUnderTheCap()
{
    const SlotConfig config = SlotModel::standardConfig();
    SlotModel::Rng rng(99);
    // 20000 free-spin evaluations with drawn multipliers cover many wins and the cap.
    for (int i = 0; i < 20000; ++i) {
        const Grid grid = SlotModel::drawGrid(config, true, rng);
        const SpinOutcome outcome =
            SlotModel::evaluate(config, grid, SlotModel::drawMultipliers(config, grid, rng), 80, true);
        std::int64_t sum = 0;
        for (const SpinWinLine& win : outcome.wins) {
            sum += win.amount;
            for (const auto& [reel, row] : win.cells)
                QVERIFY(reel >= 0 && reel < config.reels && row >= 0 && row < config.rows);
        }
        // The listed amounts must add up exactly to the total, so a capped total has to show in
        // the listed amounts too.
        QCOMPARE(sum, outcome.totalWin);
        // No outcome exceeds the stake (80) times the config's maxWinMultiple.
        QVERIFY(outcome.totalWin <= std::int64_t{80} * config.maxWinMultiple);
    }
}

void TestSlotModel::returnToPlayerLiesBetween94And97Percent()
{
    // A million paid spins (and the free spins they award) at a fixed seed: the estimate's
    // standard error is about half a percentage point around the model's 95.3 %.
    const RtpReport report = SlotModel::simulate(SlotModel::standardConfig(), 1'000'000, 20240501);
    qInfo("RTP %.4f, a free-spin round every %.1f spins, a big win every %.1f spins", report.rtp(),
          double(report.paidSpins) / double(report.freeRounds),
          double(report.paidSpins) / double(report.bigWins));
    QVERIFY2(report.rtp() >= 0.94 && report.rtp() <= 0.97, qPrintable(QString::number(report.rtp())));
    // A newcomer sees the features within minutes of play.
    QVERIFY(report.paidSpins / report.freeRounds <= 100);
    QVERIFY(report.paidSpins / report.bigWins <= 50);
    // At least one spin with multipliers per ten free spins.
    QVERIFY(report.multiplierSpins * 10 >= report.freeSpins);
}

// A test main without a GUI application; the moc include is needed because the Q_OBJECT class sits
// in this source file.
QTEST_GUILESS_MAIN(TestSlotModel)
#include "test_slot_model.moc"
