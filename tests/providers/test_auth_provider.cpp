/*
 * Drives AuthProvider against TestEnv's fake HTTP routes, secure store, preferences and virtual
 * clock. It checks the requests each sign-in path sends and their order, the error text shown on
 * each failure, when the periodic sync takes a fresh record or writes the keyring, and that
 * reloads never overlap. It also checks that replies arriving after a logout, another sign-in or
 * the provider's destruction change nothing. init builds a fresh environment and provider per test
 * and cleanup tears them down, clearing the static service caches both times; run and signInAs
 * drive the provider's coroutines through TestEnv::await.
 */
#include "test_env.h"

#include "platform/secure_store.h"
#include "providers/auth_provider.h"
#include "services/auth_service.h"
#include "services/auth_texts.h"
#include "services/game_service.h"

#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace auth_keys;

namespace {

// Delay of every fake reply unless a row asks otherwise, in virtual milliseconds, so each reply is
// still out until the clock is advanced past it.
constexpr int kDelayMs = 20;
const QString kMe = QStringLiteral("/auth/me");
const QString kForfeit = QStringLiteral("/user/forfeit-freespins");

// Rows state only status and body; the delay defaults to kDelayMs.
FakeReply answer(int status, const QByteArray& body, int delayMs = kDelayMs)
{
    return FakeReply::json(status, body, delayMs);
}

// A user with username n, points 100, status active, totalWin 5 and avatar srv.png. Extra members
// go after a comma, so record("g1", R"("isGuest":true)") ends in
// ,"avatar":"srv.png","isGuest":true}. Tests that pass a second "points" expect the later member
// to be the one read.
QByteArray record(const QByteArray& id, const QByteArray& extra = {})
{
    return R"({"_id":")" + id +
           R"(","username":"n","points":100,"status":"active","totalWin":5,"avatar":"srv.png")" +
           (extra.isEmpty() ? QByteArray() : "," + extra) + "}";
}

QByteArray meBody(const QByteArray& user)
{
    return R"({"success":true,"user":)" + user + "}";
}

// The token given here is what the provider sends as "Bearer <token>" afterwards, and what the
// /auth/me handlers below key their answers on.
QByteArray acceptedBody(const QByteArray& token, const QByteArray& user)
{
    return R"({"success":true,"token":")" + token + R"(","user":)" + user + "}";
}

// What /auth/me answers for any token a handler does not know; the re-check treats this 401 as an
// expired session.
const FakeReply kExpired = FakeReply::json(401, R"({"success":false,"message":"Unauthorized"})", kDelayMs);

} // namespace

// Needed so FakeReply can be a QTest data column.
Q_DECLARE_METATYPE(FakeReply)

