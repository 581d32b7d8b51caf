/*
 * Tests that the development server's SQLite storage keeps what it acknowledged across kills and
 * restarts, refuses a write with nothing of it kept when the simulated disk is full or another
 * writer changed a balance, upgrades an older database, and refuses to start on a data folder it
 * cannot use. Each test gives the server a fresh temporary folder through DevServerFixture, drives
 * it over HTTP, then stops, kills or restarts it on the same folder and checks what it reports.
 * SideConnection opens the same database file directly to tamper with or inspect it. Chain keeps
 * concurrent request streams going on the Qt event loop, and failedStart runs the server binary on
 * its own to capture a refused start.
 */
#include "core/devserver_texts.h"
#include "support/child_process.h"
#include "support/devserver_fixture.h"
#include "support/generous_wait.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using nlohmann::json;

namespace {
// Balance of a new guest as the checks assume it: points must equal this minus totalBet plus
// totalWin.
constexpr double kStartingPoints = 100000;
// Stake of every paid spin, so a kept totalBet divided by it counts kept spins.
constexpr double kBet = 80;

// Every start in a test gets the same folder and the same seed argument, so a restart reopens the
// same database.
QStringList dataArguments(const QString& folder)
{
    return {QStringLiteral("--data"), folder, QStringLiteral("--seed"), QStringLiteral("7")};
}

// Every entry of a folder (or the one file) with the SHA-256 of its bytes.
std::map<QString, QByteArray> contentsOf(const QString& path)
{
    // Anything that cannot be opened for reading gets the same marker, so its presence is compared
    // but not its contents.
    auto digest = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                           : QByteArray("<not a file>");
    };
    // In the "file" case the data path is a regular file; the map then holds one entry, keyed by
    // the full path.
    if (QFileInfo(path).isFile())
        return {{path, digest(path)}};
    std::map<QString, QByteArray> contents;
    const QDir folder(path);
    // Keyed by name and not recursive; hidden entries are included, so an added -wal or -shm file
    // changes the map.
    for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        contents[name] = digest(folder.filePath(name));
    return contents;
}

// A connection of the test's own to a database file, beside the server's.
class SideConnection final {
public:
    // The connection name "side" is fixed, so the tests keep at most one SideConnection alive at a
    // time.
    explicit SideConnection(const QString& path)
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("side"));
        m_db.setDatabaseName(path);
        m_db.open();
    }
    ~SideConnection()
    {
        // Closing before removeDatabase matters: as the last connection to a write-ahead-log
        // database, the close folds the log into the file and deletes the log files, which several
        // tests rely on.
        m_db.close();
        // Drops this handle's reference so removeDatabase finds no copy of the connection still in
        // use.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("side"));
    }
    // Runs the statements in order, each in its own query, and stops at the first failure after
    // logging it; statements before it stay applied. An empty list returns true.
    bool run(const QStringList& statements)
    {
        for (const QString& statement : statements) {
            QSqlQuery q(m_db);
            if (!q.exec(statement)) {
                qWarning() << statement << q.lastError().text();
                return false;
            }
        }
        return true;
    }
    QSqlDatabase& db() { return m_db; }

private:
    QSqlDatabase m_db;
};

// Sets or clears a file's immutable flag; false where the process or the filesystem may not.
bool setImmutable(const QString& path, bool immutable)
{
    // A read-only descriptor is enough for the flag ioctls; setting the flag also needs privilege
    // and filesystem support, and without them SETFLAGS fails and false is returned.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // Only the immutable bit changes; every other flag read from the file is written back as
        // it was.
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// Turns a database as this server writes it, with one account, into one of an older backend:
// a rollback journal, no unique index on names, and a second account; the two are named as given.
bool makeOlder(SideConnection& side, const QString& first, const QString& second)
{
    // Drops the unique index, copies the one account into a temp table, suffixes its id with "-2"
    // and gives it the second name, inserts the copy back (possible only without the index), then
    // names the rows without the suffix. Example: one account "abc" becomes "abc" named first and
    // "abc-2" named second.
    const bool made =
        side.run({"DROP INDEX accounts_by_name", "CREATE TEMP TABLE second AS SELECT * FROM accounts",
                  QStringLiteral("UPDATE second SET id = id || '-2', username = '%1'").arg(second),
                  "INSERT INTO accounts SELECT * FROM second",
                  QStringLiteral("UPDATE accounts SET username = '%1' WHERE id NOT LIKE '%-2'").arg(first)});
    // The pragma answers with the mode it ended in rather than failing.
    QSqlQuery mode(side.db());
    return made && mode.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) && mode.next() &&
           mode.value(0).toString() == QLatin1String("delete");
}

