#pragma once

#include "models/game_model.h"
#include "screens/game/round/reel_fill.h"
#include "screens/game/round/spin_reply.h"
#include "screens/game/round/win_records.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

// The steps of a winning spin between its win list and its win presentation: the symbols' win
// sounds (each sound once), the win text, whether a win touches a wild cell, whether this is a
// multiplier round (the wild-multiplier pops), the multipliers the pops show, and the wild-win
// sound. The outcome of the round plays the sounds in order and stores the rest.
namespace gameplay {

struct WinStageInputs {
    const QList<WinRecord>& records;
    // The reply's "wins" and its multiplier map.
    const nlohmann::json& replyWins;
    const CellMultipliers& replyMultipliers;
    // The cell multipliers stored with the win list.
    const CellMultipliers& wildMultipliers;
    const ReelGrid& grid;
    GridShape shape;
    bool freeAtStart = false;
    double totalWin = 0.0;
    // The screen can be redrawn; a change made through a redraw happens only then.
    bool shown = true;
    // The game's own symbol definitions.
    const SymbolList& gameSymbols;
    // The wild-win sound chosen by the game's audio, and the free-spin award sound (the game's,
    // else the parent's).
    QString wildWinSoundUrl;
    QString freeSpinAwardSoundUrl;
    // Completes a grid cell for the wild test.
    SymbolEnricher enrich;
};

struct WinStage {
    // To play on the effect pool, in this order.
    QStringList sounds;
    // The status line; nothing keeps the default win text.
    std::optional<QString> winText;
    bool wildWin = false;
    bool soundPlayed = false;
    bool wildSoundPlayed = false;
    bool multiplierPresent = false;
    bool multiplierRound = false;
    // The cell multipliers after these steps.
    CellMultipliers wildMultipliers;
};

// Runs only for a spin with totalWin > 0.
WinStage runWinStage(const WinStageInputs& in);

// A win touches a wild cell of grid (the cell or its completed copy is wild-like).
bool touchesWildCell(const QList<WinRecord>& records, const ReelGrid& grid, const GridShape& shape,
                     const SymbolEnricher& enrich);
// The symbols' win sounds, each URL once, in the order of the records; none in a free spin whose
// cells carry multipliers, and none for wild-like symbols in a free spin.
QStringList symbolWinSounds(const QList<WinRecord>& records, const SymbolList& gameSymbols, bool freeAtStart,
                            const CellMultipliers& wildMultipliers);
// Multipliers placed on the wild-like cells of columns 1 to 3 when the backend names none: the last
// win multiplier above 1, else 2. Empty when no such cell exists.
CellMultipliers inventedMultipliers(const QList<WinRecord>& records, const ReelGrid& grid);

// The normal-win sound of a plain win plays in a multiplier round, after the wild-win sound, or
// when neither a wild cell nor a symbol sound was involved.
bool playsNormalWinSound(const WinStage& stage);

} // namespace gameplay
