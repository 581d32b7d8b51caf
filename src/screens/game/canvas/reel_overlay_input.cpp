/*
 * Builds the overlay snapshot: forGame copies the game's win-animation values, of() adds the
 * screen's flags and lookups bound to its state, and completed() passes a cell through that
 * enrichment.
 */
#include "screens/game/canvas/reel_overlay_input.h"

#include "screens/game/game_play_screen.h"

namespace gameplay {

ReelOverlayInput ReelOverlayInput::forGame(const GameModel& game)
{
    ReelOverlayInput input;
    input.gameId = game.id();
    input.normalWinAnimUrl = game.normalWinAnimUrl();
    input.normalWinAnimScale = game.normalWinAnimScale();
    input.normalWinAnimScaleX = game.normalWinAnimScaleX();
    input.normalWinAnimScaleY = game.normalWinAnimScaleY();
    input.normalWinAnimOffsetX = game.normalWinAnimOffsetX();
    input.normalWinAnimOffsetY = game.normalWinAnimOffsetY();
    input.rawConfig = game.rawConfig();
    return input;
}

ReelOverlayInput ReelOverlayInput::of(GamePlayScreenState& state)
{
    ReelOverlayInput input = forGame(state.game());
    input.normalWinAnimVisible = state.normalWinAnimVisible();
    input.spinSessionId = state.spinSessionId();
    // Both lambdas hold state by reference, so the returned input may only be used while that
    // state lives.
    input.enrich = [&state](const nlohmann::json& cell) { return state.enrichSymbolForCell(cell); };
    input.cachedSymbol = [&state](const QString& name) { return state.enrichedSymbolCache().findByName(name); };
    return input;
}

SymbolEntry ReelOverlayInput::completed(const SymbolEntry& cell) const
{
    // Anything but a map stops here, so enrich only ever receives objects.
    if (!cell.is_object())
        return SymbolEntry::object();
    return enrich ? enrich(cell) : cell;
}

SymbolEntry ReelOverlayInput::completed(const SymbolCell& cell) const
{
    // An empty cell gives an empty map, the same as a non-map entry.
    return cell ? completed(*cell) : SymbolEntry::object();
}

} // namespace gameplay
