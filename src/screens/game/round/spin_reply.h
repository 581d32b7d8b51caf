#pragma once

#include "models/game_model.h"
#include "screens/game/round/insertion_order_cache.h"
#include "screens/game/round/reel_fill.h"
#include "screens/game/round/symbol_resolution.h"

#include <QMap>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The spin reply as the round uses it, checked once when it arrives and before any reel lands:
// its grid, total win and wild multipliers, and the target grid the columns land on.
namespace gameplay {

// Cell key of a grid position: column and row in decimal, joined by "-" ("2-0").
QString cellKey(int column, int row);
// Column and row of a cell key whose two parts are integers inside shape; nothing otherwise.
std::optional<std::pair<int, int>> cellInGrid(const QString& key, const GridShape& shape);

// Wild multipliers by cell key.
using CellMultipliers = QMap<QString, int>;

// A reply the round can land.
struct SpinReply {
    // The reply's "data" as received; its "grid" is a list.
    nlohmann::json data;
    // "totalWin" as a real; 0 when absent or not a number.
    double totalWin = 0.0;
    // "wildMultipliers" with "_" turned into "-" in the keys; a value that is not an integer text
    // counts as 1 (kept).
    CellMultipliers multipliers;

    const nlohmann::json& grid() const { return data.at("grid"); }
};

// A reply that passed, or the failure text the round fails with.
struct SpinReplyCheck {
    std::optional<SpinReply> reply;
    QString error;
};

// Checks the reply's "data" for a screen of shape: "grid" must be a list (else "Invalid Grid
// Data"), each of its first shape.reels columns a list, and "wildMultipliers", when present, a map.
SpinReplyCheck validateSpinReply(nlohmann::json data, const GridShape& shape);

// The reply multiplier map from a "wildMultipliers" value that is a map.
CellMultipliers replyMultiplierMap(const nlohmann::json& wildMultipliers);
// The entries above 1.
CellMultipliers multipliersAbove1(const CellMultipliers& multipliers);
bool anyAbove1(const CellMultipliers& multipliers);

// Turns reply cells into the symbols the columns land on, for one game's effective symbols. The
// screen keeps one while those symbols stay the same: it builds the name map once and keeps each
// distinct cell's result (a reply repeats a handful of names, and equal cells resolve and
// complete to equal symbols), so a reply costs a lookup per cell and its cells share the symbols.
class ReplyCellResolver final {
public:
    static constexpr qsizetype kCapacity = 128;

    ReplyCellResolver(SymbolList effectiveSymbols, SymbolEnricher enrich);

    // True when built for this list (the same list, or an equal one).
    bool serves(const SymbolList& effectiveSymbols) const { return m_effective == effectiveSymbols; }
    const SymbolList& effectiveSymbols() const { return m_effective; }
    const SymbolNameMap& names() const { return m_names; }

    // The cell resolved (or, naming nothing known, a map of only its name) and completed.
    SymbolCell symbolFor(const nlohmann::json& cell);
    // Does the cells that name a symbol as the game spells it ahead of the first reply, which
    // then costs no more than the later ones.
    void warmUp();
    qsizetype cachedCells() const { return m_done.size(); }

private:
    SymbolList m_effective;
    SymbolNameMap m_names;
    SymbolEnricher m_enrich;
    InsertionOrderCache<SymbolCell> m_done{kCapacity};
};

// The symbols the columns land on: shape.reels columns of shape.rows slots. A slot the reply
// holds gets its cell's symbol; slots the reply lacks stay empty, and cells beyond the screen are
// ignored. The grid must have passed validateSpinReply for the same shape.
ReelGrid buildTargetGrid(const nlohmann::json& replyGrid, const GridShape& shape, ReplyCellResolver& cells);

} // namespace gameplay
