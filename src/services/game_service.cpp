#include "services/game_service.h"

#include "platform/clock.h"
#include "platform/env.h"
#include "platform/log.h"
#include "utils/json_read.h"

#include <QHash>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <vector>

#include <QCoro/QCoroFuture>

using nlohmann::json;

namespace {

std::optional<json> s_cachedAssets;
std::optional<qint64> s_cachedAt;

const QString kCopyMarker = QStringLiteral("_copy");

QString entryId(const json& entry)
{
    return json_read::textForm(json_read::firstPresent(entry, {"id", "_id"}));
}

QString parentKeyOf(const json& entry)
{
    return json_read::textForm(json_read::firstPresent(entry, {"_parentId", "parentGameId"}));
}

// The id before its first "_copy", or empty when it has none.
QString baseIdOf(const QString& id)
{
    const qsizetype at = id.indexOf(kCopyMarker);
    return at < 0 ? QString() : id.left(at);
}

bool isTopLevelId(const QString& id)
{
    return !id.isEmpty() && !id.contains(kCopyMarker);
}

json* gamesOf(json& document)
{
    const auto data = document.find("data");
    if (data == document.end() || !data->is_object())
        return nullptr;
    const auto games = data->find("games");
    if (games == data->end() || games->is_null())
        return nullptr;
    return &*games;
}

} // namespace

const std::optional<json>& GameService::cachedAssets()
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
    json merged = parent.is_object() ? parent : json::object();
    if (child.is_object()) {
        for (const auto& [key, value] : child.items()) {
            if (key == "_parentId" || key == "_id" || key == "symbols" || key == "paylines" ||
                key == "extraData")
                continue;
            merged[key] = value;
        }
    }
    const json* childId = json_read::present(child, "id");
    const json* parentId = json_read::member(parent, "id");
    merged["id"] = childId ? *childId : (parentId ? *parentId : json());
    if (const json* childParent = json_read::present(child, "_parentId"))
        merged["_parentId"] = *childParent;
    return merged;
}

void GameService::reconstructGamesList(json& games)
{
    if (!games.is_array())
        return;
    // Parents as they arrived: every merge reads the unmerged entries, and the merged ones replace
    // theirs only once all are made. Later entries of the same id win, as in the document.
    QHash<QString, const json*> index;
    for (const json& entry : games) {
        if (!entry.is_object())
            continue;
        if (const QString id = entryId(entry); isTopLevelId(id))
            index.insert(id, &entry);
    }
    std::vector<std::pair<size_t, json>> merged;
    for (size_t i = 0; i < games.size(); ++i) {
        const json& entry = games[i];
        if (!entry.is_object())
            continue;
        const QString parentKey = parentKeyOf(entry);
        const QString base = baseIdOf(entryId(entry));
        const json* parent = parentKey.isEmpty() ? nullptr : index.value(parentKey);
        if (!parent && !base.isEmpty())
            parent = index.value(base);
        if (parent)
            merged.emplace_back(i, mergeChildWithParent(*parent, entry));
    }
    for (auto& [i, entry] : merged)
        games[i] = std::move(entry);
}

void GameService::inheritParentPictures(json& games)
{
    if (!games.is_array())
        return;
    QHash<QString, qsizetype> index;
    for (qsizetype i = 0; i < qsizetype(games.size()); ++i) {
        if (const QString id = entryId(games[i]); isTopLevelId(id))
            index.insert(id, i);
    }
    for (json& entry : games) {
        if (!entry.is_object())
            continue;
        const QString base = baseIdOf(entryId(entry));
        if (base.isEmpty() || !index.contains(base))
            continue;
        const json& parent = games[index.value(base)];
        if (const QString thumbnail = json_read::trimmedText(json_read::member(parent, "thumbnail"));
            !thumbnail.isEmpty())
            entry["thumbnail"] = thumbnail.toStdString();
        const json* ownBackground = json_read::present(entry, "gameBgUrl");
        const bool lacksBackground = !ownBackground || (ownBackground->is_string() &&
                                                        ownBackground->get_ref<const std::string&>().empty());
        if (const json* parentBackground = json_read::present(parent, "gameBgUrl");
            lacksBackground && parentBackground)
            entry["gameBgUrl"] = *parentBackground;
    }
}

QCoro::Task<platform::HttpResponse> GameService::sendGameRequest(QByteArray method, QString path,
                                                                 std::optional<nlohmann::ordered_json> body,
                                                                 int timeoutMs)
{
    platform::HttpRequest request;
    request.method = std::move(method);
    request.url = QUrl(ApiClient::apiBaseUrl() + path);
    request.headers = co_await ApiClient::headers(HeaderVariant::Game);
    if (body)
        request.body = ApiClient::writeBody(*body);
    request.timeoutMs = timeoutMs;
    const platform::HttpResponse response = co_await platform::Env::get().http().send(std::move(request));
    co_return response;
}

QCoro::Task<QString> GameService::fetchFreshNetworkData()
{
    const platform::HttpResponse response =
        co_await sendGameRequest("GET", QStringLiteral("/game/assets"), std::nullopt, kAssetsTimeoutMs);
    QString failure;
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
            s_cachedAssets = std::move(decoded.body);
            s_cachedAt = platform::Env::get().clock().now();
            co_return QString();
        }
    }
    if (!failure.isEmpty())
        platform::logDebug(game_texts::kNetworkFetchFailedLog + failure);
    co_return s_cachedAssets ? QString() : QString(game_texts::kNoAssetsAvailable);
}

GameService::AssetsReply GameService::decodeAssetsReply(const platform::HttpResponse& response)
{
    AssetsReply reply;
    reply.decoded = ApiClient::decode(response);
    // Read in place: ApiReply would copy the whole "data" map only to look at "success".
    const json* success = json_read::member(reply.decoded.body, "success");
    reply.accepted = !reply.decoded.failed() && success && success->is_boolean() && success->get<bool>();
    if (reply.accepted) {
        if (json* games = gamesOf(reply.decoded.body); games && games->is_array())
            reconstructGamesList(*games);
    }
    return reply;
}

QCoro::Task<QString> GameService::fetchAndDecodeAssets()
{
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
    json* games = gamesOf(*s_cachedAssets);
    if (!games)
        co_return QList<GameModel>();
    if (!games->is_array()) {
        platform::logDebug(game_texts::kGameListFetchErrorLog + game_texts::kGamesNotAList);
        co_return QList<GameModel>();
    }
    co_return gameModelsOf(*games);
}

QList<GameModel> GameService::gameModelsOf(json& games)
{
    inheritParentPictures(games);
    QList<GameModel> models;
    for (const json& entry : games) {
        if (!entry.is_object())
            continue;
        if (auto model = GameModel::fromJson(entry))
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
    nlohmann::ordered_json body;
    body["betAmount"] = betAmount;
    body["gameId"] = gameId.toStdString();
    body["isFreeSpin"] = isFreeSpin;
    const platform::HttpResponse response =
        co_await sendGameRequest("POST", QStringLiteral("/game/spin"), body, kSpinTimeoutMs);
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
    if (response.status != 200 && response.status != 201)
        co_return ApiResult<json>::success(json::object());
    const ApiResponse decoded = ApiClient::decode(response);
    if (decoded.failed())
        co_return ApiResult<json>::failure(decoded.error);
    const json* data = json_read::present(decoded.body, "data");
    co_return ApiResult<json>::success(data ? *data : json::object());
}

QCoro::Task<> GameService::sendUnread(QString path, QString gameId, QString logPrefix)
{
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
