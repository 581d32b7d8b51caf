/*
 * Checks a spin reply's data once when it arrives and turns its grid into the target grid the
 * reels land on. validateSpinReply checks the grid's shape and the wildMultipliers map, reads
 * totalWin, and rewrites multiplier keys from "_" to "-" so they match cellKey. buildTargetGrid
 * then walks the checked grid through a ReplyCellResolver. The resolver caches each distinct
 * cell's resolved and enriched symbol by key, so repeated cells share one SymbolCell. warmUp can
 * fill that cache from the game's own symbol names before the first reply.
 */
#include "screens/game/round/spin_reply.h"

#include "screens/game/round/texts.h"
#include "utils/json_read.h"

#include <QStringList>

namespace gameplay {

namespace {

using json_read::Json;

// An integer read from a value's text; fallback when it does not parse (12.0 does not).
int wholeFromText(const Json& value, int fallback)
{
    return json_read::parseWhole(json_read::textForm(value)).value_or(fallback);
}

// The resolver's key for a reply cell. A text cell (the usual one) resolves by its text alone, so
// its text is the key, behind a mark no JSON text starts with; other cells key by their JSON text.
QString replyCellKey(const Json& cell)
{
    if (cell.is_string()) {
        return u'\x01' + QString::fromStdString(cell.get_ref<const std::string&>());
    }
    // Invalid UTF-8 in a reply must not throw here.
    return QString::fromStdString(cell.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace

QString cellKey(int column, int row)
{
    // This is the same key form that replyMultiplierMap produces, so a multiplier can be looked up
    // by a cell's position.
    return QString::number(column) + u'-' + QString::number(row);
}

std::optional<std::pair<int, int>> cellInGrid(const QString& key, const GridShape& shape)
{
    // A key with a negative part, such as "-1-0", splits into three parts and is rejected here,
    // before any range check.
    const QStringList parts = key.split(u'-');
    if (parts.size() != 2) {
        return std::nullopt;
    }
    const std::optional<int> column = json_read::parseWhole(parts.at(0));
    const std::optional<int> row = json_read::parseWhole(parts.at(1));
    if (!column || !row || *column < 0 || *column >= shape.reels || *row < 0 || *row >= shape.rows) {
        return std::nullopt;
    }
    return std::pair{*column, *row};
}

CellMultipliers replyMultiplierMap(const nlohmann::json& wildMultipliers)
{
    CellMultipliers map;
    if (!wildMultipliers.is_object()) {
        return map;
    }
    for (const auto& [key, value] : wildMultipliers.items()) {
        // Example: {"2_0": "3"} gives "2-0" → 3, and a value of "x" gives 1. If both "2_0" and
        // "2-0" appear, both land on "2-0", and QMap::insert keeps the one iterated last.
        map.insert(QString::fromStdString(key).replace(u'_', u'-'), wholeFromText(value, 1));
    }
    return map;
}

CellMultipliers multipliersAbove1(const CellMultipliers& multipliers)
{
    CellMultipliers above;
    // QMap iterates in key order, so the result keeps the same keys, just fewer of them.
    for (auto it = multipliers.cbegin(); it != multipliers.cend(); ++it) {
        if (it.value() > 1) {
            above.insert(it.key(), it.value());
        }
    }
    return above;
}

bool anyAbove1(const CellMultipliers& multipliers)
{
    for (const int value : multipliers) {
        if (value > 1) {
            return true;
        }
    }
    return false;
}

SpinReplyCheck validateSpinReply(nlohmann::json data, const GridShape& shape)
{
    const Json* grid = json_read::member(data, "grid");
    if (!grid || !grid->is_array()) {
        return {std::nullopt, round_texts::kInvalidGridData};
    }
    // Only columns the screen shows are checked. With 6 reply columns on 5 reels, column 5 may be
    // anything. A negative reel count checks nothing, and a short grid is accepted.
    const std::size_t checkedColumns =
        std::min<std::size_t>(grid->size(), std::size_t(std::max(shape.reels, 0)));
    for (std::size_t column = 0; column < checkedColumns; ++column) {
        if (!(*grid)[column].is_array()) {
            return {std::nullopt, round_texts::kGridColumnNotAList};
        }
    }
    // An absent "wildMultipliers" passes and leaves multipliers empty.
    const Json* wildMultipliers = json_read::present(data, "wildMultipliers");
    if (wildMultipliers && !wildMultipliers->is_object()) {
        return {std::nullopt, round_texts::kWildMultipliersNotAMap};
    }
    SpinReply reply;
    reply.totalWin = json_read::real(data, "totalWin", 0.0);
    if (wildMultipliers) {
        reply.multipliers = replyMultiplierMap(*wildMultipliers);
    }
    // data moves last because totalWin and the multipliers are read from it first.
    reply.data = std::move(data);
    return {std::move(reply), {}};
}

ReplyCellResolver::ReplyCellResolver(SymbolList effectiveSymbols, SymbolEnricher enrich)
    : m_effective(std::move(effectiveSymbols)), m_names(buildSymbolNameMap(m_effective)),
      m_enrich(std::move(enrich))
{
}

SymbolCell ReplyCellResolver::symbolFor(const nlohmann::json& cell)
{
    const QString key = replyCellKey(cell);
    // A cache hit returns a copy that shares the cached map, so equal cells across replies hold
    // one symbol.
    if (const SymbolCell* done = m_done.find(key)) {
        return *done;
    }
    // Resolution and enrichment run once per distinct key; later equal cells skip both.
    SymbolCell symbol = m_enrich(resolveReplyCell(cell, m_names, m_effective));
    m_done.put(key, symbol);
    return symbol;
}

void ReplyCellResolver::warmUp()
{
    for (const SymbolEntry& symbol : m_effective) {
        const Json* name = json_read::present(symbol, "name");
        // Feeding each name as a text cell produces the same keys a reply's text cells use later.
        if (name && name->is_string() && !name->get_ref<const std::string&>().empty()) {
            symbolFor(*name);
        }
    }
}

ReelGrid buildTargetGrid(const nlohmann::json& replyGrid, const GridShape& shape, ReplyCellResolver& cells)
{
    // Slots start empty and keep that state wherever the reply has no cell.
    ReelGrid target(shape.reels, ReelColumn(shape.rows));
    const std::size_t columns = replyGrid.is_array() ? replyGrid.size() : 0;
    for (int c = 0; c < shape.reels && std::size_t(c) < columns; ++c) {
        const Json& column = replyGrid[std::size_t(c)];
        // This guard matters only for grids that have not passed validateSpinReply; a validated
        // grid has list columns up to shape.reels.
        if (!column.is_array()) {
            continue;
        }
        for (int r = 0; r < shape.rows && std::size_t(r) < column.size(); ++r) {
            target[c][r] = cells.symbolFor(column[std::size_t(r)]);
        }
    }
    return target;
}

} // namespace gameplay
