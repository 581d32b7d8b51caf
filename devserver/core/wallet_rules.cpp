/*
 * Checks the JSON body of wallet requests: deposits, withdrawals and bank bindings. Each check
 * returns the first refusal text that applies, or nothing when the request passes. The checks
 * share text() for string fields and amountOf()/checkAmount() for the amount. Because the order of
 * tests decides which refusal is reported, reordering them changes the messages clients see.
 */
#include "core/wallet_rules.h"

#include "core/devserver_texts.h"

#include <cmath>

QString WalletRules::text(const nlohmann::json& body, const char* key)
{
    // A body that is not an object, a missing key or a non-string value all give an empty QString,
    // so an absent field reads the same as empty text.
    if (!body.is_object())
        return {};
    const auto it = body.find(key);
    return it != body.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

std::optional<double> WalletRules::amountOf(const nlohmann::json& body)
{
    if (!body.is_object())
        return std::nullopt;
    const auto it = body.find("amount");
    if (it == body.end() || !it->is_number())
        return std::nullopt;
    // Integers and reals both convert to double. NaN, infinities, 0 and negatives such as -5 all
    // give nothing.
    const double amount = it->get<double>();
    if (!std::isfinite(amount) || amount <= 0)
        return std::nullopt;
    return amount;
}

std::optional<const char*> WalletRules::checkAmount(const nlohmann::json& body)
{
    const auto amount = amountOf(body);
    if (!amount)
        return DevTexts::kEnterAmount;
    // The upper bound lives here rather than in amountOf. For example, 1e9 passes and 1e9 + 1 is
    // refused.
    if (*amount > kMaximumAmount)
        return DevTexts::kAmountTooLarge;
    return std::nullopt;
}

bool WalletRules::isAcceptableName(const QString& name)
{
    // Length is counted in QChar units. Every unit must be printable.
    if (name.isEmpty() || name.size() > kMaxNameLength)
        return false;
    for (const QChar c : name) {
        if (!c.isPrint())
            return false;
    }
    return true;
}

std::optional<const char*> WalletRules::checkDeposit(const nlohmann::json& body, const QStringList& providers)
{
    if (const auto refusal = checkAmount(body))
        return refusal;
    // The payment method must match one of the providers exactly, with case counted.
    if (!providers.contains(text(body, "paymentMethod")))
        return DevTexts::kBadPaymentMethod;
    const auto note = body.find("note");
    // The note must be present and a string. It may be empty, but it may not be longer than
    // kMaxFieldLength.
    if (note == body.end() || !note->is_string() || text(body, "note").size() > kMaxFieldLength)
        return DevTexts::kBadTransferNote;
    return std::nullopt;
}

std::optional<const char*> WalletRules::checkWithdraw(const nlohmann::json& body, const Account& account)
{
    if (const auto refusal = checkAmount(body))
        return refusal;
    // Dereferencing is sound here because checkAmount has already refused a missing or
    // non-positive amount.
    const double amount = *amountOf(body);
    if (amount < kMinimumWithdraw)
        return DevTexts::kWithdrawMinimum;
    if (amount > account.points)
        return DevTexts::kNotEnoughPoints;
    if (account.boundAccountNumber.isEmpty())
        return DevTexts::kBindBankFirst;
    // The payout goes to the stored binding; the request may only name that same account.
    const QString method = text(body, "paymentMethod");
    const QString note = text(body, "note");
    // An empty boundBank skips the method test. The note is compared untrimmed and exactly with
    // the bound account number.
    if ((!account.boundBank.isEmpty() && method != account.boundBank) || note != account.boundAccountNumber)
        return DevTexts::kWithdrawTargetMismatch;
    return std::nullopt;
}

std::optional<const char*> WalletRules::checkBindBank(const nlohmann::json& body, const QStringList& methods)
{
    // Trimming here makes a whitespace-only name or number count as empty, and the length limits
    // apply to the trimmed text. bankName is not trimmed.
    const QString name = text(body, "accountName").trimmed();
    const QString number = text(body, "accountNumber").trimmed();
    if (name.isEmpty() || number.isEmpty())
        return DevTexts::kEnterNameAndNumber;
    if (!methods.contains(text(body, "bankName")))
        return DevTexts::kChooseBank;
    if (name.size() > kMaxFieldLength || number.size() > kMaxFieldLength)
        return DevTexts::kBankFieldTooLong;
    return std::nullopt;
}
