#pragma once

#include "models/user_model.h"
#include "services/api_client.h"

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

// The reply of the three sign-in requests: the account's token and user record.
struct AuthReply {
    bool success = false;
    QString token;
    nlohmann::json user;
    std::optional<QString> message;
};

// The current user, or why it could not be had. Only an expired session means the stored
// sign-in is gone; any other failure may pass with the next attempt.
struct MeResult {
    enum class Failure { None, SessionExpired, Other };

    std::optional<UserModel> user;
    QString error;
    Failure failure = Failure::None;

    bool ok() const { return user.has_value(); }
    bool sessionExpired() const { return failure == Failure::SessionExpired; }
};

// The answer of account binding, which never fails: "success" and the text to show.
struct BindResult {
    bool success = false;
    std::optional<QString> message;
};

// The account requests and the token store.
class AuthService final {
public:
    AuthService() = delete;

    static constexpr int kSignInTimeoutMs = 15'000;
    static constexpr int kMeTimeoutMs = 10'000;
    static constexpr int kForfeitTimeoutMs = 5'000;
    static constexpr int kBindAccountTimeoutMs = 10'000;
    static constexpr int kBindBankTimeoutMs = 15'000;

    // Each stores the token and the user record once the backend accepts the account, unless a
    // logout began while it waited: the acceptance then fails and stores nothing.
    static QCoro::Task<ApiResult<AuthReply>> login(QString username, QString password);
    // Named for the request; "register" is a C++ keyword.
    static QCoro::Task<ApiResult<AuthReply>> registerUser(QString username, QString password);
    // Resumes the guest account created earlier on this machine while the backend still knows it
    // as a guest; otherwise asks for a new one, whose token becomes the machine's guest token.
    static QCoro::Task<ApiResult<AuthReply>> guestLogin();

    static QCoro::Task<MeResult> getMe();
    // Drops the account's pending free-spin round; sent only with a token, never fails.
    static QCoro::Task<> forfeitFreeSpins();
    // Gives the guest account a name and password; sent only with a token.
    static QCoro::Task<BindResult> bindAccount(QString username, QString password);
    // Binds a withdrawal account; gives the whole reply.
    static QCoro::Task<ApiResult<nlohmann::json>> bindBank(QString accountName, QString accountNumber,
                                                           QString bankName);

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

private:
    static QCoro::Task<ApiResult<AuthReply>> signIn(QString path, nlohmann::ordered_json body,
                                                    int expectedStatus, QString fixedFailure);
    // Stores what an accepting sign-in reply carries; fails when its token or user has the wrong type.
    static QCoro::Task<ApiResult<AuthReply>> acceptSignIn(ApiResponse response, bool keepAsGuestToken,
                                                          quint64 logoutsAtStart);
    static QCoro::Task<std::optional<AuthReply>> resumeStoredGuest(QString guestToken,
                                                                   quint64 logoutsAtStart);
};