// The sign-in state: its three sign-in paths, the re-check, the sync, the avatar chosen on this
// machine, the local changes, and what happens to replies that arrive too late.
class TestAuthProvider final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        // Store operations take 5 ms of virtual time, so they too must be waited for.
        m_env->secure().delayMs = 5;
        AuthService::resetMemoryForTests();
        GameService::resetCacheForTests();
        // Avatars already chosen, so that only the avatar tests read the assets document.
        for (const char* id : {"u1", "u2", "g1", "g2"})
            m_env->prefs().values.insert(auth_prefs::kLocalAvatarPrefix + id, QStringLiteral("mine.png"));
        // Created last, after the environment and the cleared caches it reads from.
        m_auth = std::make_unique<AuthProvider>();
    }
    void cleanup()
    {
        // The provider goes before the environment whose fakes it still holds.
        m_auth.reset();
        m_env.reset();
        AuthService::resetMemoryForTests();
        GameService::resetCacheForTests();
    }

    void rules()
    {
        // Every "Exception: " prefix is dropped and the remaining parts are joined by a single
        // space.
        QCOMPARE(AuthProvider::shownError(QStringLiteral("Exception: a Exception: b")),
                 QStringLiteral("a b"));
        QVERIFY(AuthProvider::isConnectionFailure(platform::http_errors::timeout(10000)));
        QVERIFY(AuthProvider::isConnectionFailure(platform::http_errors::connectionRefused()));
        QVERIFY(AuthProvider::isConnectionFailure(platform::http_errors::hostNotFound("h")));
        QVERIFY(!AuthProvider::isConnectionFailure(auth_texts::kServerError));
        // Seeded, so the 40 draws are repeatable. Only the non-empty entries can come out, and the
        // number 1 comes back as the text "1"; the empty string never does.
        QRandomGenerator random(7);
        QSet<QString> picked;
        const auto document = std::optional(nlohmann::json::parse(R"({"playerAvatars":["a","",1]})"));
        for (int i = 0; i < 40; ++i)
            picked.insert(AuthProvider::firstAvatarChoice(document, random).value_or("<none>"));
        QCOMPARE(picked, QSet<QString>({"a", "1"}));
    }

    // Password, registration, the guest path's three ways in, and the re-check after a binding.
    void signInPathsForfeitBeforeLoadingTheUser_data()
    {
        // Columns: the sign-in path, the stored sign-in and guest tokens, the exact request lines,
        // the token the forfeit and the last /auth/me must carry, and the user finally loaded.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("signInToken");
        QTest::addColumn<QString>("guestToken");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("userId");
        const auto row = [](const char* name, const char* path, const char* signInToken,
                            const char* guestToken, const QStringList& lines, const char* account,
                            const char* userId) {
            QTest::newRow(name) << QString(path) << QString(signInToken) << QString(guestToken) << lines
                                << QString(account) << QString(userId);
        };
        const QString forfeit = QStringLiteral("POST /user/forfeit-freespins");
        const QString me = QStringLiteral("GET /auth/me");
        // A fresh guest login: accept, forfeit, then load the user.
        const QStringList fresh{"POST /auth/guest-login", forfeit, me};
        // A stored token is probed with /auth/me first; when it is not a usable guest, the fresh
        // guest login follows.
        const QStringList probeThenFresh = QStringList{me} + fresh;
        // The probe found a guest, so that sign-in is resumed: forfeit, then reload.
        const QStringList resumed{me, forfeit, me};
        row("password", "login", "", "", {"POST /auth/login", forfeit, me}, "pw", "u1");
        row("registration", "register", "", "", {"POST /auth/register", forfeit, me}, "pw", "u1");
        row("guest, nothing stored", "guest", "", "", fresh, "new", "g2");
        row("guest, stored sign-in of a guest", "guest", "old", "", resumed, "old", "g1");
        // The probe's record says isGuest false, so the guest path does not reuse it.
        row("guest, stored sign-in of a bound account", "guest", "bound", "", probeThenFresh, "new", "g2");
        row("guest, stored sign-in expired", "guest", "gone", "", probeThenFresh, "new", "g2");
        row("guest, guest token of a guest", "guest", "", "old", resumed, "old", "g1");
        row("guest, guest token of a bound account", "guest", "", "bound", probeThenFresh, "new", "g2");
        row("guest, guest token refused", "guest", "", "gone", probeThenFresh, "new", "g2");
        // The probe's reply takes 11 s; the guest path stops waiting before then and logs in
        // fresh.
        row("guest, guest token times out", "guest", "", "slow", probeThenFresh, "new", "g2");
        // The re-check sends no probe of its own: only the forfeit and the reload under the stored
        // token.
        row("check after binding", "check", "bound", "", {forfeit, me}, "bound", "u2");
    }

    void signInPathsForfeitBeforeLoadingTheUser()
    {
        QFETCH(QString, path);
        QFETCH(QString, signInToken);
        QFETCH(QString, guestToken);
        QFETCH(QStringList, lines);
        QFETCH(QString, account);
        QFETCH(QString, userId);
        auto& http = m_env->http();
        http.setRoute("POST", "/auth/login", answer(200, acceptedBody("pw", record("u1"))));
        http.setRoute("POST", "/auth/register", answer(201, acceptedBody("pw", record("u1"))));
        http.setRoute("POST", "/auth/guest-login",
                      answer(200, acceptedBody("new", record("g2", R"("isGuest":true)"))));
        http.setRoute("POST", kForfeit, answer(200, R"({"success":true})"));
        const QHash<QByteArray, FakeReply> me{
            {"pw", answer(200, meBody(record("u1")))},
            {"old", answer(200, meBody(record("g1", R"("isGuest":true)")))},
            {"bound", answer(200, meBody(record("u2", R"("isGuest":false)")))},
            {"new", answer(200, meBody(record("g2", R"("isGuest":true)")))},
            {"slow", answer(200, meBody(record("g1", R"("isGuest":true)")), 11'000)}};
        // mid(7) strips "Bearer ", so the answer depends on the token sent; unknown tokens get
        // kExpired.
        http.setHandler("GET", kMe, [me](const platform::HttpRequest& r) {
            return me.value(r.header("Authorization").mid(7), kExpired);
        });
        // Seeded only when the row names a token, so the empty rows start with a bare store.
        if (!signInToken.isEmpty())
            m_env->secure().values.insert(kSecureToken, signInToken);
        if (!guestToken.isEmpty())
            m_env->secure().values.insert(kSecureGuestToken, guestToken);

        QSignalSpy changed(m_auth.get(), &AuthProvider::changed);
        const std::optional<bool> result = run(path);

        QCOMPARE(result, std::optional(true));
        QCOMPARE(http.requestLines(), lines);
        // The forfeit names the accepted account and goes before the last load of the user.
        const auto forfeits = http.requestsTo(kForfeit);
        QCOMPARE(forfeits.size(), 1);
        QCOMPARE(forfeits.first().header("Authorization"), "Bearer " + account.toUtf8());
        // The very last request is the final /auth/me, and it carries the accepted token.
        QCOMPARE(http.requests().last().header("Authorization"), "Bearer " + account.toUtf8());
        QVERIFY(m_auth->user());
        QCOMPARE(m_auth->user()->id(), userId);
        QCOMPARE(m_auth->user()->avatar(), QStringLiteral("mine.png"));
        QVERIFY(!m_auth->isLoading());
        QVERIFY(!m_auth->error());
        // Each successful sign-in starts the periodic sync.
        QVERIFY(m_auth->isSyncRunning());
        QVERIFY(changed.count() >= 1);
        // The accepted account's token is what the store keeps, replacing any token that was only
        // probed.
        QCOMPARE(m_env->secure().values.value(kSecureToken), account);
    }

    void failuresSetTheShownText_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("signInToken");
        QTest::addColumn<FakeReply>("accept");
        QTest::addColumn<FakeReply>("firstMe");
        QTest::addColumn<FakeReply>("me");
        QTest::addColumn<QString>("error");
        const auto row = [](const char* name, const char* path, const char* signInToken,
                            const FakeReply& accept, const FakeReply& firstMe, const FakeReply& me,
                            const QString& error) {
            QTest::newRow(name) << QString(path) << QString(signInToken) << accept << firstMe << me << error;
        };
        // Its body is empty, so it is never queued as a first /auth/me.
        const FakeReply none;
        const FakeReply ok = answer(200, acceptedBody("t", record("u1")));
        const FakeReply guestMe = answer(200, meBody(record("g1", R"("isGuest":true)")));
        const FakeReply meOk = answer(200, meBody(record("u1")));
        const FakeReply slow = answer(200, "{}", 11'000);
        const FakeReply noHost = FakeReply::failure(platform::http_errors::hostNotFound("h"), kDelayMs);
        const FakeReply refused = FakeReply::failure(platform::http_errors::connectionRefused(), kDelayMs);
        row("login 401 with message", "login", "", answer(401, R"({"message":"x"})"), none, meOk, "x");
        row("login refused bare", "login", "", answer(200, R"({"success":false})"), none, meOk,
            "Login failed");
        row("login message with Exception: parts", "login", "",
            answer(400, R"({"message":"Exception: Exception: bad Exception: name"})"), none, meOk,
            "bad name");
        // The reply comes at 16 s and the shown text is the 15 s time-out, so a login is bounded
        // at 15 s.
        row("login times out", "login", "", answer(200, "{}", 16'000), none, meOk,
            platform::http_errors::timeout(15'000));
        // The login was accepted but loading the user got 403, which is shown as an expired
        // session.
        row("login accepted, user 403", "login", "", ok, none, answer(403, "{}"), "Session expired");
        row("login accepted, user 502", "login", "", ok, none, answer(502, R"({"success":false})"),
            "Server error");
        // The accepting route of the success test answers registration with 201; a 200 reads as a
        // failed registration.
        row("registration answered 200", "register", "", ok, none, meOk, "Registration failed");
        // The stored token's probe cannot reach the host, so the guest path reports a slow
        // connection.
        row("guest, stored sign-in unreachable by name", "guest", "t", ok, none, noHost,
            auth_texts::kGuestSlowConnection);
        // The queued probe finds a guest, then the standing /auth/me that reloads it takes 11 s.
        row("guest, stored guest sign-in, its reload times out", "guest", "t", ok, guestMe, slow,
            auth_texts::kGuestSlowConnection);
        row("guest, guest-login server error", "guest", "", answer(500, R"({"message":"boom"})"), none,
            guestMe, auth_texts::kGuestPoorLine);
        // The probe is expired, so a fresh guest login is tried and cannot connect.
        row("guest, stored sign-in expired, guest-login unreachable", "guest", "t", refused, none, kExpired,
            auth_texts::kGuestPoorLine);
        row("guest, stored sign-in of a bound account, guest-login refused", "guest", "t", answer(403, "{}"),
            none, meOk, auth_texts::kGuestPoorLine);
        // A bare refusal of the binding shows the fixed bank text; a message is shown with its
        // prefixes stripped.
        row("bank bare", "bank", "t", answer(400, "{}"), none, meOk, auth_texts::kBindBankFailed);
        row("bank message with Exception: ", "bank", "t",
            answer(200, R"({"success":false,"message":"Exception: taken"})"), none, meOk, "taken");
    }

    void failuresSetTheShownText()
    {
        QFETCH(QString, path);
        QFETCH(QString, signInToken);
        QFETCH(FakeReply, accept);
        QFETCH(FakeReply, firstMe);
        QFETCH(FakeReply, me);
        QFETCH(QString, error);
        auto& http = m_env->http();
        // Any path not named, here bank, is accepted at /user/bind-bank.
        const QString acceptPath = path == u"login"      ? QStringLiteral("/auth/login")
                                   : path == u"register" ? QStringLiteral("/auth/register")
                                   : path == u"guest"    ? QStringLiteral("/auth/guest-login")
                                                         : QStringLiteral("/user/bind-bank");
        http.setRoute("POST", acceptPath, accept);
        // Queued ahead of the standing route set next, so only the first /auth/me gets it.
        if (!firstMe.body.isEmpty())
            http.queueRoute("GET", kMe, firstMe);
        http.setRoute("GET", kMe, me);
        if (!signInToken.isEmpty())
            m_env->secure().values.insert(kSecureToken, signInToken);

        const std::optional<bool> result = run(path);
        QCOMPARE(result, std::optional(false));
        QCOMPARE(m_auth->error().value_or(QStringLiteral("<none>")), error);
        QVERIFY(!m_auth->isLoading());
        // A failed path leaves no user and no sync running.
        QVERIFY(!m_auth->user());
        QVERIFY(!m_auth->isSyncRunning());
    }

    void loadingShowsWhileASignInRuns()
    {
        // The second login's refusal is 500 ms out, so its loading state can be seen.
        m_env->http().setRoute("POST", "/auth/login", answer(401, R"({"message":"x"})", 500));
        m_env->await(m_auth->login(QStringLiteral("a"), QStringLiteral("b")));
        QVERIFY(m_auth->error());
        // Kept in a variable so the sign-in keeps running while the state is checked.
        auto running = m_auth->login(QStringLiteral("a"), QStringLiteral("b"));
        QVERIFY(m_auth->isLoading());
        // A new sign-in clears the previous error at once, before its own reply.
        QVERIFY(!m_auth->error());
        // 600 ms passes the 500 ms reply, which sets the new error and ends loading.
        m_env->clock().advance(600);
        QVERIFY(!m_auth->isLoading());
        QCOMPARE(m_auth->error(), std::optional<QString>(QStringLiteral("x")));
    }

    void syncTakesOnlyChangedBalanceStatusOrBoundAccount_data()
    {
        QTest::addColumn<QByteArray>("fresh");
        QTest::addColumn<bool>("nanHeld");
        QTest::addColumn<bool>("taken");
        QTest::newRow("same record") << record("u1") << false << false;
        QTest::newRow("total win only")
            << QByteArray(R"({"_id":"u1","points":100,"totalWin":50})") << false << false;
        QTest::newRow("guest flag only") << record("u1", R"("isGuest":true,"totalWin":50)") << false << false;
        QTest::newRow("same balance as text")
            << QByteArray(R"({"_id":"u1","points":"100.0","totalWin":50})") << false << false;
        QTest::newRow("new balance") << QByteArray(R"({"_id":"u1","points":150,"totalWin":50})") << false
                                     << true;
        QTest::newRow("new status") << QByteArray(
                                           R"({"_id":"u1","points":100,"status":"blocked","totalWin":50})")
                                    << false << true;
        QTest::newRow("new bound account")
            << QByteArray(R"({"_id":"u1","points":100,"boundAccountNumber":"09","totalWin":50})") << false
            << true;
        QTest::newRow("held balance NaN") << record("u1", R"("totalWin":50)") << true << true;
    }
    void syncTakesOnlyChangedBalanceStatusOrBoundAccount()
    {
        QFETCH(QByteArray, fresh);
        QFETCH(bool, nanHeld);
        QFETCH(bool, taken);
        signInAs(record("u1"));
        if (nanHeld)
            m_auth->updatePoints(std::nan(""));
        m_env->http().setRoute("GET", kMe, answer(200, meBody(fresh)));
        QSignalSpy changed(m_auth.get(), &AuthProvider::changed);
        // One interval plus 100 ms covers one tick and its reply.
        m_env->clock().advance(AuthProvider::kSyncIntervalMs + 100);
        // Two loads in all: the sign-in's and the tick's.
        QCOMPARE(m_env->http().requestsTo(kMe).size(), 2);
        QCOMPARE(changed.count(), taken ? 1 : 0);
        // The total win tells whether the record was taken: 50 from the fresh record, 5 from the
        // held one.
        QCOMPARE(m_auth->user()->totalWin(), taken ? 50.0 : 5.0);
        QCOMPARE(m_auth->user()->avatar(), QStringLiteral("mine.png"));
    }

    // Each sync stores the record it loaded; the keyring sees only the records that changed, and
    // nothing more once it refused a write.
    void syncWritesTheKeyringOnlyWhenTheRecordChanged()
    {
        // A SparingSecureStore over a fake keyring replaces the environment's store, so held
        // records only the writes that reach the keyring.
        auto keyring = std::make_unique<FakeSecureStore>(m_env->clock());
        FakeSecureStore& held = *keyring;
        held.delayMs = 5;
        platform::Env::get().setSecureStore(
            std::make_unique<platform::SparingSecureStore>(std::move(keyring)));
        const auto recordWrites = [&held] {
            return held.operations.count(QStringLiteral("write ") + kSecureUser);
        };
        // The ticks, and the reply to the last of them.
        const auto sync = [this](int ticks) {
            // n intervals, plus 100 ms for the reply to the last tick.
            m_env->clock().advance(ticks * AuthProvider::kSyncIntervalMs + 100);
        };
        signInAs(record("u1"));
        // The sign-in writes the record once.
        QCOMPARE(recordWrites(), 1);
        sync(10);
        // Eleven loads: the sign-in's plus ten ticks, each bringing the same record, none written.
        QCOMPARE(m_env->http().requestsTo(kMe).size(), 11);
        QCOMPARE(recordWrites(), 1);

        m_env->http().setRoute("GET", kMe, answer(200, meBody(R"({"_id":"u1","points":150})")));
        sync(3);
        // The first of the three ticks writes the changed record; the next two bring it unchanged
        // and write nothing.
        QCOMPARE(recordWrites(), 2);
        QCOMPARE(held.values.value(kSecureUser), QStringLiteral(R"({"_id":"u1","points":150})"));

        held.refuseWrites = true;
        m_env->http().setRoute("GET", kMe, answer(200, meBody(R"({"_id":"u1","points":160})")));
        sync(1);
        // The refused write still reached the keyring, so it counts as the third.
        QCOMPARE(recordWrites(), 3);
        held.refuseWrites = false;
        m_env->http().setRoute("GET", kMe, answer(200, meBody(R"({"_id":"u1","points":170})")));
        sync(3);
        // Eighteen loads: 11, plus 3, 1 and 3 ticks.
        QCOMPARE(m_env->http().requestsTo(kMe).size(), 18);
        // Still three: once a write was refused, the sparing store sends none, though 170 is new.
        QCOMPARE(recordWrites(), 3);
        // The held user still takes the new balance in memory.
        QCOMPARE(m_auth->user()->points(), 170.0);
    }

    void reloadsNeverOverlap()
    {
        signInAs(record("u1"));
        // The store answers at once, so only the 9 s replies take time.
        m_env->secure().delayMs = 0;
        // Sent times are counted from here, after the sign-in.
        const qint64 start = m_env->clock().now();
        QList<qint64> sent;
        // The n-th reload answers a balance of n, 9 s after it was sent.
        m_env->http().setHandler("GET", kMe, [&](const platform::HttpRequest&) {
            sent.append(m_env->clock().now() - start);
            const QByteArray points = QByteArray::number(sent.size());
            return answer(200, meBody(record("u1", R"("points":)" + points)), 9'000);
        });
        // The first tick waits 9 s for its reply: the tick at 10 s does nothing, and two reloads asked
        // for meanwhile wait for it, then share one reload sent when it has answered.
        m_env->clock().advance(10'000);
        // Both are asked for at 10 s while the first tick's request, sent at 5 s, is still out.
        auto first = m_auth->refreshUser();
        auto second = m_auth->refreshUser();
        // At 14 s the tick's reply has come (balance 1), and the shared reload is only now sent.
        m_env->clock().advance(4'000);
        QVERIFY(!first.isReady());
        QCOMPARE(m_auth->user()->points(), 1.0);
        m_env->clock().advance(8'999);
        QVERIFY(!first.isReady());
        // The shared reload was sent at 14 s, so it answers at 23 s and both waiting calls finish
        // with balance 2.
        m_env->clock().advance(1);
        QVERIFY(first.isReady());
        QVERIFY(second.isReady());
        QCOMPARE(m_auth->user()->points(), 2.0);
        // A reload asked for while none runs goes at once; the ticks at 25 s and 30 s fall due while
        // it waits.
        m_env->clock().advance(1'500);
        // Sent at 24.5 s and answered at 33.5 s; the ticks due at 25 s and 30 s send nothing, and
        // the tick at 35 s sends the fourth request.
        auto reload = m_auth->refreshUser();
        m_env->clock().advance(11'000);
        QCOMPARE(sent, QList<qint64>({5'000, 14'000, 24'500, 35'000}));
    }

    // A reload's answer left the backend before a local change of points made while it was out: it
    // is dropped, and a reload asked for goes again.
    void anAnswerOlderThanALocalChangeOfPointsIsDropped_data()
    {
        // When a reload was asked for, its stale answer is followed by a second request, and
        // reloadAnswered reports 2 once. A dropped tick answer is not retried and emits nothing.
        QTest::addColumn<bool>("tick");
        QTest::addColumn<int>("requestsAfterAnswer");
        QTest::addColumn<QList<quint64>>("answered");
        QTest::newRow("reload asked for") << false << 2 << QList<quint64>{2};
        QTest::newRow("sync tick") << true << 1 << QList<quint64>{};
    }
    void anAnswerOlderThanALocalChangeOfPointsIsDropped()
    {
        QFETCH(bool, tick);
        QFETCH(int, requestsAfterAnswer);
        QFETCH(QList<quint64>, answered);
        signInAs(record("u1"));
        m_env->secure().delayMs = 0;
        auto& http = m_env->http();
        http.clearRequests();
        // The backend's balance when each request reaches it, answered a second later.
        double backend = 100;
        // The handler reads backend when each request arrives, so the first answer carries 100
        // although it lands after the bet.
        http.setHandler("GET", kMe, [&](const platform::HttpRequest&) {
            return answer(200, meBody(record("u1", R"("points":)" + QByteArray::number(backend))), 1'000);
        });
        QSignalSpy reloaded(m_auth.get(), &AuthProvider::reloadAnswered);
        // A default-built task already reads as ready, so the tick row has nothing to wait for.
        QCoro::Task<> reload = tick ? QCoro::Task<>() : m_auth->refreshUser();
        m_env->clock().advance(tick ? AuthProvider::kSyncIntervalMs : 0);
        QCOMPARE(http.requestsTo(kMe).size(), 1);
        // Half-way through the first request's 1 s wait.
        m_env->clock().advance(500);
        // A bet of 80 is charged here and at the backend.
        backend = 20;
        m_auth->updatePoints(20);
        // At 1 s the first answer arrives with 100 and is dropped; the local 20 stands.
        m_env->clock().advance(500);
        QCOMPARE(m_auth->user()->points(), 20.0);
        QCOMPARE(http.requestsTo(kMe).size(), requestsAfterAnswer);
        QCOMPARE(reload.isReady(), tick);
        // The second request, where there is one, answers 20 a second later.
        m_env->clock().advance(1'000);
        QVERIFY(reload.isReady());
        QCOMPARE(m_auth->user()->points(), 20.0);
        QList<quint64> numbers;
        for (const QList<QVariant>& signal : reloaded)
            numbers.append(signal.at(0).toULongLong());
        QCOMPARE(numbers, answered);
    }

    // A reload or tick that started before a logout or another sign-in answers too late to matter.
    void lateReloadsLeaveTheNewSignInAlone_data()
    {
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("logout");
        QTest::newRow("reload, then logout") << false << true;
        QTest::newRow("tick, then logout") << true << true;
        QTest::newRow("reload, then another sign-in") << false << false;
        QTest::newRow("tick, then another sign-in") << true << false;
    }
    void lateReloadsLeaveTheNewSignInAlone()
    {
        QFETCH(bool, tick);
        QFETCH(bool, logout);
        signInAs(record("u1"));
        auto& http = m_env->http();
        // Only the first sign-in's token "pw" is slow (3 s, balance 999); "pw2" answers at once
        // with balance 7.
        const QHash<QByteArray, FakeReply> me{
            {"pw", answer(200, meBody(record("u1", R"("points":999)")), 3'000)},
            {"pw2", answer(200, meBody(record("u2", R"("points":7)")))}};
        http.setHandler("GET", kMe, [me](const platform::HttpRequest& r) {
            return me.value(r.header("Authorization").mid(7), kExpired);
        });
        http.setRoute("POST", "/auth/login", answer(200, acceptedBody("pw2", record("u2"))));
        QCoro::Task<> reload = tick ? QCoro::Task<>() : m_auth->refreshUser();
        // 50 ms past the reload or the tick puts its /auth/me in flight, as the next line checks.
        m_env->clock().advance(tick ? AuthProvider::kSyncIntervalMs + 50 : 50);
        QCOMPARE(http.inFlight(), 1);
        if (logout)
            QVERIFY(m_env->await(m_auth->logout()));
        else
            QCOMPARE(m_env->await(m_auth->login(QStringLiteral("b"), QStringLiteral("c"))),
                     std::optional(true));
        // 3 s passes the stale reply.
        m_env->clock().advance(3'000);
        if (logout) {
            QVERIFY(!m_auth->user());
        } else {
            QCOMPARE(m_auth->user()->id(), QStringLiteral("u2"));
            QCOMPARE(m_auth->user()->points(), 7.0);
        }
        // The late reply released the reload guard.
        const qsizetype before = http.requestsTo(kMe).size();
        // Within 50 ms a new request goes out; a reload still held behind the stale one would not
        // be sent.
        auto again = m_auth->refreshUser();
        m_env->clock().advance(50);
        QCOMPARE(http.requestsTo(kMe).size(), before + 1);
    }

    // An operation of the account signed out answers after the next account signed in: each step's
    // own re-check stops it there, so the next account is not signed out, forfeited or rewritten.
    void lateRepliesLeaveTheNextAccountAlone_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("lateStep");
        QTest::newRow("bank binding") << "bank" << "bind";
        QTest::newRow("re-check, forfeit") << "check" << "forfeit";
        QTest::newRow("re-check, user refused with 401") << "check" << "user";
        QTest::newRow("sign-in, accepted") << "login" << "accept";
        QTest::newRow("sign-in, forfeit") << "login" << "forfeit";
        QTest::newRow("sign-in, user") << "login" << "user";
        QTest::newRow("sign-in, avatar") << "login" << "avatar";
        QTest::newRow("guest sign-in, accepted") << "guest" << "accept";
        QTest::newRow("guest sign-in, guest token resumed") << "guest" << "user";
    }
    void lateRepliesLeaveTheNextAccountAlone()
    {
        QFETCH(QString, operation);
        QFETCH(QString, lateStep);
        signInAs(record("u1"));
        auto& http = m_env->http();
        // The late operation speaks for "pw" (u1), or for its own sign-in "old" (u3, no avatar chosen yet).
        const QByteArray staleToken = operation == u"login" || operation == u"guest" ? "old" : "pw";
        // Only the step named by the row is slow, at 1 s, so it is still out after the logout and
        // the next login.
        const auto delayOf = [lateStep](const char* step) {
            return lateStep == QLatin1String(step) ? 1'000 : kDelayMs;
        };
        // A late 401 to the re-check could sign out the next account; the other operations would
        // load u3.
        const FakeReply staleMe =
            operation == u"check" ? kExpired : answer(200, meBody(record("u3", R"("isGuest":true)")));
        http.setHandler("GET", kMe, [=](const platform::HttpRequest& r) {
            const QByteArray token = r.header("Authorization").mid(7);
            if (token == "pw2")
                return answer(200, meBody(record("u2", R"("points":7)")));
            // Any other token, including the logged-out "pw" when it is not the stale one, gets
            // kExpired without delay.
            FakeReply reply = token == staleToken ? staleMe : kExpired;
            reply.delayMs = token == staleToken ? delayOf("user") : kDelayMs;
            return reply;
        });
        // The guest path then finds a stored guest token and resumes it by a probe, the step made
        // slow here.
        if (operation == u"guest" && lateStep == u"user")
            m_env->secure().values.insert(kSecureGuestToken, QStringLiteral("old"));
        // Captured before the run, so the end can show the guest token was not changed.
        const QString guestToken = m_env->secure().values.value(kSecureGuestToken);
        http.setHandler("POST", kForfeit, [=](const platform::HttpRequest& r) {
            const bool stale = r.header("Authorization") == "Bearer " + staleToken;
            return answer(200, R"({"success":true})", stale ? delayOf("forfeit") : kDelayMs);
        });
        http.setRoute("POST", "/user/bind-bank", answer(200, R"({"success":true})", delayOf("bind")));
        // Read only to choose u3's first avatar; unreadable, so that no choice is stored.
        http.setRoute("GET", "/game/assets", answer(500, R"({"success":false})", delayOf("avatar")));
        // Only the stale login's accept answers as u3 under "old"; the route set next answers
        // every later login as u2 under "pw2".
        if (operation == u"login")
            http.queueRoute("POST", "/auth/login",
                            answer(200, acceptedBody("old", record("u3")), delayOf("accept")));
        http.setRoute("POST", "/auth/login", answer(200, acceptedBody("pw2", record("u2"))));
        http.setRoute("POST", "/auth/guest-login",
                      answer(200, acceptedBody("old", record("u3", R"("isGuest":true)")), delayOf("accept")));
        QCoro::Task<bool> stale = operation == u"bank"    ? m_auth->bindBank("n", "09", "kpay")
                                  : operation == u"check" ? m_auth->checkAuth()
                                  : operation == u"guest" ? m_auth->guestLogin()
                                                          : m_auth->login("a", "b");
        // 200 ms brings the stale operation to its slow step.
        m_env->clock().advance(200);
        QVERIFY(m_env->await(m_auth->logout()));
        QCOMPARE(m_env->await(m_auth->login(QStringLiteral("b"), QStringLiteral("c"))), std::optional(true));
        // Everything from here on would be sent by the stale operation alone.
        const qsizetype sent = http.requests().size();
        m_env->clock().advance(3'000);
        QCOMPARE(http.requestLines().mid(sent), QStringList());
        QVERIFY(m_auth->user());
        QCOMPARE(m_auth->user()->id(), QStringLiteral("u2"));
        QCOMPARE(m_auth->user()->points(), 7.0);
        // An empty bound account shows the stale binding was not applied to u2.
        QCOMPARE(m_auth->user()->boundAccountNumber(), QString());
        QVERIFY(!m_auth->isLoading());
        QVERIFY(!m_auth->error());
        QVERIFY(m_auth->isSyncRunning());
        QCOMPARE(m_env->secure().values.value(kSecureToken), QStringLiteral("pw2"));
        QCOMPARE(m_env->secure().values.value(kSecureGuestToken), guestToken);
        // No first avatar was stored for u3; the assets route fails anyway, so nothing could have
        // been.
        QVERIFY(!m_env->prefs().contains(auth_prefs::kLocalAvatarPrefix + "u3"));
    }

    // A reload asked for while a logout still clears the store could read the old token: it is skipped.
    void reloadAskedForDuringALogoutIsSkipped()
    {
        signInAs(record("u1"));
        // The store takes 30 ms to remove, so the logout is still clearing it when the reload is
        // asked for.
        m_env->secure().removeDelayMs = 30;
        m_env->http().clearRequests();
        QCoro::Task<> logout = m_auth->logout();
        QCoro::Task<> reload = m_auth->refreshUser();
        m_env->clock().advance(1'000);
        // Nothing at all is sent, not even the skipped reload.
        QCOMPARE(m_env->http().requestLines(), QStringList());
        QVERIFY(!m_auth->user());
    }

    // A reload asked for behind a running tick belongs to the account signed out meanwhile.
    void reloadWaitingAtALogoutIsNotSent()
    {
        signInAs(record("u1"));
        // The tick's /auth/me takes 3 s, so the reload asked for next waits behind it.
        m_env->http().setRoute("GET", kMe, answer(200, meBody(record("u1")), 3'000));
        m_env->clock().advance(AuthProvider::kSyncIntervalMs + 50);
        QCOMPARE(m_env->http().inFlight(), 1);
        QCoro::Task<> reload = m_auth->refreshUser();
        const qsizetype sent = m_env->http().requestsTo(kMe).size();
        QVERIFY(m_env->await(m_auth->logout()));
        m_env->clock().advance(4'000);
        // After the tick's reply the waiting reload is not sent, yet it finishes.
        QCOMPARE(m_env->http().requestsTo(kMe).size(), sent);
        QVERIFY(reload.isReady());
        QVERIFY(!m_auth->user());
        QVERIFY(!m_auth->isReloading());
    }

    // Two sign-ins may overlap and both complete; one answered after a logout is dropped.
    void signInsGiveWayOnlyToALogout_data()
    {
        QTest::addColumn<bool>("logout");
        QTest::newRow("second sign-in meanwhile") << false;
        QTest::newRow("logout meanwhile") << true;
    }
    void signInsGiveWayOnlyToALogout()
    {
        QFETCH(bool, logout);
        auto& http = m_env->http();
        http.setRoute("GET", kMe, answer(200, meBody(record("u1"))));
        // The first login's accept is queued to answer after 1 s; the route set next answers the
        // second login at once.
        http.queueRoute("POST", "/auth/login", answer(200, acceptedBody("pw", record("u1")), 1'000));
        http.setRoute("POST", "/auth/login", answer(200, acceptedBody("pw", record("u1"))));
        auto first = m_auth->login(QStringLiteral("a"), QStringLiteral("b"));
        m_env->clock().advance(50);
        if (logout)
            QVERIFY(m_env->await(m_auth->logout()));
        else
            QCOMPARE(m_env->await(m_auth->login(QStringLiteral("a"), QStringLiteral("b"))),
                     std::optional(true));
        // A logout ends every sign-in still running.
        if (logout)
            QVERIFY(!m_auth->isLoading());
        // The first login completes when only another login came meanwhile, and reports failure
        // after a logout.
        QCOMPARE(m_env->await(std::move(first)), std::optional(!logout));
        QCOMPARE(m_auth->user().has_value(), !logout);
        QCOMPARE(m_auth->isSyncRunning(), !logout);
        QVERIFY(!m_auth->isLoading());
        QVERIFY(!m_auth->error());
    }

    void recheckSignsOutOnlyWhenTheSessionExpired_data()
    {
        QTest::addColumn<FakeReply>("me");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("signedOut");
        QTest::newRow("bound record")
            << answer(200, meBody(record("g1", R"("isGuest":false)"))) << true << false;
        QTest::newRow("401") << kExpired << false << true;
        QTest::newRow("403") << answer(403, "{}") << false << true;
        // 11 s outlasts the re-check's bound.
        QTest::newRow("time-out") << answer(200, "{}", 11'000) << false << false;
        QTest::newRow("connection refused")
            << FakeReply::failure(platform::http_errors::connectionRefused(), kDelayMs) << false << false;
        QTest::newRow("502") << answer(502, R"({"success":false})") << false << false;
    }
    void recheckSignsOutOnlyWhenTheSessionExpired()
    {
        QFETCH(FakeReply, me);
        QFETCH(bool, result);
        QFETCH(bool, signedOut);
        signInAs(record("g1", R"("isGuest":true)"));
        m_env->http().setRoute("GET", kMe, me);
        m_env->http().clearRequests();
        QCOMPARE(m_env->await(m_auth->checkAuth()), std::optional(result));
        // A slow re-check lets a sync tick start meanwhile; its own request comes after these.
        QCOMPARE(m_env->http().requestLines().mid(0, 2),
                 QStringList({"POST /user/forfeit-freespins", "GET /auth/me"}));
        QCOMPARE(!m_auth->user(), signedOut);
        QCOMPARE(m_env->secure().values.contains(kSecureToken), !signedOut);
        QCOMPARE(m_auth->isSyncRunning(), !signedOut);
        if (signedOut)
            return;
        // The next tick brings the bound record although its balance did not change.
        m_env->http().setRoute("GET", kMe, answer(200, meBody(record("g1", R"("isGuest":false)"))));
        // Two intervals plus 200 ms so a tick runs and answers after the route change.
        m_env->clock().advance(2 * AuthProvider::kSyncIntervalMs + 200);
        QVERIFY(!m_auth->user()->isGuest());
    }

    void firstAvatarChoice_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<FakeReply>("assets");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("storedAfter");
        QTest::addColumn<int>("assetsReads");
        const FakeReply none;
        QTest::newRow("chosen before") << "pick.png" << none << "pick.png"
                                       << "pick.png" << 0;
        // "default" shows the server's avatar and needs no assets read.
        QTest::newRow("default before") << "default" << none << "srv.png"
                                        << "default" << 0;
        QTest::newRow("none, the list's one non-empty item")
            << "" << answer(200, R"({"success":true,"data":{"playerAvatars":["","a.png"]}})") << "a.png"
            << "a.png" << 1;
        // No usable entry stores "default"; an unreadable document or a list that is not a list
        // stores nothing.
        QTest::newRow("none, only empty texts")
            << "" << answer(200, R"({"success":true,"data":{"playerAvatars":["",""]}})") << "srv.png"
            << "default" << 1;
        QTest::newRow("none, no list") << "" << answer(200, R"({"success":true,"data":{}})") << "srv.png"
                                       << "default" << 1;
        QTest::newRow("none, document unreadable")
            << "" << answer(500, R"({"success":false})") << "srv.png" << QString() << 1;
        QTest::newRow("none, list not a list")
            << "" << answer(200, R"({"success":true,"data":{"playerAvatars":"a.png"}})") << "srv.png"
            << QString() << 1;
    }
    void firstAvatarChoice()
    {
        QFETCH(QString, stored);
        QFETCH(FakeReply, assets);
        QFETCH(QString, shown);
        QFETCH(QString, storedAfter);
        QFETCH(int, assetsReads);
        const QString key = auth_prefs::kLocalAvatarPrefix + "a1";
        if (!stored.isEmpty())
            m_env->prefs().values.insert(key, stored);
        m_env->http().setRoute("GET", "/game/assets", assets);
        signInAs(record("a1"));
        QCOMPARE(m_auth->user()->avatar(), shown);
        QCOMPARE(m_env->prefs().value(key).toString(), storedAfter);
        // A null storedAfter means the key must be absent, not merely empty.
        QCOMPARE(m_env->prefs().contains(key), !storedAfter.isNull());
        QCOMPARE(m_env->http().requestsTo("/game/assets").size(), assetsReads);
    }

    void defaultAvatarKeepsTheShownOne()
    {
        m_env->prefs().values.insert(auth_prefs::kLocalAvatarPrefix + "a1", auth_prefs::kDefaultAvatar);
        signInAs(record("a1"));
        // A reload brings another server avatar; with "default" stored, the avatar from the
        // sign-in is kept.
        m_env->http().setRoute("GET", kMe, answer(200, meBody(R"({"_id":"a1","avatar":"other.png"})")));
        QVERIFY(m_env->await(m_auth->refreshUser()));
        QCOMPARE(m_auth->user()->avatar(), QStringLiteral("srv.png"));
    }

    void localChangesNeedASignedInUser()
    {
        QSignalSpy changed(m_auth.get(), &AuthProvider::changed);
        // Without a user these change nothing and emit nothing.
        m_auth->updatePoints(5);
        m_auth->updateAvatar(QStringLiteral("x.png"));
        QCOMPARE(changed.count(), 0);
        QVERIFY(!m_auth->user());
        // The re-check fails without sending anything.
        QCOMPARE(m_env->await(m_auth->checkAuth()), std::optional(false));
        QVERIFY(m_env->http().requests().isEmpty());
        QVERIFY(m_env->await(m_auth->refreshUser()));
        // The reload still goes out, with "null" as its token, and leaves the provider signed out.
        QCOMPARE(m_env->http().requests().first().header("Authorization"), QByteArray("Bearer null"));
        QVERIFY(!m_auth->user());

        signInAs(record("u1"));
        // A local balance change touches only points; totalWin stays at the record's 5.
        m_auth->updatePoints(42.5);
        QCOMPARE(m_auth->user()->points(), 42.5);
        QCOMPARE(m_auth->user()->totalWin(), 5.0);
        const qsizetype sent = m_env->http().requests().size();
        m_auth->updateAvatar(QStringLiteral("x.png"));
        QCOMPARE(m_auth->user()->avatar(), QStringLiteral("x.png"));
        // The avatar change sends nothing; it is kept on this machine.
        QCOMPARE(m_env->http().requests().size(), sent);
        // The next sign-in of the account on this machine shows it again.
        QVERIFY(m_env->await(m_auth->logout()));
        QVERIFY(!m_auth->user());
        QVERIFY(!m_auth->isSyncRunning());
        signInAs(record("u1"));
        QCOMPARE(m_auth->user()->avatar(), QStringLiteral("x.png"));
    }

    void bankBindingUpdatesTheHeldUser()
    {
        signInAs(record("u1"));
        m_env->http().setRoute("POST", "/user/bind-bank", answer(200, R"({"success":true})"));
        QCOMPARE(m_env->await(
                     m_auth->bindBank(QStringLiteral("U Ba"), QStringLiteral("09"), QStringLiteral("kpay"))),
                 std::optional(true));
        QCOMPARE(m_auth->user()->boundAccountName(), QStringLiteral("U Ba"));
        QCOMPARE(m_auth->user()->boundAccountNumber(), QStringLiteral("09"));
        QCOMPARE(m_auth->user()->boundBank(), QStringLiteral("kpay"));
        QVERIFY(!m_auth->isLoading());
        QVERIFY(!m_auth->error());
    }

    void operationsOutliveTheirOwner_data()
    {
        QTest::addColumn<QString>("operation");
        for (const char* op :
             {"login", "guest", "check", "refresh", "tick", "refresh behind a tick", "bank", "logout"})
            QTest::newRow(op) << op;
    }
    void operationsOutliveTheirOwner()
    {
        QFETCH(QString, operation);
        signInAs(record("u1"));
        // The store answers at once, so each operation waits on its request when the state goes.
        m_env->secure().delayMs = 0;
        auto& http = m_env->http();
        for (const char* path :
             {"/auth/login", "/auth/guest-login", "/user/forfeit-freespins", "/user/bind-bank"})
            http.setRoute("POST", path, answer(200, acceptedBody("pw", record("u1")), 1'000));
        http.setRoute("GET", kMe, answer(200, meBody(record("u1", R"("points":5)")), 1'000));
        // Each row fills at most one of these; the other stays default-built and reads as ready.
        QCoro::Task<> task;
        QCoro::Task<bool> flagged;
        if (operation == u"login")
            flagged = m_auth->login(QStringLiteral("a"), QStringLiteral("b"));
        else if (operation == u"guest")
            flagged = m_auth->guestLogin();
        else if (operation == u"check")
            flagged = m_auth->checkAuth();
        else if (operation == u"refresh")
            task = m_auth->refreshUser();
        else if (operation == u"tick")
            m_env->clock().advance(AuthProvider::kSyncIntervalMs);
        else if (operation == u"refresh behind a tick") {
            m_env->clock().advance(AuthProvider::kSyncIntervalMs);
            task = m_auth->refreshUser();
        } else if (operation == u"bank")
            flagged = m_auth->bindBank(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("kpay"));
        else
            task = m_auth->logout();
        // 2 ms lets each operation send its request.
        m_env->clock().advance(2);
        const qsizetype sent = http.requests().size();
        // The provider is destroyed with the replies still out.
        m_auth.reset();
        // 20 s passes every reply and several sync intervals.
        m_env->clock().advance(20'000);
        // Each step stops at its first re-check once the state is gone: nothing more is sent, and
        // whoever waited for it carries on.
        QCOMPARE(http.requests().size(), sent);
        QVERIFY(task.isReady());
        QVERIFY(flagged.isReady());
    }

private:
    // Maps a row's path to the provider's call; any other name is a bank binding.
    std::optional<bool> run(const QString& path)
    {
        const QString name = QStringLiteral("a");
        const QString password = QStringLiteral("b");
        if (path == u"login")
            return m_env->await(m_auth->login(name, password));
        if (path == u"register")
            return m_env->await(m_auth->registerUser(name, password));
        if (path == u"guest")
            return m_env->await(m_auth->guestLogin());
        if (path == u"check")
            return m_env->await(m_auth->checkAuth());
        return m_env->await(
            m_auth->bindBank(QStringLiteral("n"), QStringLiteral("1"), QStringLiteral("kpay")));
    }

    void signInAs(const QByteArray& user)
    {
        // Signs in as the given record under token "pw", the token the handlers of other tests
        // recognise as the first account.
        m_env->http().setRoute("POST", "/auth/login", answer(200, acceptedBody("pw", user)));
        m_env->http().setRoute("GET", kMe, answer(200, meBody(user)));
        QCOMPARE(m_env->await(m_auth->login(QStringLiteral("a"), QStringLiteral("b"))), std::optional(true));
        QVERIFY(m_auth->user());
    }

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<AuthProvider> m_auth;
};

QTEST_GUILESS_MAIN(TestAuthProvider)
#include "test_auth_provider.moc"
