/*
 * Holds the built-in table of payment methods and looks rows up in it: by a deposit account's
 * provider id, by a bound bank id, or by the server's list of allowed withdraw ids. Each lookup
 * walks the table in order and compares ids exactly. Unknown ids fall back to a row or name made
 * from the id itself. A separate helper reads optional text fields from account JSON.
 */
#include "screens/dialogs/money/payment_methods.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace payment_methods {

const QList<PaymentMethod>& table()
{
    // A function-local static: built once on the first call, and the language guards its
    // initialisation against concurrent first calls.
    static const QList<PaymentMethod> rows{
        {QStringLiteral("kpay"), QStringLiteral("KBZ Pay"), QStringLiteral("🏦"), 0xFF0072CE},
        {QStringLiteral("wavepay"), QStringLiteral("Wave Pay"), QStringLiteral("🌊"), 0xFFFFB300},
        {QStringLiteral("cbpay"), QStringLiteral("CB Pay"), QStringLiteral("🏧"), 0xFF4CAF50},
        {QStringLiteral("ayapay"), QStringLiteral("AYA Pay"), QStringLiteral("💳"), 0xFFE91E63},
        {QStringLiteral("bank"), QStringLiteral("Bank Transfer"), QStringLiteral("🏛️"), 0xFF607D8B},
        {QStringLiteral("binancepay"), QStringLiteral("Binance Pay"), QStringLiteral("🟡"), 0xFFF0B90B},
        {QStringLiteral("usdttrc"), QStringLiteral("USDT TRC20"), QStringLiteral("💵"), 0xFF26A17B},
    };
    return rows;
}

PaymentMethod byAccount(const QString& provider)
{
    for (const PaymentMethod& row : table()) {
        if (row.id == provider)
            return row;
    }
    // The fallback borrows the first row's icon and colour and upper-cases the provider for its
    // name, e.g. "abc" is shown as "ABC".
    const PaymentMethod& kpay = table().front();
    return {provider, provider.toUpper(), kpay.icon, kpay.color};
}

QString boundBankName(const QString& boundBank)
{
    for (const PaymentMethod& row : table()) {
        if (row.id == boundBank)
            return row.name;
    }
    return boundBank.toUpper();
}

QList<PaymentMethod> allowed(const QStringList& withdrawMethods)
{
    QList<PaymentMethod> rows;
    for (const PaymentMethod& row : table()) {
        // Order follows the table, not withdrawMethods, and an id repeated in withdrawMethods
        // still adds its row only once.
        if (withdrawMethods.contains(row.id))
            rows.append(row);
    }
    return rows;
}

std::optional<QString> accountText(const nlohmann::json& account, const char* key)
{
    // Checked first, so find is only ever used on an object.
    if (!account.is_object())
        return std::nullopt;
    const auto it = account.find(key);
    if (it == account.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

} // namespace payment_methods
