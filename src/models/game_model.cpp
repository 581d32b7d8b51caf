/*
 * Turns one hall entry, a JSON object or a GameEntry, into a GameModel. It also normalises and
 * completes slot symbol maps. read runs a rule per field or group of fields, and each rule writes
 * through set. The game's shared Look is detached only when a read value differs, so models copied
 * from one game keep a single Look. fromEntryLike starts from an existing model and reruns only
 * the rules and fields fed by the changed keys. Ids encode the hall hierarchy through the copy
 * marker, and level, parentGameId and isChildOf read it.
 */
#include "models/game_model.h"

#include "utils/json_read.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

using nlohmann::json;

// Converted once. level, parentGameId and isChildOf all split or count ids by this marker.
const QString kCopy = QString::fromUtf8(model_texts::kCopyMarker);

// Canonical symbol keys and the spellings that may stand in for them, in the order they are tried.
struct SymbolAlias {
    std::string_view canonical;
    // Tried in slot order. Empty slots are skipped by normalizedValue.
    std::array<std::string_view, 4> aliases; // unused slots stay empty
};
// Only these five canonical keys have aliases. For any other key, normalizedValue returns the
// key's own value.
constexpr std::array<SymbolAlias, 5> kSymbolAliases{{
    {"multiplierImage2x", {"multiplier_image_2x", "multiplierImage2X"}},
    {"multiplierImage3x", {"multiplier_image_3x", "multiplierImage3X"}},
    {"multiplierImage5x", {"multiplier_image_5x", "multiplierImage5X"}},
    {"image", {"imageUrl", "image_url", "symbolImage", "symbol_image"}},
    {"animUrl", {"anim_url", "animationUrl", "animation_url"}},
}};

// The media and layout keys a grid cell takes over from its symbol definition.
constexpr std::array<std::string_view, 22> kEnrichedKeys{
    "image",           "imageUrl",          "animUrl",           "winSoundUrl",
    "animSoundUrl",    "multiplierImage2x", "multiplierImage3x", "multiplierImage5x",
    "fullBodyAnimUrl", "fullBodyScaleX",    "fullBodyScaleY",    "fullBodyOffsetX",
    "fullBodyOffsetY", "fullBodyWidth",     "fullBodyHeight",    "fullBodyRowCount",
    "symbolBgUrl",     "symbolBgScale",     "symbolBgScaleX",    "symbolBgScaleY",
    "symbolBgOffsetX", "symbolBgOffsetY",
};

// Besides the symbol definitions, enrichSymbol also fills these from the game's raw entry.
constexpr std::array<std::string_view, 3> kMultiplierImageKeys{"multiplierImage2x", "multiplierImage3x",
                                                               "multiplierImage5x"};

// What a normalised copy of map holds under key: the key's own value unless it is blank, else the
// first alias that is not blank. Aliases are never canonical keys, so each key can be looked up alone.
const json* normalizedValue(const json& map, std::string_view key)
{
    const json* own = json_read::member(map, key);
    if (!json_read::isBlank(own)) {
        return own;
    }
    for (const SymbolAlias& row : kSymbolAliases) {
        if (row.canonical != key) {
            continue;
        }
        for (const std::string_view alias : row.aliases) {
            const json* value = alias.empty() ? nullptr : json_read::member(map, alias);
            if (!json_read::isBlank(value)) {
                return value;
            }
        }
    }
    // No alias helped, so the key's own value is returned, which may be blank or nullptr.
    // fillBlank then copies nothing, because it checks the source for blankness too.
    return own;
}

void fillBlank(json& target, std::string_view key, const json* source)
{
    // A cell's own non-blank value is never overwritten. For example, a target with "image": ""
    // and a source "a.png" gets "a.png", while a target "b.png" keeps "b.png".
    if (json_read::isBlank(json_read::member(target, key)) && !json_read::isBlank(source)) {
        target[std::string(key)] = *source;
    }
}

QString lowerName(const json& map)
{
    // Lower-cased so that enrichSymbol matches cells to definitions regardless of case.
    return json_read::textForm(json_read::member(map, "name")).toLower();
}

// A value that is there and not null.
const json* present(const json* value)
{
    // Explicit JSON null is treated as absent, so the rules fall back to their defaults.
    return value && !value->is_null() ? value : nullptr;
}

