/*
 * Fetches the assets document from /game/assets, keeps the first accepted reply for the rest of
 * the process, and sends the spin and seat requests. getGames, readAssets and getAssets all go
 * through fetchAndDecodeAssets, which requests the document only while none is cached.
 * gameModelsOf turns the cached game list into models without copying any entry. Each ListedEntry
 * reads a room's keys over its parent's (the first room merge), then takes the parent's pictures
 * by base id (the second). Aliasing pointers keep the whole document alive for the models. Every
 * request goes through sendGameRequest with the game headers.
 */
#include "services/game_service.h"

#include "platform/clock.h"
#include "platform/env.h"
#include "platform/log.h"
#include "utils/json_read.h"

#include <QHash>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <mutex>
#include <vector>

#include <QCoro/QCoroFuture>

using nlohmann::json;

namespace {

// Shared: the models of its rooms point into it.
std::shared_ptr<const json> s_cachedAssets;
// Set together with s_cachedAssets from the environment clock on an accepted reply;
// fetchAndDecodeAssets treats the document as cached only when both are set.
std::optional<qint64> s_cachedAt;

// Marks a room's id: the text before its first occurrence is the id of the entry the room copies.
const QString kCopyMarker = QStringLiteral("_copy");

// The first of "id" and "_id" the entry has, in text form; both room merges index and match
// entries on this id.
QString entryId(const json& entry)
{
    return json_read::textForm(json_read::firstPresent(entry, {"id", "_id"}));
}

// A room's explicit parent, from "_parentId" or else "parentGameId"; it is tried before the base
// id of the room's own id.
QString parentKeyOf(const json& entry)
{
    return json_read::textForm(json_read::firstPresent(entry, {"_parentId", "parentGameId"}));
}

// The id before its first "_copy", or empty when it has none.
QString baseIdOf(const QString& id)
{
    const qsizetype at = id.indexOf(kCopyMarker);
    // For "slots_copy2" this gives "slots"; for "a_copy_copy" it gives "a", since only the first
    // marker counts.
    return at < 0 ? QString() : id.left(at);
}

bool isTopLevelId(const QString& id)
{
    // Only such ids enter the parent indexes, so a room never serves as another room's parent.
    return !id.isEmpty() && !id.contains(kCopyMarker);
}

// Null when "data" is missing or not a map, or when "games" is missing or null; any other kind of
// "games" is returned, and callers check that it is a list.
const json* gamesOf(const json& document)
{
    const auto data = document.find("data");
    if (data == document.end() || !data->is_object())
        return nullptr;
    const auto games = data->find("games");
    if (games == data->end() || games->is_null())
        return nullptr;
    return &*games;
}

// Returned by ListedEntry for a room whose id neither it nor its parent has, as
// mergeChildWithParent writes a null id.
const json kNull;
// The own keys of the key-less room that roomless builds over a parent.
const json kEmptyObject = json::object();

// The first room merge's parent of every element of games: the position of the entry, as it
// arrived, that it is merged over, or -1. Later entries of an equal id win, as in the document.
std::vector<qsizetype> firstMergeParents(const json& games)
{
    // Positions of top-level ids; insert replaces, so of two entries with one id the later one
    // becomes the parent.
    QHash<QString, qsizetype> index;
    std::vector<QString> ids(games.size());
    for (qsizetype i = 0; i < qsizetype(games.size()); ++i) {
        if (!games[size_t(i)].is_object())
            continue;
        // Non-map entries keep an empty id, so they are neither indexed nor given a parent.
        ids[size_t(i)] = entryId(games[size_t(i)]);
        if (isTopLevelId(ids[size_t(i)]))
            index.insert(ids[size_t(i)], i);
    }
    std::vector<qsizetype> parents(games.size(), -1);
    for (size_t i = 0; i < games.size(); ++i) {
        const json& entry = games[i];
        if (!entry.is_object())
            continue;
        const QString parentKey = parentKeyOf(entry);
        const QString base = baseIdOf(ids[i]);
        // An explicit parent key wins; the base id is tried only when that key is absent or names
        // no indexed entry. E.g. [{"id":"a"},{"id":"a_copy1"},{"id":"b","_parentId":"a"}] gives
        // parents [-1, 0, 0].
        qsizetype parent = parentKey.isEmpty() ? -1 : index.value(parentKey, -1);
        if (parent < 0 && !base.isEmpty())
            parent = index.value(base, -1);
        parents[i] = parent;
    }
    return parents;
}

// An entry as its rooms share it, with its symbol list normalised once for all of them.
class SharedParent final {
public:
    explicit SharedParent(std::shared_ptr<const json> entry) : m_entry(std::move(entry)) {}
    const json& entry() const { return *m_entry; }
    const SymbolList& symbols() const
    {
        // call_once makes the normalisation run once even when several rooms ask at the same time;
        // an entry without "symbols" gives an empty list.
        std::call_once(m_once, [this] {
            const json* value = json_read::member(*m_entry, "symbols");
            m_symbols = value ? GameModel::normalizeSymbolsList(*value) : SymbolList{};
        });
        return m_symbols;
    }

private:
    std::shared_ptr<const json> m_entry;
    mutable std::once_flag m_once;
    mutable SymbolList m_symbols;
};

// An element of the cached game list as both room merges leave it, without copying it: a merged
// room reads its own keys over its parent's as mergeChildWithParent writes them, and the second
// merge's pictures over both. The whole entry is made only when asked for (the game screen).
class ListedEntry final : public GameEntry {
public:
    ListedEntry(std::shared_ptr<const json> own, std::shared_ptr<const SharedParent> parent,
                std::shared_ptr<const SharedParent> symbolsFrom)
        : m_own(std::move(own)), m_parent(std::move(parent)), m_symbolsFrom(std::move(symbolsFrom))
    {
    }

