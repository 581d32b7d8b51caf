/*
 * Exercises the development backend's HTTP API end to end through one DevServerFixture, which
 * initTestCase starts once and init clears of injected faults before every test. Because the
 * process lives for the whole run, accounts, seats and registered names persist from test to test
 * and from row to row, so some rows depend on rows before them. A table-driven test checks each
 * route's status, its JSON envelope and one value picked by a JSON pointer. The other tests follow
 * state across several calls, inject faults through the fixture's control methods, send raw socket
 * requests that a client library would rewrite, and inspect the redacted request log. A second
 * process started without test controls confirms the control routes are absent there.
 */
#include "core/devserver_texts.h"
#include "support/child_process.h"
#include "support/devserver_fixture.h"
#include "support/generous_wait.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTest>

#include <unistd.h>

using nlohmann::json;

// Compares JSON values by their serialised form, so failures print both sides.
#define JCOMPARE(actual, expected)                                                                           \
    QCOMPARE(QByteArray::fromStdString(json(actual).dump()), QByteArray::fromStdString(json(expected).dump()))

// The development backend through its real HTTP stack: the built executable, started once on a
// free port with its test controls.
class TestDevserverApi final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Starts the shared server and bounds the processor time it took to start.
    void initTestCase();
    // Runs before each test function and before each data row.
    void init();

    void everyRouteAnswersItsContract_data();
    void everyRouteAnswersItsContract();
    void healthHeadHasNoBody();
    void seatsBelongToTheAccountThatTookThem();
    void expiredTokenIsSessionExpired();
    void bindingsAndAvatarsSurviveInLaterRecords();
    void guestBindingKeepsTheTokenAndEnablesLogin();
    void freeSpinsAreDecidedByTheServer();
    void depositsStayPendingUntilResolved();
    void withdrawHoldsTheAmount();
    void uploadNamesAreRefused_data();
    void uploadNamesAreRefused();
    void dotSegmentsOnTheWireNeverLeaveTheMediaFolder();
    void mediaAndHallSoundsAreServed_data();
    void mediaAndHallSoundsAreServed();
    void forcedRepliesApplyOnce_data();
    void forcedRepliesApplyOnce();
    void aFaultOnEveryNthRequestLetsTheOthersPass();
    void faultsBreakTheExchange_data();
    void faultsBreakTheExchange();
    void requestLogKeepsBodiesButNoSecrets();
    void controlsExistOnlyWithTheTestFlag();

private:
    // Turns a row's auth label into the bearer token to send, or an empty array when no header is
    // wanted.
    QByteArray tokenFor(const QString& kind);
    // The single server instance all tests share; state written by one test is visible to the
    // next.
    DevServerFixture m_server;
};

void TestDevserverApi::initTestCase()
{
    // If the start fails, the fixture's error text becomes the failure message.
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    // Processor time, not the clock on the wall: a busy machine stretches the latter at will.
    const double used = cpuSecondsOf(m_server.processId()) * 1000;
    // The check passes only for readings from 0 up to just under 1000 ms, so a negative reading
    // fails as well as a slow start.
    QVERIFY2(used >= 0 && used < 1000,
             qPrintable(QStringLiteral("the start took %1 ms of processor time").arg(used)));
}

void TestDevserverApi::init()
{
    // A fault forced by a failed or aborted test would otherwise hit the next test's requests; the
    // QVERIFY also fails the test if the control call itself fails.
    QVERIFY(m_server.clearFaults());
}

QByteArray TestDevserverApi::tokenFor(const QString& kind)
{
    // Each "guest" lookup creates a fresh guest account, so no two rows share an account or its
    // seats, balance or transactions.
    if (kind == QLatin1String("guest"))
        return m_server.guest().first;
    // The literal text "null" must be treated like a missing session, not like a token.
    if (kind == QLatin1String("null"))
        return "null";
    // A fixed token that no login returned, so the server cannot know it.
    if (kind == QLatin1String("bogus"))
        return "0123456789abcdef0123456789abcdef";
    // "none" and any unknown label land here; an empty result means no Authorization header is
    // sent.
    return {};
}

