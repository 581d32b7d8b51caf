#pragma once

#include "core/account.h"

#include <QStringList>

#include <optional>

#include <nlohmann/json.hpp>

// The server's own checks of wallet requests; each gives the refusal text, or nothing.
class WalletRules final {
public:
    static constexpr double kMinimumWithdraw = 10000;
    static constexpr int kMaxFieldLength = 64;

    // A finite amount above 0 (integer or real), else nothing.
    static std::optional<double> amountOf(const nlohmann::json& body);
    static std::optional<const char*> checkDeposit(const nlohmann::json& body, const QStringList& providers);
    static std::optional<const char*> checkWithdraw(const nlohmann::json& body, const Account& account);
    static std::optional<const char*> checkBindBank(const nlohmann::json& body, const QStringList& methods);
    static QString text(const nlohmann::json& body, const char* key);
};
