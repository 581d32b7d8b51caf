#pragma once

#include "services/api_client.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

namespace wallet_texts {
inline const QString kDepositFailed = QStringLiteral("Deposit failed");
inline const QString kWithdrawFailed = QStringLiteral("Withdraw failed");
inline const QString kTransactionsFailed = QStringLiteral("Failed to load transactions");
} // namespace wallet_texts

// The player's deposit and withdrawal requests and recent transactions.
class WalletService final {
public:
    WalletService() = delete;

    static constexpr int kRequestTimeoutMs = 15'000;
    static constexpr int kTransactionsTimeoutMs = 10'000;

    // Each gives the whole reply on success.
    static QCoro::Task<ApiResult<nlohmann::json>> selfDeposit(double amount, QString paymentMethod, QString note);
    static QCoro::Task<ApiResult<nlohmann::json>> selfWithdraw(double amount, QString paymentMethod, QString note);
    // The reply's "data" is the list of transactions.
    static QCoro::Task<ApiResult<nlohmann::json>> getMyTransactions();

private:
    static QCoro::Task<ApiResult<nlohmann::json>> sendMoneyRequest(QString path, double amount,
                                                                   QString paymentMethod, QString note,
                                                                   QString fixedFailure);
};
