/*
 * Keeps accounts in creation order, indexed by id, case-folded name, due time and token digest,
 * and records each operation's changes in m_changes. A caller touches an account before changing
 * it. keepChanges then reindexes due times from the before and current states and starts a fresh
 * record. undoChanges instead restores the before states, removes created accounts, reverts token
 * changes and rewinds the serial. Loading goes through restore, restoreToken and restoreDue, which
 * fill the indexes without recording changes.
 */
#include "core/account_store.h"

#include "core/password_hasher.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

AccountStore::AccountStore(int hashIterations, GuestNumberSource guestNumbers)
    : m_hashIterations(hashIterations), m_guestNumbers(std::move(guestNumbers))
{
    // With no source given, guest numbers come from the global generator, in [0, kGuestNumbers).
    if (!m_guestNumbers)
        m_guestNumbers = [] { return QRandomGenerator::global()->bounded(kGuestNumbers); };
}

std::optional<QByteArray> AccountStore::bearerToken(const QByteArray& authorization)
{
    // The prefix match is case-sensitive and needs the single space; the rest is trimmed, so
    // "Bearer  abc " gives "abc".
    static const QByteArray prefix = "Bearer ";
    if (!authorization.startsWith(prefix))
        return std::nullopt;
    const QByteArray token = authorization.mid(prefix.size()).trimmed();
    if (token.isEmpty() || token == "null" || token == "undefined")
        return std::nullopt;
    return token;
}

QByteArray AccountStore::tokenDigest(const QByteArray& token)
{
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex();
}

Account* AccountStore::byToken(const QByteArray& token)
{
    // A digest whose account no longer exists yields null.
    const auto it = m_tokens.find(tokenDigest(token));
    return it == m_tokens.end() ? nullptr : byId(it->second);
}

namespace {
QString nameKey(const QString& username)
{
    return username.toCaseFolded();
}
} // namespace

Account* AccountStore::byName(const QString& username)
{
    const auto it = m_byName.find(nameKey(username));
    // The folded key finds the account, but the stored name must match exactly. With "Alice"
    // stored, "alice" gets null, while nameTaken still reports that name as taken.
    return it != m_byName.end() && it->second->username == username ? it->second : nullptr;
}