// A start that must fail: its exit status and what it printed.
std::pair<int, QByteArray> failedStart(const QString& dataFolder)
{
    // Runs the binary directly on port 0 with the given folder, so the test sees its exit code and
    // output.
    QProcess server;
    endWithParent(server);
    server.start(QStringLiteral(VELMORA_DEVSERVER_PATH),
                 {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), dataFolder});
    // A start that does not end in time is killed and reported as -1, which fails the comparison
    // with 1.
    if (!server.waitForFinished(kGenerousWaitMs)) {
        server.kill();
        server.waitForFinished(kGenerousWaitMs);
        return {-1, server.readAll()};
    }
    // Both channels are joined so the expected text is found whichever one the server prints it
    // on.
    return {server.exitCode(), server.readAllStandardOutput() + server.readAllStandardError()};
}

// One client that sends its requests one after the other, each as soon as the last one is answered,
// until a request gets no answer.
class Chain final {
public:
    using Next = std::function<std::pair<QNetworkRequest, QByteArray>()>;
    using Answered = std::function<void(int status, const json& body)>;

    Chain(Next next, Answered answered) : m_next(std::move(next)), m_answered(std::move(answered)) {}
    void send()
    {
        // The request is built anew for each send, so m_next can count and vary what it sends.
        const auto [request, body] = m_next();
        QNetworkReply* reply = m_manager.post(request, body);
        // The reply is the context object, so the connection ends with it; deleteLater postpones
        // deletion until the handler returns, keeping the reply readable here.
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
            reply->deleteLater();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // No HTTP status means no response, as after the server is killed; the chain then
            // stops for good.
            if (status == 0)
                return; // the server is gone
            // Parsing without exceptions yields a discarded value for a body that is not JSON;
            // callbacks check is_object.
            m_answered(status, json::parse(reply->readAll().toStdString(), nullptr, false));
            // Sending from inside the handler keeps exactly one request of this chain in flight.
            send();
        });
    }

private:
    // Each chain has its own manager, so it is a separate client. The handlers capture this, so a
    // chain must outlive its replies.
    QNetworkAccessManager m_manager;
    Next m_next;
    Answered m_answered;
};

// Builds a JSON POST to the fixture's base URL; an empty token sends no Authorization header, as
// for guest login.
QNetworkRequest post(const DevServerFixture& server, const QString& path, const QByteArray& token = {})
{
    QNetworkRequest request(QUrl(server.baseUrl() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token);
    return request;
}
} // namespace

// The development backend's records in its database: what was acknowledged survives a crash, a
// refused write keeps nothing of its request, and a database that cannot be used stops the start.
class TestDevserverStorage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void acknowledgedOperationsSurviveAKillUnderLoad();
    void fullDiskRefusesWritesWithNothingHalfApplied();
    void betIsRefusedWhenTheStoredBalanceIsNotTheCheckedOne();
    void depositsResolveWhenDueAcrossARestart();
    void olderDatabaseGainsTheNameIndex();
    // Supplies the rows for the test slot of the same name without the suffix.
    void unusableStorageStopsTheStart_data();
    void unusableStorageStopsTheStart();
};