    // Resolves one key in the order the merges apply it: the second merge's pictures first, then,
    // for a room, each key as mergeChildWithParent would have left it in the merged copy.
    const json* member(std::string_view key) const override
    {
        if (key == "thumbnail" && m_thumbnail)
            return m_thumbnail.get();
        if (key == "gameBgUrl" && m_gameBgUrl)
            return &*m_gameBgUrl;
        if (!m_parent)
            return json_read::member(*m_own, key);
        const json& parent = m_parent->entry();
        // The id the merge writes: the room's own when present, else the parent's, else null, so
        // it is never absent for a room.
        if (key == "id") {
            if (const json* own = json_read::present(*m_own, key))
                return own;
            const json* inherited = json_read::member(parent, key);
            return inherited ? inherited : &kNull;
        }
        // The merged copy starts from the parent, so the parent's value shows through when the
        // room gives none.
        if (key == "_parentId") {
            const json* own = json_read::present(*m_own, key);
            return own ? own : json_read::member(parent, key);
        }
        // The merge never copies these keys from the room, so the parent's value is the only one,
        // even when the room has its own.
        if (key == "_id" || key == "symbols" || key == "paylines" || key == "extraData")
            return json_read::member(parent, key);
        const json* own = json_read::member(*m_own, key);
        return own ? own : json_read::member(parent, key);
    }
    // Rooms and their parent share one SharedParent, so the symbol list is normalised once for all
    // of them; an entry that is neither a room nor a parent falls back to the base class's
    // reading.
    SymbolList symbols() const override { return m_symbolsFrom ? m_symbolsFrom->symbols() : GameEntry::symbols(); }
    const json& whole() const override
    {
        // A plain listed entry is its own element, so nothing is built or copied.
        if (!m_parent && !m_thumbnail && !m_gameBgUrl)
            return *m_own;
        // Built once, on first request, by the same merge the first room merge uses, then overlaid
        // with the pictures; later calls return the same object.
        std::call_once(m_once, [this] {
            m_whole = m_parent ? GameService::mergeChildWithParent(m_parent->entry(), *m_own) : *m_own;
            if (m_thumbnail)
                m_whole["thumbnail"] = *m_thumbnail;
            if (m_gameBgUrl)
                m_whole["gameBgUrl"] = *m_gameBgUrl;
        });
        return m_whole;
    }