void TestDevserverApi::everyRouteAnswersItsContract_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("auth"); // none, guest, null, bogus
    QTest::addColumn<int>("status");
    // A JSON pointer such as "/user/isGuest" into the reply object.
    QTest::addColumn<QString>("pointer");
    QTest::addColumn<QByteArray>("expected"); // JSON value at pointer

    // Expected values are compared with dump() output, so string texts need their surrounding
    // quotes added here.
    const QByteArray expired = QByteArray("\"") + DevTexts::kSessionExpired + "\"";
    // Returning QTestData& lets each row chain its column values with <<.
    auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
    row("health") << QByteArray("GET") << "/health" << QByteArray() << "none" << 200 << "/success"
                  << QByteArray("true");
    row("register answers 201") << QByteArray("POST") << "/auth/register"
                                << QByteArray(R"({"username":"thiri","password":"pw123456","phone":""})")
                                << "none" << 201 << "/user/isGuest" << QByteArray("false");
    // This row relies on the row above having registered the name; the upper-case variant must
    // still be refused, so names are matched without regard to case.
    row("register taken name") << QByteArray("POST") << "/auth/register"
                               << QByteArray(R"({"username":"THIRI","password":"x","phone":""})") << "none"
                               << 400 << "/message" << (QByteArray("\"") + DevTexts::kNameTaken + "\"");
    // An empty expected value means the pointer must be absent, so this 401 reply must carry no
    // message key at all.
    row("login wrong password, no message")
        << QByteArray("POST") << "/auth/login" << QByteArray(R"({"username":"thiri","password":"nope"})")
        << "none" << 401 << "/message" << QByteArray();
    // This login succeeds only because the earlier register row created the account in the same
    // server.
    row("login") << QByteArray("POST") << "/auth/login"
                 << QByteArray(R"({"username":"thiri","password":"pw123456"})") << "none" << 200
                 << "/user/username" << QByteArray("\"thiri\"");
    row("guest login") << QByteArray("POST") << "/auth/guest-login" << QByteArray() << "none" << 200
                       << "/user/isGuest" << QByteArray("true");
    // A missing header, the text "null" and an unknown token must all give the same
    // session-expired message.
    row("me without token") << QByteArray("GET") << "/auth/me" << QByteArray() << "none" << 401 << "/message"
                            << expired;
    row("me with null") << QByteArray("GET") << "/auth/me" << QByteArray() << "null" << 401 << "/message"
                        << expired;
    row("me with unknown token") << QByteArray("GET") << "/auth/me" << QByteArray() << "bogus" << 401
                                 << "/message" << expired;
    // A fresh guest has no free-spin game. Because the test compares value(at, json()), an absent
    // key also dumps as "null" and would pass this row.
    row("me") << QByteArray("GET") << "/auth/me" << QByteArray() << "guest" << 200 << "/user/freeSpinGameId"
              << QByteArray("null");
    row("forfeit") << QByteArray("POST") << "/user/forfeit-freespins" << QByteArray() << "guest" << 200
                   << "/success" << QByteArray("true");
    // On this route the failure is checked through success=false rather than through a message
    // text.
    row("forfeit without token") << QByteArray("POST") << "/user/forfeit-freespins" << QByteArray() << "null"
                                 << 401 << "/success" << QByteArray("false");
    row("bind without token") << QByteArray("POST") << "/auth/bind"
                              << QByteArray(R"({"username":"mgmg","password":"abcdefgh"})") << "none" << 401
                              << "/message" << expired;
    // A two-character name with a valid token reaches validation; the token check comes first, as
    // the row above gets 401 for an identical body with no token.
    row("bind short name") << QByteArray("POST") << "/auth/bind"
                           << QByteArray(R"({"username":"mg","password":"abcdefgh"})") << "guest" << 400
                           << "/message" << (QByteArray("\"") + DevTexts::kBindNameLength + "\"");
    // The assets listing ignores an unknown token instead of answering 401.
    row("assets, any token ignored") << QByteArray("GET") << "/game/assets" << QByteArray() << "bogus" << 200
                                     << "/data/games/0/id" << QByteArray("\"savanna\"");
    row("occupy") << QByteArray("POST") << "/game/seat/occupy"
                  << QByteArray(R"({"gameId":"savanna_copy1_copy1"})") << "guest" << 200 << "/success"
                  << QByteArray("true");
    // This machine is already held by a demo player, so it answers 409 Conflict rather than 404.
    row("occupy a demo player's seat")
        << QByteArray("POST") << "/game/seat/occupy" << QByteArray(R"({"gameId":"savanna_copy1_copy2"})")
        << "guest" << 409 << "/success" << QByteArray("false");
    row("occupy unknown machine") << QByteArray("POST") << "/game/seat/occupy"
                                  << QByteArray(R"({"gameId":"x"})") << "guest" << 404 << "/success"
                                  << QByteArray("false");
    // A heartbeat naming no seat still reports success.
    row("heartbeat of no seat") << QByteArray("POST") << "/game/seat/heartbeat"
                                << QByteArray(R"({"gameId":""})") << "guest" << 200 << "/success"
                                << QByteArray("true");
    // Leaving an unknown machine succeeds, but the next row shows that the same route still
    // requires a token.
    row("leave unknown id") << QByteArray("POST") << "/game/seat/leave" << QByteArray(R"({"gameId":"nope"})")
                            << "guest" << 200 << "/success" << QByteArray("true");
    row("leave without token") << QByteArray("POST") << "/game/seat/leave" << QByteArray(R"({"gameId":"x"})")
                               << "none" << 401 << "/success" << QByteArray("false");
    row("spin") << QByteArray("POST") << "/game/spin"
                << QByteArray(R"({"betAmount":80.0,"gameId":"buffalo_copy1_copy2","isFreeSpin":false})")
                << "guest" << 200 << "/success" << QByteArray("true");
    row("spin without token")
        << QByteArray("POST") << "/game/spin"
        << QByteArray(R"({"betAmount":80.0,"gameId":"buffalo_copy1_copy2","isFreeSpin":false})") << "none"
        << 401 << "/message" << expired;
    // A known machine that is closed and a machine that does not exist both answer 400, not 404.
    row("spin of a closed game")
        << QByteArray("POST") << "/game/spin"
        << QByteArray(R"({"betAmount":80.0,"gameId":"eagle_copy1_copy1","isFreeSpin":false})") << "guest"
        << 400 << "/success" << QByteArray("false");
    row("spin of an unknown game") << QByteArray("POST") << "/game/spin"
                                   << QByteArray(R"({"betAmount":80.0,"gameId":"zz","isFreeSpin":false})")
                                   << "guest" << 400 << "/success" << QByteArray("false");
    // A deposit is recorded as pending; depositsStayPendingUntilResolved covers its later
    // approval.
    row("deposit") << QByteArray("POST") << "/user/deposit"
                   << QByteArray(R"({"amount":5000.0,"paymentMethod":"kpay","note":"Trx: 12345"})") << "guest"
                   << 200 << "/transaction/status" << QByteArray("\"pending\"");
    row("deposit with null token") << QByteArray("POST") << "/user/deposit"
                                   << QByteArray(
                                          R"({"amount":5000.0,"paymentMethod":"kpay","note":"Trx: 12345"})")
                                   << "null" << 401 << "/message" << expired;
    // An unsupported payment method is refused with its own message text.
    row("deposit to an unknown account")
        << QByteArray("POST") << "/user/deposit"
        << QByteArray(R"({"amount":5000.0,"paymentMethod":"bank","note":"x"})") << "guest" << 400
        << "/message" << (QByteArray("\"") + DevTexts::kBadPaymentMethod + "\"");
    // A fresh guest has no bound bank, so any withdrawal is refused before the amount is checked.
    row("withdraw unbound") << QByteArray("POST") << "/user/withdraw"
                            << QByteArray(R"({"amount":20000.0,"paymentMethod":"kpay","note":""})") << "guest"
                            << 400 << "/message" << (QByteArray("\"") + DevTexts::kBindBankFirst + "\"");
    // The query string passes through the path; a fresh guest has an empty transaction list.
    row("transactions") << QByteArray("GET") << "/user/transactions?limit=50" << QByteArray() << "guest"
                        << 200 << "/data" << QByteArray("[]");
    // The padded account name is accepted here; bindingsAndAvatarsSurviveInLaterRecords checks
    // that it is stored trimmed.
    row("bind bank") << QByteArray("POST") << "/user/bind-bank"
                     << QByteArray(R"({"bankName":"wavepay","accountName":" Su Su ","accountNumber":"0977"})")
                     << "guest" << 200 << "/success" << QByteArray("true");
    row("bind unknown bank") << QByteArray("POST") << "/user/bind-bank"
                             << QByteArray(
                                    R"({"bankName":"swift","accountName":"Su","accountNumber":"0977"})")
                             << "guest" << 400 << "/success" << QByteArray("false");
    // With contact fields and no token, /message accepts the post as anonymous feedback.
    row("feedback, anonymous") << QByteArray("POST") << "/message"
                               << QByteArray(R"({"userId":"u1","message":"hello","contactName":"Ann",)"
                                             R"("contactPhone":"","image":""})")
                               << "none" << 201 << "/success" << QByteArray("true");
    // The same body with a valid token is still accepted with 201.
    row("contact fields with a token: chat") << QByteArray("POST") << "/message"
                               << QByteArray(R"({"userId":"u1","message":"hello","contactName":"Ann",)"
                                             R"("contactPhone":"","image":""})")
                               << "guest" << 201 << "/success" << QByteArray("true");
    // An unknown token is refused even though the same post with no token at all would be
    // accepted.
    row("feedback with unknown token") << QByteArray("POST") << "/message"
                                       << QByteArray(R"({"userId":"u1","message":"hello","contactName":""})")
                                       << "bogus" << 401 << "/success" << QByteArray("false");
    row("chat with unknown token") << QByteArray("POST") << "/message" << QByteArray(R"({"message":"hi"})")
                                   << "bogus" << 401 << "/success" << QByteArray("false");
    row("chat") << QByteArray("POST") << "/message" << QByteArray(R"({"message":"hi"})") << "guest" << 201
                << "/success" << QByteArray("true");
    row("chat history") << QByteArray("GET") << "/message/my" << QByteArray() << "guest" << 200 << "/data"
                        << QByteArray("[]");
    // Every account's mail starts with the welcome message as its first entry.
    row("mail") << QByteArray("GET") << "/user/messages" << QByteArray() << "guest" << 200 << "/data/0/title"
                << (QByteArray("\"") + DevTexts::kMailWelcomeTitle + "\"");
    // Routing failures, 404 for an unknown path and 405 for a known path with the wrong method,
    // still use the JSON envelope.
    row("unknown route") << QByteArray("GET") << "/nope" << QByteArray() << "none" << 404 << "/success"
                         << QByteArray("false");
    row("wrong method") << QByteArray("GET") << "/auth/login" << QByteArray() << "none" << 405 << "/success"
                        << QByteArray("false");
}

