/*
 * Serves the test controls under /__dev/. GET reads the request journal or the stored feedback;
 * POST needs an object body and dispatches on the action in controlAction. Some actions change
 * shared state (faults, journal, forced grids, deposit resolution, seat forcing, token expiry,
 * disk full, bulk accounts, reset); the rest first find one account by token or name and change
 * it. They run inside handle's change set like any other request.
 */
#include "server/backend.h"

#include "core/devserver_texts.h"
#include "core/spin_engine.h"
#include "core/wallet_rules.h"

using nlohmann::json;

namespace {
// success is set on the given object, overwriting any success it already holds.
BackendReply ok(json extra = json::object())
{
    extra["success"] = true;
    return BackendReply::json(200, extra);
}

// 400 with the reason as the message.
BackendReply refused(const QString& why)
{
    return BackendReply::json(400, {{"success", false}, {"message", why.toStdString()}});
}
} // namespace

Account* Backend::controlAccount(const json& body)
{
    // A string token wins; a missing or non-string token falls back to looking up the username.
    Account* account = body.contains("token") && body["token"].is_string()
                           ? m_accounts.byToken(QByteArray::fromStdString(body["token"].get<std::string>()))
                           : m_accounts.byName(WalletRules::text(body, "username"));
    if (account)
        m_accounts.touch(*account);
    return account;
}

BackendReply Backend::control(const ApiRequest& request)
{
    // The action is the path after the prefix: "/__dev/spin/grid" gives "spin/grid".
    const QString action = request.path.mid(static_cast<qsizetype>(strlen("/__dev/")));
    if (request.method == "GET") {
        if (action == QLatin1String("requests"))
            return ok({{"data", m_journal.toJson()}});
        if (action == QLatin1String("feedback"))
            return ok({{"data", m_feedback}});
        return BackendReply::failure(404, DevTexts::kNotFound);
    }
    // Only the two GET reads exist; methods other than GET and POST get 405.
    if (request.method != "POST")
        return BackendReply::failure(405, DevTexts::kMethodNotAllowed);
    const json body = bodyOf(request);
    if (!body.is_object())
        return refused(QStringLiteral("body must be a JSON object"));
    return controlAction(action, body);
}

