/*
 * Checks AuthService against a fake HTTP layer and a fake secure store, both held by a TestEnv.
 * Each test routes canned replies by method and path and awaits one AuthService call. It then
 * reads back the recorded requests, the returned result and the values left in the secure store.
 * AuthService keeps state in memory apart from the store, so init and cleanup both reset it. A new
 * TestEnv is built for every test, so routes, recorded requests and stored values never carry
 * over. The cases cover request shape, password sign-in and registration, guest sign-in reuse, the
 * current user, free-spin forfeit, and account and bank binding.
 */
#include "test_env.h"

#include "services/auth_service.h"
#include "services/auth_texts.h"

#include <QTest>

using namespace auth_keys;

namespace {

// Default reply delay, far below every request timeout seen here, so only rows that pass a longer
// delay time out.
constexpr int kDelayMs = 20;

FakeReply answer(int status, const QByteArray& body, int delayMs = kDelayMs)
{
    return FakeReply::json(status, body, delayMs);
}

// Both records share an id and differ only in isGuest, the flag guest sign-in checks before
// resuming an old guest token.
const QByteArray kGuestUser = R"({"_id":"g1","username":"guest_1","isGuest":true})";
const QByteArray kBoundUser = R"({"_id":"g1","username":"bound","isGuest":false})";

// Builds an accepted sign-in reply; the user argument is inserted as raw JSON text, so it must be
// an object for the record to be usable.
QByteArray signInBody(const QByteArray& token, const QByteArray& user)
{
    return R"({"success":true,"token":")" + token + R"(","user":)" + user + "}";
}

// Every header of a request, "Name: value", in order.
QStringList headerLines(const platform::HttpRequest& request)
{
    // Keeps the recorded order, so comparisons also check that Content-Type comes before
    // Authorization.
    QStringList lines;
    for (const auto& [name, value] : request.headers)
        lines.append(QString::fromUtf8(name + ": " + value));
    return lines;
}

} // namespace

// FakeReply is used as a QTest data column, which needs a registered metatype.
Q_DECLARE_METATYPE(FakeReply)

