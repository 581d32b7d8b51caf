/*
 * Keeps the ids of deposits awaiting a decision as a JSON array of strings in one preference, and
 * checks them against the user's transaction list. Adding and removing an id each rewrite the
 * whole array. checkResolved fetches transactions only when something is pending and passes the
 * reply to resolve, which reports each pending id whose self-deposit transaction has reached a
 * final status. Nothing is removed from the list here.
 */
#include "services/deposit_status_service.h"

#include "platform/env.h"
#include "platform/preferences.h"
#include "services/wallet_service.h"
#include "utils/json_read.h"

QStringList DepositStatusService::getPendingIds()
{
    const QString stored = platform::Env::get().preferences().text(kPendingKey);
    if (stored.isEmpty())
        return {};
    const auto list = json_read::parse(stored.toStdString());
    // A stored value that does not parse, or is not an array, reads as an empty list.
    if (!list || !list->is_array())
        return {};
    QStringList ids;
    for (const auto& item : *list) {
        // Anything but a list of texts is a broken value and reads as nothing pending.
        if (!item.is_string())
            return {};
        ids.append(QString::fromStdString(item.get<std::string>()));
    }
    return ids;
}

void DepositStatusService::storePendingIds(const QStringList& ids)
{
    nlohmann::json list = nlohmann::json::array();
    for (const QString& id : ids)
        list.push_back(id.toStdString());
    platform::Env::get().preferences().setValue(kPendingKey, QString::fromStdString(list.dump()));
}

void DepositStatusService::addPendingId(const QString& id)
{
    // Empty ids and ids already listed are ignored, so the list holds each id at most once.
    if (id.isEmpty())
        return;
    QStringList ids = getPendingIds();
    if (ids.contains(id))
        return;
    ids.append(id);
    storePendingIds(ids);
}

void DepositStatusService::removePendingId(const QString& id)
{
    QStringList ids = getPendingIds();
    // removeOne drops only the first match; an id that is not listed still rewrites the unchanged
    // list.
    ids.removeOne(id);
    storePendingIds(ids);
}

QCoro::Task<ApiResult<QList<ResolvedDeposit>>> DepositStatusService::checkResolved()
{
    const QStringList pending = getPendingIds();
    // With no pending ids, no request is sent and the result is an empty success.
    if (pending.isEmpty())
        co_return ApiResult<QList<ResolvedDeposit>>::success({});
    const auto transactions = co_await WalletService::getMyTransactions();
    if (!transactions.ok())
        co_return ApiResult<QList<ResolvedDeposit>>::failure(transactions.error);
    co_return resolve(pending, *transactions.value);
}

ApiResult<QList<ResolvedDeposit>> DepositStatusService::resolve(const QStringList& pending,
                                                                const nlohmann::json& reply)
{
    const json_read::Json* data = json_read::present(reply, "data");
    // A "data" that is present but not an array fails; an absent "data" yields an empty success.
    if (data && !data->is_array())
        return ApiResult<QList<ResolvedDeposit>>::failure(QStringLiteral("type error: \"data\" is not a list"));
    QList<ResolvedDeposit> resolved;
    if (!data)
        return ApiResult<QList<ResolvedDeposit>>::success(resolved);
    for (const QString& id : pending) {
        // The first transaction whose "_id" text equals the id wins, and later duplicates are
        // ignored.
        const auto match = std::find_if(data->begin(), data->end(), [&](const nlohmann::json& t) {
            return t.is_object() && json_read::textForm(json_read::member(t, "_id")) == id;
        });
        if (match == data->end())
            continue;
        // A matching transaction of any other type is skipped and stays pending.
        if (json_read::textForm(json_read::member(*match, "type")) != u"self_deposit")
            continue;
        const QString status = json_read::textForm(json_read::member(*match, "status"));
        const json_read::Json* amount = json_read::member(*match, "amount");
        // "completed" and "approved" both count as approval and "rejected" as refusal; any other
        // status, for example "pending", leaves the id unreported.
        if (status == u"completed" || status == u"approved")
            resolved.append({id, true, amount ? *amount : nlohmann::json()});
        else if (status == u"rejected")
            resolved.append({id, false, amount ? *amount : nlohmann::json()});
    }
    return ApiResult<QList<ResolvedDeposit>>::success(resolved);
}
