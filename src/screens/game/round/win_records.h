#pragma once

#include "models/game_model.h"
#include "screens/game/round/reel_fill.h"
#include "screens/game/round/spin_reply.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

// The wins of a spin as the screen keeps them: the win list from the reply's "wins", the status
// line's win text, the wild-like rule, which multiplier badges show, and the win cycle that
// lights one win after another between spins.
namespace gameplay {

// One win, in the reply's order.
struct WinRecord {
    // The win's "symbol" as text; "" when absent.
    QString symbol;
    // One cell key per cell of the win, in the reply's order.
    QStringList positions;
    // "winAmount" as a real; 0 when absent or not a number.
    double winAmount = 0.0;
    // "wildMultiplier" read from its text as an integer; 1 when absent or not an integer.
    int wildMultiplier = 1;

    bool operator==(const WinRecord&) const = default;
};

// The win list of a reply's "wins", for a screen of shape; empty unless wins is a list and
// totalWin > 0. An item is dropped when its amount is not above 0 (unless its "isScatter" is the
// value true) or when none of its positions lies inside the grid. A position is a map of "col" and
// "row" or a "col-row" text; both are kept only when their two parts are integers inside the grid,
// a text then written as its cell key.
QList<WinRecord> buildWinList(const nlohmann::json& wins, double totalWin, const GridShape& shape);

// The status line of a winning spin: one piece per map item of wins (also the dropped ones),
// joined by " | ", such as "CHERRY x4 (12 Ways x3W)". Nothing when wins is not a non-empty list.
std::optional<QString> winText(const nlohmann::json& wins);

// Wild by its own keys: "isWild" true or "true", or a name (trimmed, lower-cased) among wild,
// joker, volcano, landscape, sunset and mountain.
bool isWildLikeSymbol(const SymbolEntry& symbol);
// A win's multiplier above 1 in some record, or in some map item of the reply's "wins".
bool anyRecordMultiplierAbove1(const QList<WinRecord>& records);
bool anyReplyWinMultiplierAbove1(const nlohmann::json& wins);

// The cell multipliers stored with the win list: the reply's entries above 1 in a round of free
// spins (began in them, or the mode is on) when the reply names any; else empty, unless the
// multiplier pops are showing, which keep current.
CellMultipliers applyWildMultipliersForWins(const CellMultipliers& replyMap, bool wasFreeSpin,
                                            bool freeSpinMode, bool wildMultiplierMode,
                                            const CellMultipliers& current);

// Whether the badge of cell key shows: its multiplier is above 1, and the pops are showing or a
// free spin has wins.
bool shouldShowWildMultiplier(const QString& key, const CellMultipliers& wildMultipliers,
                              bool wildMultiplierMode, bool freeSpinMode, bool hasWinLines);

// The win cycle. It starts whenever wins exist; all wins are lit (-1) first, and with two or more
// the highlight steps through them, first after kWinCycleFirstStepMs, then every
// kWinCyclePeriodMs, while the screen is shown and no spin runs.
bool winCycleStarts(qsizetype winCount);
bool winCycleSteps(qsizetype winCount);
// The highlighted win at elapsedMs after the cycle started, for a cycle that was never held up.
int highlightedWinAt(qint64 elapsedMs, qsizetype winCount);
// The index after current on a tick.
int nextHighlightedWin(int current, qsizetype winCount);

} // namespace gameplay