    // The second room merge: the parent's thumbnail when it has one, and its background when
    // this entry has none.
    void inheritPictures(const GameEntry& parent, const std::shared_ptr<const json>& parentThumbnail)
    {
        // The shared trimmed thumbnail replaces the room's own; a null pointer means the parent
        // has none, and the room keeps its own.
        if (parentThumbnail)
            m_thumbnail = parentThumbnail;
        // Read through member before m_gameBgUrl is set, so this is the room's value after the
        // first merge; a null counts as missing.
        const json* ownBackground = presentValue(member("gameBgUrl"));
        // Missing, null or an empty string all count as no background; any other value, even a
        // non-text one, is kept.
        const bool lacksBackground = !ownBackground || (ownBackground->is_string() &&
                                                        ownBackground->get_ref<const std::string&>().empty());
        const json* parentBackground = presentValue(parent.member("gameBgUrl"));
        if (lacksBackground && parentBackground)
            m_gameBgUrl = *parentBackground;
    }

    // True once the second merge gave this entry a value of its own, which makes its model differ
    // from a plain reading of its keys.
    bool inheritsPictures() const { return m_thumbnail || m_gameBgUrl; }

    // The keys the second merge gives a value of its own.
    void addOverriddenKeys(std::vector<std::string_view>& keys) const
    {
        // These keys are served from the overrides rather than the room's element, so a model
        // built like the parent's must read them anew.
        if (m_thumbnail)
            keys.push_back("thumbnail");
        if (m_gameBgUrl)
            keys.push_back("gameBgUrl");
    }

private:
    static const json* presentValue(const json* value) { return value && !value->is_null() ? value : nullptr; }

    std::shared_ptr<const json> m_own;
    std::shared_ptr<const SharedParent> m_parent;
    std::shared_ptr<const SharedParent> m_symbolsFrom;
    // Shared by the rooms of one parent.
    std::shared_ptr<const json> m_thumbnail;
    std::optional<json> m_gameBgUrl;
    mutable std::once_flag m_once;
    // Filled only inside whole's call_once.
    mutable json m_whole;
};

// The entry's id after the first merge, falling back to "_id"; a null counts as absent, and an
// entry with neither gives an empty id.
QString listedId(const GameEntry& entry)
{
    const json* id = entry.member("id");
    if (!id || id->is_null())
        id = entry.member("_id");
    return json_read::textForm(id && !id->is_null() ? id : nullptr);
}

} // namespace

const std::shared_ptr<const json>& GameService::cachedAssets()
{
    return s_cachedAssets;
}

std::optional<qint64> GameService::cachedAt()
{
    return s_cachedAt;
}

void GameService::resetCacheForTests()
{
    s_cachedAssets.reset();
    s_cachedAt.reset();
}

json GameService::mergeChildWithParent(const json& parent, const json& child)
{
    // A parent that is not a map gives an empty map to merge into; a child that is not one adds no
    // keys but still gets an id.
    json merged = parent.is_object() ? parent : json::object();
    if (child.is_object()) {
        // Skipped keys keep the parent's values; every other key of the child overwrites the
        // parent's, null values included.
        for (const auto& [key, value] : child.items()) {
            if (key == "_parentId" || key == "_id" || key == "symbols" || key == "paylines" ||
                key == "extraData")
                continue;
            merged[key] = value;
        }
    }
    const json* childId = json_read::present(child, "id");
    const json* parentId = json_read::member(parent, "id");
    // Example: parent {"id":"a","_id":"x","symbols":[1]} and child
    // {"id":"a_copy1","_id":"y","name":"R"} give
    // {"id":"a_copy1","_id":"x","symbols":[1],"name":"R"}.
    merged["id"] = childId ? *childId : (parentId ? *parentId : json());
    // A child's own "_parentId" replaces the parent's copied one; otherwise the parent's stays.
    if (const json* childParent = json_read::present(child, "_parentId"))
        merged["_parentId"] = *childParent;
    return merged;
}