void TestDevserverApi::everyRouteAnswersItsContract()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QString, auth);
    QFETCH(int, status);
    QFETCH(QString, pointer);
    QFETCH(QByteArray, expected);

    // Content-Type is always sent, even for rows with an empty body.
    DevServerFixture::Headers headers{{"Content-Type", "application/json"}};
    const QByteArray token = tokenFor(auth);
    // Only a non-empty token adds the header, so "none" rows send no Authorization at all.
    if (!token.isEmpty())
        headers.append({"Authorization", "Bearer " + token});
    const auto reply = m_server.call(method, path, nullptr, headers, kGenerousWaitMs, body);
    QCOMPARE(reply.status, status);
    // Every reply, errors included, must be an object whose success field is a boolean; the raw
    // body is printed on failure.
    QVERIFY2(reply.json.is_object() && reply.json.value("success", json()).is_boolean(),
             reply.body.constData());
    QVERIFY(reply.contentType.startsWith("application/json"));
    // Built from the pointer column; it throws if the text is not a valid JSON pointer.
    const json::json_pointer at(pointer.toStdString());
    // An empty expected value means the key must be missing; otherwise value() yields null for a
    // missing key, which only a "null" expectation accepts.
    if (expected.isEmpty())
        QVERIFY2(!reply.json.contains(at), reply.body.constData());
    else
        QCOMPARE(QByteArray::fromStdString(reply.json.value(at, json()).dump()), expected);
}