// Eight players spin and deposit while three chains keep signing in guests, all at once, until the
// server goes down; after a restart every acknowledged spin, deposit and guest must be found.
void TestDevserverStorage::acknowledgedOperationsSurviveAKillUnderLoad()
{
    QTemporaryDir data;
    DevServerFixture server;
    QVERIFY2(server.start(dataArguments(data.path())), qPrintable(server.error()));

    // paidSpins and deposits record only what came back with status 200; sent counts requests
    // built and paces the deposits.
    struct Player {
        QByteArray token;
        int paidSpins = 0; // acknowledged
        std::set<std::string> deposits;
        int sent = 0;
    };
    // Sized once and never resized, so the Player pointers captured by the chains stay valid.
    std::vector<Player> players(8);
    for (Player& player : players) {
        player.token = server.guest().first;
        QVERIFY(!player.token.isEmpty());
    }
    std::vector<QByteArray> guests; // signed in during the load
    // Chains are held by pointer, so their addresses, captured by their reply handlers, stay fixed
    // as the vector grows.
    std::vector<std::unique_ptr<Chain>> chains;
    for (Player& each : players) {
        Player* player = &each;
        chains.push_back(std::make_unique<Chain>(
            [player, &server] {
                // Mostly spins, a deposit every fourth request (at most 40, within one transactions page).
                const bool deposit = ++player->sent % 4 == 0 && player->deposits.size() < 40;
                if (deposit)
                    return std::pair{
                        post(server, QStringLiteral("/user/deposit"), player->token),
                        QByteArray(R"({"amount":1000.0,"paymentMethod":"kpay","note":"12345"})")};
                return std::pair{
                    post(server, QStringLiteral("/game/spin"), player->token),
                    QByteArray(R"({"betAmount":80.0,"gameId":"savanna_copy1_copy1","isFreeSpin":false})")};
            },
            [player](int status, const json& body) {
                // Refused or unparsable replies are not counted, so the counts are a lower bound
                // on what the server kept.
                if (status != 200 || !body.is_object())
                    return;
                if (body.contains("transaction"))
                    player->deposits.insert(body["transaction"]["_id"].get<std::string>());
                else if (!body["data"].contains("wildMultipliers")) // free spins carry them, paid ones never
                    ++player->paidSpins;
            }));
    }
    // Three chains of guest logins add account creation to the load.
    for (int i = 0; i < 3; ++i) {
        chains.push_back(std::make_unique<Chain>(
            [&server] {
                return std::pair{post(server, QStringLiteral("/auth/guest-login")), QByteArray()};
            },
            [&guests](int status, const json& body) {
                if (status == 200 && body.is_object())
                    guests.push_back(QByteArray::fromStdString(body["token"].get<std::string>()));
            }));
    }
    // Nothing is sent until the event loop runs, in the waits below.
    for (auto& chain : chains)
        chain->send();
    const auto acknowledgedSpins = [&] {
        int spins = 0;
        for (const Player& player : players)
            spins += player.paidSpins;
        return spins;
    };
    // A busy machine runs less of the load in that time: the kill waits for enough of it.
    QTest::qWait(800);
    // Requires more than 20 acknowledged paid spins and at least one new guest before the kill.
    QVERIFY2(QTest::qWaitFor([&] { return acknowledgedSpins() > 20 && !guests.empty(); }, kGenerousWaitMs),
             "the load must have been running when the server was killed");
    server.kill();
    // Requests still in flight end without status, so every chain stops and the counts no longer
    // change.
    QTest::qWait(100); // the replies still on their way fail now

    QVERIFY2(server.start(dataArguments(data.path())), qPrintable(server.error()));
    for (const Player& player : players) {
        // Tokens from before the kill are reused, so sessions must survive the restart too.
        const json user = server.callAs(player.token, "GET", "/auth/me").json["user"];
        QVERIFY(user.is_object());
        const double totalBet = user["totalBet"].get<double>();
        // One spin may have been kept without its reply arriving, never one less than acknowledged.
        QVERIFY2(totalBet >= player.paidSpins * kBet && totalBet <= (player.paidSpins + 1) * kBet,
                 qPrintable(
                     QStringLiteral("%1 acknowledged, %2 kept").arg(player.paidSpins).arg(totalBet / kBet)));
        // The kept balance must agree with the kept bets and wins, not just the spin count.
        QCOMPARE(user["points"].get<double>(), kStartingPoints - totalBet + user["totalWin"].get<double>());
        std::set<std::string> kept;
        const auto listed = server.callAs(player.token, "GET", "/user/transactions?limit=50");
        for (const json& tx : listed.json["data"])
            kept.insert(tx["_id"].get<std::string>());
        for (const std::string& id : player.deposits)
            QVERIFY2(kept.contains(id), id.c_str());
    }
    // Every guest whose login was acknowledged must still be signed in.
    for (const QByteArray& token : guests)
        QCOMPARE(server.callAs(token, "GET", "/auth/me").status, 200);
}

