/*
 * Handles the wallet routes: deposit and withdraw requests, transaction history, and binding a
 * payout bank. Each route first resolves the caller, answering 401 when there is none. It then
 * lets WalletRules check the JSON body and sends back its refusal text as 400. An accepted deposit
 * or withdrawal becomes a pending Transaction built by pendingTransaction and appended to the
 * account, with a resolve time taken from the demo delay. A withdrawal pays to the bank stored
 * earlier by bindBank and lowers the account's points at once.
 */
#include "server/backend.h"

#include "core/devserver_texts.h"
#include "core/wallet_rules.h"

using nlohmann::json;

namespace {

// Wire form of a transaction, shared by the deposit, withdraw and history replies. note and
// resolveAtMs are left out of it.
json transactionJson(const Transaction& tx)
{
    return {{"_id", tx.id.toStdString()},
            {"type", tx.type.toStdString()},
            {"status", tx.status.toStdString()},
            {"amount", moneyJson(tx.amount)},
            {"paymentMethod", tx.paymentMethod.toStdString()},
            {"createdAt", isoUtc(tx.createdAtMs).toStdString()}};
}
} // namespace

Transaction Backend::pendingTransaction(const QString& type, double amount, const QString& method,
                                        const QString& note)
{
    Transaction tx;
    tx.id = m_accounts.newId("t");
    tx.type = type;
    tx.status = QStringLiteral("pending");
    tx.amount = amount;
    tx.paymentMethod = method;
    tx.note = note;
    tx.createdAtMs = now();
    // A negative demo delay gives resolveAtMs 0. With the default 20 s, a transaction created at t
    // ms gets t + 20000. The 1000LL keeps the product in 64 bits.
    tx.resolveAtMs =
        m_options.demoDelaySeconds >= 0 ? tx.createdAtMs + m_options.demoDelaySeconds * 1000LL : 0;
    return tx;
}

BackendReply Backend::deposit(const ApiRequest& request)
{
    Account* account = caller(request);
    if (!account)
        return BackendReply::failure(401, DevTexts::kSessionExpired);
    const json body = bodyOf(request);
    // The payment method is checked against the catalog's providers. The dereference of amountOf
    // below relies on this check having already refused any body without an amount.
    if (const auto refusal = WalletRules::checkDeposit(body, m_catalog.paymentProviders()))
        return BackendReply::failure(400, *refusal);
    const Transaction tx =
        pendingTransaction(QStringLiteral("self_deposit"), *WalletRules::amountOf(body),
                           WalletRules::text(body, "paymentMethod"), WalletRules::text(body, "note"));
    account->transactions.push_back(tx);
    return BackendReply::json(
        200,
        {{"success", true}, {"message", DevTexts::kDepositReceived}, {"transaction", transactionJson(tx)}});
}

BackendReply Backend::withdraw(const ApiRequest& request)
{
    Account* account = caller(request);
    if (!account)
        return BackendReply::failure(401, DevTexts::kSessionExpired);
    const json body = bodyOf(request);
    // Same reliance here: amountOf is dereferenced below only after checkWithdraw has passed the
    // body.
    if (const auto refusal = WalletRules::checkWithdraw(body, *account))
        return BackendReply::failure(400, *refusal);
    // The payout goes to the stored binding, whatever the request named.
    const Transaction tx = pendingTransaction(QStringLiteral("self_withdraw"), *WalletRules::amountOf(body),
                                              account->boundBank, account->boundAccountNumber);
    // The amount is held at once; a rejection gives it back.
    account->points -= tx.amount;
    // The transaction copies the binding that is current now, so a later bindBank does not change
    // pending payouts.
    account->transactions.push_back(tx);
    return BackendReply::json(
        200,
        {{"success", true}, {"message", DevTexts::kWithdrawReceived}, {"transaction", transactionJson(tx)}});
}

BackendReply Backend::transactions(const ApiRequest& request)
{
    Account* account = caller(request);
    if (!account)
        return BackendReply::failure(401, DevTexts::kSessionExpired);
    bool ok = false;
    // limit defaults to 50 and is capped at 50. A missing, non-numeric, zero, negative or larger
    // value gives 50. So limit=10 returns the ten newest transactions and limit=500 returns 50.
    int limit = request.query.queryItemValue(QStringLiteral("limit")).toInt(&ok);
    if (!ok || limit <= 0 || limit > 50)
        limit = 50;
    json list = json::array();
    // The list is walked from the end, so the newest transaction comes first. limit counts down
    // and ends the loop early.
    for (auto it = account->transactions.rbegin(); it != account->transactions.rend() && limit > 0;
         ++it, --limit)
        list.push_back(transactionJson(*it));
    return BackendReply::json(200, {{"success", true}, {"data", list}});
}

BackendReply Backend::bindBank(const ApiRequest& request)
{
    Account* account = caller(request);
    if (!account)
        return BackendReply::failure(401, DevTexts::kSessionExpired);
    const json body = bodyOf(request);
    if (const auto refusal = WalletRules::checkBindBank(body, m_catalog.withdrawMethods()))
        return BackendReply::failure(400, *refusal);
    // A new binding replaces the old one in full. withdraw reads boundBank and boundAccountNumber
    // from here.
    account->boundBank = WalletRules::text(body, "bankName");
    account->boundAccountName = WalletRules::text(body, "accountName").trimmed();
    account->boundAccountNumber = WalletRules::text(body, "accountNumber").trimmed();
    return BackendReply::json(200, {{"success", true}, {"message", DevTexts::kBankBound}});
}