void TestDevserverApi::healthHeadHasNoBody()
{
    // A raw socket is used so that two pipelined requests share one connection, which a client
    // library would not guarantee.
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), m_server.port());
    QVERIFY(socket.waitForConnected(kGenerousWaitMs));
    // HEAD and GET are written together, so any body sent after HEAD would sit between the two
    // replies.
    socket.write("HEAD /api/health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\nGET /api/health HTTP/1.1\r\nHost: "
                 "127.0.0.1\r\n\r\n");
    QByteArray got;
    QElapsedTimer t;
    t.start();
    // Reads until the GET body appears or the generous wait runs out, polling in 200 ms slices.
    while (!got.contains("{\"success\":true}") && t.elapsed() < kGenerousWaitMs)
        if (socket.waitForReadyRead(200))
            got += socket.readAll();
    // The HEAD reply ends with its headers; the next bytes are the GET reply's status line.
    const qsizetype split = got.indexOf("\r\n\r\n");
    // The first blank line must exist; it ends the HEAD reply's headers.
    QVERIFY(split > 0);
    // HEAD must advertise a zero length, not the GET body's length.
    QVERIFY(got.left(split).contains("Content-Length: 0"));
    // The very next bytes must be the GET status line, proving HEAD sent no body.
    QVERIFY(got.mid(split + 4).startsWith("HTTP/1.1 200"));
}

void TestDevserverApi::seatsBelongToTheAccountThatTookThem()
{
    // Two separate guest accounts, each with its own token.
    const QByteArray a = m_server.guest().first;
    const QByteArray b = m_server.guest().first;
    const json seat = {{"gameId", "antelope_copy1_copy3"}};
    QCOMPARE(m_server.callAs(a, "POST", "/game/seat/occupy", seat).status, 200);
    // The seat is held by account a, so b gets 409 Conflict.
    QCOMPARE(m_server.callAs(b, "POST", "/game/seat/occupy", seat).status, 409);
    // The leave answers 200 even though b does not hold the seat; the next check shows it changed
    // nothing.
    QCOMPARE(m_server.callAs(b, "POST", "/game/seat/leave", seat).status, 200);
    // Reads occupancy from the public assets listing; a machine missing from the listing counts as
    // free.
    auto occupied = [&] {
        const auto assets = m_server.call("GET", "/game/assets");
        for (const json& game : assets.json["data"]["games"]) {
            if (game["id"] == "antelope_copy1_copy3")
                return game["isOccupied"].get<bool>();
        }
        return false;
    };
    QVERIFY(occupied()); // another account's leave does not free it
    QCOMPARE(m_server.callAs(a, "POST", "/game/seat/leave", seat).status, 200);
    QVERIFY(!occupied());
    // Once a has left, b can take the seat.
    QCOMPARE(m_server.callAs(b, "POST", "/game/seat/occupy", seat).status, 200);
    // The control clears occupancy whoever holds the seat, and the listing reflects it at once.
    QVERIFY(m_server.setOccupancy(QStringLiteral("antelope_copy1_copy3"), false));
    QVERIFY(!occupied());
}

void TestDevserverApi::expiredTokenIsSessionExpired()
{
    const QByteArray token = m_server.guest().first;
    QCOMPARE(m_server.callAs(token, "GET", "/auth/me").status, 200);
    // Expires the token through the server's test controls instead of waiting for its lifetime to
    // pass.
    QVERIFY(m_server.expireToken(token));
    const auto reply = m_server.callAs(token, "GET", "/auth/me");
    QCOMPARE(reply.status, 401);
    // A token that has expired gets the same message as one that is unknown.
    JCOMPARE(reply.json["message"], DevTexts::kSessionExpired);
}

