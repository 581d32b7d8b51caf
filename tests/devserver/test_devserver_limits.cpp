/*
 * Runs one development backend for all cases through DevServerFixture, started with a one-second
 * idle time-out, and drives it both through the fixture's call helpers and through raw bytes on a
 * TCP socket. Each case sends something the server should refuse: documents nested too deep,
 * oversized bodies, malformed heads, a repeated Authorization header, stalled connections or
 * out-of-range values. It then checks the status, the message text from DevTexts, and, in most
 * cases, that /api/health still answers 200. Because the server is shared, the cases that inspect
 * balances draw fresh guest tokens, so that one case's charges cannot reach another's checks.
 */
#include "core/devserver_texts.h"
#include "support/devserver_fixture.h"
#include "support/generous_wait.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTest>

using nlohmann::json;

// Compares the compact nlohmann::json dumps of both sides, so values of different C++ types match
// when they serialize to the same text, and a failure prints that text; an integer 0 and a
// floating 0.0 dump differently, so the number's kind matters.
#define JCOMPARE(actual, expected)                                                                           \
    QCOMPARE(QByteArray::fromStdString(json(actual).dump()), QByteArray::fromStdString(json(expected).dump()))

namespace {
// Long enough that a busy machine never stretches a gap between two requests of one client past it.
constexpr int kIdleTimeoutMs = 1000;

// What a raw connection receives for the bytes sent, up to the server's close or the time limit.
QByteArray exchange(quint16 port, const QByteArray& bytes, int waitMs, bool* closed = nullptr)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    // A failed connect returns nothing and leaves closed untouched, so a caller that starts closed
    // at false sees a failure rather than a close.
    if (!socket.waitForConnected(kGenerousWaitMs))
        return {};
    socket.write(bytes);
    QByteArray got;
    QElapsedTimer waited;
    waited.start();
    // Polls in 50 ms steps until the server closes the socket or waitMs runs out, so a close is
    // noticed within about 50 ms of happening.
    while (socket.state() == QAbstractSocket::ConnectedState && waited.elapsed() < waitMs) {
        if (socket.waitForReadyRead(50))
            got += socket.readAll();
    }
    // Picks up any bytes that arrived together with the close, after the last poll.
    got += socket.readAll();
    // True only when the server ended the connection before the time limit; if the limit ran out
    // first, the socket is still connected and this reports false.
    if (closed)
        *closed = socket.state() != QAbstractSocket::ConnectedState;
    return got;
}

// Builds depth objects, each holding the next under key "a", around a single 1: depth 2 gives
// {"a":{"a":1}}, and the length is 6 * depth + 1 bytes.
QByteArray nested(int depth)
{
    QByteArray body;
    for (int i = 0; i < depth; ++i)
        body += "{\"a\":";
    body += "1";
    body += QByteArray(depth, '}');
    return body;
}
} // namespace

// What the development backend refuses to hold: documents nested too deep, bodies over the cap,
// connections that never finish a request, and values no later record should carry.
class TestDevserverLimits final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Starts the shared server once, before every other case.
    void initTestCase();

    void malformedBodiesAreRefusedAndTheServerStaysUp_data();
    void malformedBodiesAreRefusedAndTheServerStaysUp();
    void bodiesOverTheCapGet413_data();
    void bodiesOverTheCapGet413();
    void badHeadsAreRefusedAtOnce_data();
    void badHeadsAreRefusedAtOnce();
    void repeatedAuthorizationIsRefused();
    void idleAndHalfSentConnectionsAreClosed();
    void refusedValues_data();
    void refusedValues();

private:
    // Shared by all cases; its state, such as accounts and balances, carries from one case to the
    // next.
    DevServerFixture m_server;
    // The guest token drawn at start-up, sent only by the rows that need a signed-in caller.
    QByteArray m_token;
};

void TestDevserverLimits::initTestCase()
{
    // The short idle time-out lets the idle test see closes within seconds.
    QVERIFY2(m_server.start({QStringLiteral("--idle-timeout"), QString::number(kIdleTimeoutMs)}),
             qPrintable(m_server.error()));
    // The first member of the guest pair is the token that the other cases send after "Bearer ".
    m_token = m_server.guest().first;
    QVERIFY(!m_token.isEmpty());
}