Account* AccountStore::byId(const QString& id)
{
    const auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

const Account* AccountStore::byId(const QString& id) const
{
    const auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

std::vector<Account*> AccountStore::all()
{
    std::vector<Account*> result;
    for (const auto& account : m_accounts)
        result.push_back(account.get());
    return result;
}

std::vector<Account*> AccountStore::dueBy(std::int64_t nowMs)
{
    std::vector<Account*> due;
    // m_due is ordered by time, so the walk stops at the first entry after nowMs; ids with no
    // account are skipped.
    for (auto it = m_due.begin(); it != m_due.end() && it->first <= nowMs; ++it) {
        if (Account* account = byId(it->second))
            due.push_back(account);
    }
    return due;
}

bool AccountStore::nameTaken(const QString& username) const
{
    return m_byName.contains(nameKey(username));
}

void AccountStore::rename(Account& account, const QString& username)
{
    // The old key is erased first, so a rename that changes only case puts the same key back.
    m_byName.erase(nameKey(account.username));
    account.username = username;
    m_byName[nameKey(username)] = &account;
}

QString AccountStore::newId(const char* prefix)
{
    // An id is the prefix, the serial and four hex digits: "u", 12 and "0a3f" give "u120a3f".
    ++m_serial;
    return QString::fromLatin1(prefix) + QString::number(m_serial) +
           QString::number(QRandomGenerator::global()->bounded(0x10000), 16)
               .rightJustified(4, QLatin1Char('0'));
}

Account& AccountStore::addAccount(const QString& username, double points, std::int64_t nowMs)
{
    auto account = std::make_unique<Account>();
    account->id = newId("u");
    account->username = username;
    account->points = points;
    account->createdAtMs = nowMs;
    account->lastLoginMs = nowMs;
    m_byId[account->id] = account.get();
    m_byName[nameKey(username)] = account.get();
    // Marked as created, so touch never saves a before state for it and undoChanges removes it
    // instead.
    m_changes.created.insert(account->id);
    m_accounts.push_back(std::move(account));
    return *m_accounts.back();
}

Account& AccountStore::createUser(const QString& username, const QString& password, const QString& phone,
                                  double points, std::int64_t nowMs)
{
    Account& account = addAccount(username, points, nowMs);
    account.phone = phone;
    account.password = PasswordHasher::hash(password, m_hashIterations);
    return account;
}

Account* AccountStore::createGuest(double points, std::int64_t nowMs)
{
    // A hundred million names: a full hall refuses a sign-in rather than search for ever.
    for (int attempt = 0; attempt < kGuestNameTries; ++attempt) {
        // Zero-padded to eight digits: 42 gives "guest00000042".
        const QString name =
            QStringLiteral("guest") + QString::number(m_guestNumbers()).rightJustified(8, QLatin1Char('0'));
        if (nameTaken(name))
            continue;
        Account& account = addAccount(name, points, nowMs);
        account.isGuest = true;
        return &account;
    }
    return nullptr;
}

Account* AccountStore::login(const QString& username, const QString& password)
{
    Account* account = byName(username);
    if (!account || account->isGuest || !PasswordHasher::verify(password, account->password))
        return nullptr;
    return account;
}

void AccountStore::setPassword(Account& account, const QString& password)
{
    account.password = PasswordHasher::hash(password, m_hashIterations);
}

QByteArray AccountStore::issueToken(const Account& account)
{
    const QByteArray token = PasswordHasher::randomBytes(32).toHex();
    const QByteArray digest = tokenDigest(token);
    m_tokens[digest] = account.id;
    // Recorded as issued so that undoChanges can drop it; the raw token leaves only through the
    // return value.
    m_changes.tokensIssued[digest] = account.id;
    return token;
}

bool AccountStore::expireToken(const QByteArray& token)
{
    const QByteArray digest = tokenDigest(token);
    const auto it = m_tokens.find(digest);
    if (it == m_tokens.end())
        return false;
    // A token issued in this same operation is simply un-issued. Only an older token is recorded
    // as expired, so undoChanges puts back only that kind.
    if (m_changes.tokensIssued.erase(digest) == 0)
        m_changes.tokensExpired[digest] = it->second;
    m_tokens.erase(it);
    return true;
}

void AccountStore::clear()
{
    m_accounts.clear();
    m_byId.clear();
    m_byName.clear();
    m_due.clear();
    m_tokens.clear();
    beginChanges();
}

void AccountStore::beginChanges()
{
    m_changes = Changes{};
    m_changes.serialBefore = m_serial;
}

void AccountStore::touch(const Account& account)
{
    // try_emplace keeps the first state seen, so several touches in one operation all restore to
    // the state from before it.
    if (!m_changes.created.contains(account.id))
        m_changes.before.try_emplace(account.id, account);
}

void AccountStore::indexDue(const QString& id, std::int64_t was, std::int64_t now)
{
    // m_due is keyed by (time, id), so the old entry is erased by its exact time; 0 means there is
    // no entry.
    if (was == now)
        return;
    if (was > 0)
        m_due.erase({was, id});
    if (now > 0)
        m_due.insert({now, id});
}

void AccountStore::keepChanges()
{
    // Only what the operation touched can have changed its due time.
    for (const auto& [id, before] : m_changes.before) {
        if (const Account* account = byId(id))
            indexDue(id, nextDueMs(before), nextDueMs(*account));
    }
    for (const QString& id : m_changes.created) {
        if (const Account* account = byId(id))
            indexDue(id, 0, nextDueMs(*account));
    }
    beginChanges();
}

void AccountStore::removeAccount(const QString& id)
{
    if (const Account* account = byId(id))
        m_byName.erase(nameKey(account->username));
    m_byId.erase(id);
    std::erase_if(m_accounts, [&](const std::unique_ptr<Account>& account) { return account->id == id; });
}

void AccountStore::undoChanges()
{
    for (const auto& [id, before] : m_changes.before) {
        if (Account* account = byId(id)) {
            // The name index is fixed before the copy overwrites username, because rename needs
            // the current name to erase its key.
            if (account->username != before.username)
                rename(*account, before.username);
            *account = before;
        }
    }
    for (const QString& id : m_changes.created)
        removeAccount(id);
    for (const auto& [digest, id] : m_changes.tokensIssued)
        m_tokens.erase(digest);
    for (const auto& [digest, id] : m_changes.tokensExpired)
        m_tokens[digest] = id;
    // The next id reuses the serials that the undone operation handed out.
    m_serial = m_changes.serialBefore;
    beginChanges();
}

void AccountStore::restore(std::unique_ptr<Account> account)
{
    m_byId[account->id] = account.get();
    // try_emplace keeps the first account loaded under a folded name; a later one with the same
    // folded name is reachable by id but not by name.
    m_byName.try_emplace(nameKey(account->username), account.get());
    m_accounts.push_back(std::move(account));
}

void AccountStore::restoreDue()
{
    // Rebuilt from scratch, since restore does not index due times.
    m_due.clear();
    for (const auto& account : m_accounts)
        indexDue(account->id, 0, nextDueMs(*account));
}

void AccountStore::restoreToken(const QByteArray& digest, const QString& accountId)
{
    m_tokens[digest] = accountId;
}