// With the full-disk simulation on, deposits go on until one is refused; the list then holds
// exactly the acknowledged ones, and a restart keeps them.
void TestDevserverStorage::fullDiskRefusesWritesWithNothingHalfApplied()
{
    QTemporaryDir data;
    DevServerFixture server;
    QVERIFY2(server.start(dataArguments(data.path())), qPrintable(server.error()));
    const QByteArray token = server.guest().first;
    QCOMPARE(server.call("POST", "/__dev/disk/full", {{"full", true}}).status, 200);

    std::vector<std::string> acknowledged;
    DevServerFixture::Reply refused;
    // At most 300 tries; status 0 means nothing was refused yet, so the loop ends at the first
    // non-200 reply. Deposits may still be acknowledged before that.
    for (int i = 0; i < 300 && refused.status == 0; ++i) {
        const auto reply = server.callAs(token, "POST", "/user/deposit",
                                         {{"amount", 1000.0}, {"paymentMethod", "kpay"}, {"note", "12345"}});
        if (reply.status == 200)
            acknowledged.push_back(reply.json["transaction"]["_id"].get<std::string>());
        else
            refused = reply;
    }
    // The refusal must be 503 with the storage-unavailable message, not some other error.
    QCOMPARE(refused.status, 503);
    QCOMPARE(QString::fromStdString(refused.json.value("message", std::string())),
             QString::fromUtf8(DevTexts::kStorageUnavailable));
    // A write without a session, creating a guest, is refused as well.
    QCOMPARE(server.call("POST", "/auth/guest-login").status, 503);

    auto listed = [&] {
        std::vector<std::string> ids;
        const auto reply = server.callAs(token, "GET", "/user/transactions?limit=50");
        for (const json& tx : reply.json["data"])
            ids.insert(ids.begin(), tx["_id"].get<std::string>());
        return ids;
    };
    // The refused deposit is not there, in memory either: the newest listed is the last acknowledged.
    auto newest = [](std::vector<std::string> ids, std::size_t n) {
        // The last n ids, or all of them if fewer: 60 ids with n = 50 give ids 10 to 59.
        return std::vector<std::string>(ids.end() - static_cast<std::ptrdiff_t>(std::min(n, ids.size())),
                                        ids.end());
    };
    QCOMPARE(listed(), newest(acknowledged, 50));
    // With the simulation off the next deposit must succeed, so the refusals came only from it.
    QCOMPARE(server.call("POST", "/__dev/disk/full", {{"full", false}}).status, 200);
    QCOMPARE(server
                 .callAs(token, "POST", "/user/deposit",
                         {{"amount", 1000.0}, {"paymentMethod", "kpay"}, {"note", "12345"}})
                 .status,
             200);
    server.stop();
    QVERIFY2(server.start(dataArguments(data.path())), qPrintable(server.error()));
    const auto after = listed();
    // After restart the newest listed is the deposit made after recovery; dropping it, the 49
    // before must be the last 49 acknowledged. Example: 3 acknowledged give 4 listed, 3 left,
    // equal to newest(acknowledged, 49).
    QCOMPARE(newest({after.begin(), after.end() - 1}, 49), newest(acknowledged, 49));
}

