/*
 * Fills the reels with random symbols while they spin and before the backend's grid lands.
 * RandomSymbolSource owns the game's symbols, a random source and an enricher. It builds the
 * NormalPool on first use and keeps the recent names that initGrid and shuffleReels share through
 * randomSymbol. initGrid fills a fresh grid without wild preview, while shuffleReels pushes new
 * draws into the spinning columns each tick and counts the shifts per reel. All randomness comes
 * from the RandomSource, so a scripted source makes the fill repeatable.
 */
#include "screens/game/round/reel_fill.h"

#include "utils/json_read.h"

#include <QRandomGenerator>

namespace gameplay {

namespace {

constexpr double kDefaultWeight = 10.0;

} // namespace

RandomSource systemRandomSource()
{
    return [] { return QRandomGenerator::global()->generateDouble(); };
}

GridShape gridShape(const GameModel& game)
{
    // Each axis falls back on its own, so a game with 0 reels and 3 rows gets 5 reels of 3 rows.
    return {game.reelCount() < 1 ? kDefaultReelCount : game.reelCount(),
            game.rowCount() < 1 ? kDefaultRowCount : game.rowCount()};
}

bool gridMatchesShape(const ReelGrid& grid, const GridShape& shape)
{
    if (grid.size() != shape.reels) {
        return false;
    }
    for (const ReelColumn& column : grid) {
        if (column.size() != shape.rows) {
            return false;
        }
    }
    return true;
}

double symbolWeight(const SymbolEntry& symbol)
{
    // Whole-number text is tried before real text: "3" gives 3.0, "2.5" gives 2.5, and unparsable
    // text gives 10.
    const json_read::Json* value = json_read::present(symbol, "appearanceWeight");
    if (!value) {
        return kDefaultWeight;
    }
    const QString text = json_read::trimmedText(value);
    if (const std::optional<int> whole = json_read::parseWhole(text)) {
        return double(*whole);
    }
    return json_read::parseReal(text).value_or(kDefaultWeight);
}

QString symbolName(const SymbolCell& symbol)
{
    return symbol ? json_read::textForm(json_read::member(*symbol, "name")) : QString();
}

bool isWildSymbol(const SymbolEntry& symbol)
{
    return json_read::isTrue(json_read::member(symbol, "isWild"));
}

bool isScatterSymbol(const SymbolEntry& symbol)
{
    return json_read::isTrue(json_read::member(symbol, "isScatter"));
}

NormalPool NormalPool::build(const SymbolList& gameSymbols)
{
    NormalPool pool;
    for (const SymbolEntry& symbol : gameSymbols) {
        // Entries that are not objects never enter the pool, in either pass.
        if (symbol.is_object() && !isWildSymbol(symbol) && !isScatterSymbol(symbol)) {
            pool.entries.append(symbol);
        }
    }
    // A game whose symbols are all wild or scatter still fills its reels, drawing from those
    // symbols.
    if (pool.entries.isEmpty()) {
        for (const SymbolEntry& symbol : gameSymbols) {
            if (symbol.is_object()) {
                pool.entries.append(symbol);
            }
        }
    }
    for (const SymbolEntry& symbol : pool.entries) {
        // The total is summed once here, while weightedPick recomputes each entry's weight as it
        // walks, so both use the same symbolWeight.
        pool.totalWeight += symbolWeight(symbol);
    }
    return pool;
}

const SymbolEntry& weightedPick(const NormalPool& pool, double unit)
{
    // The empty map is static, so the returned reference stays valid after the call.
    static const SymbolEntry kNoEntry = SymbolEntry::object();
    if (pool.isEmpty()) {
        return kNoEntry;
    }
    // With weights 10 and 30 the total is 40. Unit 0.2 leaves 8 − 10 < 0 and picks the first
    // entry; unit 0.3 leaves 12, then 2, then −28 and picks the second.
    double remaining = unit * pool.totalWeight;
    for (const SymbolEntry& symbol : pool.entries) {
        remaining -= symbolWeight(symbol);
        if (remaining <= 0) {
            return symbol;
        }
    }
    return pool.entries.last();
}

RandomSymbolSource::RandomSymbolSource(SymbolList gameSymbols, RandomSource random, SymbolEnricher enrich)
    : m_gameSymbols(std::move(gameSymbols)), m_random(std::move(random)), m_enrich(std::move(enrich))
{
}

const NormalPool& RandomSymbolSource::pool()
{
    // The pool is built lazily, and after dropPool it is rebuilt from m_gameSymbols on the next
    // draw.
    if (!m_pool) {
        m_pool = NormalPool::build(m_gameSymbols);
    }
    return *m_pool;
}

SymbolEntry RandomSymbolSource::weightedPickNormal()
{
    return weightedPick(pool(), m_random());
}

SymbolCell RandomSymbolSource::randomSymbol(const DrawOptions& options)
{
    if (m_gameSymbols.isEmpty()) {
        return std::nullopt;
    }
    // The preview roll takes one random number whenever preview is allowed and a round runs, even
    // when the game has no wild. In that case the draw falls through to the pool, and a scripted
    // source must allow for the extra number.
    if (options.allowWildPreview && options.roundRunning) {
        const double chance = options.freeSpinMode ? kWildPreviewChanceFreeSpins : kWildPreviewChance;
        if (m_random() < chance) {
            for (const SymbolEntry& symbol : m_gameSymbols) {
                if (symbol.is_object() && isWildSymbol(symbol)) {
                    // A preview returns the first wild in game order and leaves the recent names
                    // untouched.
                    return m_enrich(symbol);
                }
            }
        }
    }
    if (pool().isEmpty()) {
        return std::nullopt;
    }
    SymbolEntry pick = weightedPickNormal();
    QString name = symbolName(pick);
    // A name already seen twice among the recent names is redrawn up to five times, stopping at
    // the first different name. A one-entry pool can never give a different name, so it skips the
    // redraws.
    if (m_recentNames.count(name) >= 2 && pool().entries.size() > 1) {
        for (int attempt = 0; attempt < kRedrawAttempts; ++attempt) {
            pick = weightedPickNormal();
            if (symbolName(pick) != name) {
                break;
            }
        }
        // If every redraw gives the same name, the last draw is kept and its name is still
        // recorded.
        name = symbolName(pick);
    }
    m_recentNames.append(name);
    while (m_recentNames.size() > kRecentNamesKept) {
        m_recentNames.removeFirst();
    }
    return m_enrich(pick);
}

ReelGrid initGrid(RandomSymbolSource& source, const GridShape& shape)
{
    // Clearing here keeps earlier draws out of the new grid's anti-repeat checks.
    source.clearRecentNames();
    ReelGrid grid;
    grid.reserve(shape.reels);
    for (int reel = 0; reel < shape.reels; ++reel) {
        ReelColumn column;
        column.reserve(shape.rows);
        QString runName;
        int runLength = 0;
        for (int row = 0; row < shape.rows; ++row) {
            // Default options mean no wild preview in a fresh grid. These draws still pass through
            // the pool's anti-repeat rule, which spans all columns.
            SymbolCell symbol = source.randomSymbol();
            QString name = symbolName(symbol);
            // With runName "A" and runLength 2, a third "A" sets off up to five redraws for this
            // cell.
            if (runLength >= 2 && name == runName) {
                for (int attempt = 0; attempt < kRedrawAttempts && name == runName; ++attempt) {
                    symbol = source.randomSymbol();
                    name = symbolName(symbol);
                }
                // Whatever the last redraw gave starts a new run, even the same name.
                runLength = 0;
            }
            if (runLength > 0 && name == runName) {
                ++runLength;
            } else {
                runName = name;
                runLength = 1;
            }
            column.append(std::move(symbol));
        }
        grid.append(std::move(column));
    }
    return grid;
}

bool shuffleTickApplies(const ShuffleTick& tick)
{
    return tick.roundRunning || tick.reelSpinning.contains(true);
}

bool shuffleReels(ReelGrid& grid, QList<int>& reelTickCounts, const ShuffleTick& tick,
                  RandomSymbolSource& source)
{
    if (!shuffleTickApplies(tick)) {
        return false;
    }
    // Every spinning column is brought to the first column's length.
    const qsizetype rows = grid.isEmpty() ? kDefaultRowCount : grid.first().size();
    const int shifts = tick.turboSpin ? 2 : 1;
    const DrawOptions options{true, tick.roundRunning, tick.freeSpinMode};
    for (qsizetype reel = 0; reel < grid.size(); ++reel) {
        if (reel >= tick.reelSpinning.size() || !tick.reelSpinning.at(reel)) {
            continue;
        }
        ReelColumn& column = grid[reel];
        for (int shift = 0; shift < shifts; ++shift) {
            // Each prepend pushes the column down one row. In turbo a 4-row column grows to 6
            // here, and the resize drops its bottom two.
            column.prepend(source.randomSymbol(options));
        }
        column.resize(rows);
        // Counts are kept only for reels that reelTickCounts covers; tickWaitTarget in the landing
        // code waits on these counts.
        if (reel < reelTickCounts.size()) {
            reelTickCounts[reel] += shifts;
        }
    }
    return true;
}

} // namespace gameplay
