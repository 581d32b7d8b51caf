#pragma once

#include "services/api_client.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

// A pending deposit that the backend has now approved or rejected.
struct ResolvedDeposit {
    QString id;
    bool approved = false;
    // The transaction's "amount" as the backend sent it (null when it has none).
    nlohmann::json amount;
};

// Remembers, on this machine, the deposits sent and not yet seen resolved.
class DepositStatusService final {
public:
    DepositStatusService() = delete;

    static inline const QString kPendingKey = QStringLiteral("pending_deposit_txn_ids");

    static QStringList getPendingIds();
    static void addPendingId(const QString& id);
    static void removePendingId(const QString& id);

    // The pending deposits the transaction list shows resolved; sends nothing while none is pending.
    // The caller removes each one it has shown.
    static QCoro::Task<ApiResult<QList<ResolvedDeposit>>> checkResolved();
    // The resolution rule on an already fetched transaction list.
    static ApiResult<QList<ResolvedDeposit>> resolve(const QStringList& pending, const nlohmann::json& reply);

private:
    static void storePendingIds(const QStringList& ids);
};