// After one spin the balance the server reports is noted; another writer then sets the stored
// balance to 5, and the next spin must be refused, leaving both the stored 5 and the reported
// balance unchanged.
void TestDevserverStorage::betIsRefusedWhenTheStoredBalanceIsNotTheCheckedOne()
{
    QTemporaryDir data;
    DevServerFixture server;
    QVERIFY2(server.start(dataArguments(data.path())), qPrintable(server.error()));
    const auto [token, user] = server.guest();
    const json spin = {{"betAmount", kBet}, {"gameId", "savanna_copy1_copy1"}, {"isFreeSpin", false}};
    QCOMPARE(server.callAs(token, "POST", "/game/spin", spin).status, 200);
    const double checked = server.callAs(token, "GET", "/auth/me").json["user"]["points"].get<double>();

    // Another writer changes the stored balance behind the server's back.
    auto stored = [&](std::optional<double> set) {
        // A new connection per call, closed when the lambda returns, so it is not held open while
        // the server handles a request.
        SideConnection side(QDir(data.path()).filePath(QStringLiteral("state.db")));
        QSqlQuery q(side.db());
        if (set)
            q.exec(QStringLiteral("UPDATE accounts SET points = %1").arg(*set));
        // -1 on a failed read makes the comparisons fail.
        return q.exec(QStringLiteral("SELECT points FROM accounts")) && q.next() ? q.value(0).toDouble()
                                                                                 : -1.0;
    };
    QCOMPARE(stored(5.0), 5.0);
    QCOMPARE(server.callAs(token, "POST", "/game/spin", spin).status, 503);
    QCOMPARE(stored(std::nullopt), 5.0); // the bet did not overwrite a balance it was not checked against
    // The server still reports the balance it had checked, not the 5 written behind its back.
    QCOMPARE(server.callAs(token, "GET", "/auth/me").json["user"]["points"].get<double>(), checked);
}

// Deposits made with a demo delay stay pending until it passes; the server is killed while they
// are pending, restarted, and once the delay has passed both must be approved and credited.
void TestDevserverStorage::depositsResolveWhenDueAcrossARestart()
{
    QTemporaryDir data;
    // Long enough for the checks before the kill on a busy machine.
    constexpr int kDelaySeconds = 5;
    const QStringList arguments =
        dataArguments(data.path()) + QStringList{"--demo-delay", QString::number(kDelaySeconds)};
    DevServerFixture server;
    QVERIFY2(server.start(arguments), qPrintable(server.error()));
    QElapsedTimer sinceDeposits;
    std::vector<QByteArray> tokens;
    for (const double amount : {1000.0, 2500.0}) {
        tokens.push_back(server.guest().first);
        const auto deposit =
            server.callAs(tokens.back(), "POST", "/user/deposit",
                          {{"amount", amount}, {"paymentMethod", "kpay"}, {"note", "12345"}});
        QCOMPARE(deposit.status, 200);
    }
    // Started after both deposits were answered, so the wait below covers the full delay from the
    // later one.
    sinceDeposits.start();
    auto state = [&](const QByteArray& token) {
        const auto listed = server.callAs(token, "GET", "/user/transactions?limit=50").json["data"];
        return std::pair{server.callAs(token, "GET", "/auth/me").json["user"]["points"].get<double>(),
                         listed.empty() ? std::string() : listed[0]["status"].get<std::string>()};
    };
    // Only the first guest is checked before the kill, keeping the work before it short.
    QCOMPARE(state(tokens[0]), (std::pair<double, std::string>{kStartingPoints, "pending"}));
    // Still pending when the server goes down; the restart must know they fall due.
    server.kill();
    QVERIFY2(server.start(arguments), qPrintable(server.error()));
    // Example: 1.2 s after the deposits the wait is 5000 + 100 - 1200 = 3900 ms; past the delay it
    // is 0.
    QTest::qWait(std::max<qint64>(0, kDelaySeconds * 1000 + 100 - sinceDeposits.elapsed()));
    QCOMPARE(state(tokens[0]), (std::pair<double, std::string>{kStartingPoints + 1000, "approved"}));
    QCOMPARE(state(tokens[1]), (std::pair<double, std::string>{kStartingPoints + 2500, "approved"}));
}