bool readOccupied(const GameEntry& entry)
{
    const json* v = present(entry.member("isOccupied"));
    // Occupied only for JSON true or a number equal to 1. Anything else, absence included, reads
    // as free.
    return json_read::isTrue(v) || json_read::equalsNumber(v, 1);
}

bool readDisabled(const GameEntry& entry)
{
    const json* status = present(entry.member("status"));
    // status counts as off when it equals 0 or is the boolean false. Any other status leaves the
    // entry enabled.
    const bool statusOff =
        json_read::equalsNumber(status, 0) || (status && status->is_boolean() && !status->get<bool>());
    return json_read::isTrue(present(entry.member("isDisabled"))) ||
           json_read::isFalse(present(entry.member("isActive"))) || statusOff;
}

// The first of keys that is present and not null.
const json* firstPresent(const GameEntry& entry, std::initializer_list<std::string_view> keys)
{
    // The order of keys is priority. For example, "id" wins over "_id" when both are present and
    // non-null.
    for (const std::string_view key : keys)
        if (const json* value = present(entry.member(key)))
            return value;
    return nullptr;
}

// The fields read by a rule of their own, and the keys that feed each rule.
enum OwnRule : unsigned {
    // One bit per rule, so the rules fed by several keys combine into a mask.
    kIdRule = 1u << 0,
    kFlagsRule = 1u << 1,
    kOccupiedRule = 1u << 2,
    kDisabledRule = 1u << 3,
    kTopBarScaleRule = 1u << 4,
    kReelCountRule = 1u << 5,
    kRowCountRule = 1u << 6,
    kSymbolsRule = 1u << 7,
    kAvatarsRule = 1u << 8,
    kVolumeRule = 1u << 9,
    kScatterRule = 1u << 10,
    kSpinTextRule = 1u << 11,
};
struct RuleKey {
    std::string_view key;
    OwnRule rule;
};
// Several keys may feed one rule, for example "id" and "_id". The text and layout keys are absent
// here because read handles them through its key loop.
constexpr std::array<RuleKey, 20> kRuleKeys{{
    {"id", kIdRule},
    {"_id", kIdRule},
    {"isHot", kFlagsRule},
    {"isNew", kFlagsRule},
    {"isOccupied", kOccupiedRule},
    {"isDisabled", kDisabledRule},
    {"isActive", kDisabledRule},
    {"status", kDisabledRule},
    {"topBarScale", kTopBarScaleRule},
    {"topBarScaleX", kTopBarScaleRule},
    {"reelCount", kReelCountRule},
    {"rowCount", kRowCountRule},
    {"symbols", kSymbolsRule},
    {"occupiedAvatars", kAvatarsRule},
    {"bgmVolume", kVolumeRule},
    {"scatterAnimUrl", kScatterRule},
    {"scatter2AnimUrl", kScatterRule},
    {"scatter3AnimUrl", kScatterRule},
    {"spinButtonText", kSpinTextRule},
    {"spinBtnText", kSpinTextRule},
}};

// The rules that keys feed, as a mask of OwnRule bits.
unsigned rulesFedBy(std::span<const std::string_view> keys)
{
    // Unknown keys add nothing, and repeated keys set the same bit again. For example, {"status",
    // "reelCount"} gives kDisabledRule | kReelCountRule = 8 | 32 = 40.
    unsigned fed = 0;
    for (const std::string_view key : keys)
        for (const RuleKey& row : kRuleKeys)
            if (row.key == key)
                fed |= row.rule;
    return fed;
}

// An entry standing alone.
class PlainEntry final : public GameEntry {
public:
    // The entry is taken by value and owned here, so whole returns it without building anything.
    explicit PlainEntry(json entry) : m_entry(std::move(entry)) {}
    const json* member(std::string_view key) const override { return json_read::member(m_entry, key); }
    const json& whole() const override { return m_entry; }

private:
    json m_entry;
};

QStringList textsOf(const json& list)
{
    QStringList texts;
    texts.reserve(qsizetype(list.size()));
    for (const json& item : list) {
        // Each element is turned into its text form, so non-string elements still give one text
        // each.
        texts.append(json_read::textForm(item));
    }
    return texts;
}