BackendReply Backend::controlAction(const QString& action, const json& body)
{
    if (action == QLatin1String("fault")) {
        QString error;
        const auto parsed = FaultPlan::parse(body, &error);
        // parse gives the fault and its target on success, otherwise the error text that is sent
        // back.
        if (!parsed)
            return refused(error);
        m_faults.add(parsed->first, parsed->second);
        return ok();
    }
    if (action == QLatin1String("faults/clear")) {
        m_faults.clear();
        return ok();
    }
    if (action == QLatin1String("requests/clear")) {
        m_journal.clear();
        return ok();
    }
    if (action == QLatin1String("spin/grid")) {
        // Without gameId the grid is stored under "*", checked against the shape of "savanna", and
        // used by the next spin of any machine that has no grid of its own.
        const QString gameId =
            body.contains("gameId") ? WalletRules::text(body, "gameId") : QStringLiteral("*");
        const SlotConfig* config = gameId == QLatin1String("*")
                                       ? m_catalog.configFor(QStringLiteral("savanna"))
                                       : m_catalog.configFor(gameId);
        if (!config)
            return refused(QStringLiteral("unknown or closed game"));
        const auto grid = SpinEngine::parseGrid(*config, body.value("grid", json()));
        if (!grid)
            return refused(QStringLiteral("grid must be reels of rows of symbol names of the game's shape"));
        m_forcedGrids[gameId] = *grid;
        return ok();
    }
    if (action == QLatin1String("deposit/resolve")) {
        const QString id = WalletRules::text(body, "id");
        QString status = WalletRules::text(body, "status");
        // An explicit status wins; otherwise the approve flag, true when absent, picks approved or
        // rejected.
        if (status.isEmpty())
            status = body.value("approve", true) ? QStringLiteral("approved") : QStringLiteral("rejected");
        if (status != QLatin1String("approved") && status != QLatin1String("completed") &&
            status != QLatin1String("rejected"))
            return refused(QStringLiteral("status must be approved, completed or rejected"));
        // Every transaction of every account is scanned and the first with the id decides; a
        // transaction already out of pending is refused.
        for (Account* account : m_accounts.all()) {
            for (Transaction& tx : account->transactions) {
                if (tx.id != id)
                    continue;
                if (tx.status != QLatin1String("pending"))
                    return refused(QStringLiteral("already resolved"));
                m_accounts.touch(*account);
                tx.status = status;
                // "completed" counts as approved. Example: an approved self_deposit of 500 adds
                // 500 to points and totalDeposit; a rejected withdrawal of 500 gives the 500 back
                // to points, and an approved one adds it to totalWithdraw.
                const bool approved = status != QLatin1String("rejected");
                if (tx.type == QLatin1String("self_deposit") && approved) {
                    account->points += tx.amount;
                    account->totalDeposit += tx.amount;
                } else if (tx.type != QLatin1String("self_deposit")) {
                    if (approved)
                        account->totalWithdraw += tx.amount;
                    else
                        account->points += tx.amount;
                }
                return ok();
            }
        }
        return BackendReply::failure(404, DevTexts::kNotFound);
    }
    if (action == QLatin1String("occupancy")) {
        const QString gameId = WalletRules::text(body, "gameId");
        const DemoCatalog::Entry* entry = m_catalog.entry(gameId);
        // Only level-2 entries take seats; occupied defaults to true.
        if (!entry || entry->level != 2)
            return BackendReply::failure(404, DevTexts::kGameNotFound);
        m_seats.setForced(gameId, body.value("occupied", true));
        return ok();
    }
    if (action == QLatin1String("token/expire")) {
        // A missing token is read as an empty one.
        if (!m_accounts.expireToken(QByteArray::fromStdString(body.value("token", std::string()))))
            return BackendReply::failure(404, DevTexts::kNotFound);
        return ok();
    }
    if (action == QLatin1String("disk/full")) {
        const auto full = body.find("full");
        if (full == body.end() || !full->is_boolean())
            return refused(QStringLiteral("full must be true or false"));
        // Without a database a valid flag is accepted and nothing changes.
        if (m_database && !m_database->setFull(full->get<bool>()))
            return BackendReply::failure(503, DevTexts::kStorageUnavailable);
        return ok();
    }
    if (action == QLatin1String("accounts")) {
        const auto count = body.find("count");
        if (count == body.end() || !count->is_number_integer() || count->get<std::int64_t>() < 1 ||
            count->get<std::int64_t>() > kMaxSeededAccounts)
            return refused(
                QStringLiteral("count must be a whole number from 1 to %1").arg(kMaxSeededAccounts));
        // Bare guests, for measuring at scale: no token, mail or history.
        const std::int64_t t = now();
        // One refused guest rolls back every account change of the request, including the guests
        // already made in this loop.
        for (int i = 0; i < count->get<int>(); ++i) {
            if (!m_accounts.createGuest(kStartingPoints, t)) {
                m_accounts.undoChanges();
                return BackendReply::failure(503, DevTexts::kStorageUnavailable);
            }
        }
        return ok();
    }
    if (action == QLatin1String("reset")) {
        // The records go first: a refused reset leaves everything in place.
        if (m_database && !m_database->clear())
            return BackendReply::failure(503, DevTexts::kStorageUnavailable);
        // Everything in memory is cleared, then demo seats are seeded again.
        m_accounts.clear();
        m_seats.clear();
        seedDemoSeats();
        m_faults.clear();
        m_journal.clear();
        m_forcedGrids.clear();
        m_feedback = json::array();
        return ok();
    }

    // The actions below need an account, so an unknown action with no matching account also gets
    // 404.
    Account* account = controlAccount(body);
    if (!account)
        return BackendReply::failure(404, DevTexts::kNotFound);
    if (action == QLatin1String("points")) {
        if (!body.contains("points") || !body["points"].is_number())
            return refused(QStringLiteral("points must be a number"));
        // Any number is accepted, with no range check.
        account->points = body["points"].get<double>();
        return ok();
    }
    if (action == QLatin1String("freespins")) {
        // A missing or non-positive remaining clears the round; otherwise bet defaults to 80 and
        // totalWin to 0, and the game id is not checked.
        const int remaining = body.value("remaining", 0);
        if (remaining <= 0) {
            account->freeSpins.reset();
            return ok();
        }
        account->freeSpins =
            FreeSpinRound{WalletRules::text(body, "gameId"), remaining, body.value("bet", std::int64_t{80}),
                          body.value("totalWin", std::int64_t{0})};
        return ok();
    }
    if (action == QLatin1String("chat/reply")) {
        if (account->chat.empty())
            return BackendReply::failure(404, DevTexts::kNotFound);
        // Only the newest chat item gets the reply; clearing the pending reply and its time lets
        // the reply stand as given.
        ChatItem& item = account->chat.back();
        item.reply = WalletRules::text(body, "reply");
        item.pendingReply.clear();
        item.replyAtMs = 0;
        item.updatedAtMs = now();
        return ok();
    }
    if (action == QLatin1String("mail")) {
        // Appended after the existing mail; missing fields become empty strings.
        account->mail.push_back({WalletRules::text(body, "title"), WalletRules::text(body, "date"),
                                 WalletRules::text(body, "body")});
        return ok();
    }
    return BackendReply::failure(404, DevTexts::kNotFound);
}