void TestDevserverApi::bindingsAndAvatarsSurviveInLaterRecords()
{
    const auto [token, user] = m_server.guest();
    // rfind with position 0 is a prefix test: the avatar must be a URL on the local server.
    QVERIFY(user["avatar"].get<std::string>().rfind("http://127.0.0.1:", 0) == 0);
    // The leading and trailing spaces are there to check that both fields are trimmed.
    const json bank = {{"bankName", "kpay"}, {"accountName", "  Aye Aye "}, {"accountNumber", " 09123 "}};
    QCOMPARE(m_server.callAs(token, "POST", "/user/bind-bank", bank).status, 200);
    const json me = m_server.callAs(token, "GET", "/auth/me").json["user"];
    JCOMPARE(me["boundBank"], "kpay");
    JCOMPARE(me["boundAccountName"], "Aye Aye");
    JCOMPARE(me["boundAccountNumber"], "09123");
    // Binding a bank must not reset or replace the avatar.
    JCOMPARE(me["avatar"], user["avatar"]);
    // A body never names the account: a userId or username in it changes nothing.
    const auto other = m_server.guest();
    // The reply is not checked; only the effect on the first account matters.
    m_server.callAs(other.first, "POST", "/user/bind-bank",
                    {{"bankName", "cbpay"},
                     {"accountName", "X"},
                     {"accountNumber", "1"},
                     {"userId", user["_id"]},
                     {"username", user["username"]}});
    // The first account's binding is untouched, so the account is chosen by the token, not by the
    // body.
    JCOMPARE(m_server.callAs(token, "GET", "/auth/me").json["user"]["boundBank"], "kpay");
}

void TestDevserverApi::guestBindingKeepsTheTokenAndEnablesLogin()
{
    const auto [token, user] = m_server.guest();
    const auto login = [&](const char* name, const char* password) {
        return m_server.call("POST", "/auth/login", {{"username", name}, {"password", password}}).status;
    };
    // A guest has no password, so even an empty password cannot log in as the guest.
    QCOMPARE(login(user["username"].get<std::string>().c_str(), ""), 401); // guests have no password
    // Binding turns the guest into a named account while the same token stays valid.
    const auto bound =
        m_server.callAs(token, "POST", "/auth/bind", {{"username", "kyawkyaw"}, {"password", "goldlion8"}});
    QCOMPARE(bound.status, 200);
    const json me = m_server.callAs(token, "GET", "/auth/me").json["user"];
    JCOMPARE(me["isGuest"], false);
    JCOMPARE(me["username"], "kyawkyaw");
    // The balance carries over unchanged from the guest account.
    JCOMPARE(me["points"], user["points"]);
    QCOMPARE(login("kyawkyaw", "goldlion8"), 200);
    QCOMPARE(login("kyawkyaw", "goldlion9"), 401);
    // An account that is already bound cannot bind a second name.
    QCOMPARE(
        m_server.callAs(token, "POST", "/auth/bind", {{"username", "kyawkyaw2"}, {"password", "goldlion8"}})
            .status,
        400);
}

void TestDevserverApi::freeSpinsAreDecidedByTheServer()
{
    const auto [token, user] = m_server.guest();
    const QString machine = QStringLiteral("savanna_copy2_copy1");
    // Three scatters in a paid spin award eight free spins at that spin's bet.
    json grid = json::array();
    // Builds five reels of four symbols. Reels 0 to 2 start with a scatter; the rest alternate
    // "10" and "J" by reel parity. The result is reel 0 = scatter,10,10,10, reel 1 =
    // scatter,J,J,J, reel 2 = scatter,10,10,10, reel 3 all J and reel 4 all 10, which is exactly
    // three scatters.
    for (int reel = 0; reel < 5; ++reel) {
        const char* low = reel % 2 ? "J" : "10";
        grid.push_back({reel < 3 ? "scatter" : low, low, low, low});
    }
    // Forces the next outcome on this machine so the scatter award is deterministic.
    QVERIFY(m_server.forceGrid(grid, machine));
    auto spin = [&](double bet, bool free) {
        return m_server.callAs(token, "POST", "/game/spin",
                               {{"betAmount", bet}, {"gameId", machine.toStdString()}, {"isFreeSpin", free}});
    };
    const auto paid = spin(800.0, false);
    QCOMPARE(paid.status, 200);
    const json data = paid.json["data"];
    JCOMPARE(data["awardedFreeSpins"], 8);
    JCOMPARE(data["freeSpinsRemaining"], 8);
    JCOMPARE(data["freeSpinBetAmount"], 800);
    QCOMPARE(data["grid"].size(), std::size_t{5});
    QCOMPARE(data["grid"][0].size(), std::size_t{4});
    // The scatter win is listed last, and its first position "0-0" matches grid[0][0].
    QVERIFY(data["wins"].back()["isScatter"].get<bool>());
    JCOMPARE(data["wins"].back()["positions"][0], "0-0");
    // A guest starts with 100000 points. For example, with a total win of 0 the balance is 100000
    // - 800 = 99200.
    const double afterPaid = 100000 - 800 + data["totalWin"].get<double>();
    json me = m_server.callAs(token, "GET", "/auth/me").json["user"];
    QCOMPARE(me["points"].get<double>(), afterPaid);
    JCOMPARE(me["freeSpins"], 8);
    JCOMPARE(me["freeSpinGameId"], machine.toStdString());
    JCOMPARE(me["freeSpinBetAmount"], 800);

    // The client's hints do not matter: a "paid" 40000 spin is the next free spin at 800.
    const auto free = spin(40000.0, false);
    JCOMPARE(free.json["data"]["freeSpinBetAmount"], 800);
    // One spin of the eight is used; retriggers may add more, so only a lower bound is checked.
    QVERIFY(free.json["data"]["freeSpinsRemaining"].get<int>() >= 7);
    QVERIFY(free.json["data"]["wildMultipliers"].is_object());
    me = m_server.callAs(token, "GET", "/auth/me").json["user"];
    // The free spin costs nothing, and its wins are not credited while the round is still open.
    QCOMPARE(me["points"].get<double>(), afterPaid);

    // The forfeit credits the round so far and drops the rest.
    const double roundWin = free.json["data"]["freeSpinTotalWin"].get<double>();
    QCOMPARE(m_server.callAs(token, "POST", "/user/forfeit-freespins").status, 200);
    me = m_server.callAs(token, "GET", "/auth/me").json["user"];
    JCOMPARE(me["freeSpins"], 0);
    QVERIFY(me["freeSpinGameId"].is_null());
    JCOMPARE(me["freeSpinTotalWin"], 0);
    // The forfeit credits only what the round had won so far, added to the balance from after the
    // paid spin.
    QCOMPARE(me["points"].get<double>(), afterPaid + roundWin);

    // Without a pending round a free-spin flag gets a losing spin and no charge.
    const auto stray = spin(80.0, true);
    QCOMPARE(stray.status, 200);
    JCOMPARE(stray.json["data"]["totalWin"], 0);
    JCOMPARE(stray.json["data"]["freeSpinsRemaining"], 0);
    QCOMPARE(m_server.callAs(token, "GET", "/auth/me").json["user"]["points"].get<double>(),
             afterPaid + roundWin);
}

