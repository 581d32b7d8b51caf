#pragma once

#include "models/game_model.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

// Turning the backend's reply cells into drawable symbols, and finding a game's media in its
// parent game when the game itself leaves it empty. Rooms and machines are often configured
// without their own symbol pictures; these rules borrow the parent's.
namespace gameplay {

// Symbol name (lower-cased, trimmed) to the first definition carrying it, plus the fixed aliases.
using SymbolNameMap = QHash<QString, SymbolEntry>;
// Reads one text field of a game: `&GameModel::bgmUrl`, or a lambda trying several fields.
using GameMediaGetter = std::function<QString(const GameModel&)>;

// A map whose "image" (or, when it has no "image" value at all, its "imageUrl") or "animUrl" is
// not blank. A present but empty "image" hides "imageUrl".
bool symbolHasRenderableImage(const SymbolEntry& symbol);
// Not empty, and every element is a renderable map.
bool symbolsIncludeImages(const SymbolList& symbols);

// The alias table: "gazelle" -> "antelope", "joker" -> "wild", ...; nothing for other names.
std::optional<QString> canonicalSymbolName(QStringView name);
bool isScatterKeyword(QStringView name);
bool isWildKeyword(QStringView name);

// The parent of game in games; nullptr when there is none. The parent's id is
// GameModel::parentGameId ("parentGameId" of the raw entry, else the id before its first "_copy").
const GameModel* parentGameModel(const GameModel& game, const QList<GameModel>& games);
// The game's value when not empty (untrimmed), else the parent's (which may be empty), else "".
QString resolveGameMedia(const GameModel& game, const QList<GameModel>& games, const GameMediaGetter& getter);
// The symbol list to resolve against: the game's own when they all carry pictures, else the
// first parent entry in games whose symbols do, else the game's own.
SymbolList effectiveGameSymbols(const GameModel& game, const QList<GameModel>& games);

// A reply cell's name: a map's "name", else "symbol", else "id"; any other value itself; null
// gives "". Trimmed and lower-cased.
QString extractBackendSymbolName(const nlohmann::json& cell);
// Built once per spin reply from the effective symbols.
SymbolNameMap buildSymbolNameMap(const SymbolList& effectiveSymbols);
// A copy of the definition a reply cell names (by name, alias, scatter/wild keyword), with the
// cell's own non-empty keys laid over it except "name"; a renderable cell map is taken as it is.
// Nothing when the cell names nothing known.
std::optional<SymbolEntry> resolveBackendSymbol(const nlohmann::json& cell, const SymbolNameMap& names,
                                                const SymbolList& effectiveSymbols);
// What the spin round puts into the grid before enrichment: the resolved symbol, or a map
// holding only the cell's extracted "name" when it resolves to nothing.
SymbolEntry resolveReplyCell(const nlohmann::json& cell, const SymbolNameMap& names,
                             const SymbolList& effectiveSymbols);

} // namespace gameplay