void TestDevserverLimits::malformedBodiesAreRefusedAndTheServerStaysUp_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("status");
    // 20000 levels make 120001 bytes, well under the 1 MiB cap, so each refusal comes from reading
    // the document and not from its size.
    const QByteArray deep = nested(20000);
    // The sign-in row sends no token and expects 401, while the other deep rows expect 400.
    QTest::newRow("deep sign-in, unauthenticated") << "/api/auth/login" << deep << false << 401;
    QTest::newRow("deep registration") << "/api/auth/register" << deep << false << 400;
    QTest::newRow("deep spin") << "/api/game/spin" << deep << true << 400;
    QTest::newRow("deep test control") << "/__dev/fault" << deep << false << 400;
    // A well-formed, shallow body whose approve value is a string instead of a boolean.
    QTest::newRow("test control value of the wrong type")
        << "/__dev/deposit/resolve" << QByteArray(R"({"id":"t1","approve":"yes"})") << false << 400;
}

void TestDevserverLimits::malformedBodiesAreRefusedAndTheServerStaysUp()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(bool, signedIn);
    QFETCH(int, status);
    DevServerFixture::Headers headers{{"Content-Type", "application/json"}};
    if (signedIn)
        headers.append({"Authorization", "Bearer " + m_token});
    const auto reply = m_server.call("POST", path, nullptr, headers, kGenerousWaitMs, body);
    QCOMPARE(reply.status, status);
    JCOMPARE(reply.json.value("success", json()), false);
    // After each refusal, a plain request confirms the server is still up.
    QCOMPARE(m_server.call("GET", "/api/health").status, 200);
}

void TestDevserverLimits::bodiesOverTheCapGet413_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("status");
    // The cap is exactly 1048576 bytes: a body of that size is accepted with 201, and one byte
    // more gets 413.
    QTest::newRow("exactly 1 MiB") << 1048576 << 201;
    QTest::newRow("one byte more") << 1048577 << 413;
}

void TestDevserverLimits::bodiesOverTheCapGet413()
{
    QFETCH(int, size);
    QFETCH(int, status);
    // The frame is 26 bytes; the padding goes between the two quotes of "pad", so for 1048576
    // bytes it inserts 1048550 'x' characters.
    const QByteArray frame = R"({"message":"big","pad":""})";
    QByteArray body = frame;
    // Inserting two bytes before the end places the padding before the closing quote and brace, so
    // the body stays valid JSON.
    body.insert(body.size() - 2, QByteArray(size - frame.size(), 'x'));
    QCOMPARE(body.size(), size);
    const auto reply = m_server.call("POST", "/api/message", nullptr, {{"Content-Type", "application/json"}},
                                     kGenerousWaitMs, body);
    QCOMPARE(reply.status, status);
    // Only a refusal is expected to carry the too-large message.
    if (status == 413)
        JCOMPARE(reply.json.value("message", json()), DevTexts::kBodyTooLarge);
}

void TestDevserverLimits::badHeadsAreRefusedAtOnce_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Held as bytes so it can be spliced straight into the expected status line.
    QTest::addColumn<QByteArray>("status");
    // Only the head of a 10 MB body is sent: the refusal must not wait for the rest.
    QTest::newRow("body over the cap")
        << QByteArray("POST /api/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                      "Content-Length: 10485760\r\n\r\n{\"username\":")
        << QByteArray("413");
    // Never ends in CR LF CR LF: without the refusal, only the idle close would answer it.
    QTest::newRow("bare line feeds") << QByteArray("GET /api/health HTTP/1.1\nHost: 127.0.0.1\n\n")
                                     << QByteArray("400");
}

void TestDevserverLimits::badHeadsAreRefusedAtOnce()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, status);
    // The idle close sends nothing: a status line shows the refusal came before it.
    const QByteArray got = exchange(m_server.port(), bytes, kGenerousWaitMs);
    // The space after the status keeps a longer code that merely starts with the same digits from
    // matching.
    QVERIFY2(got.startsWith("HTTP/1.1 " + status + ' '), got.constData());
    QCOMPARE(m_server.call("GET", "/api/health").status, 200);
}

