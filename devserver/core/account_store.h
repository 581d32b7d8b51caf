#pragma once

#include "core/account.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

// Accounts and their bearer tokens. Tokens are random 256-bit values handed out once; the store
// keeps only their SHA-256 digests, so a copied data file grants no session.
class AccountStore final {
public:
    explicit AccountStore(int hashIterations);

    // The token of an "Authorization" header value, or nothing for a missing, malformed, empty,
    // "null" or "undefined" one.
    static std::optional<QByteArray> bearerToken(const QByteArray& authorization);

    Account* byToken(const QByteArray& token);
    Account* byName(const QString& username);
    Account* byId(const QString& id);
    std::vector<Account*> all();

    bool nameTaken(const QString& username) const;
    Account& createUser(const QString& username, const QString& password, const QString& phone, double points,
                        std::int64_t nowMs);
    Account& createGuest(double points, std::int64_t nowMs);
    // The account when the name and password match; guests have no password and never match.
    Account* login(const QString& username, const QString& password);
    void setPassword(Account& account, const QString& password);

    QByteArray issueToken(const Account& account);
    bool expireToken(const QByteArray& token);

    QString newId(const char* prefix);
    void clear();

    nlohmann::json toJson() const;
    void fromJson(const nlohmann::json& state);

private:
    static QByteArray tokenDigest(const QByteArray& token);
    Account& addAccount(const QString& username, double points, std::int64_t nowMs);

    int m_hashIterations;
    std::vector<std::unique_ptr<Account>> m_accounts;
    std::map<QByteArray, QString> m_tokens; // token digest (hex) -> account id
    std::int64_t m_serial = 0;
};
