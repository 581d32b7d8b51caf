#pragma once

#include "models/game_model.h"
#include "screens/game/round/insertion_order_cache.h"

#include <QString>

#include <optional>

namespace gameplay {

// The game screen's cache of completed symbols, so that the reel shuffle does not complete the
// same symbol on every tick. Owned by the screen's state and cleared when it closes.
//
// Entries are keyed by the cell's whole content (its compact JSON), so a reply cell that brings
// its own picture or keys never receives a cached definition of the same name. Only named,
// renderable results are stored, and the cache holds at most kCapacity entries.
class SymbolEnrichmentCache final {
public:
    static constexpr qsizetype kCapacity = 256;

    SymbolEnrichmentCache() = default;

    // A map cell completed from the effective symbols and the raw configuration
    // (GameModel::enrichSymbol). A cell without a name (blank after trimming) keeps only its own
    // keys plus the raw multiplier pictures: it shows the fallback rather than the first
    // definition. Anything but a map gives an empty map.
    SymbolEntry enrichSymbolForCell(const nlohmann::json& cell, const SymbolList& effectiveSymbols,
                                    const nlohmann::json& rawConfig);

    // The oldest cached symbol whose name, trimmed and lower-cased, is name; nothing when none.
    std::optional<SymbolEntry> findByName(const QString& name) const;

    void clear() { m_entries.clear(); }
    qsizetype size() const { return m_entries.size(); }

private:
    InsertionOrderCache<SymbolEntry> m_entries{kCapacity};
};

} // namespace gameplay
