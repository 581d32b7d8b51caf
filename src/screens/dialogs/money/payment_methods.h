#pragma once

#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One row of the built-in payment-method table.
struct PaymentMethod {
    QString id;
    QString name;
    QString icon;
    QRgb color = 0;

    friend bool operator==(const PaymentMethod&, const PaymentMethod&) = default;
};

namespace payment_methods {

// The seven methods in display order.
const QList<PaymentMethod>& table();

// A deposit account's method: the row with the provider's id (case-sensitive), else a row made
// from the provider with the "kpay" icon and colour.
PaymentMethod byAccount(const QString& provider);
// The name shown for a bound bank: its row's name, else the id upper-cased.
QString boundBankName(const QString& boundBank);
// The rows whose id the server allows, in table order; unknown ids are ignored.
QList<PaymentMethod> allowed(const QStringList& withdrawMethods);

// A deposit account's text field; a missing field, a non-text value or an entry that is not an
// object reads as absent.
std::optional<QString> accountText(const nlohmann::json& account, const char* key);

} // namespace payment_methods
