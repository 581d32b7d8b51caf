/*
 * Spin rounds run against a development backend that DevServerFixture starts once for the whole
 * test case, with its data in a temporary folder and a fixed seed. Each test steers outcomes by
 * forcing reel grids, free-spin counts and fault replies through the server before it spins. Two
 * tests drive a GamePlayScreen on the real clock and compare its shown credit with what the
 * backend reports through /auth/me, or with what it holds in its SQLite file, read through
 * StoredBalances; the third calls the spin route directly. The server's request log, read after a
 * run, tells how many spin requests went out, which were free and which were answered 500.
 */
#include "devserver_fixture.h"
#include "generous_wait.h"
#include "loopback_env.h"

#include "platform/env.h"
#include "providers/auth_provider.h"
#include "providers/game_provider.h"
#include "providers/network_monitor.h"
#include "screens/game/game_play_screen.h"
#include "screens/game/round/texts.h"
#include "services/api_client.h"
#include "services/auth_service.h"
#include "services/game_service.h"
#include "shell/navigator.h"
#include "shell/page.h"
#include "shell/velmora_app.h"

#include <QDir>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

namespace {

using nlohmann::json;

// The game id that every forced grid, free-spin cut and spin names, so the forcing applies to the
// machine the screen plays.
const QString kMachine = QStringLiteral("savanna_copy2_copy1");

// Five reels of four rows; with scatters on the first `scatters` reels.
json savannaGrid(int scatters)
{
    // Each reel is an array of four symbols, top to bottom, and only the top row can hold a
    // scatter: savannaGrid(3) has scatters on reels 0, 1 and 2 and none on reels 3 and 4, and
    // savannaGrid(0) has none at all.
    json grid = json::array();
    for (int reel = 0; reel < 5; ++reel) {
        // The filler alternates by reel: "10" on reels 0, 2 and 4, and "J" on reels 1 and 3.
        const char* low = reel % 2 ? "J" : "10";
        grid.push_back({reel < scatters ? "scatter" : low, low, low, low});
    }
    return grid;
}

// A reading connection of the test's own to the backend's database, beside the server's.
class StoredBalances final {
public:
    explicit StoredBalances(const QString& dataFolder)
    {
        // A named connection, so it sits beside the default one and the destructor can remove
        // exactly this one.
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("balances"));
        m_db.setDatabaseName(QDir(dataFolder).filePath(QStringLiteral("state.db")));
        // Read-only, so the test's reads cannot alter the file the server writes.
        m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // When the open fails, points() answers -1 because its query cannot run.
        m_db.open();
    }
    ~StoredBalances()
    {
        // The handle is closed and replaced by an empty QSqlDatabase before removeDatabase, since
        // Qt warns about removing a connection that a live handle still uses.
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("balances"));
    }
    StoredBalances(const StoredBalances&) = delete;
    StoredBalances& operator=(const StoredBalances&) = delete;

    // The points the database holds for the account; -1 when it cannot be read.
    double points(const QString& username)
    {
        QSqlQuery query(m_db);
        query.prepare(QStringLiteral("SELECT points FROM accounts WHERE username = ?"));
        query.addBindValue(username);
        // -1.0 covers both a failed query and a missing row for the username, so a comparison with
        // the shown credit fails rather than matching a default.
        return query.exec() && query.next() ? query.value(0).toDouble() : -1.0;
    }

private:
    QSqlDatabase m_db;
};

// The auto spins of the credit run: a short form in the suite, the long one on request.
int creditRunSpins()
{
    // ok stays false when the variable is unset or not a number, and a zero or negative value also
    // falls back: CREDIT_RUN_SPINS=200 gives 200 spins, while CREDIT_RUN_SPINS=0 gives 14.
    bool ok = false;
    const int spins = qEnvironmentVariableIntValue("CREDIT_RUN_SPINS", &ok);
    return ok && spins > 0 ? spins : 14;
}

} // namespace

