/*
 * Answers the game requests: the asset listing with live seat occupancy, taking, keeping and
 * leaving a seat, and spinning. Seats and spins accept only catalog entries of level 2. spin takes
 * the grid a test control stored for the game, else the one stored under "*", and passes it once
 * to SpinEngine along with the account, the config and the shared generator.
 */
#include "server/backend.h"

#include "core/demo_media.h"
#include "core/devserver_texts.h"
#include "core/spin_engine.h"
#include "core/wallet_rules.h"

#include <QDir>
#include <QFileInfo>

using nlohmann::json;

namespace {

// The reply body for seat requests: success and an empty data object.
json done()
{
    return {{"success", true}, {"data", json::object()}};
}
} // namespace

BackendReply Backend::assets(const ApiRequest&)
{
    // One time is used for every machine's occupancy; the font is listed only if its file exists
    // in the media folder.
    const std::int64_t t = now();
    const bool withFont = QFileInfo::exists(QDir(m_options.mediaDir).filePath(DemoMedia::gameFont()));
    const json data = m_catalog.assetsData(
        mediaBase(), [&](const QString& machine) { return m_seats.isOccupied(machine, t); }, withFont);
    return BackendReply::json(200, {{"success", true}, {"data", data}});
}

BackendReply Backend::occupy(const ApiRequest& request)
{
    Account* account = caller(request);
    if (!account)
        return BackendReply::failure(401, DevTexts::kSessionExpired);
    const QString gameId = WalletRules::text(bodyOf(request), "gameId");
    const DemoCatalog::Entry* entry = m_catalog.entry(gameId);
    if (!entry || entry->level != 2)
        return BackendReply::failure(404, DevTexts::kGameNotFound);
    // Only a seat held by another account gives 409; any other result answers 200.
    if (m_seats.occupy(gameId, account->id, now()) == SeatTable::OccupyResult::HeldByOther)
        return BackendReply::failure(409, DevTexts::kSeatTaken);
    return BackendReply::json(200, done());
}

BackendReply Backend::heartbeat(const ApiRequest& request)
{
    Account* account = caller(request);
    if (!account)
        return BackendReply::failure(401, DevTexts::kSessionExpired);
    // The game id and outcome are not checked: a signed-in caller always gets 200, here and in
    // leave.
    m_seats.heartbeat(WalletRules::text(bodyOf(request), "gameId"), account->id, now());
    return BackendReply::json(200, done());
}

BackendReply Backend::leave(const ApiRequest& request)
{
    Account* account = caller(request);
    if (!account)
        return BackendReply::failure(401, DevTexts::kSessionExpired);
    m_seats.leave(WalletRules::text(bodyOf(request), "gameId"), account->id);
    return BackendReply::json(200, done());
}

BackendReply Backend::spin(const ApiRequest& request)
{
    Account* account = caller(request);
    if (!account)
        return BackendReply::failure(401, DevTexts::kSessionExpired);
    const json body = bodyOf(request);
    if (!body.is_object())
        return BackendReply::failure(400, DevTexts::kInvalidRequest);
    const QString gameId = WalletRules::text(body, "gameId");
    // Only a machine is played; a game's or a room's id names none.
    const DemoCatalog::Entry* entry = m_catalog.entry(gameId);
    // An unknown or non-machine id gives 400 here, not the 404 the seat requests use; an entry
    // with no config is closed.
    if (!entry || entry->level != 2)
        return BackendReply::failure(400, DevTexts::kGameNotFound);
    const SlotConfig* config = m_catalog.configFor(gameId);
    if (!config)
        return BackendReply::failure(400, DevTexts::kGameClosed);

    std::optional<Grid> forced;
    // Each forced grid is used once and erased. With both a grid for this game and one under "*",
    // the game's grid is used and "*" waits for the next spin.
    for (const QString& key : {gameId, QStringLiteral("*")}) {
        const auto it = m_forcedGrids.find(key);
        if (it != m_forcedGrids.end()) {
            forced = it->second;
            m_forcedGrids.erase(it);
            break;
        }
    }
    // SpinEngine decides the status and body, including refusals.
    const SpinEngine::Reply reply = SpinEngine::play(*account, gameId, *config, body, m_rng, forced);
    return BackendReply::json(reply.status, reply.body);
}