// The account requests: what goes to the backend, and what each reply gives.
class TestAuthService final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        // Secure-store calls answer after 5 ms, so results depend on the service waiting for its
        // store reads and writes.
        m_env->secure().delayMs = 5;
        AuthService::resetMemoryForTests();
    }
    void cleanup()
    {
        // Resets the in-memory state first, then destroys the environment; the next init starts
        // with both empty.
        AuthService::resetMemoryForTests();
        m_env.reset();
    }

    // Each row names one operation, its request line, its exact header list, its body and its
    // timeout. Username and password are sent as given, spaces included, and registration adds an
    // empty phone. The guest, me and forfeit rows expect no body. The me, forfeit, bind and bank
    // rows carry the Bearer header. Timeouts are 15000 ms for login, register and bind bank, 10000
    // ms for me and bind, and 5000 ms for forfeit.
    void requestsCarryTheirHeadersBodyAndTimeOut_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("timeoutMs");
        const QStringList plain{"Content-Type: application/json"};
        const QStringList bearer{"Content-Type: application/json", "Authorization: Bearer tok"};
        QTest::newRow("login") << "login"
                               << "POST /auth/login" << plain
                               << QByteArray(R"({"username":"mg mg","password":" p w "})") << 15000;
        QTest::newRow("register") << "register"
                                  << "POST /auth/register" << plain
                                  << QByteArray(R"({"username":"mg mg","password":" p w ","phone":""})")
                                  << 15000;
        QTest::newRow("guest") << "guest"
                               << "POST /auth/guest-login" << plain << QByteArray() << 15000;
        QTest::newRow("me") << "me"
                            << "GET /auth/me" << bearer << QByteArray() << 10000;
        QTest::newRow("forfeit") << "forfeit"
                                 << "POST /user/forfeit-freespins" << bearer << QByteArray() << 5000;
        QTest::newRow("bind account") << "bind"
                                      << "POST /auth/bind" << bearer
                                      << QByteArray(R"({"username":"mg mg","password":" p w "})") << 10000;
        QTest::newRow("bind bank")
            << "bank"
            << "POST /user/bind-bank" << bearer
            << QByteArray(R"({"bankName":"kpay","accountName":"U Ba","accountNumber":"09 1"})") << 15000;
    }
    void requestsCarryTheirHeadersBodyAndTimeOut()
    {
        QFETCH(QString, operation);
        QFETCH(QString, line);
        QFETCH(QStringList, headers);
        QFETCH(QByteArray, body);
        QFETCH(int, timeoutMs);
        // The stored token is what the Bearer header of the me, forfeit, bind and bank calls reads
        // as tok.
        m_env->secure().values.insert(kSecureToken, QStringLiteral("tok"));
        const QString user = QStringLiteral("mg mg");
        const QString password = QStringLiteral(" p w ");
        // Each branch awaits one call; only forfeit's result is checked, and it must test true.
        if (operation == u"login")
            m_env->await(AuthService::login(user, password));
        else if (operation == u"register")
            m_env->await(AuthService::registerUser(user, password));
        else if (operation == u"guest")
            m_env->await(AuthService::guestLogin());
        else if (operation == u"me")
            m_env->await(AuthService::getMe());
        else if (operation == u"forfeit")
            QVERIFY(m_env->await(AuthService::forfeitFreeSpins()));
        else if (operation == u"bind")
            m_env->await(AuthService::bindAccount(user, password));
        else
            m_env->await(AuthService::bindBank(QStringLiteral("U Ba"), QStringLiteral("09 1"),
                                               QStringLiteral("kpay")));
        // Exactly one request is made per operation while a token is stored.
        QCOMPARE(m_env->http().requestLines(), QStringList{line});
        const auto& request = m_env->http().requests().first();
        // The path is the part of the line after the method, appended directly to the API base
        // URL; for example, "POST /auth/login" yields base + "/auth/login".
        QCOMPARE(request.url.toString(), QStringLiteral(VELMORA_API_BASE_URL) + line.section(u' ', 1));
        QCOMPARE(headerLines(request), headers);
        QCOMPARE(request.body, body);
        QCOMPARE(request.timeoutMs, timeoutMs);
    }

    // Login is accepted on a 200 reply with success true. Registration is accepted only on 201, so
    // a 200 is refused even with success true. A refusal gives the fallback text unless the body
    // carries a message. A token that is not a string, or a body that is not JSON, gives a
    // decoding error instead.
    void passwordSignInAndRegistration_data()
    {
        QTest::addColumn<bool>("registration");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("storedToken");
        const QByteArray accepted = signInBody("t1", R"({"_id":"u1"})");
        QTest::newRow("login accepted") << false << 200 << accepted << ""
                                        << "t1";
        QTest::newRow("login 401 with message") << false << 401 << QByteArray(R"({"message":"x"})") << "x"
                                                << "";
        QTest::newRow("login 401 bare") << false << 401 << QByteArray("{}") << "Login failed"
                                        << "";
        QTest::newRow("login success false")
            << false << 200 << QByteArray(R"({"success":false})") << "Login failed"
            << "";
        QTest::newRow("login token not a text")
            << false << 200 << QByteArray(R"({"success":true,"token":5,"user":{}})")
            << R"("token" must be a string, not number)"
            << "";
        // The account was accepted: its token stays although the record is unusable.
        QTest::newRow("login user not an object")
            << false << 200 << QByteArray(R"({"success":true,"token":"t1","user":"u1"})")
            << R"("user" must be a object, not string)"
            << "t1";
        QTest::newRow("login not JSON")
            << false << 200 << QByteArray("<html>")
            << "syntax error while parsing value - invalid literal; last read: '<'"
            << "";
        QTest::newRow("registration 201") << true << 201 << accepted << ""
                                          << "t1";
        QTest::newRow("registration 200 is refused") << true << 200 << accepted << "Registration failed"
                                                     << "";
        QTest::newRow("registration 200 with message")
            << true << 200 << QByteArray(R"({"success":true,"message":"taken","token":"t1","user":{}})")
            << "taken"
            << "";
    }
    void passwordSignInAndRegistration()
    {
        QFETCH(bool, registration);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        QFETCH(QString, storedToken);
        const QString path = registration ? QStringLiteral("/auth/register") : QStringLiteral("/auth/login");
        m_env->http().setRoute("POST", path, answer(status, body));
        const auto result =
            registration ? m_env->await(AuthService::registerUser(QStringLiteral("a"), QStringLiteral("b")))
                         : m_env->await(AuthService::login(QStringLiteral("a"), QStringLiteral("b")));
        QVERIFY(result);
        QCOMPARE(result->ok(), error.isEmpty());
        // Decoding errors may have text in front of what the rows give, so a failure is matched by
        // its ending and printed when the check fails.
        QVERIFY2(error.isEmpty() ? result->error.isEmpty() : result->error.endsWith(error),
                 qPrintable(result->error));
        // An empty storedToken also means no token was written, since value() of a missing key is
        // an empty string.
        QCOMPARE(m_env->secure().values.value(kSecureToken), storedToken);
        if (result->ok()) {
            QCOMPARE(result->value->token, QStringLiteral("t1"));
            QCOMPARE(result->value->user.value("_id", ""), "u1");
            // The user record is stored as compact JSON text of the object the reply held.
            QCOMPARE(m_env->secure().values.value(kSecureUser), QStringLiteral(R"({"_id":"u1"})"));
        }
        // Password sign-in never writes the guest token slot.
        QVERIFY(!m_env->secure().values.contains(kSecureGuestToken));
    }

    // A stored guest token is first checked with GET /auth/me. It is resumed only when that call
    // answers in time with a user object whose isGuest is true; success need not be present, as
    // the resumed row shows. A bound account, a missing flag, a refusal, a reply later than the
    // 10000 ms timeout or a non-object user all lead to a fresh guest-login, whose token is "new".
    void guestSignInReusesOnlyAStillGuestAccount_data()
    {
        QTest::addColumn<QString>("storedGuest");
        QTest::addColumn<FakeReply>("probe");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("token");
        const QStringList probeThenNew{"GET /auth/me", "POST /auth/guest-login"};
        // Without a stored guest token the probe route is never requested, so an empty reply is
        // enough.
        QTest::newRow("no guest token: new account")
            << QString() << FakeReply() << QStringList{"POST /auth/guest-login"} << "new";
        QTest::newRow("guest token of a guest: resumed")
            << "old" << answer(200, R"({"user":)" + kGuestUser + "}") << QStringList{"GET /auth/me"} << "old";
        QTest::newRow("guest token of a bound account: new account")
            << "old" << answer(200, R"({"success":true,"user":)" + kBoundUser + "}") << probeThenNew << "new";
        QTest::newRow("guest token without the guest flag: new account")
            << "old" << answer(200, R"({"user":{"_id":"g1"}})") << probeThenNew << "new";
        QTest::newRow("guest token refused: new account")
            << "old" << answer(401, R"({"success":false,"message":"Unauthorized"})") << probeThenNew << "new";
        QTest::newRow("guest token times out: new account")
            << "old" << answer(200, R"({"user":)" + kGuestUser + "}", 11'000) << probeThenNew << "new";
        QTest::newRow("user not an object: new account")
            << "old" << answer(200, R"({"user":[1]})") << probeThenNew << "new";
    }
    void guestSignInReusesOnlyAStillGuestAccount()
    {
        QFETCH(QString, storedGuest);
        QFETCH(FakeReply, probe);
        QFETCH(QStringList, lines);
        QFETCH(QString, token);
        if (!storedGuest.isEmpty())
            m_env->secure().values.insert(kSecureGuestToken, storedGuest);
        // A different signed-in token is stored so the test can tell which token the probe sends,
        // and can see that guest sign-in replaces it.
        m_env->secure().values.insert(kSecureToken, QStringLiteral("someone-else"));
        m_env->http().setRoute("GET", QStringLiteral("/auth/me"), probe);
        m_env->http().setRoute("POST", QStringLiteral("/auth/guest-login"),
                               answer(200, signInBody("new", kGuestUser)));
        const auto result = m_env->await(AuthService::guestLogin());
        QVERIFY(result && result->ok());
        QCOMPARE(m_env->http().requestLines(), lines);
        if (!storedGuest.isEmpty()) {
            // The probe names the guest account, never the signed-in one.
            QCOMPARE(headerLines(m_env->http().requests().first()),
                     QStringList({"Content-Type: application/json", "Authorization: Bearer " + storedGuest}));
        }
        // Whichever path is taken, the resulting token becomes both the session token and the
        // guest token, and the user record is stored.
        QCOMPARE(result->value->token, token);
        QCOMPARE(result->value->user.value("isGuest", false), true);
        QCOMPARE(m_env->secure().values.value(kSecureToken), token);
        QCOMPARE(m_env->secure().values.value(kSecureGuestToken), token);
        QVERIFY(m_env->secure().values.contains(kSecureUser));
    }

    // Refusals without a message fall back to "Guest Login failed"; a transport failure passes the
    // platform's error text through unchanged, which is why errors are compared exactly.
    void guestSignInFailures_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("error");
        QTest::newRow("refused bare") << answer(500, "{}") << "Guest Login failed";
        QTest::newRow("refused with message")
            << answer(429, R"({"success":false,"message":"slow down"})") << "slow down";
        QTest::newRow("unreachable") << FakeReply::failure(platform::http_errors::hostNotFound("h"), kDelayMs)
                                     << platform::http_errors::hostNotFound("h");
    }
    void guestSignInFailures()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, error);
        m_env->http().setRoute("POST", QStringLiteral("/auth/guest-login"), reply);
        const auto result = m_env->await(AuthService::guestLogin());
        QVERIFY(result && !result->ok());
        QCOMPARE(result->error, error);
        // A failed guest sign-in stores no guest token.
        QVERIFY(!m_env->secure().values.contains(kSecureGuestToken));
    }

    void keyringWithoutReadsStillLetsAGuestIn()
    {
        // With reads refused, no old guest token can be found, so no probe is sent. With writes
        // refused, the new token cannot be stored, yet the sign-in still succeeds.
        m_env->secure().refuseReads = true;
        m_env->secure().refuseWrites = true;
        m_env->http().setRoute("POST", QStringLiteral("/auth/guest-login"),
                               answer(200, signInBody("new", kGuestUser)));
        const auto result = m_env->await(AuthService::guestLogin());
        QVERIFY(result && result->ok());
        QCOMPARE(m_env->http().requestLines(), QStringList{"POST /auth/guest-login"});
        // The token lives in memory for the rest of the process.
        QCOMPARE(m_env->await(AuthService::getToken()).value(), QStringLiteral("new"));
    }

    // Only 401 and 403 set sessionExpired. Other statuses with a JSON body give "Server error".
    // Transport failures pass the platform's text through. A user that is not an object, or a
    // field of the wrong type, gives a decoding error.
    void currentUser_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("expired");
        QTest::newRow("200") << answer(200, R"({"user":{"_id":"u1","points":"12.5"}})") << "" << false;
        QTest::newRow("403") << answer(403, R"({"success":false,"message":"m"})") << "Session expired"
                             << true;
        QTest::newRow("401") << answer(401, "{}") << "Session expired" << true;
        QTest::newRow("502 JSON") << answer(502, R"({"success":false,"message":"m"})") << "Server error"
                                  << false;
        // Decoded before the status is looked at; the refusal still ends the session.
        QTest::newRow("401 not JSON") << answer(401, "<html>") << "last read: '<'" << true;
        // The reply arrives 500 ms after the 10000 ms limit of the current-user request, which
        // gives up with a time-out error.
        QTest::newRow("time-out") << answer(200, "{}", 10'500) << "timed out after 10000 ms" << false;
        QTest::newRow("refused connection")
            << FakeReply::failure(platform::http_errors::connectionRefused(), kDelayMs)
            << platform::http_errors::connectionRefused() << false;
        QTest::newRow("user not an object")
            << answer(200, R"({"user":null})") << R"("user" must be a object, not null)" << false;
        QTest::newRow("unreadable record")
            << answer(200, R"({"user":{"phone":9}})") << R"("phone" must be a string, not number)" << false;
    }
    void currentUser()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, error);
        QFETCH(bool, expired);
        m_env->http().setRoute("GET", QStringLiteral("/auth/me"), reply);
        const auto result = m_env->await(AuthService::getMe());
        QVERIFY(result);
        QCOMPARE(result->ok(), error.isEmpty());
        // A 502, a time-out, a refused connection or a decoding error does not count as an expired
        // session.
        QCOMPARE(result->sessionExpired(), expired);
        QVERIFY2(error.isEmpty() ? result->error.isEmpty() : result->error.endsWith(error),
                 qPrintable(result->error));
        if (result->ok()) {
            QCOMPARE(result->user->id(), QStringLiteral("u1"));
            // points arrives as the string "12.5" and is read back as the number 12.5.
            QCOMPARE(result->user->points(), 12.5);
            // The stored record is the reply's user object as sent, with points still a string.
            QCOMPARE(m_env->secure().values.value(kSecureUser),
                     QStringLiteral(R"({"_id":"u1","points":"12.5"})"));
        }
        // Without a token the request still goes, naming "null".
        QCOMPARE(m_env->http().requests().first().header("Authorization"), QByteArray("Bearer null"));
    }

    void forfeitNeedsATokenAndIgnoresFailures()
    {
        // Without a token the call sends nothing and still reports true.
        QVERIFY(m_env->await(AuthService::forfeitFreeSpins()));
        QVERIFY(m_env->http().requests().isEmpty());
        m_env->secure().values.insert(kSecureToken, QStringLiteral("tok"));
        // With a token, a 500 HTML reply is ignored and the call still reports true after its
        // single request.
        m_env->http().setRoute("POST", QStringLiteral("/user/forfeit-freespins"), answer(500, "<html>"));
        QVERIFY(m_env->await(AuthService::forfeitFreeSpins()));
        QCOMPARE(m_env->http().requestLines(), QStringList{"POST /user/forfeit-freespins"});
    }

    // Binding never returns an error. No token, a refusal, a non-JSON body or a reply past the
    // 10000 ms timeout all become success false with a message: "Unknown Error" for a bare refusal
    // and "Connection Error" for the last two. The user record is stored only when the reply
    // carries one.
    void accountBindingAnswersInsteadOfFailing_data()
    {
        QTest::addColumn<bool>("withToken");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("userStored");
        QTest::newRow("no token") << false << FakeReply() << false << "No token" << false;
        QTest::newRow("bound with user and message")
            << true << answer(200, R"({"success":true,"message":"done","user":{"_id":"u1"}})") << true
            << "done" << true;
        QTest::newRow("bound bare") << true << answer(200, R"({"success":true})") << true << QString()
                                    << false;
        QTest::newRow("refused with message")
            << true << answer(200, R"({"success":false,"message":"name taken"})") << false << "name taken"
            << false;
        QTest::newRow("refused bare") << true << answer(400, "{}") << false << "Unknown Error" << false;
        QTest::newRow("not JSON") << true << answer(200, "<html>") << false << "Connection Error" << false;
        QTest::newRow("time-out") << true << answer(200, "{}", 12'000) << false << "Connection Error"
                                  << false;
    }
    void accountBindingAnswersInsteadOfFailing()
    {
        QFETCH(bool, withToken);
        QFETCH(FakeReply, reply);
        QFETCH(bool, success);
        QFETCH(QString, message);
        QFETCH(bool, userStored);
        if (withToken)
            m_env->secure().values.insert(kSecureToken, QStringLiteral("tok"));
        m_env->http().setRoute("POST", QStringLiteral("/auth/bind"), reply);
        const auto result =
            m_env->await(AuthService::bindAccount(QStringLiteral("name"), QStringLiteral("password")));
        QVERIFY(result);
        QCOMPARE(result->success, success);
        QCOMPARE(result->message.value_or(QString()), message);
        // A null QString in the row means no message at all, so a bare accepted reply leaves the
        // optional empty rather than holding an empty text.
        QCOMPARE(result->message.has_value(), !message.isNull());
        QCOMPARE(m_env->secure().values.contains(kSecureUser), userStored);
        // Without a token the call answers "No token" before sending anything.
        QCOMPARE(m_env->http().requests().size(), withToken ? 1 : 0);
    }

    // Both refused rows have success false, one with status 400 and one with 200; the reply's
    // message is used when present, otherwise auth_texts::kBindBankFailed.
    void bankBindingFailureTexts_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("error");
        QTest::newRow("accepted") << answer(200, R"({"success":true})") << "";
        QTest::newRow("refused bare") << answer(400, R"({"success":false})") << auth_texts::kBindBankFailed;
        QTest::newRow("refused with message") << answer(200, R"({"success":false,"message":"m"})") << "m";
    }
    void bankBindingFailureTexts()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, error);
        m_env->http().setRoute("POST", QStringLiteral("/user/bind-bank"), reply);
        const auto result = m_env->await(
            AuthService::bindBank(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("kpay")));
        QVERIFY(result);
        QCOMPARE(result->ok(), error.isEmpty());
        // Errors are compared exactly, and an accepted reply leaves the error empty.
        QCOMPARE(result->error, error);
        // No token was stored, yet the request is still sent with "Bearer null", unlike account
        // binding, which sends nothing without a token.
        QCOMPARE(m_env->http().requests().first().header("Authorization"), QByteArray("Bearer null"));
    }

private:
    // Rebuilt by init for every test and released in cleanup.
    std::unique_ptr<TestEnv> m_env;
};

// No widgets are used, so a core application is enough.
QTEST_GUILESS_MAIN(TestAuthService)
#include "test_auth_service.moc"
