#pragma once

#include "models/game_model.h"
#include "screens/game/round/symbol_cell.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The random reel fill: the grid's shape, the weighted pool of ordinary symbols, the anti-repeat
// rule, the wild preview while a round runs, and one shuffle tick. None of it decides an outcome;
// the backend's grid replaces each column when it lands.
namespace gameplay {

using ReelColumn = QList<SymbolCell>;
// Column-major: grid[reel][row].
using ReelGrid = QList<ReelColumn>;

// A uniform number in [0, 1) per call. Tests script it.
using RandomSource = std::function<double()>;
// Draws from the process's random generator.
RandomSource systemRandomSource();
// Completes a drawn definition for the reels (the screen passes its enrichment cache).
using SymbolEnricher = std::function<SymbolEntry(const SymbolEntry&)>;

inline constexpr int kDefaultReelCount = 5;
inline constexpr int kDefaultRowCount = 4;
// Chance that a new cell of a spinning reel previews a wild.
inline constexpr double kWildPreviewChanceFreeSpins = 0.22;
inline constexpr double kWildPreviewChance = 0.14;
// Names remembered by the anti-repeat rule, and how often a draw is retried.
inline constexpr int kRecentNamesKept = 8;
inline constexpr int kRedrawAttempts = 5;

struct GridShape {
    int reels = kDefaultReelCount;
    int rows = kDefaultRowCount;
    bool operator==(const GridShape&) const = default;
};
// The game's reel and row counts; a value below 1 takes the default (5 reels, 4 rows).
GridShape gridShape(const GameModel& game);
// True when grid has exactly shape's columns, each of shape's rows.
bool gridMatchesShape(const ReelGrid& grid, const GridShape& shape);

// "appearanceWeight" as an integer text, else a real text, else 10 (also when absent).
double symbolWeight(const SymbolEntry& symbol);
// A symbol's "name" as text; "" for a map without one and for no symbol.
QString symbolName(const SymbolCell& symbol);
bool isWildSymbol(const SymbolEntry& symbol);
bool isScatterSymbol(const SymbolEntry& symbol);

// The ordinary symbols of the random fill: the game's own map entries that are neither wild nor
// scatter, or every map entry when none qualifies.
struct NormalPool {
    SymbolList entries;
    double totalWeight = 0.0;

    static NormalPool build(const SymbolList& gameSymbols);
    bool isEmpty() const { return entries.isEmpty(); }
};
// The entry where unit (in [0, 1)) times the total weight runs out; the last entry when rounding
// or odd weights pass the end; an empty map for an empty pool.
const SymbolEntry& weightedPick(const NormalPool& pool, double unit);

// How a draw may preview a wild.
struct DrawOptions {
    bool allowWildPreview = false; // only the shuffle of spinning reels asks for it
    bool roundRunning = false;
    bool freeSpinMode = false;
};

// The random symbol draws of one game screen: the pool (built on the first draw and kept), the
// recent names of the anti-repeat rule, and the random source.
class RandomSymbolSource final {
public:
    RandomSymbolSource(SymbolList gameSymbols, RandomSource random, SymbolEnricher enrich);

    // One enriched symbol: a wild preview when options allow it and the dice say so, else a
    // weighted pick from the pool that avoids a name drawn twice among the recent ones. Nothing
    // when the game has no symbols or the pool is empty.
    SymbolCell randomSymbol(const DrawOptions& options = {});
    // One weighted draw from the pool, not enriched (an empty map for an empty pool).
    SymbolEntry weightedPickNormal();

    // The pool, built when missing.
    const NormalPool& pool();
    bool hasPool() const { return m_pool.has_value(); }
    void dropPool() { m_pool.reset(); }
    // Names of the last draws from the pool, oldest first.
    const QStringList& recentNames() const { return m_recentNames; }
    void clearRecentNames() { m_recentNames.clear(); }

private:
    SymbolList m_gameSymbols;
    RandomSource m_random;
    SymbolEnricher m_enrich;
    std::optional<NormalPool> m_pool;
    QStringList m_recentNames;
};

// A fresh grid of shape filled top to bottom with draws without wild preview; a name is redrawn
// (up to kRedrawAttempts times) rather than appear a third time in a row. Clears the recent names.
ReelGrid initGrid(RandomSymbolSource& source, const GridShape& shape);

// What one shuffle tick reads from the screen's state.
struct ShuffleTick {
    QList<bool> reelSpinning;
    bool turboSpin = false; // two rows per tick instead of one
    bool roundRunning = false;
    bool freeSpinMode = false;
};
// True when a tick does anything: a round runs or some reel is flagged spinning.
bool shuffleTickApplies(const ShuffleTick& tick);
// One tick: each spinning column shifts down one row (two in turbo) with a new random symbol
// (wild preview allowed) on top, every column kept at the first column's row count (4 for an
// empty grid); reelTickCounts counts the shifts of each column it has an entry for. Gives false,
// touching nothing, when the tick does not apply.
bool shuffleReels(ReelGrid& grid, QList<int>& reelTickCounts, const ShuffleTick& tick,
                  RandomSymbolSource& source);

} // namespace gameplay
