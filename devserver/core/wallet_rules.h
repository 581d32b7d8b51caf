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
    // Far above any real transfer, and well inside the range where a double counts whole kyat exactly.
    static constexpr double kMaximumAmount = 1e9;
    static constexpr int kMaxNameLength = 32;

    // A finite amount above 0 (integer or real), else nothing. Not bounded above: see checkAmount.
    static std::optional<double> amountOf(const nlohmann::json& body);
    // The refusal of a missing, non-positive or oversized amount, else nothing.
    static std::optional<const char*> checkAmount(const nlohmann::json& body);
    // An account name that every later screen and record can hold: 1 to kMaxNameLength characters,
    // all printable (no controls, no invisible format marks such as direction overrides).
    static bool isAcceptableName(const QString& name);
    static std::optional<const char*> checkDeposit(const nlohmann::json& body, const QStringList& providers);
    static std::optional<const char*> checkWithdraw(const nlohmann::json& body, const Account& account);
    static std::optional<const char*> checkBindBank(const nlohmann::json& body, const QStringList& methods);
    static QString text(const nlohmann::json& body, const char* key);
};