// A list, the JSON text of a list, or one plain address.
QStringList readOccupiedAvatars(const json* value)
{
    // Absent values, and values that are neither a list nor a string, give no avatars.
    if (!value) {
        return {};
    }
    if (value->is_array()) {
        return textsOf(*value);
    }
    if (!value->is_string()) {
        return {};
    }
    // A string is first tried as the JSON text of a list: "[\"a\",\"b\"]" gives two texts.
    // Otherwise it is one trimmed address, and an empty one gives an empty list.
    const std::optional<json> decoded = json_read::parse(value->get_ref<const std::string&>());
    if (decoded && decoded->is_array()) {
        return textsOf(*decoded);
    }
    const QString single = json_read::trimmedText(value);
    return single.isEmpty() ? QStringList{} : QStringList{single};
}

} // namespace

// Allocates a fresh Look holding every field's default from GAME_MODEL_FIELDS.
GameModel::GameModel() : m_look(new Look) {}

SymbolList GameEntry::symbols() const
{
    const json* value = member("symbols");
    // An absent "symbols" gives an empty list, and normalizeSymbolsList turns any non-list value
    // into an empty list too.
    return value ? GameModel::normalizeSymbolsList(*value) : SymbolList{};
}

std::optional<GameModel> GameModel::fromJson(nlohmann::json entry, QString* error)
{
    // When the strict reader refuses the entry, nothing is returned and the reason goes to *error.
    // The entry is moved into a PlainEntry only after this check.
    if (const json_read::StrictReader strict(entry); strict.refused(error)) {
        return std::nullopt;
    }
    return fromEntry(std::make_shared<PlainEntry>(std::move(entry)), error);
}

std::optional<GameModel> GameModel::fromEntry(std::shared_ptr<const GameEntry> entry, QString* error)
{
    // Without a model alike, every rule runs.
    return read(std::move(entry), nullptr, {}, error);
}

std::optional<GameModel> GameModel::fromEntryLike(const GameModel& like, std::shared_ptr<const GameEntry> entry,
                                                  std::span<const std::string_view> keys)
{
    // There is no error out-parameter here, but read can still return nothing when the flag rule
    // refuses "isHot" or "isNew".
    return read(std::move(entry), &like, keys, nullptr);
}

