#pragma once

#include "core/account.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

// Accounts and their bearer tokens. Tokens are random 256-bit values handed out once; the store
// keeps only their SHA-256 digests, so a copied database grants no session.
//
// Names and due times are indexed, so that no request walks every account: a name is looked up
// in its case-folded form, and the accounts with something due are found by that time.
//
// The store also keeps what the current operation changed (accounts as they were before it,
// accounts created, tokens issued or expired), so that the operation can be written to the
// database as one transaction, or undone whole when that write fails.
class AccountStore final {
public:
    struct Changes {
        std::map<QString, Account> before; // account id -> the account before the operation
        std::set<QString> created;
        std::map<QByteArray, QString> tokensIssued; // digest -> account id
        std::map<QByteArray, QString> tokensExpired;
        std::int64_t serialBefore = 0;
    };

    // Tries at a free guest name before the sign-in is refused.
    static constexpr int kGuestNameTries = 16;
    static constexpr std::uint32_t kGuestNumbers = 100'000'000;
    // Draws the number of a guest's name, below kGuestNumbers.
    using GuestNumberSource = std::function<std::uint32_t()>;

    // Without a source, guest numbers are random; a test gives its own to make a pick collide.
    explicit AccountStore(int hashIterations, GuestNumberSource guestNumbers = {});

    // The token of an "Authorization" header value, or nothing for a missing, malformed, empty,
    // "null" or "undefined" one.
    static std::optional<QByteArray> bearerToken(const QByteArray& authorization);
    static QByteArray tokenDigest(const QByteArray& token);

    Account* byToken(const QByteArray& token);
    Account* byName(const QString& username);
    Account* byId(const QString& id);
    const Account* byId(const QString& id) const;
    std::vector<Account*> all();
    // The accounts with something due by nowMs (nextDueMs), as of the last kept operation.
    std::vector<Account*> dueBy(std::int64_t nowMs);

    bool nameTaken(const QString& username) const;
    Account& createUser(const QString& username, const QString& password, const QString& phone, double points,
                        std::int64_t nowMs);
    // A guest named "guest" and eight random digits; null when kGuestNameTries names were all taken.
    Account* createGuest(double points, std::int64_t nowMs);
    void rename(Account& account, const QString& username);
    // The account when the name and password match; guests have no password and never match.
    Account* login(const QString& username, const QString& password);
    void setPassword(Account& account, const QString& password);

    QByteArray issueToken(const Account& account);
    bool expireToken(const QByteArray& token);

    QString newId(const char* prefix);
    void clear();

    // ---- one operation's changes ----
    void beginChanges();
    // Call before changing an account, so that its earlier state can be written against or restored.
    void touch(const Account& account);
    const Changes& changes() const { return m_changes; }
    std::int64_t serial() const { return m_serial; }
    // The changes were written: forget them.
    void keepChanges();
    // The changes could not be written: put everything back as it was before the operation.
    void undoChanges();

    // ---- loading from the database ----
    void restore(std::unique_ptr<Account> account);
    void restoreToken(const QByteArray& digest, const QString& accountId);
    void restoreSerial(std::int64_t serial) { m_serial = serial; }
    // Indexes the due times of the accounts restored, once their transactions and chat are in.
    void restoreDue();

private:
    Account& addAccount(const QString& username, double points, std::int64_t nowMs);
    void removeAccount(const QString& id);
    void indexDue(const QString& id, std::int64_t was, std::int64_t now);

    int m_hashIterations;
    GuestNumberSource m_guestNumbers;
    std::vector<std::unique_ptr<Account>> m_accounts; // creation order
    std::map<QString, Account*> m_byId;
    std::map<QString, Account*> m_byName;             // case-folded name
    std::set<std::pair<std::int64_t, QString>> m_due; // (nextDueMs, account id) of kept states
    std::map<QByteArray, QString> m_tokens;           // token digest (hex) -> account id
    std::int64_t m_serial = 0;
    Changes m_changes;
};
