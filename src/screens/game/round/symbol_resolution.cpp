/*
 * Resolves backend reply cells to symbol definitions, and finds a game's symbols and media in its
 * parent game when its own are missing. buildSymbolNameMap indexes the effective symbol list by
 * lower-cased, trimmed name and adds the fixed aliases. resolveBackendSymbol then looks up the
 * cell's extracted name through findMatch: the exact name, then the alias's canonical name, then
 * the first scatter- or wild-flagged definition for keyword names, then a linear name scan. The
 * first two steps read only the map, and the last two read the list passed as effectiveSymbols.
 * The matched definition is copied, and the cell's own non-empty keys are laid over the copy.
 */
#include "screens/game/round/symbol_resolution.h"

#include "utils/json_read.h"

#include <array>

namespace gameplay {

namespace {

using json_read::Json;

// One alias row: a lower-case name the backend may send, and the lower-case definition name it
// stands for.
struct AliasRow {
    const char16_t* alias;
    const char16_t* canonical;
};

// Entries must stay lower-case, because every lookup compares exactly against a name that is
// already trimmed and lower-cased. Several aliases may share one canonical name.
constexpr std::array<AliasRow, 11> kAliases = {{
    {u"gazelle", u"antelope"},
    {u"deer", u"antelope"},
    {u"eagle", u"lion"},
    {u"bull", u"buffalo"},
    {u"coin", u"scatter"},
    {u"bonus", u"scatter"},
    {u"joker", u"wild"},
    {u"volcano", u"wild"},
    {u"landscape", u"wild"},
    {u"sunset", u"wild"},
    {u"mountain", u"wild"},
}};

// These keyword lists repeat the aliases' scatter and wild names along with the canonical names. A
// name such as "joker" therefore still reaches a flagged definition when no definition is named
// "wild".
constexpr std::array<const char16_t*, 3> kScatterKeywords = {u"scatter", u"bonus", u"coin"};
constexpr std::array<const char16_t*, 6> kWildKeywords = {u"wild",      u"joker",  u"volcano",
                                                          u"landscape", u"sunset", u"mountain"};

// An exact, case-sensitive comparison against each word. Callers pass names that are already
// lower-cased.
template <std::size_t N> bool isOneOf(QStringView name, const std::array<const char16_t*, N>& words)
{
    for (const char16_t* word : words) {
        if (name == QStringView(word)) {
            return true;
        }
    }
    return false;
}

QString lowerTrimmedName(const Json& symbol)
{
    return json_read::trimmedText(json_read::member(symbol, "name")).toLower();
}

// Non-map entries are skipped. A nullptr result lets findMatch fall through to its next step.
const SymbolEntry* firstFlagged(const SymbolList& symbols, std::string_view flag)
{
    for (const SymbolEntry& symbol : symbols) {
        if (symbol.is_object() && json_read::isTrue(json_read::member(symbol, flag))) {
            return &symbol;
        }
    }
    return nullptr;
}

// Gives the first map entry with that name, which follows the same first-wins rule as
// buildSymbolNameMap.
const SymbolEntry* firstNamed(const SymbolList& symbols, const QString& name)
{
    for (const SymbolEntry& symbol : symbols) {
        if (symbol.is_object() && lowerTrimmedName(symbol) == name) {
            return &symbol;
        }
    }
    return nullptr;
}

// The order of steps decides the winner. For "joker" with no "joker" definition, the alias gives
// "wild" and the map's "wild" entry is returned. Only when nothing is named "wild" does the first
// entry with "isWild" true answer. The result points into names or symbols, so both must outlive
// it.
const SymbolEntry* findMatch(const QString& name, const SymbolNameMap& names, const SymbolList& symbols)
{
    if (const auto it = names.constFind(name); it != names.cend()) {
        return &it.value();
    }
    if (const std::optional<QString> canonical = canonicalSymbolName(name)) {
        if (const auto it = names.constFind(*canonical); it != names.cend()) {
            return &it.value();
        }
    }
    if (isScatterKeyword(name)) {
        if (const SymbolEntry* scatter = firstFlagged(symbols, "isScatter")) {
            return scatter;
        }
    }
    if (isWildKeyword(name)) {
        if (const SymbolEntry* wild = firstFlagged(symbols, "isWild")) {
            return wild;
        }
    }
    return firstNamed(symbols, name);
}

} // namespace

// "imageUrl" is read only when "image" is absent. A non-blank "animUrl" alone is also enough to
// count as renderable.
bool symbolHasRenderableImage(const SymbolEntry& symbol)
{
    if (!symbol.is_object()) {
        return false;
    }
    const Json* image = json_read::present(symbol, "image");
    if (!image) {
        image = json_read::present(symbol, "imageUrl");
    }
    return !json_read::isBlank(image) || !json_read::isBlank(json_read::present(symbol, "animUrl"));
}

// An empty list gives false, so effectiveGameSymbols tries the parent for a game with no symbols.
// A single entry without a picture rejects the whole list.
bool symbolsIncludeImages(const SymbolList& symbols)
{
    if (symbols.isEmpty()) {
        return false;
    }
    for (const SymbolEntry& symbol : symbols) {
        if (!symbolHasRenderableImage(symbol)) {
            return false;
        }
    }
    return true;
}

// A linear search over kAliases with an exact comparison, so the input must already be trimmed and
// lower-cased.
std::optional<QString> canonicalSymbolName(QStringView name)
{
    for (const AliasRow& row : kAliases) {
        if (name == QStringView(row.alias)) {
            return QString::fromUtf16(row.canonical);
        }
    }
    return std::nullopt;
}

bool isScatterKeyword(QStringView name)
{
    return isOneOf(name, kScatterKeywords);
}

bool isWildKeyword(QStringView name)
{
    return isOneOf(name, kWildKeywords);
}

// An empty parent id means there is no parent. The first game with a matching id wins, and the
// pointer points into games.
const GameModel* parentGameModel(const GameModel& game, const QList<GameModel>& games)
{
    const QString parentId = game.parentGameId();
    if (parentId.isEmpty()) {
        return nullptr;
    }
    for (const GameModel& candidate : games) {
        if (candidate.id() == parentId) {
            return &candidate;
        }
    }
    return nullptr;
}

// The parent is consulted only when the getter returns an empty string, so a whitespace-only own
// value is kept. Only one level is followed; the parent's own parent is never read.
QString resolveGameMedia(const GameModel& game, const QList<GameModel>& games, const GameMediaGetter& getter)
{
    QString own = getter(game);
    if (!own.isEmpty()) {
        return own;
    }
    const GameModel* parent = parentGameModel(game, games);
    return parent ? getter(*parent) : QString();
}

// Unlike parentGameModel, the loop keeps going past a matching id whose symbols lack pictures. A
// later entry with the same id and full pictures is then chosen.
SymbolList effectiveGameSymbols(const GameModel& game, const QList<GameModel>& games)
{
    if (symbolsIncludeImages(game.symbols())) {
        return game.symbols();
    }
    const QString parentId = game.parentGameId();
    if (parentId.isEmpty()) {
        return game.symbols();
    }
    for (const GameModel& candidate : games) {
        if (candidate.id() == parentId && symbolsIncludeImages(candidate.symbols())) {
            return candidate.symbols();
        }
    }
    return game.symbols();
}

// A non-null cell that is not a map is read as text itself; for example, the string " Wild " gives
// "wild".
QString extractBackendSymbolName(const nlohmann::json& cell)
{
    if (cell.is_null()) {
        return {};
    }
    const Json* value = cell.is_object() ? json_read::firstPresent(cell, {"name", "symbol", "id"}) : &cell;
    return json_read::trimmedText(value).toLower();
}

// For duplicate names the first definition wins, and nameless entries are skipped. Aliases are
// added only after all real names, so a real definition named like an alias keeps its own entry.
// An alias is added only when its canonical name exists.
SymbolNameMap buildSymbolNameMap(const SymbolList& effectiveSymbols)
{
    SymbolNameMap names;
    for (const SymbolEntry& symbol : effectiveSymbols) {
        if (!symbol.is_object()) {
            continue;
        }
        const QString key = lowerTrimmedName(symbol);
        if (!key.isEmpty() && !names.contains(key)) {
            names.insert(key, symbol);
        }
    }
    for (const AliasRow& row : kAliases) {
        const QString alias = QString::fromUtf16(row.alias);
        const QString canonical = QString::fromUtf16(row.canonical);
        if (!names.contains(alias) && names.contains(canonical)) {
            names.insert(alias, names.value(canonical));
        }
    }
    return names;
}

std::optional<SymbolEntry> resolveBackendSymbol(const nlohmann::json& cell, const SymbolNameMap& names,
                                                const SymbolList& effectiveSymbols)
{
    // A cell that already carries a picture is returned unchanged, and no lookup is done.
    if (cell.is_object() && symbolHasRenderableImage(cell)) {
        return SymbolEntry(cell);
    }
    const QString name = extractBackendSymbolName(cell);
    if (name.isEmpty()) {
        return std::nullopt;
    }
    const SymbolEntry* match = findMatch(name, names, effectiveSymbols);
    if (!match || !match->is_object()) {
        return std::nullopt;
    }
    // The overlay skips "name", null values and empty strings. For example, the cell
    // {"name":"Joker","image":""} over the "wild" definition keeps wild's name and image.
    SymbolEntry resolved = *match;
    if (cell.is_object()) {
        for (const auto& [key, value] : cell.items()) {
            const bool emptyText = value.is_string() && value.get_ref<const std::string&>().empty();
            if (key != "name" && !value.is_null() && !emptyText) {
                resolved[key] = value;
            }
        }
    }
    return resolved;
}

SymbolEntry resolveReplyCell(const nlohmann::json& cell, const SymbolNameMap& names,
                             const SymbolList& effectiveSymbols)
{
    if (std::optional<SymbolEntry> resolved = resolveBackendSymbol(cell, names, effectiveSymbols)) {
        return std::move(*resolved);
    }
    // An unresolved cell keeps only its extracted name, so later enrichment can still complete it.
    // A null cell gives an empty name.
    return SymbolEntry{{"name", extractBackendSymbolName(cell).toStdString()}};
}

} // namespace gameplay