void TestDevserverApi::depositsStayPendingUntilResolved()
{
    const auto [token, user] = m_server.guest();
    const auto deposit =
        m_server.callAs(token, "POST", "/user/deposit",
                        {{"amount", 5000.0}, {"paymentMethod", "wavepay"}, {"note", "Trx: 54321"}});
    QCOMPARE(deposit.status, 200);
    const QString id = QString::fromStdString(deposit.json["transaction"]["_id"].get<std::string>());
    // Entry 0 is this deposit, because a fresh guest has no other transactions.
    auto listed = [&] {
        return m_server.callAs(token, "GET", "/user/transactions?limit=50").json["data"][0];
    };
    JCOMPARE(listed()["_id"], id.toStdString());
    JCOMPARE(listed()["type"], "self_deposit");
    JCOMPARE(listed()["status"], "pending");
    // While the deposit is pending, the balance stays at the guest's starting 100000.
    JCOMPARE(m_server.callAs(token, "GET", "/auth/me").json["user"]["points"], 100000);
    QVERIFY(m_server.resolveDeposit(id, true));
    JCOMPARE(listed()["status"], "approved");
    const json me = m_server.callAs(token, "GET", "/auth/me").json["user"];
    // 100000 + 5000 = 105000 once the deposit is approved, and totalDeposit counts the 5000.
    JCOMPARE(me["points"], 105000);
    JCOMPARE(me["totalDeposit"], 5000);
    // A transaction that has already been resolved cannot be resolved again.
    QVERIFY(!m_server.resolveDeposit(id, false)); // decided once
}

void TestDevserverApi::withdrawHoldsTheAmount()
{
    const auto [token, user] = m_server.guest();
    // A bound bank is required before any withdrawal; the reply is not checked.
    m_server.callAs(token, "POST", "/user/bind-bank",
                    {{"bankName", "kpay"}, {"accountName", "Mya"}, {"accountNumber", "0944"}});
    // 100001 is one point more than the 100000 balance.
    const auto tooMuch = m_server.callAs(token, "POST", "/user/withdraw",
                                         {{"amount", 100001.0}, {"paymentMethod", "kpay"}, {"note", "0944"}});
    QCOMPARE(tooMuch.status, 400);
    JCOMPARE(tooMuch.json["message"], DevTexts::kNotEnoughPoints);
    const auto ok = m_server.callAs(token, "POST", "/user/withdraw",
                                    {{"amount", 30000.0}, {"paymentMethod", "kpay"}, {"note", "0944"}});
    QCOMPARE(ok.status, 200);
    // The 30000 is held as soon as the request is made: 100000 - 30000 = 70000.
    JCOMPARE(m_server.callAs(token, "GET", "/auth/me").json["user"]["points"], 70000);
    // The same resolve control works on withdrawals; rejecting one returns the held amount.
    QVERIFY(m_server.resolveDeposit(QString::fromStdString(ok.json["transaction"]["_id"].get<std::string>()),
                                    false));
    JCOMPARE(m_server.callAs(token, "GET", "/auth/me").json["user"]["points"], 100000);
}

void TestDevserverApi::uploadNamesAreRefused_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::newRow("an upload") << "/api/uploads/avatar_1.png" << 200;
    QTest::newRow("missing") << "/api/uploads/avatar_99.png" << 404;
    // Encoded separators, an encoded NUL and hidden names are refused with 400. A missing ordinary
    // name gets 404.
    QTest::newRow("encoded slash") << "/api/uploads/..%2Fsounds%2Fbgm.mp3" << 400;
    QTest::newRow("encoded backslash") << "/api/uploads/..%5Cx" << 400;
    QTest::newRow("NUL") << "/api/uploads/avatar_1.png%00.txt" << 400;
    QTest::newRow("hidden") << "/api/uploads/.stamp" << 400;
    QTest::newRow("media subfolder") << "/media/symbols/lion.png" << 200;
    // Encoded dots under /media give 404, not the 400 used for upload names.
    QTest::newRow("media encoded dots") << "/media/%2e%2e/CMakeFiles" << 404;
}