std::optional<GameModel> GameModel::read(std::shared_ptr<const GameEntry> entry, const GameModel* like,
                                         std::span<const std::string_view> keys, QString* error)
{
    // Built once. It is the source of the per-field defaults that read falls back to.
    static const GameModel defaults;
    const GameEntry& e = *entry;
    // Without a model alike every field is read; with one, only the fields the given keys feed.
    const unsigned fed = like ? rulesFedBy(keys) : ~0u;
    const auto reads = [fed](unsigned rule) { return (fed & rule) != 0; };
    // Copying like shares its Look through QSharedDataPointer, and no field data is copied until
    // editLook is called.
    GameModel m = like ? *like : GameModel();
    // A value equal to the one shared stays shared: a room carrying its game's own thumbnail
    // keeps its game's fields.
    const auto set = [&m](auto Look::*member, auto value) {
        // Comparing through the const look() does not detach. Only the non-const editLook access
        // copies the shared Look.
        if (!(m.look().*member == value))
            m.editLook().*member = std::move(value);
    };
    if (reads(kIdRule)) {
        m.m_id = json_read::text(firstPresent(e, {"id", "_id"}));
    }
    if (reads(kFlagsRule)) {
        // The two strict keys alone, read with the strict reader's rule and wording.
        json flags = json::object();
        // Only keys the entry actually has are copied, so the strict reader sees absent keys as
        // absent.
        for (const char* key : {"isHot", "isNew"})
            if (const json* value = e.member(key))
                flags[key] = *value;
        json_read::StrictReader strict(flags);
        m.m_isHot = strict.flag("isHot");
        m.m_isNew = strict.flag("isNew");
        // Checked after both flags are read, so the reader can report on either. The model built
        // so far is dropped.
        if (strict.refused(error)) {
            return std::nullopt;
        }
    }
    if (reads(kOccupiedRule)) {
        m.m_isOccupied = readOccupied(e);
    }
    if (reads(kDisabledRule)) {
        m.m_isDisabled = readDisabled(e);
    }
    // A full read sets every text and layout field from its own key, with its default. With a
    // model alike this is skipped, and the loop below rereads only the listed keys.
    if (!like) {
        for (const TextField& field : textFields())
            set(field.member, json_read::text(e.member(field.key), defaults.look().*field.member));
        for (const LayoutField& field : layoutFields())
            set(field.member, json_read::whole(present(e.member(field.key)), field.defaultValue));
    }
    // A few keys against some two hundred fields: each key finds its fields.
    static const auto textByKey = [] {
        std::unordered_map<std::string_view, const TextField*> rows;
        for (const TextField& field : textFields())
            rows.emplace(field.key, &field);
        return rows;
    }();
    static const auto layoutByKey = [] {
        std::unordered_map<std::string_view, const LayoutField*> rows;
        for (const LayoutField& field : layoutFields())
            rows.emplace(field.key, &field);
        return rows;
    }();
    // Runs only with a model alike. Keys found in neither map, such as "status" or "symbols", were
    // already handled by the rules above.
    for (const std::string_view key : like ? keys : std::span<const std::string_view>()) {
        if (const auto text = textByKey.find(key); text != textByKey.end())
            set(text->second->member, json_read::text(e.member(key), defaults.look().*text->second->member));
        if (const auto layout = layoutByKey.find(key); layout != layoutByKey.end())
            set(layout->second->member, json_read::whole(present(e.member(key)), layout->second->defaultValue));
    }
    if (reads(kTopBarScaleRule)) {
        // A whole-number "topBarScaleX" overrides "topBarScale". For example, 90 and 110 give 110,
        // 90 alone gives 90, and neither gives the default 100.
        const int scale = json_read::whole(present(e.member("topBarScale")), defaults.look().m_topBarScale);
        set(&Look::m_topBarScale, json_read::toWhole(present(e.member("topBarScaleX"))).value_or(scale));
    }
    if (reads(kReelCountRule)) {
        set(&Look::m_reelCount, json_read::whole(present(e.member("reelCount")), defaults.look().m_reelCount));
    }
    if (reads(kRowCountRule)) {
        set(&Look::m_rowCount, json_read::whole(present(e.member("rowCount")), defaults.look().m_rowCount));
    }
    if (reads(kSymbolsRule)) {
        // Assigned unless the new list is the very storage already held. An equal list built anew
        // still replaces the old one and detaches Look.
        SymbolList symbols = e.symbols();
        if (!symbols.isSharedWith(m.look().m_symbols))
            m.editLook().m_symbols = std::move(symbols);
    }
    if (reads(kAvatarsRule)) {
        // Kept on the model itself, not in Look, so rooms never share it.
        m.m_occupiedAvatars = readOccupiedAvatars(present(e.member("occupiedAvatars")));
    }
    if (reads(kVolumeRule)) {
        set(&Look::m_bgmVolume, json_read::real(present(e.member("bgmVolume")), defaults.look().m_bgmVolume));
    }
    if (reads(kScatterRule)) {
        set(&Look::m_scatterAnimUrl, json_read::text(firstPresent(e, {"scatterAnimUrl", "scatter2AnimUrl", "scatter3AnimUrl"})));
    }
    if (reads(kSpinTextRule)) {
        set(&Look::m_spinButtonText, json_read::text(firstPresent(e, {"spinButtonText", "spinBtnText"})));
    }
    // Kept so that rawConfig and parentGameId can read keys that no field holds.
    m.m_rawConfig = std::move(entry);
    return m;
}

int GameModel::level() const
{
    // Counts marker occurrences. An id that contains the marker twice is level 2, and an empty id
    // is level 0.
    return m_id.isEmpty() ? 0 : int(m_id.count(kCopy));
}

QString GameModel::parentGameId() const
{
    // An explicit "parentGameId" wins. Otherwise the id is cut at its first marker, so a machine
    // yields the top game, not its room. With no marker, the result is empty.
    const QString named = json_read::text(present(m_rawConfig->member("parentGameId")));
    if (!named.isEmpty()) {
        return named;
    }
    const qsizetype cut = m_id.indexOf(kCopy);
    return cut >= 0 ? m_id.left(cut) : QString();
}

