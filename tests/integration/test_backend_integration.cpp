/*
 * Drives the auth, game, wallet, deposit-status and network-probe services over real HTTP against
 * a development backend that the fixture starts once for the whole case. Before each test, init
 * connects the platform to the server's base URL and keeps the in-memory secure store it returns;
 * cleanup disconnects again. Tests that need a signed-in player ask the fixture for a guest token
 * and put it in that store under the token key before calling a service. Replies forced on the
 * server are cleared at the end of the test that forced them, so later tests see the normal
 * backend.
 */
#include "devserver_fixture.h"
#include "loopback_env.h"

#include "platform/clock.h"
#include "platform/env.h"
#include "platform/http_client.h"
#include "platform/secure_store.h"
#include "providers/auth_provider.h"
#include "providers/network_monitor.h"
#include "services/api_client.h"
#include "services/auth_service.h"
#include "services/deposit_status_service.h"
#include "services/game_service.h"
#include "services/wallet_service.h"
#include "utils/json_read.h"

#include "fake_platform.h"

#include <QHash>
#include <QTest>

#include <algorithm>

#include <QCoro/QCoroTask>

namespace {

// Blocks on the coroutine task until it finishes, letting the event loop run meanwhile, and
// returns its result, so each test body reads as straight-line code.
template <typename T> T run(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

} // namespace

// The services over real HTTP against the development backend.
class TestBackendIntegration final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Without a running backend no test can pass, so the case stops here and shows the
        // fixture's own error text.
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    }

    void init()
    {
        // A fresh connection per test; the returned store is where tests place tokens.
        m_secure = connectBackend(m_server.baseUrl());
    }
    void cleanup()
    {
        disconnectBackend();
    }

    void guestSignInBindingAndPasswordSignIn()
    {
        AuthProvider auth;
        QVERIFY(run(auth.guestLogin()));
        QVERIFY(auth.user() && auth.user()->isGuest());
        const QString guestId = auth.user()->id();
        const QStringList paths = requestPaths();
        // Guest sign-in must forfeit free spins before its final user-record request; on failure
        // the recorded path list is printed.
        QVERIFY2(paths.indexOf(QStringLiteral("/api/user/forfeit-freespins")) <
                     paths.lastIndexOf(QStringLiteral("/api/auth/me")),
                 qPrintable(paths.join(u',')));

        // The same machine comes back to the same guest account.
        run(auth.logout());
        QVERIFY(run(auth.guestLogin()));
        QCOMPARE(auth.user()->id(), guestId);

        // A time-based suffix keeps names apart across runs on one backend, e.g. 1234567 ms gives
        // "player34567".
        const QString name = QStringLiteral("player%1").arg(QDateTime::currentMSecsSinceEpoch() % 100000);
        // The password ends in a space on purpose; it is checked below.
        const BindResult bound = run(AuthService::bindAccount(name, QStringLiteral("secret pw ")));
        QVERIFY(bound.success);
        QVERIFY(run(auth.checkAuth()));
        QVERIFY(!auth.user()->isGuest());

        // A bound account is no longer handed out by the guest button.
        run(auth.logout());
        QVERIFY(run(auth.guestLogin()));
        QVERIFY(auth.user()->id() != guestId);

        run(auth.logout());
        // The same password without its trailing space is refused and leaves an error text, so the
        // password is compared exactly as sent.
        QVERIFY(!run(auth.login(name, QStringLiteral("secret pw"))));
        QVERIFY(auth.error() && !auth.error()->isEmpty());
        QVERIFY(run(auth.login(name, QStringLiteral("secret pw "))));
        // Binding keeps the guest's account id; the bound name now signs in to that same account.
        QCOMPARE(auth.user()->id(), guestId);
        run(auth.logout());
    }

    void hallIsListedFromTheAssetsDocument()
    {
        const auto [token, user] = m_server.guest();
        m_secure->values.insert(auth_keys::kSecureToken, QString::fromUtf8(token));
        const QList<GameModel> games = run(GameService::getGames());
        // The hall holds at least three entries, among them at least one level-1 room.
        QVERIFY(games.size() >= 3);
        int rooms = 0;
        for (const GameModel& game : games)
            rooms += game.level() == 1 ? 1 : 0;
        QVERIFY(rooms > 0);
        QVERIFY(!run(GameService::getAssets()).empty());
    }

    void spinChargesTheBetAndGivesAGrid()
    {
        const auto [token, user] = m_server.guest();
        m_secure->values.insert(auth_keys::kSecureToken, QString::fromUtf8(token));
        // Fixed starting points make the balance after the spin predictable.
        QVERIFY(m_server.setPoints(QString::fromStdString(user.at("username").get<std::string>()), 1000.0));
        const QList<GameModel> games = run(GameService::getGames());
        // Only a machine is played.
        const auto machine =
            std::find_if(games.begin(), games.end(), [](const GameModel& game) { return game.level() == 2; });
        QVERIFY(machine != games.end());
        const auto spin = run(GameService::spin(machine->id(), false, 80.0));
        QVERIFY2(spin.ok(), qPrintable(spin.error));
        QVERIFY(spin.value->at("grid").is_array());
        // The grid has one column per reel of the chosen machine.
        QCOMPARE(static_cast<int>(spin.value->at("grid").size()), machine->reelCount());
        // The next record carries the charge and the round's win.
        const MeResult me = run(AuthService::getMe());
        QVERIFY2(me.ok(), qPrintable(me.error));
        // 1000 points minus the bet of 80 gives 920, plus whatever the round paid out (0 when
        // totalWin is absent).
        QCOMPARE(me.user->points(), 920.0 + spin.value->value("totalWin", 0.0));

        // A 200 reply with an HTML body must still be reported as an invalid response, not read as
        // a spin.
        m_server.forceReply("POST", QStringLiteral("/api/game/spin"),
                            {{"status", 200}, {"bodyText", "<html>"}, {"contentType", "text/html"}});
        const auto broken = run(GameService::spin(games.first().id(), false, 80.0));
        QCOMPARE(broken.error, QStringLiteral("Server response invalid"));
        m_server.clearFaults();
    }

    void depositStaysPendingUntilTheBackendResolvesIt()
    {
        const auto [token, user] = m_server.guest();
        m_secure->values.insert(auth_keys::kSecureToken, QString::fromUtf8(token));
        // The transaction id is read as text, whatever JSON type it has.
        const auto deposit = run(WalletService::selfDeposit(5000, QStringLiteral("kpay"), QStringLiteral("Trx: 42")));
        QVERIFY2(deposit.ok(), qPrintable(deposit.error));
        const QString id = json_read::textForm(json_read::member(deposit.value->at("transaction"), "_id"));
        QVERIFY(!id.isEmpty());
        DepositStatusService::addPendingId(id);
        // A pending id the backend has not resolved yields an empty list, not an error.
        auto resolved = run(DepositStatusService::checkResolved());
        QVERIFY2(resolved.ok(), qPrintable(resolved.error));
        QVERIFY(resolved.value->isEmpty());

        // Once approved on the server, the next check returns exactly that id, marked approved.
        QVERIFY(m_server.resolveDeposit(id, true));
        resolved = run(DepositStatusService::checkResolved());
        QVERIFY(resolved.ok());
        QCOMPARE(resolved.value->size(), 1);
        QCOMPARE(resolved.value->first().id, id);
        QVERIFY(resolved.value->first().approved);
    }

    void walletWithoutTokenIsRefusedWithTheBackendMessage()
    {
        // This test puts no token in the store, so the backend's refusal text must come through as
        // the error.
        const auto withdraw = run(WalletService::selfWithdraw(1000, QStringLiteral("kpay"), QStringLiteral("09")));
        QVERIFY(!withdraw.ok());
        QVERIFY(!withdraw.error.isEmpty());
    }

    void probeSeesTheBackendAndItsOutage()
    {
        QCOMPARE(run(NetworkMonitor::pingApi()), true);
        // After the forced 503, the expected answers are two successes and then a failure, so the
        // probe reports the outage only on its third call.
        m_server.forceReply("*", QStringLiteral("/api/health"), {{"status", 503}, {"body", {{"success", false}}}, {"count", -1}});
        QList<bool> answers;
        for (int i = 0; i < 3; ++i)
            answers << run(NetworkMonitor::pingApi());
        QCOMPARE(answers, QList<bool>({true, true, false}));
        m_server.clearFaults();
    }

private:
    // Paths of the fixture's recorded requests in the order it returns them; a request without a
    // path gives an empty string.
    QStringList requestPaths()
    {
        QStringList paths;
        for (const auto& request : m_server.requests())
            paths << QString::fromStdString(request.value("path", std::string()));
        return paths;
    }

    DevServerFixture m_server;
    MemorySecureStore* m_secure = nullptr;
};

// Runs the case under a non-GUI application object.
QTEST_GUILESS_MAIN(TestBackendIntegration)
#include "test_backend_integration.moc"