void TestDevserverApi::uploadNamesAreRefused()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    const auto reply = m_server.call("GET", path);
    QCOMPARE(reply.status, status);
    // Error replies must still be JSON objects; successful file bodies are not JSON.
    if (status != 200)
        QVERIFY(reply.json.is_object());
}

void TestDevserverApi::dotSegmentsOnTheWireNeverLeaveTheMediaFolder()
{
    // A raw request: the client library would have removed the dot segments itself.
    for (const QByteArray& target :
         {QByteArray("/api/uploads/../.stamp"), QByteArray("/media/../devserver")}) {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), m_server.port());
        QVERIFY(socket.waitForConnected(kGenerousWaitMs));
        // One connection per target, so each reply is read on its own.
        socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QVERIFY(socket.waitForReadyRead(kGenerousWaitMs));
        const QByteArray head = socket.readAll();
        // Any answer other than 200 passes; the test does not fix which refusal is used.
        QVERIFY2(!head.startsWith("HTTP/1.1 200"), head.constData());
    }
}

void TestDevserverApi::mediaAndHallSoundsAreServed_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("type");
    QTest::newRow("hall click") << "/sounds/click.mp3" << QByteArray("audio/mpeg");
    QTest::newRow("hall music") << "/sounds/bgm.mp3" << QByteArray("audio/mpeg");
    QTest::newRow("symbol") << "/media/symbols/wild.png" << QByteArray("image/png");
    QTest::newRow("win frame") << "/media/overlays/big_win_00.png" << QByteArray("image/png");
    QTest::newRow("amount texture") << "/media/textures/text_fill.png" << QByteArray("image/png");
}

void TestDevserverApi::mediaAndHallSoundsAreServed()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, type);
    const auto reply = m_server.call("GET", path);
    QCOMPARE(reply.status, 200);
    // The content type must match exactly, with no parameters appended.
    QCOMPARE(reply.contentType, type);
    // More than 100 bytes, so an empty or stub file fails.
    QVERIFY(reply.body.size() > 100);
}

void TestDevserverApi::forcedRepliesApplyOnce_data()
{
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body"); // empty: the handler's own body
    QTest::newRow("status and JSON body")
        << QByteArray(R"({"status":502,"body":{"a":1}})") << 502 << QByteArray(R"({"a":1})");
    // A string "true" passes through untouched. The expected body lists message before success, in
    // key order rather than the order it was given in.
    QTest::newRow("text true") << QByteArray(R"({"status":200,"body":{"success":"true","message":"m"}})")
                               << 200 << QByteArray(R"({"message":"m","success":"true"})");
    // bodyText sends raw text instead of JSON.
    QTest::newRow("non-JSON body") << QByteArray(R"({"status":401,"bodyText":"<html>no</html>"})") << 401
                                   << QByteArray("<html>no</html>");
    // A status alone keeps the handler's own body, checked below through its user object.
    QTest::newRow("status only keeps the handler's body")
        << QByteArray(R"({"status":403})") << 403 << QByteArray();
}

void TestDevserverApi::forcedRepliesApplyOnce()
{
    QFETCH(QByteArray, fault);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    const QByteArray token = m_server.guest().first;
    // The control matches the full /api path, while call() takes the shorter form.
    QVERIFY(m_server.forceReply("GET", "/api/auth/me", json::parse(fault.toStdString())));
    const auto forced = m_server.callAs(token, "GET", "/auth/me");
    QCOMPARE(forced.status, status);
    if (body.isEmpty())
        QVERIFY(forced.json["user"].is_object());
    else
        QCOMPARE(forced.body, body);
    // The second call gets the normal 200, so the forced reply was used once.
    QCOMPARE(m_server.callAs(token, "GET", "/auth/me").status, 200);
}

void TestDevserverApi::aFaultOnEveryNthRequestLetsTheOthersPass()
{
    // Every third request, twice: requests 3 and 6 get 503, after which the fault is spent.
    QVERIFY(m_server.forceReply("GET", "/api/health", {{"status", 503}, {"every", 3}, {"count", 2}}));
    QList<int> statuses;
    for (int i = 0; i < 8; ++i)
        statuses.append(m_server.call("GET", "/health").status);
    QCOMPARE(statuses, QList<int>({200, 200, 503, 200, 200, 503, 200, 200}));
    // An every value of 0 or a string "3" is refused; the 200 below shows that no fault was left
    // installed.
    QVERIFY(!m_server.forceReply("GET", "/api/health", {{"every", 0}}));
    QVERIFY(!m_server.forceReply("GET", "/api/health", {{"every", "3"}}));
    QCOMPARE(m_server.call("GET", "/health").status, 200);
}