// A database made by the server is rewritten into the older form and the server started on it: the
// original account keeps its session, and the file gains the unique case-insensitive name index
// and returns to the write-ahead log.
void TestDevserverStorage::olderDatabaseGainsTheNameIndex()
{
    QTemporaryDir data;
    const QString database = QDir(data.path()).filePath(QStringLiteral("state.db"));
    DevServerFixture server;
    QVERIFY2(server.start(dataArguments(data.path())), qPrintable(server.error()));
    const QByteArray token = server.guest().first;
    server.stop();
    {
        SideConnection side(database);
        QVERIFY(makeOlder(side, QStringLiteral("Alice"), QStringLiteral("Bob")));
    }

    QVERIFY2(server.start(dataArguments(data.path())), qPrintable(server.error()));
    // The original token belongs to the row without the "-2" suffix, renamed to the first name.
    const json user = server.callAs(token, "GET", "/auth/me").json["user"];
    QCOMPARE(QString::fromStdString(user.value("username", std::string())), QStringLiteral("Alice"));
    server.stop();
    SideConnection side(database);
    QSqlQuery q(side.db());
    // sqlite_master keeps the index's CREATE text, so the comparison checks both UNIQUE and
    // NOCASE.
    QVERIFY(q.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'accounts_by_name'")) &&
            q.next());
    QCOMPARE(q.value(0).toString(),
             QStringLiteral("CREATE UNIQUE INDEX accounts_by_name ON accounts (username COLLATE NOCASE)"));
    QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
}

// Each row names how to prepare the data folder and a fragment the refused start must print.
void TestDevserverStorage::unusableStorageStopsTheStart_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("said");
    QTest::newRow("data folder is a regular file") << "file" << QByteArray("is not a folder");
    QTest::newRow("database is not a database") << "garbage" << QByteArray("file is not a database");
    QTest::newRow("database cannot be written") << "unwritable" << QByteArray("readonly database");
    QTest::newRow("database file read-only (mode 0444)") << "read-only" << QByteArray("it is read-only");
    QTest::newRow("database file immutable") << "immutable" << QByteArray("it is read-only");
    // Files that are databases, but not ours to take over or write back.
    QTest::newRow("another program's accounts table")
        << "foreign" << QByteArray("another program's tables (accounts)");
    QTest::newRow("unrelated tables only") << "unrelated" << QByteArray("another program's tables (notes)");
    QTest::newRow("one of our tables missing") << "partial" << QByteArray("lacks the table mail");
    QTest::newRow("one of our tables with other columns")
        << "altered" << QByteArray("its table chat does not have the development backend's columns");
    // Schema 2 matches the value the test writes into the meta table below.
    QTest::newRow("newer schema") << "newer" << QByteArray("newer development backend (schema 2;");
    QTest::newRow("newer schema, still in the write-ahead log")
        << "newer, in the log" << QByteArray("newer development backend (schema 2;");
    QTest::newRow("older database with names that differ only in case")
        << "case twins" << QByteArray(R"(its account names "Alice" and "alice" differ only in case)");
}

