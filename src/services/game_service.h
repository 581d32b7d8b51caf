#pragma once

#include "models/game_model.h"
#include "platform/http_client.h"
#include "services/api_client.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace game_texts {
inline const QString kNoAssetsAvailable = QStringLiteral("Failed to fetch assets and no cache available");
inline const QString kServerResponseInvalid = QStringLiteral("Server response invalid");
inline const QString kSpinFailed = QStringLiteral("Spin လုပ်၍မရပါ");
inline const QString kGamesNotAList = QStringLiteral("\"games\" is not a list");
inline const QString kDataNotAMap = QStringLiteral("\"data\" is not a map");
inline const QString kSpinDataNotAMap = QStringLiteral("Spin reply \"data\" is not a map");

inline const QString kNetworkFetchFailedLog = QStringLiteral("Network fetch failed: ");
inline const QString kGameListFetchErrorLog = QStringLiteral("Game List Fetch Error: ");
inline const QString kAssetFetchErrorLog = QStringLiteral("Asset Fetch Error: ");
inline const QString kHeartbeatErrorLog = QStringLiteral("Heartbeat Error: ");
inline const QString kLeaveSeatErrorLog = QStringLiteral("Leave Seat Error: ");
} // namespace game_texts

// The assets document (the one description of the hall and every game), kept for the life of the
// process after its first successful fetch, and the game requests: spin and the seat requests.
class GameService final {
public:
    GameService() = delete;

    static constexpr int kAssetsTimeoutMs = 40'000;
    static constexpr int kSpinTimeoutMs = 20'000;

    // The enabled and disabled entries of the document, rooms merged over their parents; empty on
    // any failure.
    static QCoro::Task<QList<GameModel>> getGames();
    // The document's "data" map; an empty map when it has none or on any failure.
    static QCoro::Task<nlohmann::json> getAssets();
    // As getAssets, but tells a document that could not be read (nothing) from one without keys.
    static QCoro::Task<std::optional<nlohmann::json>> readAssets();

    // The spin reply's "data"; fails with the reply's message, a fixed text or the transport error.
    static QCoro::Task<ApiResult<nlohmann::json>> spin(QString gameId, bool isFreeSpin, double betAmount);
    // The reply's "data" for status 200 or 201 ({} when absent), {} for any other status; transport
    // and decoding failures reach the caller.
    static QCoro::Task<ApiResult<nlohmann::json>> occupySeat(QString gameId);
    // Never fail; failures are logged.
    static QCoro::Task<> sendHeartbeat(QString gameId);
    static QCoro::Task<> leaveSeat(QString gameId);

    // The first room merge, once per successful fetch: every entry with an indexed parent is
    // replaced by itself merged over a copy of that parent. Entries that are not maps stay as they are.
    static void reconstructGamesList(nlohmann::json& games);
    // A copy of parent with child's keys over it; the parent's symbols, paylines, extra data and
    // "_id" stay.
    static nlohmann::json mergeChildWithParent(const nlohmann::json& parent, const nlohmann::json& child);
    // The assets reply as the cache keeps it: decoded, and accepted when its "success" is true (the
    // JSON value, as everywhere). Runs on a worker. The cache keeps the game entries as they
    // arrived; the game list reads its rooms merged (reconstructGamesList's result, key by key).
    struct AssetsReply {
        ApiResponse decoded;
        bool accepted = false;
    };
    static AssetsReply decodeAssetsReply(const platform::HttpResponse& response);
    // The models of a document's game list, made on every game list: rooms merged over their
    // parents, then given their parent's pictures (the second room merge); every entry that is a
    // map and reads as a game becomes a model. Rooms share their parent's entry and symbol list.
    static QList<GameModel> gameModelsOf(const std::shared_ptr<const nlohmann::json>& document);

    // The whole reply of the first successful fetch, and when it arrived (clock milliseconds).
    static const std::shared_ptr<const nlohmann::json>& cachedAssets();
    static std::optional<qint64> cachedAt();
    // For tests: forgets the document, as a new process would.
    static void resetCacheForTests();

private:
    // Makes sure a document is cached, fetching it while none is. Gives the failure text, or
    // empty when cachedAssets() holds the document.
    static QCoro::Task<QString> fetchAndDecodeAssets();
    static QCoro::Task<QString> fetchFreshNetworkData();
    static QCoro::Task<platform::HttpResponse> sendGameRequest(QByteArray method, QString path,
                                                               std::optional<nlohmann::ordered_json> body,
                                                               int timeoutMs);
    static nlohmann::ordered_json seatBody(const QString& gameId);
    static QCoro::Task<> sendUnread(QString path, QString gameId, QString logPrefix);
};
