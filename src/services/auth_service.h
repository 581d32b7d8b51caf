#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

// Stored sign-in keys.
namespace auth_keys {
inline const QString kSecureToken = QStringLiteral("velmora_secure_token");
inline const QString kSecureGuestToken = QStringLiteral("velmora_secure_guest_token");
inline const QString kSecureUser = QStringLiteral("velmora_secure_user");
inline const QString kLegacyToken = QStringLiteral("velmora_token");
inline const QString kLegacyUser = QStringLiteral("velmora_user");
inline const QString kSavedPassword = QStringLiteral("saved_password");
inline const QString kAdminNativeToken = QStringLiteral("admin_native_token");
inline const QString kAdminNativeUser = QStringLiteral("admin_native_user");
} // namespace auth_keys

// The account requests and the token store.
class AuthService final {
public:
    AuthService() = delete;

    // The bearer token, or empty when there is none or the stores fail.
    static QCoro::Task<QString> getToken();
    static QCoro::Task<bool> isLoggedIn();
    // Clears the stored sign-in; sends nothing to the backend. The guest token is kept.
    static QCoro::Task<> logout();

    // Moves values of an older installation into the secure store; never fails.
    static QCoro::Task<> migrateLegacyStorage();
    static QCoro::Task<> saveToken(QString token);
    // Stores the last user record received; it is never read back.
    static QCoro::Task<> saveUserLocal(nlohmann::json user);

    // For tests: forgets the token held in memory, as a new process would.
    static void resetMemoryForTests();
};