void GameService::reconstructGamesList(json& games)
{
    if (!games.is_array())
        return;
    // Every merge reads the entries as they arrived; the merged ones replace theirs once all are made.
    const std::vector<qsizetype> parents = firstMergeParents(games);
    std::vector<std::pair<size_t, json>> merged;
    // Only entries with an indexed parent are replaced; the rest, non-maps included, keep their
    // position and value.
    for (size_t i = 0; i < games.size(); ++i)
        if (parents[i] >= 0)
            merged.emplace_back(i, mergeChildWithParent(games[size_t(parents[i])], games[i]));
    for (auto& [i, entry] : merged)
        games[i] = std::move(entry);
}

QCoro::Task<platform::HttpResponse> GameService::sendGameRequest(QByteArray method, QString path,
                                                                 std::optional<nlohmann::ordered_json> body,
                                                                 int timeoutMs)
{
    platform::HttpRequest request;
    request.method = std::move(method);
    // The address is the API base followed by path; headers are fetched anew for each request with
    // the game variant.
    request.url = QUrl(ApiClient::apiBaseUrl() + path);
    request.headers = co_await ApiClient::headers(HeaderVariant::Game);
    // GET requests pass no body, so none is written.
    if (body)
        request.body = ApiClient::writeBody(*body);
    request.timeoutMs = timeoutMs;
    const platform::HttpResponse response = co_await platform::Env::get().http().send(std::move(request));
    co_return response;
}

QCoro::Task<QString> GameService::fetchFreshNetworkData()
{
    // Transport errors, bad replies and refusals leave the cache as it was.
    const platform::HttpResponse response =
        co_await sendGameRequest("GET", QStringLiteral("/game/assets"), std::nullopt, kAssetsTimeoutMs);
    QString failure;
    // A non-200 status without a transport error sets no failure text: nothing is logged, and the
    // cache alone decides the result.
    if (response.isError()) {
        failure = response.error;
    } else if (response.status == 200) {
        // The document is large: it is decoded on a worker so the interface stays responsive.
        QFuture<AssetsReply> decoding = QtConcurrent::run(&GameService::decodeAssetsReply, response);
        AssetsReply reply = co_await decoding;
        ApiResponse& decoded = reply.decoded;
        if (decoded.failed()) {
            failure = decoded.error;
        } else if (!decoded.body.is_object()) {
            failure = QStringLiteral("assets reply is not an object");
        } else if (reply.accepted) {
            // Models from gameModelsOf point into this document; it is const, so it is only ever
            // replaced by a new shared pointer.
            s_cachedAssets = std::make_shared<const json>(std::move(decoded.body));
            s_cachedAt = platform::Env::get().clock().now();
            co_return QString();
        }
    }
    if (!failure.isEmpty())
        platform::logDebug(game_texts::kNetworkFetchFailedLog + failure);
    // The result depends only on whether a document is cached, so a failure with a cached document
    // still reports success.
    co_return s_cachedAssets ? QString() : QString(game_texts::kNoAssetsAvailable);
}

GameService::AssetsReply GameService::decodeAssetsReply(const platform::HttpResponse& response)
{
    AssetsReply reply;
    reply.decoded = ApiClient::decode(response);
    // Read in place: ApiReply would copy the whole "data" map only to look at "success".
    const json* success = json_read::member(reply.decoded.body, "success");
    // Only the JSON boolean true is accepted: a "true" string, 1 or a missing key all leave the
    // reply refused.
    reply.accepted = !reply.decoded.failed() && success && success->is_boolean() && success->get<bool>();
    return reply;
}

