/*
 * Turns the reply's "wins" into WinRecords with in-grid cell keys, and builds the status-line win
 * text. It also holds the small rules for wild-like symbols, multiplier badges and the timed
 * win-highlight cycle. buildWinList and winText read the same wins array independently: the first
 * filters and validates, while the second describes every map item. Whole numbers from the reply
 * go through json_read::textForm and parseWhole, with a default when that fails. The cycle
 * functions keep no state; the caller holds the current index and the elapsed time.
 */
#include "screens/game/round/win_records.h"

#include "screens/game/round/style.h"
#include "screens/game/round/symbol_resolution.h"
#include "utils/json_read.h"

namespace gameplay {

namespace {

using json_read::Json;

// Gives fallback when the value is absent or does not parse. The fallback -1 used for positions
// puts a missing "col" or "row" outside the grid.
int wholeFromText(const Json* value, int fallback)
{
    return json_read::parseWhole(json_read::textForm(value)).value_or(fallback);
}

// The cell key of a position, when it lies inside the grid.
std::optional<QString> positionKey(const Json& position, const GridShape& shape)
{
    // Both parts must parse and lie in [0, reels) and [0, rows). For example, with 5 reels, col 5
    // is rejected.
    if (position.is_object()) {
        const int column = wholeFromText(json_read::member(position, "col"), -1);
        const int row = wholeFromText(json_read::member(position, "row"), -1);
        if (column < 0 || column >= shape.reels || row < 0 || row >= shape.rows) {
            return std::nullopt;
        }
        return cellKey(column, row);
    }
    if (position.is_string()) {
        // A text names its cell only when it is one; anything else would light nothing and count
        // as a win on no cell.
        const auto cell = cellInGrid(QString::fromStdString(position.get<std::string>()), shape);
        return cell ? std::optional(cellKey(cell->first, cell->second)) : std::nullopt;
    }
    return std::nullopt;
}

// For {"symbol":"a","matchCount":3} this yields "A x3 (1 Ways)". Missing "ways" reads as 1,
// missing "matchCount" as 0, and a multiplier below 2 adds no "W" suffix.
QString winPiece(const Json& win)
{
    QString piece = json_read::textForm(json_read::member(win, "symbol")).toUpper();
    piece += QStringLiteral(" x") + QString::number(wholeFromText(json_read::member(win, "matchCount"), 0));
    piece += QStringLiteral(" (") + QString::number(wholeFromText(json_read::member(win, "ways"), 1)) +
             QStringLiteral(" Ways");
    const int multiplier = wholeFromText(json_read::member(win, "wildMultiplier"), 1);
    if (multiplier >= 2) {
        piece += QStringLiteral(" x") + QString::number(multiplier) + u'W';
    }
    return piece + u')';
}

} // namespace

QList<WinRecord> buildWinList(const nlohmann::json& wins, double totalWin, const GridShape& shape)
{
    QList<WinRecord> records;
    // The negated comparison also rejects a NaN totalWin.
    if (!wins.is_array() || !(totalWin > 0)) {
        return records;
    }
    for (const Json& item : wins) {
        if (!item.is_object()) {
            continue;
        }
        const double amount = json_read::real(item, "winAmount", 0.0);
        const Json* scatter = json_read::member(item, "isScatter");
        // A zero amount passes only when "isScatter" is a JSON boolean true; the string "true"
        // does not count here.
        if (amount <= 0 && !(scatter && scatter->is_boolean() && scatter->get<bool>())) {
            continue;
        }
        WinRecord record;
        if (const Json* positions = json_read::member(item, "positions");
            positions && positions->is_array()) {
            for (const Json& position : *positions) {
                if (std::optional<QString> key = positionKey(position, shape)) {
                    record.positions.append(*key);
                }
            }
        }
        // An item with no positions inside the grid is dropped even when its amount is positive,
        // so every record lights at least one cell.
        if (record.positions.isEmpty()) {
            continue;
        }
        record.symbol = json_read::textForm(json_read::member(item, "symbol"));
        record.winAmount = amount;
        record.wildMultiplier = wholeFromText(json_read::member(item, "wildMultiplier"), 1);
        records.append(std::move(record));
    }
    return records;
}

std::optional<QString> winText(const nlohmann::json& wins)
{
    // Unlike buildWinList, items are not filtered by amount or position, and totalWin is not
    // checked. A list holding only non-map items gives an empty string rather than nothing.
    if (!wins.is_array() || wins.empty()) {
        return std::nullopt;
    }
    QStringList pieces;
    for (const Json& item : wins) {
        if (item.is_object()) {
            pieces.append(winPiece(item));
        }
    }
    return pieces.join(QStringLiteral(" | "));
}

bool isWildLikeSymbol(const SymbolEntry& symbol)
{
    // Only the symbol's own keys count. A raw cell whose wildness comes only from its definition
    // must be completed before this test.
    return symbol.is_object() &&
           (isWildSymbol(symbol) ||
            isWildKeyword(json_read::trimmedText(json_read::member(symbol, "name")).toLower()));
}

bool anyRecordMultiplierAbove1(const QList<WinRecord>& records)
{
    return std::any_of(records.cbegin(), records.cend(),
                       [](const WinRecord& r) { return r.wildMultiplier > 1; });
}

bool anyReplyWinMultiplierAbove1(const nlohmann::json& wins)
{
    if (!wins.is_array()) {
        return false;
    }
    return std::any_of(wins.cbegin(), wins.cend(), [](const Json& item) {
        return item.is_object() && wholeFromText(json_read::member(item, "wildMultiplier"), 1) > 1;
    });
}

CellMultipliers applyWildMultipliersForWins(const CellMultipliers& replyMap, bool wasFreeSpin,
                                            bool freeSpinMode, bool wildMultiplierMode,
                                            const CellMultipliers& current)
{
    // In free spins, a non-empty reply map replaces current and keeps only values above 1. If
    // every reply value is 1, the result is empty, not current.
    if ((wasFreeSpin || freeSpinMode) && !replyMap.isEmpty()) {
        return multipliersAbove1(replyMap);
    }
    return wildMultiplierMode ? current : CellMultipliers();
}

bool shouldShowWildMultiplier(const QString& key, const CellMultipliers& wildMultipliers,
                              bool wildMultiplierMode, bool freeSpinMode, bool hasWinLines)
{
    // A key missing from the map reads as 1, so its badge never shows.
    const int value = wildMultipliers.value(key, 1);
    if (wildMultiplierMode) {
        return value > 1;
    }
    return freeSpinMode && hasWinLines && value > 1;
}

bool winCycleStarts(qsizetype winCount)
{
    return winCount > 0;
}

bool winCycleSteps(qsizetype winCount)
{
    return winCount >= 2;
}

// With first step F and period P, the index is 0 at F and 1 at F+P. With 3 wins it wraps back to 0
// at F+3P. Before F, or with fewer than two wins, -1 means all wins are lit.
int highlightedWinAt(qint64 elapsedMs, qsizetype winCount)
{
    if (!winCycleSteps(winCount) || elapsedMs < round_style::kWinCycleFirstStepMs) {
        return -1;
    }
    const qint64 ticks = (elapsedMs - round_style::kWinCycleFirstStepMs) / round_style::kWinCyclePeriodMs;
    return int(ticks % winCount);
}

// Wraps to 0 past the last win. A current of -1 yields 0, the first win.
int nextHighlightedWin(int current, qsizetype winCount)
{
    const int next = current + 1;
    return next >= winCount ? 0 : next;
}

} // namespace gameplay
