#include "screens/game/round/symbol_enrichment_cache.h"

#include "screens/game/round/symbol_resolution.h"
#include "utils/json_read.h"

namespace gameplay {

namespace {

// The whole cell as its compact JSON; invalid UTF-8 in a reply must not throw here.
QString contentKey(const nlohmann::json& cell)
{
    return QString::fromStdString(cell.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

} // namespace

SymbolEntry SymbolEnrichmentCache::enrichSymbolForCell(const nlohmann::json& cell,
                                                       const SymbolList& effectiveSymbols,
                                                       const nlohmann::json& rawConfig)
{
    if (!cell.is_object()) {
        return SymbolEntry::object();
    }
    // A nameless cell would otherwise be completed from every definition in turn and show the
    // first symbol's picture for a cell the backend did not name.
    if (json_read::trimmedText(json_read::member(cell, "name")).isEmpty()) {
        return GameModel::enrichSymbol(cell, {}, rawConfig);
    }
    const QString key = contentKey(cell);
    if (const SymbolEntry* cached = m_entries.find(key)) {
        return *cached;
    }
    SymbolEntry enriched = GameModel::enrichSymbol(cell, effectiveSymbols, rawConfig);
    if (symbolHasRenderableImage(enriched)) {
        m_entries.put(key, enriched);
    }
    return enriched;
}

std::optional<SymbolEntry> SymbolEnrichmentCache::findByName(const QString& name) const
{
    for (const QString& key : m_entries.keys()) {
        const SymbolEntry* entry = m_entries.find(key);
        if (entry && json_read::trimmedText(json_read::member(*entry, "name")).toLower() == name)
            return *entry;
    }
    return std::nullopt;
}

} // namespace gameplay