QCoro::Task<QString> GameService::fetchAndDecodeAssets()
{
    // Once a document is cached it is not fetched again in this process; only resetCacheForTests
    // clears it.
    if (s_cachedAssets && s_cachedAt)
        co_return QString();
    const QString failure = co_await fetchFreshNetworkData();
    co_return failure;
}

QCoro::Task<QList<GameModel>> GameService::getGames()
{
    const QString failure = co_await fetchAndDecodeAssets();
    if (!failure.isEmpty()) {
        platform::logDebug(game_texts::kGameListFetchErrorLog + failure);
        co_return QList<GameModel>();
    }
    // A "data" of another kind has no "games" to read: a failure, unlike an absent one.
    const auto data = s_cachedAssets->find("data");
    if (data != s_cachedAssets->end() && !data->is_null() && !data->is_object()) {
        platform::logDebug(game_texts::kGameListFetchErrorLog + game_texts::kDataNotAMap);
        co_return QList<GameModel>();
    }
    const json* games = gamesOf(*s_cachedAssets);
    // An absent or null "data" or "games" gives an empty list without a log entry.
    if (!games)
        co_return QList<GameModel>();
    if (!games->is_array()) {
        platform::logDebug(game_texts::kGameListFetchErrorLog + game_texts::kGamesNotAList);
        co_return QList<GameModel>();
    }
    // The shared pointer is passed so the models can keep the document alive.
    co_return gameModelsOf(s_cachedAssets);
}

