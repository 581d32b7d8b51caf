/*
 * Models a ways-to-win slot: a symbol table with pays and per-reel weights, random draws of grids
 * and wild multipliers, the evaluation of one grid into wins, and a simulator that plays many
 * rounds to measure return. standardConfig expands the fixed table into a SlotConfig. drawGrid and
 * drawMultipliers use a caller-supplied Rng, so a seeded run repeats exactly. evaluate is pure: it
 * pays each normal symbol by counting matching or wild cells reel by reel from the left, then adds
 * the scatter result and applies the win cap. simulate chains these the way a round plays: a paid
 * spin, then free spins that can retrigger until none remain.
 */
#include "core/slot_model.h"

#include <algorithm>
#include <numeric>

namespace {

// One row of the fixed table. pays is indexed by the number of matching reels (0 to 7), and the
// two weights apply on every reel, in base and in free spins.
struct SymbolRow {
    const char* name;
    SymbolKind kind;
    std::array<int, 8> pays;
    int baseWeight;
    int freeWeight;
};

// Pays per way in units of bet / 80, for 3, 4 and 5 (and more) matching reels.
constexpr SymbolRow kSymbols[] = {
    {"lion", SymbolKind::Normal, {0, 0, 0, 50, 120, 400, 400, 400}, 5, 5},
    {"buffalo", SymbolKind::Normal, {0, 0, 0, 36, 90, 300, 300, 300}, 6, 6},
    {"antelope", SymbolKind::Normal, {0, 0, 0, 28, 60, 200, 200, 200}, 7, 7},
    {"eagle", SymbolKind::Normal, {0, 0, 0, 24, 50, 150, 150, 150}, 8, 8},
    {"A", SymbolKind::Normal, {0, 0, 0, 11, 25, 80, 80, 80}, 11, 11},
    {"K", SymbolKind::Normal, {0, 0, 0, 10, 20, 70, 70, 70}, 11, 11},
    {"Q", SymbolKind::Normal, {0, 0, 0, 8, 16, 60, 60, 60}, 12, 12},
    {"J", SymbolKind::Normal, {0, 0, 0, 5, 12, 50, 50, 50}, 13, 13},
    {"10", SymbolKind::Normal, {0, 0, 0, 4, 10, 40, 40, 40}, 14, 14},
    {"wild", SymbolKind::Wild, {}, 3, 4},
    {"scatter", SymbolKind::Scatter, {}, 3, 1},
};

// Returns the value of the largest threshold that does not exceed count, relying on the map's
// ascending order, or 0 below the first threshold. For example, with {3:8, 4:12, 5:15}, count 6
// gives 15 and count 2 gives 0.
int rangeAt(const std::map<int, int>& table, int count)
{
    int value = 0;
    for (const auto& [threshold, v] : table) {
        if (count >= threshold)
            value = v;
    }
    return value;
}

// Draws r in [0, total) and subtracts each weight in turn, so index i is chosen with probability
// weights[i]/total and zero weights are never chosen. For example, with weights {5, 6}, r = 7
// becomes 2 and then -4, giving index 1. total must be at least 1.
int drawWeighted(const std::vector<int>& weights, int total, SlotModel::Rng& rng)
{
    std::uniform_int_distribution<int> pick(0, total - 1);
    int r = pick(rng);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        r -= weights[i];
        if (r < 0)
            return static_cast<int>(i);
    }
    // This line is reached only if total exceeds the sum of the weights.
    return static_cast<int>(weights.size()) - 1;
}

} // namespace

