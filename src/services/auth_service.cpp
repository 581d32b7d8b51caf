/*
 * Keeps the sign-in token and user record, and runs the account requests that produce or use them.
 * The token lives in the platform secure store, or in a process-wide memory copy when the store
 * refuses a write, or in a legacy preference that migrateLegacyStorage moves across before each
 * read or write. Each sign-in path sends its request, then acceptSignIn stores the token and user
 * from the reply. A logout counter captured before sending makes a sign-in that finishes after a
 * logout fail without storing anything. getToken feeds the Authorization headers of later
 * requests, and getMe and bindAccount refresh the stored user record.
 */
#include "services/auth_service.h"

#include "platform/env.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"
#include "services/auth_texts.h"
#include "utils/json_read.h"

namespace {

// A token whose secure write was refused lives here until the process ends.
std::optional<QString>& memoryToken()
{
    static std::optional<QString> token;
    return token;
}

// Logouts begun in this process. A sign-in answered after one began no longer speaks for this
// machine: storing its token would replace the next account's.
quint64& logoutCount()
{
    static quint64 count = 0;
    return count;
}

// A preference that holds something other than a text ends the migration.
enum class LegacyValue { Absent, Text, OtherType };

LegacyValue readLegacy(const QString& key, QString& text)
{
    // A missing key and a stored null both read as Absent; an empty text also ends as Absent, so
    // it is never migrated.
    const QVariant value = platform::Env::get().preferences().value(key);
    if (!value.isValid() || value.isNull())
        return LegacyValue::Absent;
    if (value.typeId() != QMetaType::QString)
        return LegacyValue::OtherType;
    text = value.toString();
    return text.isEmpty() ? LegacyValue::Absent : LegacyValue::Text;
}

QString typeError(std::string_view key, const char* expected, const nlohmann::json* got)
{
    return QStringLiteral("\"%1\" must be a %2, not %3")
        .arg(QString::fromUtf8(key.data(), qsizetype(key.size())), QLatin1String(expected),
             QLatin1String(got ? got->type_name() : "absent"));
}

nlohmann::ordered_json credentials(const QString& username, const QString& password)
{
    nlohmann::ordered_json body;
    body["username"] = username.toStdString();
    body["password"] = password.toStdString();
    return body;
}

} // namespace

QCoro::Task<> AuthService::migrateLegacyStorage()
{
    auto& env = platform::Env::get();
    const std::pair<QString, QString> moves[] = {{auth_keys::kLegacyToken, auth_keys::kSecureToken},
                                                 {auth_keys::kLegacyUser, auth_keys::kSecureUser}};
    // Each pair moves on its own: a refused write leaves that legacy value in place for the next
    // call, and the loop goes on.
    for (const auto& [legacyKey, secureKey] : moves) {
        QString text;
        const LegacyValue legacy = readLegacy(legacyKey, text);
        // Any non-string legacy value, even a number, stops the whole migration here, and the
        // saved password below is then not removed either.
        if (legacy == LegacyValue::OtherType)
            co_return;
        // Removed only once the secure copy is written, so a refusing store loses nothing.
        if (legacy != LegacyValue::Text)
            continue;
        const bool moved = co_await env.secureStore().write(secureKey, text);
        if (moved)
            env.preferences().remove(legacyKey);
    }
    // Reached whenever the loop finishes, whether or not any move succeeded.
    env.preferences().remove(auth_keys::kSavedPassword);
}

QCoro::Task<QString> AuthService::getToken()
{
    // Migration runs first so that a token written by an older installation reaches the secure
    // store before it is looked up.
    co_await migrateLegacyStorage();
    // A token saved in this process outranks anything older still lying in a store.
    if (memoryToken() && !memoryToken()->isEmpty())
        co_return QString(*memoryToken()); // a copy: QCoro moves from an lvalue it returns
    // A legacy token still present here is one the migration left in place.
    const QString legacy = platform::Env::get().preferences().text(auth_keys::kLegacyToken);
    if (!legacy.isEmpty())
        co_return legacy;
    const platform::SecureRead secure =
        co_await platform::Env::get().secureStore().read(auth_keys::kSecureToken);
    // A refused or empty secure read falls through to an empty token, which isLoggedIn reports as
    // signed out.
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
    // A successful write clears the memory copy, so later reads use the store; a refused write
    // keeps the token in memory only, and it is lost when the process ends.
    if (stored)
        memoryToken().reset();
    else
        memoryToken() = token;
}

QCoro::Task<> AuthService::saveUserLocal(nlohmann::json user)
{
    co_await migrateLegacyStorage();
    // The write's result is ignored; a refusing store simply keeps whatever record it held before.
    co_await platform::Env::get().secureStore().write(auth_keys::kSecureUser,
                                                      QString::fromStdString(user.dump()));
}

