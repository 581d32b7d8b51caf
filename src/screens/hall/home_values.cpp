/*
 * Turns raw amounts into the hall's display text and reads the five hall asset fields out of the
 * "data" object of an assets reply.
 */
#include "screens/hall/home_values.h"

#include "utils/json_read.h"

#include <algorithm>
#include <cmath>

namespace home_values {

QString formatNumber(qint64 value)
{
    const bool negative = value < 0;
    // Through the unsigned magnitude, so the smallest value has a text too.
    const quint64 magnitude =
        negative ? quint64(0) - static_cast<quint64>(value) : static_cast<quint64>(value);
    const QString digits = QString::number(magnitude);
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + 1);
    // Example: 1234567 gives the digits "1234567"; a comma goes before indexes 1 and 4, where 6
    // and 3 digits remain, so the result is "1,234,567".
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped.append(QLatin1Char(','));
        grouped.append(digits.at(i));
    }
    return negative ? QLatin1Char('-') + grouped : grouped;
}

qint64 truncatedAmount(double amount)
{
    if (!std::isfinite(amount))
        return 0;
    const double whole = std::trunc(amount);
    // Just under the qint64 maximum (about 9.22e18), so the clamped value always converts; 1e20
    // gives 9200000000000000000.
    constexpr double kLimit = 9.2e18;
    return static_cast<qint64>(std::clamp(whole, -kLimit, kLimit));
}

HomeAssets homeAssetsFrom(const nlohmann::json& data)
{
    // Thrown as a json type_error, so callers that catch nlohmann::json::exception handle it with
    // the other read errors.
    if (!data.is_object())
        throw nlohmann::json::type_error::create(302, "\"data\" is not a map", &data);
    const auto text = [&data](const char* key) {
        const nlohmann::json* value = json_read::present(data, key);
        return value ? json_read::textForm(*value) : QString();
    };
    return {text("serviceBtnUrl"), text("withdrawBtnUrl"), text("topCoinUrl"), text("topIngotUrl"),
            text("websiteCopyLink")};
}

} // namespace home_values