void TestDevserverLimits::repeatedAuthorizationIsRefused()
{
    // Two fresh guests, both with no bets yet, so any charge would show in their totals.
    const QByteArray token = m_server.guest().first;
    const QByteArray other = m_server.guest().first;
    auto spin = [&](const QByteArray& authorization) {
        const QByteArray body = R"({"betAmount":80.0,"gameId":"savanna_copy1_copy1","isFreeSpin":false})";
        return exchange(m_server.port(),
                        "POST /api/game/spin HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
                            authorization + "Content-Length: " + QByteArray::number(body.size()) +
                            "\r\n\r\n" + body,
                        kGenerousWaitMs);
    };
    // A second header in another letter case is refused whether it repeats the first token or
    // names another account.
    for (const QByteArray& second : {token, other}) {
        const QByteArray got =
            spin("Authorization: Bearer " + token + "\r\nauthorization: Bearer " + second + "\r\n");
        QVERIFY2(got.startsWith("HTTP/1.1 400 "), got.constData());
    }
    // Neither account was charged by the refused spins.
    for (const QByteArray& each : {token, other})
        QCOMPARE(m_server.callAs(each, "GET", "/auth/me").json["user"]["totalBet"].get<double>(), 0.0);
    // The same spin with one header is accepted, so the 400s above came from the repeated header
    // and not from the body.
    QVERIFY(spin("Authorization: Bearer " + token + "\r\n").startsWith("HTTP/1.1 200 "));
}

void TestDevserverLimits::idleAndHalfSentConnectionsAreClosed()
{
    // An empty opening, a head cut off midway, and a full head declaring 100 body bytes of which
    // only a few arrive.
    const QList<QByteArray> openings = {
        QByteArray(),
        QByteArray("GET /api/health HTTP/1.1\r\nHost: 127.0"),
        QByteArray("POST /api/message HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\n{\"mess"),
    };
    for (const QByteArray& opening : openings) {
        QElapsedTimer held;
        held.start();
        bool closed = false;
        const QByteArray got = exchange(m_server.port(), opening, kGenerousWaitMs, &closed);
        // The server closed each one, sent nothing, and waited at least the idle time-out,
        // allowing 50 ms of timer slack.
        QVERIFY2(closed, opening.constData());
        QVERIFY(got.isEmpty());
        QVERIFY(held.elapsed() >= kIdleTimeoutMs - 50);
    }
    // A connection in use is not cut: requests on one socket, each well within the time-out of the
    // last one's answer, keep it open for several time-outs.
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), m_server.port());
    QVERIFY(socket.waitForConnected(kGenerousWaitMs));
    QElapsedTimer inUse;
    inUse.start();
    // Spans three idle time-outs, sending a request every tenth of one, so only activity can keep
    // the socket open.
    while (inUse.elapsed() < 3 * kIdleTimeoutMs) {
        QTest::qWait(kIdleTimeoutMs / 10);
        socket.write("GET /api/health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        // Each answer is read before the next request is written, so every gap is measured from
        // the last answer.
        QVERIFY(socket.waitForReadyRead(kGenerousWaitMs));
        QVERIFY(socket.readAll().startsWith("HTTP/1.1 200"));
    }
}

