#pragma once

#include "models/game_model.h"
#include "screens/game/round/reel_fill.h"

#include <QString>

#include <functional>
#include <optional>

class GamePlayScreenState;

// What the win animations and the multiplier badges over the reels read beyond the reel cells'
// own snapshot (ReelCellsInput): the game's values, the screen's flags, and the completion of a
// grid symbol.
namespace gameplay {

struct ReelOverlayInput {
    QString gameId;
    // As configured; resolved when drawn.
    QString normalWinAnimUrl;
    int normalWinAnimScale = 100;
    int normalWinAnimScaleX = 100;
    int normalWinAnimScaleY = 100;
    int normalWinAnimOffsetX = 0;
    int normalWinAnimOffsetY = 0;
    nlohmann::json rawConfig = nlohmann::json::object();
    bool normalWinAnimVisible = false;
    int spinSessionId = 0;
    // The screen's completion of a cell (its enrichment); the cell as it stands when unset.
    std::function<SymbolEntry(const nlohmann::json&)> enrich;
    // The completed symbol cached under a lower-cased name, when there is one.
    std::function<std::optional<SymbolEntry>(const QString&)> cachedSymbol;

    static ReelOverlayInput of(GamePlayScreenState& state);
    // The game's values alone, every flag off.
    static ReelOverlayInput forGame(const GameModel& game);

    // A cell completed; an empty map for no symbol or anything but a map.
    SymbolEntry completed(const SymbolCell& cell) const;
    SymbolEntry completed(const SymbolEntry& cell) const;
};

} // namespace gameplay