bool GameModel::isChildOf(const GameModel& parent) const
{
    // Both tests are needed. A grandchild shares the prefix but fails the level check, so only
    // direct children pass.
    return level() == parent.level() + 1 && m_id.startsWith(parent.m_id + kCopy);
}

SymbolList GameModel::normalizeSymbolsList(const nlohmann::json& value)
{
    // Anything but a JSON array gives an empty list.
    if (!value.is_array()) {
        return {};
    }
    SymbolList list;
    list.reserve(qsizetype(value.size()));
    for (const json& element : value) {
        // Not a conditional expression: its const result would be copied once more into the list.
        if (element.is_object()) {
            list.append(normalizeSymbolMap(element));
        } else {
            // Elements that are not objects are kept as received.
            list.append(element);
        }
    }
    return list;
}

SymbolEntry GameModel::normalizeSymbolMap(const nlohmann::json& value)
{
    // Non-objects give an empty object, so callers can always index the result as a map.
    if (!value.is_object()) {
        return json::object();
    }
    SymbolEntry copy = value;
    for (const SymbolAlias& row : kSymbolAliases) {
        const json* chosen = normalizedValue(value, row.canonical);
        // Writes only when an alias was chosen, that is, when the pointer differs from the key's
        // own member. For example, {"imageUrl": "a.png"} gains "image": "a.png" and keeps
        // "imageUrl".
        if (chosen && chosen != json_read::member(value, row.canonical)) {
            copy[std::string(row.canonical)] = *chosen;
        }
    }
    return copy;
}

SymbolEntry GameModel::enrichSymbol(const SymbolEntry& cell, const SymbolList& symbols,
                                    const nlohmann::json& rawConfig)
{
    // Normalised first, so the cell's own aliased values count as present before any definition
    // fills a key.
    SymbolEntry result = normalizeSymbolMap(cell);
    const QString name = lowerName(result);
    for (const SymbolEntry& definition : symbols) {
        if (!definition.is_object()) {
            continue;
        }
        // A nameless cell matches every definition. A named cell matches only definitions with the
        // same lower-cased name.
        if (!name.isEmpty() && lowerName(definition) != name) {
            continue;
        }
        for (const std::string_view key : kEnrichedKeys) {
            // fillBlank lets the first definition that has a key win. Later definitions fill only
            // keys that are still blank.
            fillBlank(result, key, normalizedValue(definition, key));
        }
        if (!name.isEmpty()) {
            // A named cell stops at its first matching definition.
            break;
        }
    }
    for (const std::string_view key : kMultiplierImageKeys) {
        // Filled last, so values from the cell or from its definition take precedence over the raw
        // entry's.
        fillBlank(result, key, json_read::member(rawConfig, key));
    }
    return result;
}

std::span<const GameModel::LayoutField> GameModel::layoutFields()
{
// GAME_MODEL_SKIP stays defined until after textFields, so layoutFields must stay above textFields
// in this file.
#define GAME_MODEL_SKIP(...)
#define GAME_MODEL_LAYOUT_ROW(name, def) LayoutField{#name, def, &Look::m_##name},
    // One row per WHOLE entry of the field list, in list order. The returned span points into
    // static storage and stays valid for the whole run.
    static constexpr LayoutField rows[] = {
        GAME_MODEL_FIELDS(GAME_MODEL_SKIP, GAME_MODEL_SKIP, GAME_MODEL_LAYOUT_ROW, GAME_MODEL_SKIP)};
#undef GAME_MODEL_LAYOUT_ROW
    return rows;
}

std::span<const GameModel::TextField> GameModel::textFields()
{
#define GAME_MODEL_TEXT_ROW(name, def) TextField{#name, def, &Look::m_##name},
    // One row per TEXT entry, in list order. Its span is static in the same way.
    static constexpr TextField rows[] = {
        GAME_MODEL_FIELDS(GAME_MODEL_SKIP, GAME_MODEL_TEXT_ROW, GAME_MODEL_SKIP, GAME_MODEL_SKIP)};
#undef GAME_MODEL_TEXT_ROW
#undef GAME_MODEL_SKIP
    return rows;
}