QList<GameModel> GameService::gameModelsOf(const std::shared_ptr<const json>& document)
{
    // A null document, a missing list or a non-list gives no models.
    const json* list = document ? gamesOf(*document) : nullptr;
    if (!list || !list->is_array())
        return {};
    const json& games = *list;
    const qsizetype count = qsizetype(games.size());
    // Pointers into the document keep all of it alive for the models.
    const auto element = [&document, &games](qsizetype i) {
        // An aliasing pointer: it shares ownership of the whole document while pointing at one
        // element, so no entry is copied.
        return std::shared_ptr<const json>(document, &games[size_t(i)]);
    };
    const std::vector<qsizetype> parents = firstMergeParents(games);
    std::vector<std::shared_ptr<const SharedParent>> shared(static_cast<size_t>(count));
    // A SharedParent exists only for positions that are some room's parent, and one serves all of
    // its rooms.
    for (const qsizetype parent : parents)
        if (parent >= 0 && !shared[size_t(parent)])
            shared[size_t(parent)] = std::make_shared<const SharedParent>(element(parent));
    std::vector<std::shared_ptr<ListedEntry>> entries;
    entries.reserve(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype parent = parents[size_t(i)];
        std::shared_ptr<const SharedParent> over = parent >= 0 ? shared[size_t(parent)] : nullptr;
        // A parent reads its symbols through its own SharedParent, so it and its rooms share one
        // normalised list; other entries get none.
        std::shared_ptr<const SharedParent> symbolsFrom = over ? over : shared[size_t(i)];
        entries.push_back(std::make_shared<ListedEntry>(element(i), std::move(over), std::move(symbolsFrom)));
    }
    // The second room merge indexes what the first one made: a room may carry its parent's id.
    QHash<QString, qsizetype> index;
    std::vector<QString> ids(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        // Read through the ListedEntry, so a room without an id of its own lists its parent's id,
        // and the later of equal ids wins the index.
        ids[size_t(i)] = listedId(*entries[size_t(i)]);
        if (isTopLevelId(ids[size_t(i)]))
            index.insert(ids[size_t(i)], i);
    }
    // Each parent's trimmed thumbnail, made once for all its rooms (null: none to give).
    QHash<qsizetype, std::shared_ptr<const json>> thumbnails;
    for (qsizetype i = 0; i < count; ++i) {
        if (!games[size_t(i)].is_object())
            continue;
        // Parents have top-level ids, whose base is empty, so no parent is given pictures here and
        // each room reads its parent's pictures unchanged, whatever the order.
        const QString base = baseIdOf(ids[size_t(i)]);
        const qsizetype parent = base.isEmpty() ? -1 : index.value(base, -1);
        if (parent < 0)
            continue;
        if (!thumbnails.contains(parent)) {
            // Read after the first merge, so a parent that is itself a room offers the thumbnail
            // it has as merged.
            const QString thumbnail = json_read::trimmedText(entries[size_t(parent)]->member("thumbnail"));
            // Example: a thumbnail of "  pic.png " is stored as "pic.png"; a blank one stores
            // null, and the rooms keep their own.
            thumbnails.insert(parent, thumbnail.isEmpty() ? nullptr : std::make_shared<const json>(thumbnail.toStdString()));
        }
        entries[size_t(i)]->inheritPictures(*entries[size_t(parent)], thumbnails.value(parent));
    }
    // An entry read as it stands, once: a parent's model is read before its rooms need it.
    std::vector<std::optional<GameModel>> asListed(static_cast<size_t>(count));
    // Marks a position as read, so an entry that reads to no model is not read again.
    std::vector<bool> read(static_cast<size_t>(count), false);
    const auto listedModel = [&](qsizetype i) -> std::optional<GameModel>& {
        if (!read[size_t(i)]) {
            asListed[size_t(i)] = GameModel::fromEntry(entries[size_t(i)]);
            read[size_t(i)] = true;
        }
        return asListed[size_t(i)];
    };
    // A room's model is its parent's as a room without keys of its own would read it, with the
    // fields of the room's own keys read anew: the texts are the parent's, shared. A parent that
    // stands alone reads the same as such a room, so its own model serves.
    std::vector<std::optional<GameModel>> likeParent(static_cast<size_t>(count));
    const auto roomless = [&](qsizetype parent) -> const std::optional<GameModel>& {
        const ListedEntry& parentEntry = *entries[size_t(parent)];
        // A parent with no parent of its own and no inherited pictures reads exactly like a
        // key-less room over it, so its cached listed model is reused.
        if (parents[size_t(parent)] < 0 && !parentEntry.inheritsPictures())
            return listedModel(parent);
        std::optional<GameModel>& like = likeParent[size_t(parent)];
        if (!like) {
            // An aliasing pointer with no owner, pointing at the static empty map; the entry built
            // on it has only the parent's keys.
            const std::shared_ptr<const json> noKeys(std::shared_ptr<const json>(), &kEmptyObject);
            // The parent is read as it arrived, as the first merge reads it, and this model is
            // built at most once per parent in likeParent.
            like = GameModel::fromEntry(
                std::make_shared<const ListedEntry>(noKeys, shared[size_t(parent)], shared[size_t(parent)]));
        }
        return like;
    };
    QList<GameModel> models;
    models.reserve(count);
    std::vector<std::string_view> keys;
    for (qsizetype i = 0; i < count; ++i) {
        const json& own = games[size_t(i)];
        if (!own.is_object())
            continue;
        const qsizetype parent = parents[size_t(i)];
        std::optional<GameModel> model;
        // A room whose parent gives a key-less model is built from that model, reading anew only
        // the room's own keys and its picture overrides; otherwise the entry is read whole.
        if (parent >= 0 && roomless(parent)) {
            keys.clear();
            // Every key the room's element holds is listed, including ones the merge ignores, such
            // as "_id".
            for (auto it = own.begin(); it != own.end(); ++it)
                keys.push_back(it.key());
            entries[size_t(i)]->addOverriddenKeys(keys);
            model = GameModel::fromEntryLike(*roomless(parent), entries[size_t(i)], keys);
        } else {
            model = listedModel(i);
        }
        // Entries that do not read as a game give no model and are left out, so the list can be
        // shorter than the document's.
        if (model)
            models.append(std::move(*model));
    }
    return models;
}