void TestDevserverLimits::refusedValues_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // empty: accepted

    const QString badName = QString::fromUtf8(DevTexts::kBadName);
    const QString tooLarge = QString::fromUtf8(DevTexts::kAmountTooLarge);
    // An open registration body that lacks only the username value; each row appends a quoted name
    // and the closing brace.
    const QByteArray register1 = R"({"password":"pw123456","phone":"","username":)";
    // 32 characters is the longest name accepted and 33 is refused.
    QTest::newRow("name of 33 characters")
        << "/auth/register" << register1 + "\"" + QByteArray(33, 'n') + "\"}" << 400 << badName;
    QTest::newRow("name of 32 characters")
        << "/auth/register" << register1 + "\"" + QByteArray(32, 'n') + "\"}" << 201 << QString();
    // NUL, a direction override and a line break are each refused, while a name outside ASCII is
    // accepted.
    QTest::newRow("name with NUL") << "/auth/register" << register1 + R"("ab\u0000cd"})" << 400 << badName;
    QTest::newRow("name with a direction override")
        << "/auth/register" << register1 + R"("ab\u202Ecd"})" << 400 << badName;
    QTest::newRow("name with a line break")
        << "/auth/register" << register1 + R"("ab\ncd"})" << 400 << badName;
    QTest::newRow("Burmese name") << "/auth/register" << register1 + "\"မောင်မောင်\"}" << 201 << QString();
    QTest::newRow("binding a name with a direction override")
        << "/auth/bind" << QByteArray(R"({"username":"abc\u202Edef","password":"pw123456"})") << 400
        << badName;
    // 1000000000.0 is the largest deposit accepted; 1000000000.5 and 1e308 get the too-large
    // message, while a negative amount gets the enter-amount message instead.
    QTest::newRow("deposit of 1e308")
        << "/user/deposit" << QByteArray(R"({"amount":1e308,"paymentMethod":"kpay","note":"12345"})") << 400
        << tooLarge;
    QTest::newRow("deposit just over the limit")
        << "/user/deposit" << QByteArray(R"({"amount":1000000000.5,"paymentMethod":"kpay","note":"12345"})")
        << 400 << tooLarge;
    QTest::newRow("deposit at the limit")
        << "/user/deposit" << QByteArray(R"({"amount":1000000000.0,"paymentMethod":"kpay","note":"12345"})")
        << 200 << QString();
    QTest::newRow("negative deposit")
        << "/user/deposit" << QByteArray(R"({"amount":-5.0,"paymentMethod":"kpay","note":"12345"})") << 400
        << QString::fromUtf8(DevTexts::kEnterAmount);
    QTest::newRow("withdraw of 1e308")
        << "/user/withdraw" << QByteArray(R"({"amount":1e308,"paymentMethod":"kpay","note":"1"})") << 400
        << tooLarge;

    const QString invalid = QString::fromUtf8(DevTexts::kInvalidRequest);
    const QString noGame = QString::fromUtf8(DevTexts::kGameNotFound);
    // Builds a spin body whose flag is spliced in as raw JSON and omitted when null:
    // spin("savanna", "false") gives {"betAmount":80.0,"gameId":"savanna","isFreeSpin":false}.
    auto spin = [](const char* gameId, const char* flag) {
        return "{\"betAmount\":80.0,\"gameId\":\"" + QByteArray(gameId) + "\"" +
               (flag ? ",\"isFreeSpin\":" + QByteArray(flag) : QByteArray()) + "}";
    };
    // Only the id with two copy suffixes is playable; the bare game id, the one-suffix room id and
    // an unknown suffix are each not found.
    QTest::newRow("spin on a machine")
        << "/game/spin" << spin("savanna_copy1_copy1", "false") << 200 << QString();
    QTest::newRow("spin on a game's id") << "/game/spin" << spin("savanna", "false") << 400 << noGame;
    QTest::newRow("spin on a room's id") << "/game/spin" << spin("savanna_copy1", "false") << 400 << noGame;
    QTest::newRow("spin on an unknown id")
        << "/game/spin" << spin("savanna_copy9_copy9", "false") << 400 << noGame;
    // The flag must be a JSON boolean: text, a number, null or a missing key each get the
    // invalid-request message.
    QTest::newRow("free-spin flag as text")
        << "/game/spin" << spin("savanna_copy1_copy1", "\"yes\"") << 400 << invalid;
    QTest::newRow("free-spin flag as a number")
        << "/game/spin" << spin("savanna_copy1_copy1", "1") << 400 << invalid;
    QTest::newRow("free-spin flag null")
        << "/game/spin" << spin("savanna_copy1_copy1", "null") << 400 << invalid;
    QTest::newRow("free-spin flag missing")
        << "/game/spin" << spin("savanna_copy1_copy1", nullptr) << 400 << invalid;
}

void TestDevserverLimits::refusedValues()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, message);
    DevServerFixture::Headers headers{{"Content-Type", "application/json"}};
    // Registration rows go without a token; every other row uses a fresh guest, so its balance
    // starts from the same value.
    const QByteArray token =
        path.startsWith(QLatin1String("/auth/register")) ? QByteArray() : m_server.guest().first;
    if (!token.isEmpty())
        headers.append({"Authorization", "Bearer " + token});
    const auto reply = m_server.call("POST", path, nullptr, headers, kGenerousWaitMs, body);
    QCOMPARE(reply.status, status);
    if (!message.isEmpty())
        QCOMPARE(QString::fromStdString(reply.json.value("message", std::string())), message);
    // For a refused row with a token, the guest still holds 100000 points and has a total bet of
    // 0.
    if (status == 400 && !token.isEmpty()) {
        // Nothing was charged or held.
        const json user = m_server.callAs(token, "GET", "/auth/me").json["user"];
        JCOMPARE(user["points"], 100000);
        JCOMPARE(user["totalBet"], 0);
    }
}

QTEST_GUILESS_MAIN(TestDevserverLimits)
#include "test_devserver_limits.moc"
