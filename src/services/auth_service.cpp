#include "services/auth_service.h"

#include "platform/env.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"

namespace {

// A token whose secure write was refused lives here until the process ends.
std::optional<QString>& memoryToken()
{
    static std::optional<QString> token;
    return token;
}

// A preference that holds something other than a text ends the migration.
enum class LegacyValue { Absent, Text, OtherType };

LegacyValue readLegacy(const QString& key, QString& text)
{
    const QVariant value = platform::Env::get().preferences().value(key);
    if (!value.isValid() || value.isNull())
        return LegacyValue::Absent;
    if (value.typeId() != QMetaType::QString)
        return LegacyValue::OtherType;
    text = value.toString();
    return text.isEmpty() ? LegacyValue::Absent : LegacyValue::Text;
}

} // namespace

QCoro::Task<> AuthService::migrateLegacyStorage()
{
    auto& env = platform::Env::get();
    const std::pair<QString, QString> moves[] = {{auth_keys::kLegacyToken, auth_keys::kSecureToken},
                                                 {auth_keys::kLegacyUser, auth_keys::kSecureUser}};
    for (const auto& [legacyKey, secureKey] : moves) {
        QString text;
        const LegacyValue legacy = readLegacy(legacyKey, text);
        if (legacy == LegacyValue::OtherType)
            co_return;
        // Removed only once the secure copy is written, so a refusing store loses nothing.
        if (legacy != LegacyValue::Text)
            continue;
        const bool moved = co_await env.secureStore().write(secureKey, text);
        if (moved)
            env.preferences().remove(legacyKey);
    }
    env.preferences().remove(auth_keys::kSavedPassword);
}

QCoro::Task<QString> AuthService::getToken()
{
    co_await migrateLegacyStorage();
    // A token saved in this process outranks anything older still lying in a store.
    if (memoryToken() && !memoryToken()->isEmpty())
        co_return QString(*memoryToken()); // a copy: QCoro moves from an lvalue it returns
    const QString legacy = platform::Env::get().preferences().text(auth_keys::kLegacyToken);
    if (!legacy.isEmpty())
        co_return legacy;
    const platform::SecureRead secure = co_await platform::Env::get().secureStore().read(auth_keys::kSecureToken);
    if (secure.found() && !secure.value.isEmpty())
        co_return secure.value;
    co_return QString();
}

QCoro::Task<bool> AuthService::isLoggedIn()
{
    const QString token = co_await getToken();
    co_return !token.isEmpty();
}

QCoro::Task<> AuthService::saveToken(QString token)
{
    co_await migrateLegacyStorage();
    const bool stored = co_await platform::Env::get().secureStore().write(auth_keys::kSecureToken, token);
    if (stored)
        memoryToken().reset();
    else
        memoryToken() = token;
}

QCoro::Task<> AuthService::saveUserLocal(nlohmann::json user)
{
    co_await migrateLegacyStorage();
    co_await platform::Env::get().secureStore().write(auth_keys::kSecureUser, QString::fromStdString(user.dump()));
}

QCoro::Task<> AuthService::logout()
{
    auto& env = platform::Env::get();
    memoryToken().reset();
    const bool tokenRemoved = co_await env.secureStore().remove(auth_keys::kSecureToken);
    if (tokenRemoved)
        co_await env.secureStore().remove(auth_keys::kSecureUser);
    for (const QString& key : {auth_keys::kLegacyToken, auth_keys::kLegacyUser, auth_keys::kSavedPassword,
                               auth_keys::kAdminNativeToken, auth_keys::kAdminNativeUser})
        env.preferences().remove(key);
}

void AuthService::resetMemoryForTests()
{
    memoryToken().reset();
}