QCoro::Task<std::optional<json>> GameService::readAssets()
{
    const QString failure = co_await fetchAndDecodeAssets();
    if (!failure.isEmpty()) {
        platform::logDebug(game_texts::kAssetFetchErrorLog + failure);
        co_return std::nullopt;
    }
    const auto data = s_cachedAssets->find("data");
    // A copy of "data", so callers can change it without touching the cache; anything but a map
    // becomes an empty map.
    json copy = data != s_cachedAssets->end() && data->is_object() ? *data : json::object();
    co_return std::optional<json>(std::move(copy));
}

QCoro::Task<json> GameService::getAssets()
{
    std::optional<json> data = co_await readAssets();
    co_return data ? json(std::move(*data)) : json::object();
}

QCoro::Task<ApiResult<json>> GameService::spin(QString gameId, bool isFreeSpin, double betAmount)
{
    // ordered_json keeps insertion order, so the body is written as betAmount, gameId, isFreeSpin.
    nlohmann::ordered_json body;
    body["betAmount"] = betAmount;
    body["gameId"] = gameId.toStdString();
    body["isFreeSpin"] = isFreeSpin;
    const platform::HttpResponse response =
        co_await sendGameRequest("POST", QStringLiteral("/game/spin"), body, kSpinTimeoutMs);
    // Failure texts, in order: the transport error; the fixed invalid-response text for an
    // undecodable or non-object body; the reply's message or the fixed spin text for a status
    // other than 200 or an unsuccessful reply; the fixed text for a non-map "data".
    if (response.isError())
        co_return ApiResult<json>::failure(response.error);
    const ApiResponse decoded = ApiClient::decode(response);
    if (decoded.failed() || !decoded.body.is_object())
        co_return ApiResult<json>::failure(game_texts::kServerResponseInvalid);
    const ApiReply reply = decoded.reply();
    if (decoded.status != 200 || !reply.success)
        co_return ApiResult<json>::failure(reply.message.value_or(game_texts::kSpinFailed));
    if (!reply.data.is_object())
        co_return ApiResult<json>::failure(game_texts::kSpinDataNotAMap);
    co_return ApiResult<json>::success(reply.data);
}

nlohmann::ordered_json GameService::seatBody(const QString& gameId)
{
    nlohmann::ordered_json body;
    body["gameId"] = gameId.toStdString();
    return body;
}

QCoro::Task<ApiResult<json>> GameService::occupySeat(QString gameId)
{
    const platform::HttpResponse response =
        co_await sendGameRequest("POST", QStringLiteral("/game/seat/occupy"), seatBody(gameId), 0);
    if (response.isError())
        co_return ApiResult<json>::failure(response.error);
    // Any other status is reported as success with an empty map, and its body is not decoded.
    if (response.status != 200 && response.status != 201)
        co_return ApiResult<json>::success(json::object());
    const ApiResponse decoded = ApiClient::decode(response);
    if (decoded.failed())
        co_return ApiResult<json>::failure(decoded.error);
    // A "data" that present does not find gives an empty map; any other value, map or not, is
    // returned as it stands.
    const json* data = json_read::present(decoded.body, "data");
    co_return ApiResult<json>::success(data ? *data : json::object());
}

QCoro::Task<> GameService::sendUnread(QString path, QString gameId, QString logPrefix)
{
    // Only a transport error is logged; the reply's status and body are never read.
    const platform::HttpResponse response = co_await sendGameRequest("POST", path, seatBody(gameId), 0);
    if (response.isError())
        platform::logDebug(logPrefix + response.error);
}

QCoro::Task<> GameService::sendHeartbeat(QString gameId)
{
    co_await sendUnread(QStringLiteral("/game/seat/heartbeat"), std::move(gameId),
                        game_texts::kHeartbeatErrorLog);
}

QCoro::Task<> GameService::leaveSeat(QString gameId)
{
    co_await sendUnread(QStringLiteral("/game/seat/leave"), std::move(gameId),
                        game_texts::kLeaveSeatErrorLog);
}