QCoro::Task<> AuthService::logout()
{
    auto& env = platform::Env::get();
    // Incremented before the first suspension, so every sign-in that has already captured the old
    // count sees the change when it resumes.
    ++logoutCount();
    memoryToken().reset();
    const bool tokenRemoved = co_await env.secureStore().remove(auth_keys::kSecureToken);
    // If the store refuses to remove the token, the user record is kept as well; the preference
    // keys below are removed either way.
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

QCoro::Task<ApiResult<AuthReply>> AuthService::login(QString username, QString password)
{
    // Login expects status 200 and registration 201; any other status fails with the reply's
    // message or the fixed text.
    const auto result = co_await signIn(QStringLiteral("/auth/login"), credentials(username, password), 200,
                                        auth_texts::kLoginFailed);
    co_return result;
}

QCoro::Task<ApiResult<AuthReply>> AuthService::registerUser(QString username, QString password)
{
    nlohmann::ordered_json body = credentials(username, password);
    // Registration always sends an empty phone field.
    body["phone"] = "";
    const auto result = co_await signIn(QStringLiteral("/auth/register"), std::move(body), 201,
                                        auth_texts::kRegistrationFailed);
    co_return result;
}

QCoro::Task<ApiResult<AuthReply>> AuthService::signIn(QString path, nlohmann::ordered_json body,
                                                      int expectedStatus, QString fixedFailure)
{
    // Captured before the request goes out and compared in acceptSignIn once the reply has
    // arrived.
    const quint64 logouts = logoutCount();
    const ApiResponse response =
        co_await ApiClient::send("POST", path, ApiClient::headersWithToken(HeaderVariant::Plain, {}),
                                 std::move(body), kSignInTimeoutMs);
    if (!response.succeeded(expectedStatus))
        co_return ApiResult<AuthReply>::failure(response.failureText(fixedFailure));
    const auto accepted = co_await acceptSignIn(response, false, logouts);
    co_return accepted;
}

QCoro::Task<ApiResult<AuthReply>> AuthService::acceptSignIn(ApiResponse response, bool keepAsGuestToken,
                                                            quint64 logoutsAtStart)
{
    // The token is read from the top level of the body, not from the "data" envelope.
    const nlohmann::json* token = json_read::member(response.body, "token");
    if (!token || !token->is_string())
        co_return ApiResult<AuthReply>::failure(typeError("token", "string", token));
    // Checked after the type check and before anything is stored, so a sign-in overtaken by a
    // logout stores nothing.
    if (logoutCount() != logoutsAtStart)
        co_return ApiResult<AuthReply>::failure(auth_texts::kSignedOutMeanwhile);
    AuthReply reply;
    reply.success = true;
    reply.token = QString::fromStdString(token->get<std::string>());
    reply.message = response.reply().message;
    // The token is kept before the record is looked at: the backend has accepted the account.
    co_await saveToken(reply.token);
    if (keepAsGuestToken)
        co_await platform::Env::get().secureStore().write(auth_keys::kSecureGuestToken, reply.token);
    const nlohmann::json* user = json_read::member(response.body, "user");
    if (!user || !user->is_object())
        co_return ApiResult<AuthReply>::failure(typeError("user", "object", user));
    reply.user = *user;
    co_await saveUserLocal(reply.user);
    co_return ApiResult<AuthReply>::success(std::move(reply));
}

QCoro::Task<std::optional<AuthReply>> AuthService::resumeStoredGuest(QString guestToken,
                                                                     quint64 logoutsAtStart)
{
    const ApiResponse response = co_await ApiClient::send(
        "GET", QStringLiteral("/auth/me"), ApiClient::headersWithToken(HeaderVariant::Bearer, guestToken),
        std::nullopt, kMeTimeoutMs);
    // A transport failure or any non-200 status, including a rejected guest token, falls back to a
    // new guest sign-in.
    if (response.failed() || response.status != 200)
        co_return std::nullopt;
    const nlohmann::json* user = json_read::member(response.body, "user");
    if (!user || !user->is_object())
        co_return std::nullopt;
    // A guest that was given a name and password since is no longer this machine's guest: its
    // token must not open that account to whoever presses the guest button next.
    const nlohmann::json* isGuest = json_read::member(*user, "isGuest");
    // Only a JSON true counts; a missing, non-boolean or false isGuest, or a logout meanwhile,
    // each refuses the resume.
    if (!isGuest || !isGuest->is_boolean() || !isGuest->get<bool>() || logoutCount() != logoutsAtStart)
        co_return std::nullopt;
    AuthReply reply;
    reply.success = true;
    reply.token = guestToken;
    reply.user = *user;
    co_await saveToken(guestToken);
    co_await saveUserLocal(reply.user);
    co_return reply;
}

QCoro::Task<ApiResult<AuthReply>> AuthService::guestLogin()
{
    const quint64 logouts = logoutCount();
    co_await migrateLegacyStorage();
    const platform::SecureRead stored =
        co_await platform::Env::get().secureStore().read(auth_keys::kSecureGuestToken);
    // A keyring that refuses the read counts as holding no guest token, as for the sign-in token:
    // otherwise a machine without a working keyring could never play as a guest.
    if (stored.found() && !stored.value.isEmpty()) {
        // A resume that fails for any reason is not reported; control moves on to a new guest
        // sign-in.
        const std::optional<AuthReply> resumed = co_await resumeStoredGuest(stored.value, logouts);
        if (resumed)
            co_return ApiResult<AuthReply>::success(*resumed);
    }
    // Checked again because the resume attempt may have suspended across a logout.
    if (logoutCount() != logouts)
        co_return ApiResult<AuthReply>::failure(auth_texts::kSignedOutMeanwhile);
    const ApiResponse response = co_await ApiClient::send(
        "POST", QStringLiteral("/auth/guest-login"), ApiClient::headersWithToken(HeaderVariant::Plain, {}),
        std::nullopt, kSignInTimeoutMs);
    // Guest sign-in expects the default status 200.
    if (!response.succeeded())
        co_return ApiResult<AuthReply>::failure(response.failureText(auth_texts::kGuestLoginFailed));
    const auto accepted = co_await acceptSignIn(response, true, logouts);
    co_return accepted;
}

QCoro::Task<MeResult> AuthService::getMe()
{
    const platform::HttpHeaders headers = co_await ApiClient::headers(HeaderVariant::Bearer);
    const ApiResponse response =
        co_await ApiClient::send("GET", QStringLiteral("/auth/me"), headers, std::nullopt, kMeTimeoutMs);
    // The refusal of the token ends the session whatever body came with it.
    const bool expired = response.status == 401 || response.status == 403;
    MeResult failed;
    failed.failure = expired ? MeResult::Failure::SessionExpired : MeResult::Failure::Other;
    // A transport failure shows its own text, but it is still marked expired when the HTTP layer
    // reported 401 or 403.
    if (response.failed()) {
        failed.error = response.error;
        co_return failed;
    }
    if (response.status != 200) {
        // Non-200 statuses never read the body: 401 and 403 give the session-expired text, and
        // every other status gives the server-error text.
        failed.error = expired ? auth_texts::kSessionExpired : auth_texts::kServerError;
        co_return failed;
    }
    const nlohmann::json* user = json_read::member(response.body, "user");
    if (!user || !user->is_object()) {
        failed.error = typeError("user", "object", user);
        co_return failed;
    }
    // The record is saved before it is parsed, so one that UserModel rejects is stored anyway.
    co_await saveUserLocal(*user);
    MeResult result;
    // The status is 200 here, so failed already carries Failure::Other, and fromJson writes its
    // reason into failed.error.
    result.user = UserModel::fromJson(*user, &failed.error);
    if (!result.user)
        co_return failed;
    co_return result;
}

QCoro::Task<> AuthService::forfeitFreeSpins()
{
    const QString token = co_await getToken();
    if (token.isEmpty())
        co_return;
    // The reply is not examined, and a failed request passes silently.
    co_await ApiClient::send("POST", QStringLiteral("/user/forfeit-freespins"),
                             ApiClient::headersWithToken(HeaderVariant::Bearer, token), std::nullopt,
                             kForfeitTimeoutMs);
}

QCoro::Task<BindResult> AuthService::bindAccount(QString username, QString password)
{
    const QString token = co_await getToken();
    if (token.isEmpty())
        co_return BindResult{false, auth_texts::kNoToken};
    const ApiResponse response = co_await ApiClient::send(
        "POST", QStringLiteral("/auth/bind"), ApiClient::headersWithToken(HeaderVariant::Bearer, token),
        credentials(username, password), kBindAccountTimeoutMs);
    // Transport and decode failures both become the fixed connection text, never the raw error.
    if (response.failed())
        co_return BindResult{false, auth_texts::kConnectionError};
    const ApiReply reply = response.reply();
    // The reply is read once, before the check, so its message serves both the failure and the
    // success answer.
    if (!response.succeeded())
        co_return BindResult{false, reply.message.value_or(auth_texts::kUnknownError)};
    // A "user" the reply carries is stored without the type check that the sign-in paths apply.
    if (const nlohmann::json* user = json_read::present(response.body, "user"))
        co_await saveUserLocal(*user);
    co_return BindResult{true, reply.message};
}

QCoro::Task<ApiResult<nlohmann::json>> AuthService::bindBank(QString accountName, QString accountNumber,
                                                             QString bankName)
{
    // Headers are built before the body; with no stored token the request still sends "Bearer
    // null".
    const platform::HttpHeaders headers = co_await ApiClient::headers(HeaderVariant::Bearer);
    nlohmann::ordered_json body;
    body["bankName"] = bankName.toStdString();
    body["accountName"] = accountName.toStdString();
    body["accountNumber"] = accountNumber.toStdString();
    const ApiResponse response = co_await ApiClient::send("POST", QStringLiteral("/user/bind-bank"), headers,
                                                          std::move(body), kBindBankTimeoutMs);
    if (!response.succeeded())
        co_return ApiResult<nlohmann::json>::failure(response.failureText(auth_texts::kBindBankFailed));
    // The whole body is returned, envelope included, not just its "data".
    co_return ApiResult<nlohmann::json>::success(response.body);
}