SlotConfig SlotModel::standardConfig(int reels, int rows)
{
    SlotConfig config;
    // A reel or row count below 1 is raised to 1.
    config.reels = std::max(1, reels);
    config.rows = std::max(1, rows);
    for (const SymbolRow& row : kSymbols) {
        SymbolDef def;
        def.name = row.name;
        def.kind = row.kind;
        def.pays = row.pays;
        for (int reel = 0; reel < config.reels; ++reel) {
            // Wilds stand only on the inner reels, so no way is ever made of wilds alone.
            const bool wildReel = reel > 0 && reel < config.reels - 1;
            // With 5 reels, reels 1 to 3 carry wild weight 3 (4 in free spins), while reels 0 and
            // 4 carry 0.
            const bool blocked = row.kind == SymbolKind::Wild && !wildReel;
            def.baseWeights.push_back(blocked ? 0 : row.baseWeight);
            def.freeWeights.push_back(blocked ? 0 : row.freeWeight);
        }
        config.symbols.push_back(def);
    }
    // Multipliers 2, 3 and 5 come up 70, 25 and 5 times in 100. Free spins retrigger from as few
    // as 2 scatters, and scatter pays multiply the whole bet.
    config.wildMultiplierWeights = {{2, 70}, {3, 25}, {5, 5}};
    config.baseAwards = {{3, 8}, {4, 12}, {5, 15}};
    config.freeAwards = {{2, 5}, {3, 8}, {4, 15}, {5, 20}};
    config.scatterPays = {{3, 2}, {4, 10}, {5, 50}};
    return config;
}

