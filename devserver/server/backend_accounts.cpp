/*
 * Handles sign-in and account requests: login, register, guest login, reading the current user,
 * forfeiting free spins and binding a guest to a name. Registered and guest accounts both get a
 * random avatar and the four welcome mails, then authReply issues a token and returns the user
 * record. Handlers that need an identity get it from caller and answer 401 when there is none.
 */
#include "server/backend.h"

#include "core/devserver_texts.h"
#include "core/spin_engine.h"
#include "core/wallet_rules.h"

#include <QDateTime>
#include <QRandomGenerator>

using nlohmann::json;

// An empty avatar list leaves the avatar as it was. The choice uses Qt's global generator, not
// m_rng, so the options seed does not fix it.
void Backend::pickAvatar(Account& account)
{
    const QStringList avatars = m_catalog.avatarPaths();
    if (!avatars.isEmpty())
        account.avatar = avatars[QRandomGenerator::global()->bounded(static_cast<int>(avatars.size()))];
}

// Replaces any mail already there; every mail carries the creation day in UTC, so createdAtMs 0
// gives "1970-01-01".
void Backend::giveWelcomeMail(Account& account)
{
    const QString date =
        QDateTime::fromMSecsSinceEpoch(account.createdAtMs, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd"));
    account.mail = {
        {QString::fromUtf8(DevTexts::kMailWelcomeTitle), date, QString::fromUtf8(DevTexts::kMailWelcomeBody)},
        {QString::fromUtf8(DevTexts::kMailFreeSpinTitle), date,
         QString::fromUtf8(DevTexts::kMailFreeSpinBody)},
        {QString::fromUtf8(DevTexts::kMailDepositTitle), date, QString::fromUtf8(DevTexts::kMailDepositBody)},
        {QString::fromUtf8(DevTexts::kMailWithdrawTitle), date,
         QString::fromUtf8(DevTexts::kMailWithdrawBody)},
    };
}

// Each call issues a new token for the account.
json Backend::authReply(Account& account)
{
    const QByteArray token = m_accounts.issueToken(account);
    return {{"success", true}, {"token", token.toStdString()}, {"user", userJson(account)}};
}

BackendReply Backend::login(const ApiRequest& request)
{
    const json body = bodyOf(request);
    // The name is trimmed, the password is taken as sent.
    const QString name = WalletRules::text(body, "username").trimmed();
    Account* account = m_accounts.login(name, WalletRules::text(body, "password"));
    if (!account)
        return BackendReply::json(401, {{"success", false}}); // the client then shows its own "Login failed"
    m_accounts.touch(*account);
    account->lastLoginMs = now();
    return BackendReply::json(200, authReply(*account));
}

BackendReply Backend::registerUser(const ApiRequest& request)
{
    const json body = bodyOf(request);
    const QString name = WalletRules::text(body, "username").trimmed();
    const QString password = WalletRules::text(body, "password");
    // Checks run in this order: both present, name acceptable, name free; success answers 201.
    if (name.isEmpty() || password.isEmpty())
        return BackendReply::failure(400, DevTexts::kNameAndPasswordRequired);
    if (!WalletRules::isAcceptableName(name))
        return BackendReply::failure(400, DevTexts::kBadName);
    if (m_accounts.nameTaken(name))
        return BackendReply::failure(400, DevTexts::kNameTaken);
    Account& account =
        m_accounts.createUser(name, password, WalletRules::text(body, "phone"), kStartingPoints, now());
    pickAvatar(account);
    giveWelcomeMail(account);
    return BackendReply::json(201, authReply(account));
}

BackendReply Backend::guestLogin(const ApiRequest&)
{
    Account* account = m_accounts.createGuest(kStartingPoints, now());
    // A null guest is read as storage being unavailable.
    if (!account)
        return BackendReply::failure(503, DevTexts::kStorageUnavailable);
    pickAvatar(*account);
    giveWelcomeMail(*account);
    return BackendReply::json(200, authReply(*account));
}

BackendReply Backend::me(const ApiRequest& request)
{
    Account* account = caller(request);
    if (!account)
        return BackendReply::failure(401, DevTexts::kSessionExpired);
    return BackendReply::json(200, {{"success", true}, {"user", userJson(*account)}});
}

BackendReply Backend::forfeit(const ApiRequest& request)
{
    Account* account = caller(request);
    if (!account)
        return BackendReply::failure(401, DevTexts::kSessionExpired);
    SpinEngine::forfeit(*account);
    return BackendReply::json(200, {{"success", true}, {"data", json::object()}});
}

BackendReply Backend::bind(const ApiRequest& request)
{
    Account* account = caller(request);
    if (!account)
        return BackendReply::failure(401, DevTexts::kSessionExpired);
    if (!account->isGuest)
        return BackendReply::failure(400, DevTexts::kAlreadyBound);
    const json body = bodyOf(request);
    const QString name = WalletRules::text(body, "username");
    const QString password = WalletRules::text(body, "password");
    // Unlike register, the name is not trimmed: it must be 4 to 12 UTF-16 units with no leading or
    // trailing space. The password must be 4 to 16 units long only after the check below, 8 to 16.
    if (name.size() < 4 || name.size() > 12 || name.trimmed() != name)
        return BackendReply::failure(400, DevTexts::kBindNameLength);
    if (!WalletRules::isAcceptableName(name))
        return BackendReply::failure(400, DevTexts::kBadName);
    if (password.size() < 8 || password.size() > 16)
        return BackendReply::failure(400, DevTexts::kBindPasswordLength);
    // The guest's own current name, in any case, is not counted as taken: a guest named "Guest01"
    // may bind "guest01".
    if (m_accounts.nameTaken(name) && name.compare(account->username, Qt::CaseInsensitive) != 0)
        return BackendReply::failure(400, DevTexts::kNameTaken);
    // Rename and password are set before isGuest is cleared, all inside the request's change set.
    m_accounts.rename(*account, name);
    m_accounts.setPassword(*account, password);
    account->isGuest = false;
    return BackendReply::json(200, {{"success", true}, {"user", userJson(*account)}});
}