// Each row prepares the folder, records a digest of every entry, runs the server, and requires
// exit code 1, "cannot start" with the row's text, and the folder unchanged.
void TestDevserverStorage::unusableStorageStopsTheStart()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, said);
    QTemporaryDir root;
    // The data folder does not exist yet; rows create it, or a file in its place, as they need.
    const QString folder = root.filePath(QStringLiteral("data"));
    const QString database = QDir(folder).filePath(QStringLiteral("state.db"));
    QByteArray token;
    std::unique_ptr<SideConnection> side;
    bool immutable = false;
    // Clears the immutable flag on any exit, including a failed check, so the temporary folder can
    // be removed.
    const auto mutableAgain = qScopeGuard([&] {
        if (immutable)
            setImmutable(database, false);
    });
    auto ours = [&] {
        // A database as this server writes it, closed cleanly: the side connection, the last to
        // close it, folds the log into the file and removes the log files.
        DevServerFixture server;
        QVERIFY2(server.start(dataArguments(folder)), qPrintable(server.error()));
        QVERIFY(!server.guest().first.isEmpty());
        server.stop();
        side = std::make_unique<SideConnection>(database);
        // TRUNCATE copies the whole log into the database file and empties the log.
        QVERIFY(side->run({"PRAGMA wal_checkpoint(TRUNCATE)"}));
    };
    // "foreign" has a table named accounts with other columns; "unrelated" has none of the
    // server's tables.
    if (kind == QLatin1String("foreign") || kind == QLatin1String("unrelated")) {
        QVERIFY(QDir().mkpath(folder));
        side = std::make_unique<SideConnection>(database);
        QVERIFY(
            side->run(kind == QLatin1String("foreign")
                          ? QStringList{"CREATE TABLE accounts (id INTEGER PRIMARY KEY, email TEXT)",
                                        "INSERT INTO accounts (email) VALUES ('a@example.com')"}
                          : QStringList{"CREATE TABLE notes (body TEXT)", "INSERT INTO notes VALUES ('x')"}));
    } else if (kind == QLatin1String("partial")) {
        ours();
        QVERIFY(side->run({"DROP TABLE mail"}));
    } else if (kind == QLatin1String("altered")) {
        ours();
        QVERIFY(side->run({"ALTER TABLE chat DROP COLUMN pending_reply"}));
    } else if (kind.startsWith(QLatin1String("newer"))) {
        ours();
        // In the log: the change stays in the write-ahead log while the other writer keeps it open.
        if (kind.endsWith(QLatin1String("log")))
            QVERIFY(side->run({"PRAGMA wal_autocheckpoint = 0"}));
        QVERIFY(side->run({"UPDATE meta SET value = 2 WHERE key = 'schema'"}));
    } else if (kind == QLatin1String("case twins")) {
        ours();
        QVERIFY(makeOlder(*side, QStringLiteral("Alice"), QStringLiteral("alice")));
    } else if (kind == QLatin1String("read-only") || kind == QLatin1String("immutable")) {
        ours();
        // Closing here folds the logs into the file before its permissions or flag change.
        side.reset();
        // Closed cleanly, so the file is the whole database and has no logs beside it.
        QVERIFY(!QFileInfo::exists(database + QStringLiteral("-wal")) &&
                !QFileInfo::exists(database + QStringLiteral("-shm")));
        if (kind == QLatin1String("read-only"))
            QVERIFY(QFile::setPermissions(database, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                        QFileDevice::ReadOther));
        else if (!(immutable = setImmutable(database, true)))
            QSKIP("this process or filesystem cannot make a file immutable");
    } else if (kind == QLatin1String("file")) {
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a folder") > 0);
    } else if (kind == QLatin1String("garbage")) {
        QVERIFY(QDir().mkpath(folder));
        QFile file(database);
        // 8192 bytes of one repeated value, which cannot begin with SQLite's header.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(8192, '\x5a')) > 0);
    } else if (kind == QLatin1String("unwritable")) {
        DevServerFixture server;
        QVERIFY2(server.start(dataArguments(folder)), qPrintable(server.error()));
        token = server.guest().first;
        // A distinct balance of 4321 tells data kept from a fresh account after the retry below.
        QVERIFY(server.setPoints(
            QString::fromStdString(
                server.callAs(token, "GET", "/auth/me").json["user"]["username"].get<std::string>()),
            4321));
        server.kill();
        // SQLite reads but cannot write a database whose shared-memory file it cannot create; unlike
        // file modes, this holds for the superuser too.
        QFile::remove(database + QStringLiteral("-shm"));
        // A folder takes the place of the -shm file, so SQLite can open the database only for
        // reading.
        QVERIFY(QDir().mkpath(database + QStringLiteral("-shm")));
    }
    // The "in the log" row keeps its connection open across the start so the -wal file is not
    // folded back.
    if (side && !kind.endsWith(QLatin1String("log")))
        side.reset();
    if (kind.endsWith(QLatin1String("log")))
        QVERIFY(QFileInfo(database + QStringLiteral("-wal")).size() > 0);
    const auto before = contentsOf(folder);

    const auto [status, printed] = failedStart(folder);
    // Exactly 1; a timed-out start reports -1.
    QCOMPARE(status, 1);
    QVERIFY2(printed.contains("cannot start") && printed.contains(said), printed.constData());
    // Every file byte for byte, and no log file added.
    QCOMPARE(contentsOf(folder), before);

    if (!token.isEmpty()) {
        // Once writable again, nothing was lost.
        QVERIFY(QDir(database + QStringLiteral("-shm")).removeRecursively());
        DevServerFixture server;
        QVERIFY2(server.start(dataArguments(folder)), qPrintable(server.error()));
        // The balance written before the kill must still be there.
        QCOMPARE(server.callAs(token, "GET", "/auth/me").json["user"]["points"].get<double>(), 4321.0);
    }
}

// A core application without a GUI provides the event loop the network replies and waits need.
QTEST_GUILESS_MAIN(TestDevserverStorage)
#include "test_devserver_storage.moc"