void TestDevserverApi::faultsBreakTheExchange_data()
{
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<int>("status");
    // A delay of 1500 ms outlasts the 300 ms time-out. Status 0 means no HTTP reply was received.
    QTest::newRow("delay past the time-out") << QByteArray(R"({"delayMs":1500})") << 300 << 0;
    QTest::newRow("delay within the time-out") << QByteArray(R"({"delayMs":200})") << kGenerousWaitMs << 200;
    // The network library resends a request whose connection closed unanswered, so the drop stays on.
    QTest::newRow("dropped connection")
        << QByteArray(R"({"action":"drop","count":-1})") << kGenerousWaitMs << 0;
    // The request is never answered, so the 400 ms time-out ends it.
    QTest::newRow("never answered") << QByteArray(R"({"action":"hang"})") << 400 << 0;
    // Trickling at 100 ms per step does not finish within 500 ms; with a 1 ms interval the row
    // below completes.
    QTest::newRow("trickle outlasts the time-out")
        << QByteArray(R"({"action":"trickle","intervalMs":100})") << 500 << 0;
    QTest::newRow("trickle completes")
        << QByteArray(R"({"action":"trickle","intervalMs":1})") << kGenerousWaitMs << 200;
}

void TestDevserverApi::faultsBreakTheExchange()
{
    QFETCH(QByteArray, fault);
    QFETCH(int, timeoutMs);
    QFETCH(int, status);
    QVERIFY(m_server.forceReply("GET", "/api/health", json::parse(fault.toStdString())));
    // Passes the row's own time-out instead of the generous default.
    const auto reply = m_server.call("GET", "/health", nullptr, {}, timeoutMs);
    QCOMPARE(reply.status, status);
    if (status == 200)
        JCOMPARE(reply.json["success"], true);
    else
        QVERIFY(!reply.error.isEmpty());
    // Cleared here as well as in init, so that the drop left on by count -1 cannot break the
    // health check just below.
    QVERIFY(m_server.clearFaults());
    QCOMPARE(m_server.call("GET", "/health").status, 200);
}

void TestDevserverApi::requestLogKeepsBodiesButNoSecrets()
{
    // Empties the log so that exactly the three requests below are recorded.
    QVERIFY(m_server.clearRequests());
    const auto reg =
        m_server.call("POST", "/auth/register", nullptr, {{"Content-Type", "application/json"}},
                      kGenerousWaitMs, R"({"username":"logcheck","password":"hunter22","phone":""})");
    // The registration token is used below and must never appear in any log.
    const QByteArray token = QByteArray::fromStdString(reg.json["token"].get<std::string>());
    m_server.call("POST", "/user/deposit", nullptr,
                  {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}},
                  kGenerousWaitMs, R"({"amount":1000.0,"paymentMethod":"kpay","note":"Trx: 11111"})");
    m_server.call("GET", "/auth/me", nullptr, {{"Authorization", "Bearer null"}});
    const json log = m_server.requests();
    QCOMPARE(log.size(), std::size_t{3});
    // The password is replaced by "***", and the rest of the body is kept as sent.
    JCOMPARE(log[0]["body"], R"({"username":"logcheck","password":"***","phone":""})");
    // A body without secrets is logged verbatim, including the 1000.0 number text.
    JCOMPARE(log[1]["body"], R"({"amount":1000.0,"paymentMethod":"kpay","note":"Trx: 11111"})");
    // A valid token is recorded only as "valid", never as its value.
    JCOMPARE(log[1]["auth"], "valid");
    // A header that does not authenticate is recorded exactly as sent.
    JCOMPARE(log[2]["auth"], "Bearer null");
    JCOMPARE(log[2]["status"], 401);
    // Joins the structured request log and the server's text log so one search covers both.
    const QByteArray everything = QByteArray::fromStdString(log.dump()) + m_server.log();
    QVERIFY(!everything.contains(token));
    QVERIFY(!everything.contains("hunter22"));
    // The text log has a method, path and status line for each request.
    QVERIFY(m_server.log().contains("POST /api/user/deposit 200"));
}

void TestDevserverApi::controlsExistOnlyWithTheTestFlag()
{
    QProcess demo;
    endWithParent(demo);
    // Started with port 0 and no test flag, so the control routes should not exist in this
    // process.
    demo.start(QStringLiteral(VELMORA_DEVSERVER_PATH),
               {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--no-data")});
    QVERIFY(demo.waitForReadyRead(kGenerousWaitMs));
    const QByteArray line = demo.readAllStandardOutput();
    QVERIFY2(line.startsWith("listening on 127.0.0.1:"), line.constData());
    // The port is whatever follows the last colon in the listening line.
    const QByteArray port = line.mid(line.lastIndexOf(':') + 1).trimmed();
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port.toUInt()));
    QVERIFY(socket.waitForConnected(kGenerousWaitMs));
    // The raw request includes Content-Length so the two-byte body is read as part of it.
    socket.write("POST /__dev/reset HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 2\r\n\r\n{}");
    QVERIFY(socket.waitForReadyRead(kGenerousWaitMs));
    // 404 means the control route is not there at all, rather than being refused.
    QVERIFY(socket.readAll().startsWith("HTTP/1.1 404"));
    demo.terminate();
    demo.waitForFinished(kGenerousWaitMs);
}

// Runs the test object under a core application, so no display is needed.
QTEST_GUILESS_MAIN(TestDevserverApi)
#include "test_devserver_api.moc"
