/*
 * Sends the player's deposit and withdrawal requests and fetches their recent transactions through
 * ApiClient. Every call first awaits the wallet header set and then sends. A failed response
 * becomes a failure result built from response.failureText, with a fallback text chosen per call;
 * on success the whole reply body is passed back. Deposit and withdraw share sendMoneyRequest and
 * differ only in path and fallback text.
 */
#include "services/wallet_service.h"

QCoro::Task<ApiResult<nlohmann::json>> WalletService::sendMoneyRequest(QString path, double amount,
                                                                       QString paymentMethod, QString note,
                                                                       QString fixedFailure)
{
    const platform::HttpHeaders headers = co_await ApiClient::headers(HeaderVariant::Wallet);
    // ordered_json keeps keys in insertion order, so the body goes out as amount, paymentMethod,
    // note.
    nlohmann::ordered_json body;
    body["amount"] = amount;
    body["paymentMethod"] = paymentMethod.toStdString();
    body["note"] = note.toStdString();
    // Money requests wait up to kRequestTimeoutMs (15 seconds).
    const ApiResponse response = co_await ApiClient::send("POST", path, headers, body, kRequestTimeoutMs);
    if (!response.succeeded())
        co_return ApiResult<nlohmann::json>::failure(response.failureText(fixedFailure));
    co_return ApiResult<nlohmann::json>::success(response.body);
}

QCoro::Task<ApiResult<nlohmann::json>> WalletService::selfDeposit(double amount, QString paymentMethod, QString note)
{
    const auto result = co_await sendMoneyRequest(QStringLiteral("/user/deposit"), amount, std::move(paymentMethod),
                                                  std::move(note), wallet_texts::kDepositFailed);
    co_return result;
}

QCoro::Task<ApiResult<nlohmann::json>> WalletService::selfWithdraw(double amount, QString paymentMethod,
                                                                   QString note)
{
    const auto result = co_await sendMoneyRequest(QStringLiteral("/user/withdraw"), amount,
                                                  std::move(paymentMethod), std::move(note),
                                                  wallet_texts::kWithdrawFailed);
    co_return result;
}

QCoro::Task<ApiResult<nlohmann::json>> WalletService::getMyTransactions()
{
    const platform::HttpHeaders headers = co_await ApiClient::headers(HeaderVariant::Wallet);
    // A GET with no body; the query asks for at most 50 entries, and it waits up to the shorter
    // kTransactionsTimeoutMs (10 seconds).
    const ApiResponse response = co_await ApiClient::send("GET", QStringLiteral("/user/transactions?limit=50"),
                                                          headers, std::nullopt, kTransactionsTimeoutMs);
    if (!response.succeeded())
        co_return ApiResult<nlohmann::json>::failure(response.failureText(wallet_texts::kTransactionsFailed));
    co_return ApiResult<nlohmann::json>::success(response.body);
}
