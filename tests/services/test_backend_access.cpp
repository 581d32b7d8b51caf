/*
 * Tests the token store that every service shares, and the request helpers of ApiClient. Each case
 * writes state straight into the test environment's preferences, secure store or HTTP routes,
 * awaits one AuthService or ApiClient coroutine through m_env->await, and then checks what the
 * stores hold or what the call answered. AuthService keeps a token in memory outside the
 * environment, so init and cleanup both clear it; otherwise a token saved in one case would answer
 * in the next. Each data-driven case pairs a _data slot with a slot of the same name that fetches
 * its columns.
 */
#include "ini_file_probe.h"
#include "test_env.h"

#include "platform/preferences.h"
#include "services/api_client.h"
#include "services/auth_service.h"

#include <QTemporaryDir>
#include <QTest>

using namespace auth_keys;

// The token store and the request steps every service shares.
class TestBackendAccess final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // A new environment for each case keeps the stores and routes written by one case out of
        // the next.
        m_env = std::make_unique<TestEnv>();
        // The memory reset is static state that outlives m_env, so it is cleared here as well as
        // in cleanup.
        AuthService::resetMemoryForTests();
    }
    void cleanup()
    {
        AuthService::resetMemoryForTests();
        m_env.reset();
    }

    // legacyToken is a QVariant so that a row can hold no value, an empty string or a value of
    // another type. refuseWrites makes the secure store reject writes. answer is what getToken
    // yields, legacyLeft says whether the old preference survives, and secureAfter is the secure
    // store's token afterwards.
    void tokenReadMigratesAndAnswersInOrder_data()
    {
        QTest::addColumn<QVariant>("legacyToken");
        QTest::addColumn<QString>("secureToken");
        QTest::addColumn<bool>("refuseWrites");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("legacyLeft");
        QTest::addColumn<QString>("secureAfter");

        QTest::newRow("preference only: moved, removed, answered")
            << QVariant(QStringLiteral("old")) << QString() << false << "old" << false << "old";
        // The migration overwrites the secure store's "newer" with the preference's "old", so the
        // preference outranks what is already there.
        QTest::newRow("both stores: preference moved over the secure one")
            << QVariant(QStringLiteral("old")) << "newer" << false << "old" << false << "old";
        // An empty string is not moved and not removed, so the secure "sec" answers and the
        // preference stays.
        QTest::newRow("empty preference counts as absent")
            << QVariant(QString()) << "sec" << false << "sec" << true << "sec";
        // When the write fails, the preference is kept so that the token is not lost, and getToken
        // still answers "old".
        QTest::newRow("refusing secure store keeps the preference and answers it")
            << QVariant(QStringLiteral("old")) << QString() << true << "old" << true << QString();
        QTest::newRow("secure only") << QVariant() << "sec" << false << "sec" << false << "sec";
        QTest::newRow("nothing stored") << QVariant() << QString() << false << QString() << false << QString();
        // A value of type int stops the migration early: the preference stays, and the step that
        // would remove the saved password never runs.
        QTest::newRow("preference of another type ends the migration")
            << QVariant(42) << "sec" << false << "sec" << true << "sec";
    }
    void tokenReadMigratesAndAnswersInOrder()
    {
        QFETCH(QVariant, legacyToken);
        QFETCH(QString, secureToken);
        QFETCH(bool, refuseWrites);
        QFETCH(QString, answer);
        QFETCH(bool, legacyLeft);
        QFETCH(QString, secureAfter);

        // Only valid variants are written, so the rows with no legacy token leave the key absent
        // rather than holding an invalid value.
        if (legacyToken.isValid())
            m_env->prefs().values.insert(kLegacyToken, legacyToken);
        if (!secureToken.isEmpty())
            m_env->secure().values.insert(kSecureToken, secureToken);
        // The saved password is planted in every row to show whether the migration ran to its end;
        // see migrationEnded below.
        m_env->prefs().values.insert(kSavedPassword, QStringLiteral("hunter2"));
        m_env->secure().refuseWrites = refuseWrites;

        QCOMPARE(m_env->await(AuthService::getToken()).value_or(QStringLiteral("<none>")), answer);
        QCOMPARE(m_env->prefs().contains(kLegacyToken), legacyLeft);
        QCOMPARE(m_env->secure().values.value(kSecureToken), secureAfter);
        // For example, the row with QVariant(42) gives true, so the password must still be there;
        // every other row expects it removed.
        const bool migrationEnded = legacyToken.isValid() && legacyToken.typeId() != QMetaType::QString;
        QCOMPARE(m_env->prefs().contains(kSavedPassword), migrationEnded);
    }

    void legacyUserRecordMovesToTheSecureStore()
    {
        // The user record moves during the same getToken call as the token; nothing else triggers
        // it.
        m_env->prefs().values.insert(kLegacyUser, QStringLiteral(R"({"id":"u1"})"));
        m_env->await(AuthService::getToken());
        QCOMPARE(m_env->secure().values.value(kSecureUser), QStringLiteral(R"({"id":"u1"})"));
        QVERIFY(!m_env->prefs().contains(kLegacyUser));
    }

    // Every token read runs the migration; once nothing is left to move it costs the
    // preferences file nothing.
    void migrationWithNothingToMoveLeavesThePreferencesFileAlone()
    {
        // Real file-backed preferences are used here, because only a file shows writes and syncs
        // through its stamp.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prefs.ini"));
        // The saved password gives the first read one thing to remove.
        QVERIFY(writeFile(path, "[General]\nsaved_password=hunter2\nother=1\n"));
        // From here on, the preferences in use read this file and no longer read m_env->prefs().
        platform::Env::get().setPreferences(std::make_unique<platform::SettingsPreferences>(path));
        m_env->secure().values.insert(kSecureToken, QStringLiteral("sec"));

        QCOMPARE(m_env->await(AuthService::getToken()).value(), QStringLiteral("sec"));
        // A second SettingsPreferences reads the file itself, proving that the removal reached the
        // disk.
        QVERIFY(!platform::SettingsPreferences(path).contains(kSavedPassword));
        const FileStamp afterMove = stampOf(path);
        // Counting starts after the first read, so its expected write and sync are not counted.
        const EventCounter syncRequests = settingsSyncRequests();
        for (int read = 0; read < 3; ++read)
            QCOMPARE(m_env->await(AuthService::getToken()).value(), QStringLiteral("sec"));
        // Three more reads leave the file stamp unchanged and ask for no sync, which is what
        // "costs nothing" means here.
        QCOMPARE(stampOf(path), afterMove);
        QCOMPARE(syncRequests.count(), 0);
    }

    void tokenHeldInMemoryWhenTheSecureStoreRefuses()
    {
        m_env->secure().values.insert(kSecureToken, QStringLiteral("older-account"));
        // The older token stays in the secure store because every write is refused.
        m_env->secure().refuseWrites = true;
        m_env->await(AuthService::saveToken(QStringLiteral("fresh")));
        // A refused secure write does not fall back to the legacy preference.
        QVERIFY(!m_env->prefs().contains(kLegacyToken));
        // A token saved now outranks whatever older one a store still holds.
        QCOMPARE(m_env->await(AuthService::getToken()).value(), QStringLiteral("fresh"));
        // A legacy token planted after the save still loses to the one held in memory.
        m_env->prefs().values.insert(kLegacyToken, QStringLiteral("legacy"));
        QCOMPARE(m_env->await(AuthService::getToken()).value(), QStringLiteral("fresh"));
        QCOMPARE(m_env->await(AuthService::isLoggedIn()).value(), true);
    }

    void unreadableSecureStoreAnswersNoToken()
    {
        m_env->secure().values.insert(kSecureToken, QStringLiteral("t"));
        // With reads refused, the stored "t" cannot be seen. getToken then answers an empty string
        // rather than no value, and isLoggedIn answers false.
        m_env->secure().refuseReads = true;
        QCOMPARE(m_env->await(AuthService::getToken()).value(), QString());
        QCOMPARE(m_env->await(AuthService::isLoggedIn()).value(), false);
    }

    void logoutClearsTheSignInButKeepsTheGuestToken()
    {
        m_env->secure().values.insert(kSecureToken, QStringLiteral("t"));
        m_env->secure().values.insert(kSecureUser, QStringLiteral("{}"));
        m_env->secure().values.insert(kSecureGuestToken, QStringLiteral("g"));
        // These preferences are planted so that their removal shows in prefs().removed; the legacy
        // keys are deliberately left absent.
        for (const QString& key : {kSavedPassword, kAdminNativeToken, kAdminNativeUser})
            m_env->prefs().values.insert(key, QStringLiteral("x"));
        m_env->await(AuthService::logout());
        // removed records each removal in order. It includes kLegacyToken and kLegacyUser even
        // though they were never stored, so logout removes each key without checking whether it is
        // present.
        QCOMPARE(m_env->prefs().removed,
                 QStringList({kLegacyToken, kLegacyUser, kSavedPassword, kAdminNativeToken, kAdminNativeUser}));
        // Only the guest token survives in the secure store.
        QCOMPARE(m_env->secure().values.keys(), QStringList{kSecureGuestToken});
        QVERIFY(m_env->prefs().values.isEmpty());
        // The in-memory token is cleared too, so nothing answers after logout.
        QCOMPARE(m_env->await(AuthService::getToken()).value(), QString());
    }

    // status and body are what the route replies. expected is the status passed to succeeded().
    // failure is the ending that failureText must have when given "Fixed" as its fallback.
    void replyJudging_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("failure");
        QTest::newRow("200 true") << 200 << QByteArray(R"({"success":true,"data":1})") << 200 << true << "";
        // Only the JSON literal true counts as success, and the body's message then becomes the
        // failure text.
        QTest::newRow("text true is not true")
            << 200 << QByteArray(R"({"success":"true","message":"nope"})") << 200 << false << "nope";
        // A body reporting success still fails when the status differs from the expected one, and
        // with no message the text falls back to "Fixed".
        QTest::newRow("wrong status") << 200 << QByteArray(R"({"success":true})") << 201 << false << "Fixed";
        QTest::newRow("401 with message") << 401 << QByteArray(R"({"message":"x"})") << 200 << false << "x";
        QTest::newRow("401 without message") << 401 << QByteArray(R"({})") << 200 << false << "Fixed";
        // A body that is not JSON yields the decoder's error text, compared by its ending only.
        QTest::newRow("200 not JSON")
            << 200 << QByteArray("<html>") << 200 << false
            << "syntax error while parsing value - invalid literal; last read: '<'";
    }
    void replyJudging()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, expected);
        QFETCH(bool, succeeds);
        QFETCH(QString, failure);
        m_env->http().setRoute("POST", QStringLiteral("/user/deposit"), FakeReply::json(status, body));
        // Plain headers, no body and a 15000 ms time-out. The response exists whatever the status,
        // which the next check relies on.
        const auto response = m_env->await(ApiClient::send("POST", QStringLiteral("/user/deposit"),
                                                           ApiClient::headersWithToken(HeaderVariant::Plain, {}),
                                                           std::nullopt, 15000));
        QVERIFY(response);
        QCOMPARE(response->succeeded(expected), succeeds);
        // The decoder's own text may carry its prefix; the reason is what matters.
        if (!succeeds)
            QVERIFY2(response->failureText(QStringLiteral("Fixed")).endsWith(failure),
                     qPrintable(response->failureText(QStringLiteral("Fixed"))));
    }

    void headerVariants_data()
    {
        // The variant is carried as an int column and cast back to HeaderVariant in the test.
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<bool>("contentType");
        QTest::newRow("game with token") << int(HeaderVariant::Game) << "t" << QByteArray("Bearer t") << true;
        // With no token stored, Game sends no Authorization header at all.
        QTest::newRow("game without token") << int(HeaderVariant::Game) << "" << QByteArray() << true;
        // Wallet sends "Bearer null" when no token is stored, unlike Game.
        QTest::newRow("wallet without token") << int(HeaderVariant::Wallet) << "" << QByteArray("Bearer null") << true;
        QTest::newRow("bearer with token") << int(HeaderVariant::Bearer) << "t" << QByteArray("Bearer t") << true;
        QTest::newRow("plain") << int(HeaderVariant::Plain) << "t" << QByteArray() << true;
        // None leaves out Content-Type as well as Authorization.
        QTest::newRow("none") << int(HeaderVariant::None) << "t" << QByteArray() << false;
    }
    void headerVariants()
    {
        QFETCH(int, variant);
        QFETCH(QString, token);
        QFETCH(QByteArray, authorization);
        QFETCH(bool, contentType);
        // An empty token column means that no token is stored.
        if (!token.isEmpty())
            m_env->secure().values.insert(kSecureToken, token);
        const auto headers = m_env->await(ApiClient::headers(static_cast<HeaderVariant>(variant))).value();
        // An HttpRequest is built only to read the returned header list through header() and
        // hasHeader().
        platform::HttpRequest probe;
        probe.headers = headers;
        QCOMPARE(probe.header("Authorization"), authorization);
        // This checks that the header is absent, not merely present with an empty value.
        QCOMPARE(probe.hasHeader("Authorization"), !authorization.isEmpty());
        QCOMPARE(probe.header("Content-Type"), contentType ? QByteArray("application/json") : QByteArray());
    }

    void bodiesKeepRealsAndKeyOrder()
    {
        // ordered_json keeps insertion order, so the expected text lists the keys as written
        // rather than sorted.
        nlohmann::ordered_json body;
        body["betAmount"] = 1000.0;
        body["isFreeSpin"] = false;
        body["gameId"] = "7";
        // The value 1000.0 must keep its ".0"; written as 1000, it would turn into an integer on
        // the wire.
        QCOMPARE(ApiClient::writeBody(body), QByteArray(R"({"betAmount":1000.0,"isFreeSpin":false,"gameId":"7"})"));
    }

    void siteAddressDropsOnlyTheTrailingApi_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("site");
        QTest::newRow("plain") << "https://host.example/api" << "https://host.example";
        QTest::newRow("api host") << "https://api.example.com/api" << "https://api.example.com";
        QTest::newRow("loopback") << "http://127.0.0.1:8787/api" << "http://127.0.0.1:8787";
        // The trailing slash is dropped before "/api", so this gives the same site as the "plain"
        // row.
        QTest::newRow("trailing slash") << "https://host.example/api/" << "https://host.example";
        QTest::newRow("no api") << "https://host.example/v1" << "https://host.example/v1";
        // Only the final "api" segment goes; an "api" earlier in the path or in the host name
        // stays.
        QTest::newRow("api inside the path")
            << "https://host.example/api/v2/api" << "https://host.example/api/v2";
    }
    void siteAddressDropsOnlyTheTrailingApi()
    {
        QFETCH(QString, base);
        QFETCH(QString, site);
        QCOMPARE(ApiClient::siteBaseUrlOf(base), site);
    }

private:
    std::unique_ptr<TestEnv> m_env;
};

// Runs the test class without a GUI application.
QTEST_GUILESS_MAIN(TestBackendAccess)
#include "test_backend_access.moc"