// A linear search that returns the first symbol with the name.
std::optional<int> SlotModel::symbolIndex(const SlotConfig& config, std::string_view name)
{
    for (std::size_t i = 0; i < config.symbols.size(); ++i) {
        if (config.symbols[i].name == name)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

bool SlotModel::isWild(const SlotConfig& config, int symbol)
{
    return symbol >= 0 && symbol < static_cast<int>(config.symbols.size()) &&
           config.symbols[symbol].kind == SymbolKind::Wild;
}

bool SlotModel::isScatter(const SlotConfig& config, int symbol)
{
    return symbol >= 0 && symbol < static_cast<int>(config.symbols.size()) &&
           config.symbols[symbol].kind == SymbolKind::Scatter;
}

Grid SlotModel::drawGrid(const SlotConfig& config, bool freeSpin, Rng& rng)
{
    Grid grid(config.reels, std::vector<int>(config.rows, 0));
    for (int reel = 0; reel < config.reels; ++reel) {
        std::vector<int> weights;
        for (const SymbolDef& def : config.symbols)
            weights.push_back((freeSpin ? def.freeWeights : def.baseWeights)[reel]);
        const int total = std::accumulate(weights.begin(), weights.end(), 0);
        // A reel holds at most one scatter, as a physical strip would.
        std::vector<int> noScatter = weights;
        for (std::size_t i = 0; i < noScatter.size(); ++i) {
            if (config.symbols[i].kind == SymbolKind::Scatter)
                noScatter[i] = 0;
        }
        const int totalNoScatter = std::accumulate(noScatter.begin(), noScatter.end(), 0);
        bool scatterPlaced = false;
        for (int row = 0; row < config.rows; ++row) {
            // Once a scatter lands, the later rows of that reel draw from weights with the scatter
            // zeroed, which spreads its share over the other symbols.
            const int symbol = scatterPlaced ? drawWeighted(noScatter, totalNoScatter, rng)
                                             : drawWeighted(weights, total, rng);
            scatterPlaced = scatterPlaced || isScatter(config, symbol);
            grid[reel][row] = symbol;
        }
    }
    return grid;
}

CellMultipliers SlotModel::unitMultipliers(const SlotConfig& config)
{
    return CellMultipliers(config.reels, std::vector<int>(config.rows, 1));
}

CellMultipliers SlotModel::drawMultipliers(const SlotConfig& config, const Grid& grid, Rng& rng)
{
    // Only wild cells draw a multiplier; every other cell stays at 1. The number of draws
    // therefore equals the number of wilds, and it shifts the Rng sequence for whatever comes
    // after.
    CellMultipliers multipliers = unitMultipliers(config);
    std::vector<int> weights;
    for (const auto& entry : config.wildMultiplierWeights)
        weights.push_back(entry.second);
    const int total = std::accumulate(weights.begin(), weights.end(), 0);
    if (total <= 0)
        return multipliers;
    // The bounds checks let a grid smaller than the config be passed without reading outside it.
    for (int reel = 0; reel < config.reels && reel < static_cast<int>(grid.size()); ++reel) {
        for (int row = 0; row < config.rows && row < static_cast<int>(grid[reel].size()); ++row) {
            if (isWild(config, grid[reel][row]))
                multipliers[reel][row] =
                    config.wildMultiplierWeights[drawWeighted(weights, total, rng)].first;
        }
    }
    return multipliers;
}

Grid SlotModel::losingGrid(const SlotConfig& config)
{
    // Two low symbols alternating across reels never line up three reels from the left.
    const int a = symbolIndex(config, "10").value_or(0);
    // Indices 0 and 1 are used when "10" or "J" is missing from the table.
    const int b = symbolIndex(config, "J").value_or(1);
    Grid grid(config.reels, std::vector<int>(config.rows, a));
    for (int reel = 0; reel < config.reels; ++reel) {
        for (int row = 0; row < config.rows; ++row)
            grid[reel][row] = (reel % 2 == 0) ? a : b;
    }
    return grid;
}

int SlotModel::awardFor(const SlotConfig& config, int scatterCount, bool freeSpin)
{
    return rangeAt(freeSpin ? config.freeAwards : config.baseAwards, scatterCount);
}

SpinOutcome SlotModel::evaluate(const SlotConfig& config, const Grid& grid,
                                const CellMultipliers& multipliers, std::int64_t bet, bool freeSpin)
{
    SpinOutcome outcome;
    // unit is bet / 80 truncated. Bet 800 gives 10, while bet 50 gives 0, so normal wins then pay
    // nothing.
    const std::int64_t unit = bet / 80;
    const int reels = std::min<int>(config.reels, static_cast<int>(grid.size()));
    // A missing row reads as -1, which matches no symbol and is not wild.
    auto cellAt = [&](int reel, int row) {
        return row < static_cast<int>(grid[reel].size()) ? grid[reel][row] : -1;
    };
    auto multiplierAt = [&](int reel, int row) {
        if (reel < static_cast<int>(multipliers.size()) && row < static_cast<int>(multipliers[reel].size()))
            return std::max(1, multipliers[reel][row]);
        return 1;
    };

    for (int symbol = 0; symbol < static_cast<int>(config.symbols.size()); ++symbol) {
        const SymbolDef& def = config.symbols[symbol];
        if (def.kind != SymbolKind::Normal)
            continue;
        SpinWinLine win;
        win.symbol = symbol;
        std::int64_t effectiveWays = 1;
        for (int reel = 0; reel < reels; ++reel) {
            std::int64_t count = 0;
            std::int64_t weighted = 0;
            std::vector<std::pair<int, int>> cells;
            for (int row = 0; row < config.rows; ++row) {
                const int cell = cellAt(reel, row);
                // A matching cell counts once toward ways. A wild also counts once toward ways,
                // but in free spins it adds its multiplier to weighted. For example, a lion and an
                // x3 wild on one reel give count 2 and weighted 4.
                if (cell == symbol) {
                    ++count;
                    weighted += 1;
                    cells.emplace_back(reel, row);
                } else if (isWild(config, cell)) {
                    ++count;
                    const int m = freeSpin ? multiplierAt(reel, row) : 1;
                    weighted += m;
                    win.wildMultiplier = std::max(win.wildMultiplier, m);
                    cells.emplace_back(reel, row);
                }
            }
            // The first reel with neither the symbol nor a wild ends the run, so matchCount is the
            // length of the run from reel 0.
            if (count == 0)
                break;
            ++win.matchCount;
            win.ways *= count;
            effectiveWays *= weighted;
            win.cells.insert(win.cells.end(), cells.begin(), cells.end());
        }
        // A run longer than the pay table reads its last entry.
        const int pay = def.pays[std::min<std::size_t>(win.matchCount, def.pays.size() - 1)];
        if (win.matchCount < config.minMatch || pay <= 0)
            continue;
        // Worked example: bet 800 gives unit 10. A lion on reels 0 to 2, with reel 1 holding a
        // lion and an x3 wild, gives effectiveWays 1 × 4 × 1. The win is then 10 × 50 × 4 = 2000.
        win.amount = unit * pay * effectiveWays;
        outcome.wins.push_back(win);
    }

    std::vector<std::pair<int, int>> scatterCells;
    for (int reel = 0; reel < reels; ++reel) {
        for (int row = 0; row < config.rows; ++row) {
            if (isScatter(config, cellAt(reel, row)))
                scatterCells.emplace_back(reel, row);
        }
    }
    // Scatters count anywhere on the grid, not only from the left.
    outcome.scatterCount = static_cast<int>(scatterCells.size());
    outcome.awardedFreeSpins = awardFor(config, outcome.scatterCount, freeSpin);
    const int scatterPay = rangeAt(config.scatterPays, outcome.scatterCount);
    // A scatter entry is listed when it pays or awards spins. In free spins, 2 scatters therefore
    // add an entry with amount 0.
    if (scatterPay > 0 || outcome.awardedFreeSpins > 0) {
        SpinWinLine win;
        win.symbol = symbolIndex(config, "scatter").value_or(-1);
        win.isScatter = true;
        win.matchCount = outcome.scatterCount;
        // For example, 3 scatters on a bet of 800 pay 800 × 2 = 1600.
        win.amount = bet * scatterPay;
        win.cells = scatterCells;
        outcome.wins.push_back(win);
    }

    // The cap trims the last wins first so that the listed amounts still add up to the total.
    std::int64_t room = bet * config.maxWinMultiple;
    for (SpinWinLine& win : outcome.wins) {
        win.amount = std::min(win.amount, room);
        room -= win.amount;
        outcome.totalWin += win.amount;
    }
    return outcome;
}

RtpReport SlotModel::simulate(const SlotConfig& config, std::int64_t paidSpins, std::uint64_t seed)
{
    RtpReport report;
    Rng rng(seed);
    // A bet of 800 makes unit exactly 10, so no pay is lost to truncation.
    const std::int64_t bet = 800;
    const CellMultipliers unit = unitMultipliers(config);
    for (std::int64_t i = 0; i < paidSpins; ++i) {
        ++report.paidSpins;
        report.totalBet += static_cast<double>(bet);
        const SpinOutcome paid = evaluate(config, drawGrid(config, false, rng), unit, bet, false);
        std::int64_t roundWin = paid.totalWin;
        // Retriggers add to remaining, and the loop ends only when no spins are left.
        int remaining = paid.awardedFreeSpins;
        if (remaining > 0)
            ++report.freeRounds;
        while (remaining > 0) {
            --remaining;
            ++report.freeSpins;
            const Grid grid = drawGrid(config, true, rng);
            const SpinOutcome free = evaluate(config, grid, drawMultipliers(config, grid, rng), bet, true);
            roundWin += free.totalWin;
            remaining += free.awardedFreeSpins;
            for (const SpinWinLine& win : free.wins) {
                // A free spin counts once toward multiplierSpins if any of its wins used a wild
                // above x1.
                if (win.wildMultiplier > 1) {
                    ++report.multiplierSpins;
                    break;
                }
            }
        }
        // A round counts as a big win when the paid spin and its free spins together return at
        // least 5 bets, which is 4000 here.
        if (roundWin >= 5 * bet)
            ++report.bigWins;
        report.totalWin += static_cast<double>(roundWin);
    }
    return report;
}
