/*
 * Decides the sounds, text and cell multipliers that follow a winning spin. runWinStage is the
 * driver. It gathers the symbol win sounds, the win text and the wild-cell test. For spins that
 * began in free spins, it then chooses the cell multipliers from the stored map, the reply's map
 * or ones invented on wild-like cells, and appends the wild-win and free-spin award sounds.
 * playsNormalWinSound reads the finished WinStage flags. The functions return new values and leave
 * their inputs unchanged; the caller plays stage.sounds in order.
 */
#include "screens/game/round/win_sounds.h"

#include "screens/game/round/symbol_resolution.h"
#include "utils/json_read.h"

namespace gameplay {

namespace {

using json_read::Json;

// Invented multipliers never go on the first column nor beyond the fourth.
constexpr int kFirstInventedColumn = 1;
// Column indices are zero-based, so invented multipliers cover columns 1, 2 and 3.
constexpr int kLastInventedColumn = 3;
// Used when no win record carries a multiplier above 1.
constexpr int kDefaultInventedMultiplier = 2;

// The match is case-insensitive but untrimmed, against each definition's name text; the first
// match wins.
const SymbolEntry* symbolConfig(const SymbolList& gameSymbols, const QString& name)
{
    const QString lowered = name.toLower();
    for (const SymbolEntry& symbol : gameSymbols) {
        if (symbol.is_object() &&
            json_read::textForm(json_read::member(symbol, "name")).toLower() == lowered) {
            return &symbol;
        }
    }
    return nullptr;
}

// The completed copy's name takes precedence over the raw cell's. A cell whose completion carries
// a wild keyword name therefore counts even when the raw name does not.
bool isWildCell(const SymbolEntry& cell, const SymbolEntry& enriched)
{
    if (isWildSymbol(enriched) || isWildSymbol(cell)) {
        return true;
    }
    const Json* name = json_read::present(enriched, "name");
    if (!name) {
        name = json_read::present(cell, "name");
    }
    return isWildKeyword(json_read::trimmedText(name).toLower());
}

} // namespace

bool touchesWildCell(const QList<WinRecord>& records, const ReelGrid& grid, const GridShape& shape,
                     const SymbolEnricher& enrich)
{
    for (const WinRecord& record : records) {
        for (const QString& position : record.positions) {
            const auto cell = cellInGrid(position, shape);
            // Positions that parse but lie beyond the actual grid's columns or rows are skipped
            // rather than read.
            if (!cell || cell->first >= grid.size() || cell->second >= grid.at(cell->first).size()) {
                continue;
            }
            const SymbolCell& symbol = grid.at(cell->first).at(cell->second);
            // enrich runs for each non-empty map cell visited, and the scan stops at the first
            // wild.
            if (symbol && symbol->is_object() && isWildCell(*symbol, enrich(*symbol))) {
                return true;
            }
        }
    }
    return false;
}

QStringList symbolWinSounds(const QList<WinRecord>& records, const SymbolList& gameSymbols, bool freeAtStart,
                            const CellMultipliers& wildMultipliers)
{
    QStringList played;
    // In a free spin, any stored multiplier above 1 silences all symbol sounds.
    if (freeAtStart && anyAbove1(wildMultipliers)) {
        return played;
    }
    for (const WinRecord& record : records) {
        const SymbolEntry* config = symbolConfig(gameSymbols, record.symbol);
        if (!config) {
            continue;
        }
        if (freeAtStart && (isWildSymbol(*config) || isWildKeyword(record.symbol.trimmed().toLower()))) {
            continue;
        }
        // "winSoundUrl" is preferred when present. Duplicate URLs are dropped, so two wins of the
        // same symbol play one sound.
        const Json* source = json_read::present(*config, "winSoundUrl");
        if (!source) {
            source = json_read::present(*config, "animSoundUrl");
        }
        const QString url = json_read::textForm(source);
        if (!url.isEmpty() && !played.contains(url)) {
            played.append(url);
        }
    }
    return played;
}

CellMultipliers inventedMultipliers(const QList<WinRecord>& records, const ReelGrid& grid)
{
    int multiplier = kDefaultInventedMultiplier;
    // Records are scanned from the last one, so for record multipliers 3, 1, 5 the value 5 is
    // used.
    for (auto it = records.crbegin(); it != records.crend(); ++it) {
        if (it->wildMultiplier > 1) {
            multiplier = it->wildMultiplier;
            break;
        }
    }
    CellMultipliers placed;
    for (int c = kFirstInventedColumn; c <= kLastInventedColumn && c < grid.size(); ++c) {
        const ReelColumn& column = grid.at(c);
        for (int r = 0; r < column.size(); ++r) {
            if (column.at(r) && isWildLikeSymbol(*column.at(r))) {
                placed.insert(cellKey(c, r), multiplier);
            }
        }
    }
    return placed;
}

WinStage runWinStage(const WinStageInputs& in)
{
    WinStage stage;
    stage.wildMultipliers = in.wildMultipliers;

    // Sounds are chosen from the stored multipliers before these may be replaced below. A
    // multiplier adopted later from the reply therefore does not silence them.
    stage.sounds = symbolWinSounds(in.records, in.gameSymbols, in.freeAtStart, stage.wildMultipliers);
    stage.soundPlayed = !stage.sounds.isEmpty();
    stage.winText = winText(in.replyWins);
    stage.wildWin = touchesWildCell(in.records, in.grid, in.shape, in.enrich);

    // The reply's multiplier map holds the integers of its "wildMultipliers" map.
    stage.multiplierPresent = in.freeAtStart && stage.wildWin &&
                              (anyAbove1(stage.wildMultipliers) || anyAbove1(in.replyMultipliers));

    // A free-spin wild win with no multipliers gets the wild-win sound and the award sound here.
    // The award sound is appended even when the wild sound was already among the symbol sounds.
    if (in.freeAtStart && stage.wildWin && !stage.multiplierPresent) {
        if (!in.wildWinSoundUrl.isEmpty() && !stage.sounds.contains(in.wildWinSoundUrl)) {
            stage.sounds.append(in.wildWinSoundUrl);
            stage.wildSoundPlayed = true;
            stage.soundPlayed = true;
        }
        if (!in.freeSpinAwardSoundUrl.isEmpty()) {
            stage.sounds.append(in.freeSpinAwardSoundUrl);
        }
    }

    // This adoption happens only while the screen is shown. When it is hidden, the
    // multiplier-round step below may still adopt the reply's map.
    if (in.shown && in.freeAtStart && anyAbove1(in.replyMultipliers) && !anyAbove1(stage.wildMultipliers)) {
        stage.wildMultipliers = multipliersAbove1(in.replyMultipliers);
    }

    // multiplierRound is tested after that adoption, so on a hidden screen it can still become
    // true from the reply map alone.
    stage.multiplierRound =
        in.freeAtStart && in.totalWin > 0 &&
        (anyRecordMultiplierAbove1(in.records) || anyReplyWinMultiplierAbove1(in.replyWins) ||
         anyAbove1(stage.wildMultipliers) || anyAbove1(in.replyMultipliers));

    // The fallback order is the reply's entries above 1, then invented multipliers. For example, a
    // wild at column 2, row 1 with no maps but a win record of x3 gets a multiplier of 3 on that
    // cell.
    if (stage.multiplierRound && !anyAbove1(stage.wildMultipliers)) {
        if (anyAbove1(in.replyMultipliers)) {
            stage.wildMultipliers = multipliersAbove1(in.replyMultipliers);
        }
        if (!anyAbove1(stage.wildMultipliers)) {
            if (CellMultipliers placed = inventedMultipliers(in.records, in.grid); !placed.isEmpty()) {
                stage.wildMultipliers = std::move(placed);
            }
        }
    }
    // A second chance for the wild-win sound: it covers multiplier rounds without a wild cell, and
    // wild wins that skipped the first branch because multipliers were present. wildSoundPlayed
    // prevents a repeat.
    if (in.freeAtStart && (stage.wildWin || stage.multiplierRound) && !stage.wildSoundPlayed) {
        if (!in.wildWinSoundUrl.isEmpty()) {
            stage.sounds.append(in.wildWinSoundUrl);
            stage.wildSoundPlayed = true;
            stage.soundPlayed = true;
        }
    }
    return stage;
}

bool playsNormalWinSound(const WinStage& stage)
{
    // For example, a plain win whose symbol sound played and that touches no wild cell gives
    // false, leaving only the symbol sound.
    return stage.multiplierRound || stage.wildSoundPlayed || (!stage.wildWin && !stage.soundPlayed);
}

} // namespace gameplay
