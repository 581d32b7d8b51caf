/*
 * Exercises NetworkHttpClient against LoopbackServer, a scripted raw server on the loopback
 * interface, as well as SharingHttpClient on top of it and the pure rules in http_rules and
 * http_errors. Before each test, init() builds a real clock, a client with the default reply cap
 * and a listening server; cleanup() tears them down. A test scripts the server's answers: whole,
 * trickled, announced but short, dropped or endless. It then sends through sendNow() or sendInto()
 * and checks status, body or error text against what the server received and how many connections
 * it saw. Where the time-out itself is under test, the bound runs on a VirtualClock; elsewhere
 * kGenerousMs only stops a hung test.
 */
#include "loopback_server.h"
#include "virtual_clock.h"

#include "platform/clock.h"
#include "platform/http_client.h"
#include "platform/sharing_http_client.h"

#include <QFile>
#include <QNetworkCacheMetaData>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace {

// A line of /proc/self/status in KiB ("VmRSS:", "VmHWM:"), or -1.
qint64 residentKiB(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Reads the whole file and returns the first number after the first line that starts with key.
    // For example, a line "VmRSS:   12345 kB" gives 12345.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// A bound that only keeps a broken client from waiting forever.
constexpr int kGenerousMs = 60'000;

platform::HttpResponse sendNow(platform::HttpClient& client, platform::HttpRequest request)
{
    // QCoro::waitFor runs a nested event loop until the task finishes, so the test blocks here
    // while the network still makes progress.
    return QCoro::waitFor(client.send(std::move(request)));
}

// Headers written "Name: value".
platform::HttpHeaders headersFrom(const QByteArrayList& lines)
{
    platform::HttpHeaders headers;
    for (const QByteArray& line : lines) {
        // The split is at the first colon only, so a value that holds colons, such as an HTTP
        // date, stays whole; only the value is trimmed.
        const qsizetype colon = line.indexOf(':');
        headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    return headers;
}

// Sends the request and puts the response in *out once it is in.
QCoro::Task<> sendInto(platform::HttpClient& client, platform::HttpRequest request,
                       std::optional<platform::HttpResponse>* out)
{
    // The send is started before the first co_await, so the request is already on its way when
    // sendInto first suspends. *out must outlive the returned task, and the caller polls it.
    QCoro::Task<platform::HttpResponse> pending = client.send(std::move(request));
    const platform::HttpResponse response = co_await std::move(pending);
    *out = response;
}

} // namespace

// The real client against a raw server on the loopback interface.
class TestHttpClient final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<platform::RealClock>();
        m_client = std::make_unique<platform::NetworkHttpClient>(*m_clock);
        m_server = std::make_unique<LoopbackServer>();
        QVERIFY(m_server->listen());
    }
    void cleanup()
    {
        // The client is reset before the clock it holds a reference to.
        m_client.reset();
        m_server.reset();
        m_clock.reset();
    }

    void sendsMethodHeadersAndBodyAndReadsTheReply()
    {
        m_server->reply(200, R"({"success":true})");
        platform::HttpRequest request;
        request.method = "POST";
        request.url = QUrl(m_server->url(QStringLiteral("/api/game/spin")));
        request.headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer abc"}};
        request.body = R"({"betAmount":1600.0})";
        request.timeoutMs = kGenerousMs;
        const auto response = sendNow(*m_client, request);
        QVERIFY2(!response.isError(), qPrintable(response.error));
        QCOMPARE(response.status, 200);
        QCOMPARE(response.body, QByteArray(R"({"success":true})"));
        QCOMPARE(m_server->received.size(), 1);
        const QByteArray raw = m_server->received.first();
        // The server keeps each request raw, request line first and body last, so these checks see
        // the bytes exactly as they were sent.
        QVERIFY(raw.startsWith("POST /api/game/spin HTTP/1.1"));
        QVERIFY(raw.contains("Authorization: Bearer abc"));
        QVERIFY(raw.endsWith(R"({"betAmount":1600.0})"));
    }

    void clientErrorStatusIsAReplyWithItsBody()
    {
        m_server->reply(401, R"({"success":false,"message":"x"})");
        platform::HttpRequest request;
        request.url = QUrl(m_server->url(QStringLiteral("/api/auth/me")));
        request.timeoutMs = kGenerousMs;
        const auto response = sendNow(*m_client, request);
        // A 4xx status is an answer, not a transport error: isError() stays false and the body
        // comes through.
        QVERIFY(!response.isError());
        QCOMPARE(response.status, 401);
        QCOMPARE(response.body, QByteArray(R"({"success":false,"message":"x"})"));
    }

    void timeOutBoundsTheWholeExchangeOfATricklingReply()
    {
        // A byte every 20 ms keeps the reply busy for a minute: an inactivity limit would never
        // end it. The bound runs on the virtual clock while the bytes arrive in real time.
        m_server->reply(200, QByteArray(3000, 'x'), LoopbackServer::Mode::Trickle, 20);
        VirtualClock clock;
        platform::NetworkHttpClient client(clock);
        platform::HttpRequest request;
        request.url = QUrl(m_server->url(QStringLiteral("/slow")));
        request.timeoutMs = 600;
        std::optional<platform::HttpResponse> response;
        const QCoro::Task<> sending = sendInto(client, request, &response);
        QTRY_VERIFY_WITH_TIMEOUT(!m_server->received.isEmpty(), kGenerousMs);
        // Some of the reply arrives before the bound.
        QTest::qWait(100);
        // After 599 of the 600 ms the exchange is still open although bytes keep arriving. The
        // last millisecond must end it with the time-out text, which names the bound.
        clock.advance(599);
        QVERIFY(!response);
        clock.advance(1);
        QTRY_VERIFY_WITH_TIMEOUT(response.has_value(), kGenerousMs);
        QCOMPARE(response->error, QStringLiteral("Request timeout: timed out after 600 ms"));
    }

    // An exchange cut short within its body is a failure, never its status with a part of the
    // body, and the server sees the connection closed.
    void anExchangeCutShortWithinItsBodyEndsAsCancelled_data()
    {
        QTest::addColumn<bool>("ownerGoes");
        QTest::newRow("the object it is cancelled with goes") << true;
        QTest::newRow("the client goes") << false;
    }
    void anExchangeCutShortWithinItsBodyEndsAsCancelled()
    {
        QFETCH(bool, ownerGoes);
        // The status and the first 1000 bytes of a body announced as a million, then nothing.
        LoopbackServer::Answer answer = LoopbackServer::Answer::json(200, QByteArray(1000, 'x'));
        answer.mode = LoopbackServer::Mode::Announced;
        answer.announcedLength = 1'000'000;
        m_server->reply(answer);
        // The request is cancelled with this object, so destroying it is one of the two ways the
        // exchange is cut short.
        auto owner = std::make_unique<QObject>();
        platform::HttpRequest request;
        request.url = QUrl(m_server->url(QStringLiteral("/media/long.mp3")));
        request.cancelWith = owner.get();
        // Shared with the exchange, which may outlive a failed check.
        auto response = std::make_shared<std::optional<platform::HttpResponse>>();
        // The coroutine lambda captures nothing: everything it uses arrives as parameters, which
        // live in its frame, and the result is shared by pointer with the test.
        auto exchange = [](platform::HttpClient& client, platform::HttpRequest sent,
                           std::shared_ptr<std::optional<platform::HttpResponse>> out) -> QCoro::Task<> {
            *out = co_await client.send(std::move(sent));
        };
        auto running = exchange(*m_client, request, response);
        QTRY_COMPARE_WITH_TIMEOUT(m_server->received.size(), 1, kGenerousMs);
        // Time for the status line and the first bytes to come in.
        QTest::qWait(300);
        // By now the status and part of the body have arrived, yet the exchange must not have
        // ended with them.
        QVERIFY(!response->has_value());
        if (ownerGoes)
            owner.reset();
        else
            m_client.reset();
        QTRY_VERIFY_WITH_TIMEOUT(response->has_value(), kGenerousMs);
        const platform::HttpResponse& cancelled = **response;
        QCOMPARE(cancelled.error, QStringLiteral("Socket error: Operation canceled"));
        QCOMPARE(cancelled.status, 0);
        QVERIFY(cancelled.body.isEmpty());
        // Once the client lets go of the socket, the server records one connection closed early;
        // the wait allows for the close arriving after the error.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->closedAfterBytes.size(), 1, kGenerousMs);
    }

    void transportFailuresHaveTheirTexts()
    {
        platform::HttpRequest request;
        request.timeoutMs = kGenerousMs;
        // A port that was just free: nobody listens there.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 closedPort = probe.serverPort();
        probe.close();
        request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/api/health").arg(closedPort));
        QCOMPARE(sendNow(*m_client, request).error, QStringLiteral("Socket error: Connection refused"));

        // Drop: the server closes the connection without answering.
        m_server->reply(200, {}, LoopbackServer::Mode::Drop);
        request.url = QUrl(m_server->url(QStringLiteral("/drop")));
        const QString dropped = sendNow(*m_client, request).error;
        // Only the prefix of the text is fixed here; the check prints the whole text if it fails.
        QVERIFY2(dropped.startsWith(u"Socket error: "), qPrintable(dropped));
    }

    void aHeadReplyEndsWithItsHeaders()
    {
        // A HEAD answer announces the length of the body a GET would get, and sends none.
        LoopbackServer::Answer answer = LoopbackServer::Answer::json(200, {});
        answer.mode = LoopbackServer::Mode::Announced;
        answer.announcedLength = 17;
        m_server->reply(answer);
        platform::HttpRequest request;
        request.method = "HEAD";
        request.url = QUrl(m_server->url(QStringLiteral("/api/health")));
        // A client waiting for the announced body would end with the time-out's text.
        request.timeoutMs = kGenerousMs;
        const auto response = sendNow(*m_client, request);
        QVERIFY2(!response.isError(), qPrintable(response.error));
        QCOMPARE(response.status, 200);
        // Content-Length reports 17 while the body is empty: the client ended the exchange at the
        // headers.
        QCOMPARE(response.header("Content-Length"), QByteArray("17"));
        QVERIFY(response.body.isEmpty());
        QVERIFY(m_server->received.first().startsWith("HEAD /api/health HTTP/1.1"));
    }

    void redirectsAreFollowedOnlyWithinTheOrigin()
    {
        LoopbackServer other;
        QVERIFY(other.listen());
        other.reply(200, R"({"elsewhere":true})");
        m_server->reply(200, R"({"here":true})");
        platform::HttpRequest request;
        request.method = "POST";
        request.url = QUrl(m_server->url(QStringLiteral("/api/user/sync")));
        request.headers = {{"Authorization", "Bearer abc"}};
        request.body = R"({"a":1})";
        request.timeoutMs = kGenerousMs;

        // replyOnce answers only the next request; the followed request gets the standing 200
        // answer.
        m_server->replyOnce(LoopbackServer::Answer::redirect(307, "/api/user/sync2"));
        const auto same = sendNow(*m_client, request);
        QCOMPARE(same.status, 200);
        QCOMPARE(same.body, QByteArray(R"({"here":true})"));
        // Two requests reached the server: the one that drew the 307, then the followed one on the
        // new path.
        QCOMPARE(m_server->received.size(), 2);
        const QByteArray followed = m_server->received.at(1);
        QVERIFY(followed.startsWith("POST /api/user/sync2 HTTP/1.1"));
        QVERIFY(followed.contains("Authorization: Bearer abc"));
        // A 307 keeps the method, the headers, including the token, and the body.
        QVERIFY(followed.endsWith(R"({"a":1})"));

        // Another port of the same host is another origin: the 307 is the answer, and the
        // token never gets there.
        const QByteArray elsewhere = other.url(QStringLiteral("/api/user/sync")).toUtf8();
        m_server->replyOnce(LoopbackServer::Answer::redirect(307, elsewhere));
        const auto cross = sendNow(*m_client, request);
        QVERIFY(!cross.isError());
        QCOMPARE(cross.status, 307);
        QCOMPARE(cross.header("Location"), elsewhere);
        QVERIFY(other.received.isEmpty());
        // The other origin saw not even a connection, let alone the request.
        QCOMPARE(other.connections, 0);
    }

    void redirectTargets_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QByteArray>("location");
        QTest::addColumn<QByteArray>("method");
        // Empty: the redirect is not followed.
        QTest::addColumn<QString>("to");
        QTest::addColumn<QByteArray>("toMethod");
        QTest::addColumn<QByteArray>("toBody");
        // Followed cases: a relative path resolves against the request's URL; an explicit :443 on
        // https is the same origin; a 303 after a POST becomes a GET with no body; a 302 keeps
        // HEAD with its body. Not followed: another port, another host, a scheme-relative host, a
        // downgrade to http, a missing Location and a status that is not a redirect.
        const QString api = QStringLiteral("https://api.example.com/api/auth/me");
        QTest::newRow("relative path") << 307 << api << QByteArray("/api/auth/me2") << QByteArray("POST")
                                       << "https://api.example.com/api/auth/me2" << QByteArray("POST")
                                       << QByteArray("{}");
        QTest::newRow("default port written out") << 308 << api << QByteArray("https://api.example.com:443/x")
                                                  << QByteArray("GET") << "https://api.example.com:443/x"
                                                  << QByteArray("GET") << QByteArray("{}");
        QTest::newRow("303 after a post") << 303 << api << QByteArray("/api/done") << QByteArray("POST")
                                          << "https://api.example.com/api/done" << QByteArray("GET")
                                          << QByteArray();
        QTest::newRow("302 keeps a head") << 302 << api << QByteArray("/api/health2") << QByteArray("HEAD")
                                          << "https://api.example.com/api/health2" << QByteArray("HEAD")
                                          << QByteArray("{}");
        QTest::newRow("other port") << 307 << api << QByteArray("https://api.example.com:8443/api/auth/me")
                                    << QByteArray("GET") << "" << QByteArray() << QByteArray();
        QTest::newRow("other host") << 301 << api << QByteArray("https://evil.example.net/api/auth/me")
                                    << QByteArray("GET") << "" << QByteArray() << QByteArray();
        QTest::newRow("scheme-relative other host") << 302 << api << QByteArray("//evil.example.net/x")
                                                    << QByteArray("GET") << "" << QByteArray() << QByteArray();
        QTest::newRow("down to http") << 307 << api << QByteArray("http://api.example.com/api/auth/me")
                                      << QByteArray("GET") << "" << QByteArray() << QByteArray();
        QTest::newRow("no location") << 307 << api << QByteArray() << QByteArray("GET") << "" << QByteArray()
                                     << QByteArray();
        QTest::newRow("not a redirect") << 200 << api << QByteArray("/api/other") << QByteArray("GET") << ""
                                        << QByteArray() << QByteArray();
    }
    void redirectTargets()
    {
        QFETCH(int, status);
        QFETCH(QString, from);
        QFETCH(QByteArray, location);
        QFETCH(QByteArray, method);
        QFETCH(QString, to);
        QFETCH(QByteArray, toMethod);
        QFETCH(QByteArray, toBody);
        platform::HttpRequest request;
        request.method = method;
        request.url = QUrl(from);
        request.headers = {{"Authorization", "Bearer abc"}};
        request.body = "{}";
        platform::HttpResponse response;
        response.status = status;
        if (!location.isEmpty())
            response.headers = {{"Location", location}};
        // The rule is pure: it takes the request and the response, returns the next request or
        // nothing, and touches no network.
        const auto next = platform::http_rules::redirectOf(request, response);
        QCOMPARE(next.has_value(), !to.isEmpty());
        if (!next)
            return;
        QCOMPARE(next->url, QUrl(to));
        QCOMPARE(next->method, toMethod);
        QCOMPARE(next->body, toBody);
        // Only same-origin targets are followed, so every followed request still carries the
        // token.
        QCOMPARE(next->header("Authorization"), QByteArray("Bearer abc"));
    }

    void aRequestOverADroppedConnectionGoesOutOnce_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("body");
        // Whether a read answered on the same connection goes first.
        QTest::addColumn<bool>("reused");
        QTest::newRow("probe on a fresh connection") << QByteArray("HEAD") << QByteArray() << false;
        QTest::newRow("probe on a reused connection") << QByteArray("HEAD") << QByteArray() << true;
        QTest::newRow("read on a reused connection") << QByteArray("GET") << QByteArray() << true;
        QTest::newRow("spin on a reused connection") << QByteArray("POST") << QByteArray(R"({"betAmount":100.0})")
                                                     << true;
    }
    void aRequestOverADroppedConnectionGoesOutOnce()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, body);
        QFETCH(bool, reused);
        // The standing answer drops the connection. With reused set, only the first request is
        // answered before that.
        m_server->reply(200, {}, LoopbackServer::Mode::Drop);
        if (reused) {
            m_server->replyOnce(LoopbackServer::Answer::json(200, "{}"));
            platform::HttpRequest read;
            read.url = QUrl(m_server->url(QStringLiteral("/api/auth/me")));
            read.timeoutMs = kGenerousMs;
            // The read is answered and its connection stays open, so the request below can go out
            // on that same connection.
            QCOMPARE(sendNow(*m_client, read).status, 200);
        }
        platform::HttpRequest request;
        request.method = method;
        request.body = body;
        request.url = QUrl(m_server->url(QStringLiteral("/api/health")));
        request.timeoutMs = kGenerousMs;
        const auto failed = sendNow(*m_client, request);
        // The text is the same whether or not the connection was reused; both pass through the
        // reset text that the error mapping below also gives to ContentReSendError.
        QCOMPARE(failed.error, QStringLiteral("Socket error: Connection reset by peer"));
        QCOMPARE(m_server->received.size(), reused ? 2 : 1);
        QVERIFY(m_server->received.last().startsWith(method + " /api/health HTTP/1.1"));
        // One connection: the request went on the open one, and no second went out to resend it.
        QCOMPARE(m_server->connections, 1);
    }

    void repliesPastTheCapAreAbortedWithTheirText_data()
    {
        QTest::addColumn<bool>("media");
        QTest::addColumn<int>("mode");
        QTest::addColumn<qint64>("size");
        // Empty: the reply arrives whole.
        QTest::addColumn<QString>("error");
        const int announced = int(LoopbackServer::Mode::Announced);
        const int endless = int(LoopbackServer::Mode::Endless);
        const int whole = int(LoopbackServer::Mode::Whole);
        // 8388608 bytes is the 8 MiB cap of the client built in init(); 33554432, 32 MiB, is the
        // cap given by kMediaReplyBytes.
        const QString documentText = QStringLiteral("Reply too large: over 8388608 bytes");
        const QString mediaText = QStringLiteral("Reply too large: over 33554432 bytes");
        // One byte past the cap is refused from the announced length alone, while exactly the cap
        // arrives whole. The last row shows that the media client's own cap replaces the document
        // cap.
        QTest::newRow("document announced past the cap") << false << announced << 8388609LL << documentText;
        QTest::newRow("document growing past the cap") << false << endless << 0LL << documentText;
        QTest::newRow("document at the cap") << false << whole << 8388608LL << QString();
        QTest::newRow("media announced past the cap") << true << announced << 33554433LL << mediaText;
        QTest::newRow("media growing past the cap") << true << endless << 0LL << mediaText;
        QTest::newRow("media at the cap") << true << whole << 33554432LL << QString();
        QTest::newRow("media past the document cap") << true << whole << 8388609LL << QString();
    }
    void repliesPastTheCapAreAbortedWithTheirText()
    {
        QFETCH(bool, media);
        QFETCH(int, mode);
        QFETCH(qint64, size);
        QFETCH(QString, error);
        // Built in every row but used only in the media rows.
        platform::NetworkHttpClient mediaClient(*m_clock, platform::http_limits::kMediaReplyBytes);
        // The cast gives both branches of the conditional the base type, so either client can be
        // bound to one reference.
        platform::HttpClient& client = media ? static_cast<platform::HttpClient&>(mediaClient) : *m_client;
        LoopbackServer::Answer answer;
        answer.mode = LoopbackServer::Mode(mode);
        if (answer.mode == LoopbackServer::Mode::Announced) {
            // Only a little of what is announced is sent: the headers alone must end it.
            answer.announcedLength = size;
            answer.body = "[1,";
        } else {
            answer.body = QByteArray(size, 'x');
        }
        m_server->reply(answer);
        platform::HttpRequest request;
        request.url = QUrl(m_server->url(QStringLiteral("/api/game/assets")));
        // A client that never checked would stop here, with the time-out's text.
        request.timeoutMs = kGenerousMs;
        const auto response = sendNow(client, request);
        QCOMPARE(response.error, error);
        // The error mapping removes any "Exception: " text, so none may leak into a reply's error.
        QVERIFY(!response.error.contains(u"Exception: "));
        if (error.isEmpty()) {
            QCOMPARE(response.status, 200);
            QCOMPARE(response.body.size(), size);
        } else {
            QVERIFY(response.body.isEmpty());
        }
    }

    void endlessChunkedRepliesEndBeforeTheyFillMemory()
    {
        // A first exchange sets up the network stack, whose memory is not the replies'.
        m_server->reply(200, "{}");
        platform::HttpRequest warmUp;
        warmUp.url = QUrl(m_server->url(QStringLiteral("/api/health")));
        warmUp.timeoutMs = kGenerousMs;
        QCOMPARE(sendNow(*m_client, warmUp).status, 200);
        // Linux only: the peak resident size, reset at the start.
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
            QSKIP("the peak resident size cannot be reset here");
        reset.close();
        // The peak was reset just above, so the peak read after the exchanges minus this resident
        // size is what the two replies made memory grow by.
        const qint64 before = residentKiB("VmRSS:");
        LoopbackServer::Answer answer;
        answer.mode = LoopbackServer::Mode::EndlessChunked;
        m_server->reply(answer);
        platform::HttpRequest request;
        request.url = QUrl(m_server->url(QStringLiteral("/api/game/assets")));
        request.timeoutMs = kGenerousMs;
        // Both in flight at once, as two screens reading the assets would be.
        QCoro::Task<platform::HttpResponse> first = m_client->send(request);
        QCoro::Task<platform::HttpResponse> second = m_client->send(request);
        const platform::HttpResponse firstResponse = QCoro::waitFor(std::move(first));
        const platform::HttpResponse secondResponse = QCoro::waitFor(std::move(second));
        QCOMPARE(firstResponse.error, QStringLiteral("Reply too large: over 8388608 bytes"));
        QCOMPARE(secondResponse.error, QStringLiteral("Reply too large: over 8388608 bytes"));
        const qint64 grewKiB = residentKiB("VmHWM:") - before;
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer keeps freed blocks in quarantine, so the resident size says nothing of
        // what the client holds; the replies' end and their texts are checked all the same.
        QSKIP("resident size under AddressSanitizer");
#endif
        // Each reply holds at most its cap of 8 MiB and one read of 256 KiB; 4 MiB more for the
        // sockets, Qt's buffers, the server's chunks in flight and the allocator's rounding.
        const qint64 boundKiB = 2 * (8 * 1024 + 256) + 4 * 1024;
        QVERIFY2(grewKiB < boundKiB, qPrintable(QStringLiteral("grew by %1 KiB").arg(grewKiB)));
    }

    // When a stored reply turns stale, fetched on 1 March 2026 at noon.
    void storedRepliesStayFreshForWhatTheySay_data()
    {
        QTest::addColumn<QByteArrayList>("headers");
        QTest::addColumn<QDateTime>("staleAt");
        const auto on = [](int day, int hour, int minute) {
            return QDateTime(QDate(2026, 3, day), QTime(hour, minute), Qt::UTC);
        };
        // Fetched at noon: with no freshness of its own, or with validators only, a reply stays
        // fresh for seven days.
        QTest::newRow("no freshness of its own") << QByteArrayList() << on(8, 12, 0);
        QTest::newRow("validators only")
            << QByteArrayList({"ETag: \"v1\"", "Last-Modified: Sun, 01 Feb 2026 12:00:00 GMT"})
            << on(8, 12, 0);
        // max-age=3600 gives one hour. max-age=60 wins over an Expires two days later, giving one
        // minute, and directive names match in any case (120 gives two minutes).
        QTest::newRow("max-age") << QByteArrayList({"Cache-Control: public, max-age=3600"}) << on(1, 13, 0);
        QTest::newRow("max-age over Expires")
            << QByteArrayList({"Expires: Tue, 03 Mar 2026 12:00:00 GMT", "Cache-Control: max-age=60"})
            << on(1, 12, 1);
        QTest::newRow("names in any case") << QByteArrayList({"cache-control: Max-Age=120"}) << on(1, 12, 2);
        // Expires alone sets the stale time to its own date, two days after the fetch.
        QTest::newRow("Expires") << QByteArrayList({"Expires: Tue, 03 Mar 2026 12:00:00 GMT"})
                                 << on(3, 12, 0);
        // An unreadable Expires, max-age=0, an unreadable max-age and no-cache each make the reply
        // stale at the moment it was fetched.
        QTest::newRow("unreadable Expires") << QByteArrayList({"Expires: 0"}) << on(1, 12, 0);
        QTest::newRow("max-age=0") << QByteArrayList({"Cache-Control: max-age=0"}) << on(1, 12, 0);
        QTest::newRow("unreadable max-age")
            << QByteArrayList({"Cache-Control: max-age=soon"}) << on(1, 12, 0);
        QTest::newRow("no-cache") << QByteArrayList({"Cache-Control: max-age=3600, no-cache"})
                                  << on(1, 12, 0);
    }
    void storedRepliesStayFreshForWhatTheySay()
    {
        QFETCH(QByteArrayList, headers);
        QFETCH(QDateTime, staleAt);
        const QDateTime fetched(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
        // Headers are parsed with headersFrom, so the HTTP dates keep their colons.
        QCOMPARE(platform::http_rules::freshUntil(headersFrom(headers), fetched), staleAt);
    }

    // Two starts of the media client over one cache folder: what the second asks of the server.
    void mediaKeptAcrossStarts_data()
    {
        QTest::addColumn<QByteArrayList>("headers");
        QTest::addColumn<bool>("fetchedAgain");
        QTest::newRow("no cache headers") << QByteArrayList() << false;
        QTest::newRow("max-age=3600") << QByteArrayList({"Cache-Control: max-age=3600"}) << false;
        QTest::newRow("max-age=0") << QByteArrayList({"Cache-Control: max-age=0"}) << true;
        QTest::newRow("no-cache") << QByteArrayList({"Cache-Control: no-cache"}) << true;
        QTest::newRow("no-store") << QByteArrayList({"Cache-Control: no-store"}) << true;
        // An Expires date in the past makes the stored copy stale at once, so the second start
        // asks again.
        QTest::newRow("expired") << QByteArrayList({"Expires: Thu, 01 Jan 2004 00:00:00 GMT"}) << true;
    }
    void mediaKeptAcrossStarts()
    {
        QFETCH(QByteArrayList, headers);
        QFETCH(bool, fetchedAgain);
        QTemporaryDir cache;
        QVERIFY(cache.isValid());
        LoopbackServer::Answer answer = LoopbackServer::Answer::json(200, "picture bytes");
        answer.headers =
            QList<std::pair<QByteArray, QByteArray>>{{"Content-Type", "image/png"}} + headersFrom(headers);
        m_server->reply(answer);
        for (int start = 0; start < 2; ++start) {
            // A new media client for each start, as the app would make one, so the only state
            // shared across starts is the cache folder.
            const auto response = sendNow(*mediaClient(cache.path()), mediaRequest());
            QCOMPARE(response.status, 200);
            QCOMPARE(response.body, QByteArray("picture bytes"));
        }
        // A fresh stored copy answers the second start without the server; a stale or unstored one
        // costs a second request.
        QCOMPARE(m_server->received.size(), fetchedAgain ? 2 : 1);
    }

    void aStaleEntryIsRevalidatedWithItsValidators()
    {
        QTemporaryDir cache;
        QVERIFY(cache.isValid());
        LoopbackServer::Answer first = LoopbackServer::Answer::json(200, "picture bytes");
        first.headers = {{"Content-Type", "image/png"},
                         {"ETag", "\"v1\""},
                         {"Last-Modified", "Sun, 01 Feb 2026 12:00:00 GMT"}};
        // The first answer carries both validators; every later request is answered with 304 and
        // no body.
        m_server->replyOnce(first);
        m_server->reply(LoopbackServer::Answer::json(304, {}));
        QCOMPARE(sendNow(*mediaClient(cache.path()), mediaRequest()).body, QByteArray("picture bytes"));
        {
            // Fetched eight days ago, the entry went stale yesterday.
            QNetworkDiskCache stored;
            // This second cache object is scoped so that it is gone before the next client reads
            // the folder.
            stored.setCacheDirectory(cache.path());
            QNetworkCacheMetaData entry = stored.metaData(mediaRequest().url);
            QVERIFY(entry.isValid());
            entry.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(-1));
            stored.updateMetaData(entry);
        }
        const auto revalidated = sendNow(*mediaClient(cache.path()), mediaRequest());
        // The 304 comes back to the caller as 200 with the stored body.
        QCOMPARE(revalidated.status, 200);
        QCOMPARE(revalidated.body, QByteArray("picture bytes"));
        QCOMPARE(m_server->received.size(), 2);
        QVERIFY(m_server->received.at(1).contains("If-None-Match: \"v1\"\r\n"));
        // The revalidation request carries both stored validators, each on its own header line.
        QVERIFY(m_server->received.at(1).contains("If-Modified-Since: Sun, 01 Feb 2026 12:00:00 GMT\r\n"));
        // Revalidated, it is fresh for another seven days.
        QCOMPARE(sendNow(*mediaClient(cache.path()), mediaRequest()).body, QByteArray("picture bytes"));
        // Still two requests: the third send was answered from the cache.
        QCOMPARE(m_server->received.size(), 2);
    }

    // A client that goes at any point of an exchange ends it: however far the reply got, its
    // exchange gives an answer rather than wait for good.
    void exchangesEndWithTheirClient()
    {
        QTemporaryDir cache;
        QVERIFY(cache.isValid());
        LoopbackServer::Answer answer = LoopbackServer::Answer::json(200, "picture bytes");
        answer.headers = {{"Content-Type", "image/png"}};
        m_server->reply(answer);
        // Stored first, so that later exchanges end from the disk cache without waiting on a socket.
        QCOMPARE(sendNow(*mediaClient(cache.path()), mediaRequest()).status, 200);
        // The client is destroyed after 0 to 29 turns of the event loop, which covers every stage
        // from before the first event to after the reply.
        for (int turns = 0; turns < 30; ++turns) {
            auto client = mediaClient(cache.path());
            std::optional<platform::HttpResponse> response;
            const QCoro::Task<> sending = sendInto(*client, mediaRequest(), &response);
            // The loop stops early once the reply is in, since later turns would add nothing.
            for (int turn = 0; turn < turns && !response; ++turn)
                QCoreApplication::processEvents();
            client.reset();
            // No event is processed between reset() and this check, so destroying the client must
            // itself deliver the response.
            QVERIFY2(response, qPrintable(QStringLiteral("still waiting after %1 turns").arg(turns)));
        }
    }

    void networkErrorsMapToTheTextsTheAppTellsApart_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("host") << int(QNetworkReply::HostNotFoundError)
                              << QStringLiteral("Socket error: Failed host lookup: 'nowhere.invalid'");
        QTest::newRow("refused") << int(QNetworkReply::ConnectionRefusedError)
                                 << QStringLiteral("Socket error: Connection refused");
        QTest::newRow("reset") << int(QNetworkReply::RemoteHostClosedError)
                               << QStringLiteral("Socket error: Connection reset by peer");
        QTest::newRow("dropped, not resent") << int(QNetworkReply::ContentReSendError)
                                             << QStringLiteral("Socket error: Connection reset by peer");
        QTest::newRow("timeout") << int(QNetworkReply::TimeoutError)
                                 << QStringLiteral("Request timeout: timed out after 250 ms");
        QTest::newRow("other") << int(QNetworkReply::SslHandshakeFailedError)
                               << QStringLiteral("Socket error: handshake x");
    }
    void networkErrorsMapToTheTextsTheAppTellsApart()
    {
        QFETCH(int, error);
        QFETCH(QString, text);
        // The arguments are the error code, the host, the raw message and the time-out in ms. The
        // host appears in the lookup text, 250 appears in the time-out text, and other errors pass
        // the message with "Exception: " removed.
        const QString mapped = platform::http_errors::fromNetworkError(
            error, QStringLiteral("nowhere.invalid"), QStringLiteral("handshake Exception: x"), 250);
        QCOMPARE(mapped, text);
    }

    // Two askers of one trickled address: one connection reaches the server, and each asker's own
    // end (its owner gone, its time-out passed) ends its wait alone; the download goes on for the
    // other, and is abandoned only when both have gone.
    void oneDownloadPerAddressServesEachAskerUntilItsOwnEnd_data()
    {
        QTest::addColumn<int>("firstEnd");
        QTest::addColumn<int>("secondEnd");
        QTest::newRow("both stay") << int(AskerEnd::Stays) << int(AskerEnd::Stays);
        QTest::newRow("the first's owner goes") << int(AskerEnd::OwnerGoes) << int(AskerEnd::Stays);
        QTest::newRow("the second's owner goes") << int(AskerEnd::Stays) << int(AskerEnd::OwnerGoes);
        QTest::newRow("the first's time-out passes") << int(AskerEnd::TimesOut) << int(AskerEnd::Stays);
        QTest::newRow("both owners go") << int(AskerEnd::OwnerGoes) << int(AskerEnd::OwnerGoes);
    }
    void oneDownloadPerAddressServesEachAskerUntilItsOwnEnd()
    {
        QFETCH(int, firstEnd);
        QFETCH(int, secondEnd);
        // 600 bytes at one every 2 ms: over a second on the wire.
        const QByteArray sound(600, 's');
        // 600 bytes at one every 2 ms take about 1.2 s on the wire, long after both askers have
        // joined.
        m_server->reply(200, sound, LoopbackServer::Mode::Trickle, 2);
        // The sharing client bounds each asker's wait on this virtual clock, while the inner
        // client runs on the real clock.
        VirtualClock bounds;
        platform::SharingHttpClient client(
            std::make_unique<platform::NetworkHttpClient>(*m_clock, platform::http_limits::kMediaReplyBytes),
            bounds);
        const std::array<int, 2> ends = {firstEnd, secondEnd};
        std::array<std::unique_ptr<QObject>, 2> owners = {std::make_unique<QObject>(),
                                                          std::make_unique<QObject>()};
        std::array<std::optional<platform::HttpResponse>, 2> responses;
        std::vector<QCoro::Task<>> asks;
        for (int i = 0; i < 2; ++i) {
            platform::HttpRequest request;
            request.url = QUrl(m_server->url(QStringLiteral("/media/bgm.mp3")));
            request.cancelWith = owners[i].get();
            // Only the asker meant to time out gets a 500 ms bound, and bounds.advance(500) below
            // passes exactly that.
            request.timeoutMs = ends[i] == int(AskerEnd::TimesOut) ? 500 : 0;
            asks.push_back(sendInto(client, request, &responses[i]));
            // The second asks while the first's reply is on its way.
            QTRY_COMPARE_WITH_TIMEOUT(m_server->received.size(), 1, kGenerousMs);
        }
        for (int i = 0; i < 2; ++i) {
            if (ends[i] == int(AskerEnd::OwnerGoes))
                owners[i].reset();
        }
        // This ends only the asker with the 500 ms bound; owners were removed just above, and the
        // others keep waiting for the bytes.
        bounds.advance(500);
        for (int i = 0; i < 2; ++i) {
            QTRY_VERIFY_WITH_TIMEOUT(responses[i].has_value(), kGenerousMs);
            switch (AskerEnd(ends[i])) {
            case AskerEnd::Stays:
                QCOMPARE(responses[i]->error, QString());
                QCOMPARE(responses[i]->status, 200);
                QCOMPARE(responses[i]->body, sound);
                break;
            case AskerEnd::OwnerGoes:
                QCOMPARE(responses[i]->error, QStringLiteral("Socket error: Operation canceled"));
                break;
            case AskerEnd::TimesOut:
                QCOMPARE(responses[i]->error, QStringLiteral("Request timeout: timed out after 500 ms"));
                break;
            }
        }
        // Whatever ends the askers, a single connection and a single request reached the server.
        QCOMPARE(m_server->connections, 1);
        QCOMPARE(m_server->received.size(), 1);
        if (firstEnd == int(AskerEnd::OwnerGoes) && secondEnd == int(AskerEnd::OwnerGoes)) {
            QTRY_COMPARE_WITH_TIMEOUT(m_server->closedAfterBytes.size(), 1, kGenerousMs);
            // Abandoned once both owners are gone, the connection closes before half of the 600
            // bytes were sent.
            QVERIFY2(m_server->closedAfterBytes.first() < sound.size() / 2,
                     qPrintable(QString::number(m_server->closedAfterBytes.first())));
        }

        // Once done, the address is fetched anew for the next asker.
        if (firstEnd == int(AskerEnd::Stays) || secondEnd == int(AskerEnd::Stays)) {
            m_server->reply(200, "again");
            platform::HttpRequest again;
            again.url = QUrl(m_server->url(QStringLiteral("/media/bgm.mp3")));
            const platform::HttpResponse response = sendNow(client, again);
            QCOMPARE(response.body, QByteArray("again"));
            QCOMPARE(m_server->received.size(), 2);
        }
    }

    // A spin or a sign-in is never answered with another request's reply.
    void onlyPlainGetsAreShared()
    {
        m_server->reply(200, QByteArray(400, 'r'), LoopbackServer::Mode::Trickle, 2);
        VirtualClock bounds;
        platform::SharingHttpClient client(std::make_unique<platform::NetworkHttpClient>(*m_clock), bounds);
        std::array<std::optional<platform::HttpResponse>, 2> responses;
        std::vector<QCoro::Task<>> asks;
        for (int i = 0; i < 2; ++i) {
            platform::HttpRequest request;
            request.method = "POST";
            request.url = QUrl(m_server->url(QStringLiteral("/api/game/spin")));
            request.body = "{}";
            asks.push_back(sendInto(client, request, &responses[i]));
        }
        QTRY_VERIFY_WITH_TIMEOUT(responses[0].has_value() && responses[1].has_value(), kGenerousMs);
        // Two POSTs to one address, both in flight at once, still make two requests.
        QCOMPARE(m_server->received.size(), 2);
        QCOMPARE(responses[0]->status, 200);
        QCOMPARE(responses[1]->status, 200);
    }

private:
    enum class AskerEnd { Stays, OwnerGoes, TimesOut };

    // A media client as a start of the app makes one, over the cache folder at root.
    std::unique_ptr<platform::NetworkHttpClient> mediaClient(const QString& root) const
    {
        auto client =
            std::make_unique<platform::NetworkHttpClient>(*m_clock, platform::http_limits::kMediaReplyBytes);
        // Every media client over the same root reads and writes the same disk cache.
        client->useDiskCache(root, 1024 * 1024);
        return client;
    }
    platform::HttpRequest mediaRequest() const
    {
        platform::HttpRequest request;
        // The same URL each time, so that clients built at different starts find the same cache
        // entry.
        request.url = QUrl(m_server->url(QStringLiteral("/media/hall/background.png")));
        request.timeoutMs = kGenerousMs;
        return request;
    }

    // The client is built on this clock, which cleanup() keeps until the client is gone.
    std::unique_ptr<platform::RealClock> m_clock;
    std::unique_ptr<platform::NetworkHttpClient> m_client;
    std::unique_ptr<LoopbackServer> m_server;
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "test_http_client.moc"
