#pragma once

#include "models/game_model.h"

#include <memory>
#include <optional>

namespace gameplay {

// One grid position: a symbol map, or nothing (a game without symbols). Reads like an optional
// map, but copies share one map: a grid repeats a handful of completed symbols, and a deep copy
// per cell cost more than the rest of a reply's handling. Only modify() writes, on a copy of its own.
class SymbolCell final {
public:
    SymbolCell() = default;
    SymbolCell(std::nullopt_t) {}
    SymbolCell(SymbolEntry symbol) : m_symbol(std::make_shared<SymbolEntry>(std::move(symbol))) {}

    bool has_value() const { return m_symbol != nullptr; }
    explicit operator bool() const { return has_value(); }
    const SymbolEntry& operator*() const { return *m_symbol; }
    const SymbolEntry* operator->() const { return m_symbol.get(); }
    const SymbolEntry& value() const
    {
        if (!m_symbol) {
            throw std::bad_optional_access();
        }
        return *m_symbol;
    }
    void reset() { m_symbol.reset(); }
    // The cell's map, no longer shared with any other cell. The cell must hold a symbol.
    SymbolEntry& modify()
    {
        if (m_symbol.use_count() > 1) {
            m_symbol = std::make_shared<SymbolEntry>(*m_symbol);
        }
        return *m_symbol;
    }

    friend bool operator==(const SymbolCell& a, const SymbolCell& b)
    {
        return a.m_symbol == b.m_symbol || (a.m_symbol && b.m_symbol && *a.m_symbol == *b.m_symbol);
    }

private:
    std::shared_ptr<SymbolEntry> m_symbol;
};

} // namespace gameplay