// Spin rounds of a game screen against the development backend, on the real clock and HTTP client.
class TestGameSpinBackend final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The fixed seed keeps the backend's unforced outcomes the same on every run; on failure
        // the fixture's error text is printed.
        QVERIFY2(m_server.start({QStringLiteral("--data"), m_data.path(), QStringLiteral("--seed"),
                                 QStringLiteral("7")}),
                 qPrintable(m_server.error()));
        // Points the app's HTTP client at the started server; cleanupTestCase reverses this after
        // all tests have run.
        connectBackend(m_server.baseUrl());
    }
    void cleanupTestCase() { disconnectBackend(); }

    void paidSpinThenAFreeSpinAwardToItsSummary()
    {
        VelmoraApp app([] { return new Page; });
        const std::optional<GameModel> machine = guestAtMachine(kMachine);
        QVERIFY(machine);
        // The guest's own token, so /auth/me answers for the same account the screen plays.
        const QByteArray token = QCoro::waitFor(AuthService::getToken()).toUtf8();
        const auto backendPoints = [&] {
            return m_server.callAs(token, "GET", "/auth/me").json["user"]["points"].get<double>();
        };
        const double startPoints = backendPoints();

        auto* screen = new GamePlayScreen(*machine);
        app.navigator().push(screen);
        GamePlayScreenState& state = screen->state();
        // Real time for the screen's start steps to run before the first spin.
        QTest::qWait(700);

        // A paid spin without scatters.
        QVERIFY(m_server.forceGrid(savannaGrid(0), kMachine));
        state.spin();
        // The bet of 80 leaves the shown credit as soon as the spin starts, before the backend
        // answers.
        QCOMPARE(state.displayCredit().value_or(-1), startPoints - 80.0);
        QTRY_VERIFY_WITH_TIMEOUT(!state.isSpinning(), kGenerousWaitMs);
        // Once the round rests, the shown credit matches the backend's balance.
        QCOMPARE(state.displayCredit().value_or(-1), backendPoints());
        QVERIFY(!state.isFreeSpinMode());

        // Three scatters award free spins; the round is cut to one further spin that wins nothing.
        QVERIFY(m_server.forceGrid(savannaGrid(3), kMachine));
        state.spin();
        QTRY_VERIFY_WITH_TIMEOUT(state.freeSpinAwardVisible(), kGenerousWaitMs);
        // Three scatters award 8 free spins on this machine.
        QCOMPARE(state.awardedFreeSpins(), 8);
        // The dev route cuts the awarded round to one remaining spin at bet 80 for this user and
        // machine, so the run ends after a single free spin instead of eight.
        const json cut{{"username", provider<AuthProvider>().user()->username().toStdString()},
                       {"gameId", kMachine.toStdString()},
                       {"remaining", 1},
                       {"bet", 80}};
        QCOMPARE(m_server.call("POST", QStringLiteral("/__dev/freespins"), cut).status, 200);
        // The free spin lands no scatters, so it cannot add spins to the cut round.
        QVERIFY(m_server.forceGrid(savannaGrid(0), kMachine));
        QTRY_VERIFY_WITH_TIMEOUT(state.isFreeSpinMode(), kGenerousWaitMs);
        // The free spins keep the bet of the paid spin that awarded them.
        QCOMPARE(state.freeSpinBetAmount(), 80.0);
        QTRY_VERIFY_WITH_TIMEOUT(state.freeSpinSummaryVisible(), kGenerousWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!state.freeSpinSummaryVisible() && !state.isSpinning(), kGenerousWaitMs);
        // A short further wait before checking that free-spin mode has ended.
        QTest::qWait(300);
        QVERIFY(!state.isFreeSpinMode());
        QCOMPARE(state.displayCredit().value_or(-1), backendPoints());
        // No spin request is still counted as in flight once the round is over.
        QCOMPARE(NetworkMonitor::activeSpins(), 0);

        // A logged request without a body is parsed as "{}" and so counts as paid; exactly one
        // free request proves the cut to one spin took effect.
        int freeRequests = 0;
        for (const json& entry : m_server.requests()) {
            if (entry.value("path", "") == "/api/game/spin" &&
                json::parse(entry.value("body", std::string("{}"))).value("isFreeSpin", false))
                ++freeRequests;
        }
        QCOMPARE(freeRequests, 1);
        // Pops the screen while the app is still alive, so the screen's shut-down runs before the
        // app is destroyed.
        app.navigator().popToFirst();
    }

    // Calls the spin route directly as a fresh guest, with no screen involved.
    void capReachingSpinIsTheJackpot()
    {
        const auto [token, user] = m_server.guest();
        const auto spin = [&] {
            return m_server.callAs(
                token, "POST", "/game/spin",
                {{"betAmount", 80.0}, {"gameId", kMachine.toStdString()}, {"isFreeSpin", false}});
        };
        json lions = json::array();
        for (int reel = 0; reel < 5; ++reel)
            lions.push_back({"lion", "lion", "lion", "lion"});
        QVERIFY(m_server.forceGrid(lions, kMachine));
        const json jackpot = spin().json["data"];
        // Lions on all twenty positions pay 80 000, which is 1 000 times the bet of 80, and that
        // win is flagged as the jackpot.
        QCOMPARE(jackpot["totalWin"].get<double>(), 80'000.0);
        QVERIFY(jackpot["isJackpot"].get<bool>());
        QVERIFY(m_server.forceGrid(savannaGrid(0), kMachine));
        // A losing grid right after is not a jackpot, so the flag belongs to the spin and not to
        // the account.
        QVERIFY(!spin().json["data"]["isJackpot"].get<bool>());
    }

    // Auto-spin with every 7th spin answered 500 after the backend ran it and every 3rd user reload
    // answered 3 s late: at every rest outside free spins (each one auto-spin passes through, and
    // each error rest) and at the end, the credit is the balance in the backend's database. An error
    // rest may still show what its round charged (its reload has not answered); the next rest may not.
    void creditIsTheStoredBalanceThroughAutoSpin()
    {
        VelmoraApp app([] { return new Page; });
        const std::optional<GameModel> machine = guestAtMachine(kMachine);
        QVERIFY(machine);
        AuthProvider& auth = provider<AuthProvider>();
        const QString username = auth.user()->username();
        auto* screen = new GamePlayScreen(*machine);
        app.navigator().push(screen);
        GamePlayScreenState& state = screen->state();
        QTest::qWait(700);

        // Clears the log so that the counts below cover only this run.
        QVERIFY(m_server.clearRequests());
        const json everySeventhSpin{{"status", 500}, {"every", 7}, {"count", -1}};
        const json everyThirdReload{{"delayMs", 3'000}, {"every", 3}, {"count", -1}};
        QVERIFY(m_server.forceReply("POST", "/api/game/spin", everySeventhSpin));
        QVERIFY(m_server.forceReply("GET", "/api/auth/me", everyThirdReload));
        StoredBalances stored(m_data.path());
        // One sample per rest: the credit shown, the balance in the database at that moment, and
        // whether the status line showed the error text.
        struct Rest {
            double credit;
            double stored;
            bool afterError;
        };
        QList<Rest> rests;
        // Free spins keep the credit of their paid round until the summary: their pauses are no rests.
        const auto resting = [&] {
            return !state.isSpinning() && !state.isFreeSpinMode() && !state.freeSpinSummaryVisible();
        };
        // Samples are taken only on the change from not resting to resting, so the many changed
        // signals during one rest add a single entry.
        bool wasResting = resting();
        const QMetaObject::Connection noting = connect(&state, &GamePlayScreenState::changed, &state, [&] {
            const bool now = resting();
            if (now && !wasResting) {
                rests.append({state.displayCredit().value_or(-1), stored.points(username),
                              state.statusMessage() == round_texts::kErrorOccurred});
            }
            wasResting = now;
        });
        // The lambda captures locals by reference; the guard disconnects it if a failed check
        // returns early.
        const auto stopNoting = qScopeGuard([&] { disconnect(noting); });

        const int spins = creditRunSpins();
        const qint64 start = platform::Env::get().clock().now();
        state.startAutoSpin(spins);
        // The timeout grows by 8 s per spin, so 14 spins allow 112 000 ms.
        QTRY_VERIFY_WITH_TIMEOUT(!state.isAutoSpin() && !state.isSpinning(), spins * 8'000);
        // Waits out the late user reloads so that the final credit has settled.
        QTRY_VERIFY_WITH_TIMEOUT(!auth.isReloading() && NetworkMonitor::activeSpins() == 0, 15'000);
        const Rest end{state.displayCredit().value_or(-1), stored.points(username), false};
        disconnect(noting);
        // Removes the forced 500s and delays, so later runs against this server get plain replies.
        QVERIFY(m_server.clearFaults());
        int spinRequests = 0;
        int failed = 0;
        int reloads = 0;
        for (const json& entry : m_server.requests()) {
            const std::string path = entry.value("path", "");
            reloads += path == "/api/auth/me" ? 1 : 0;
            if (path == "/api/game/spin") {
                ++spinRequests;
                failed += entry.value("status", 0) == 500 ? 1 : 0;
            }
        }
        int mismatches = 0;
        int errorRests = 0;
        int errorRestsCharged = 0;
        // An error rest whose credit differs counts as still charged but not as a mismatch; any
        // other rest that differs is a mismatch.
        for (const Rest& rest : rests) {
            const bool equal = rest.credit == rest.stored;
            errorRests += rest.afterError ? 1 : 0;
            errorRestsCharged += rest.afterError && !equal ? 1 : 0;
            mismatches += rest.afterError || equal ? 0 : 1;
            qInfo("rest%s: credit %.2f, database %.2f%s", rest.afterError ? " after an error" : "",
                  rest.credit, rest.stored,
                  equal ? "" : (rest.afterError ? " (its reload not answered yet)" : " MISMATCH"));
        }
        qInfo(
            "%d auto spins, %d spin requests (%d answered 500), %d user reloads (every 3rd 3 s late), "
            "%d rests compared (%d error rests, %d of them still charged), %d mismatches; end: credit %.2f, "
            "database %.2f; %lld ms",
            spins, spinRequests, failed, reloads, int(rests.size()), errorRests, errorRestsCharged,
            mismatches, end.credit, end.stored, platform::Env::get().clock().now() - start);
        QCOMPARE(end.credit, end.stored);
        QCOMPARE(mismatches, 0);
        // Integer division: 14 spins need at least 2 answers of 500.
        QVERIFY(failed >= spins / 7);
        // Each auto spin ends at a rest, so there are at least as many rests as spins.
        QVERIFY(int(rests.size()) >= spins);
        app.navigator().popToFirst();
    }

private:
    // m_server is declared after m_data, so it is destroyed first, and its data folder is removed
    // after it.
    QTemporaryDir m_data;
    DevServerFixture m_server;
};

QTEST_MAIN(TestGameSpinBackend)
#include "test_game_spin_backend.moc"
