#include "loopback_server.h"

#include "platform/clock.h"
#include "platform/http_client.h"

#include <QFile>
#include <QNetworkReply>
#include <QTest>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace {

// A line of /proc/self/status in KiB ("VmRSS:", "VmHWM:"), or -1.
qint64 residentKiB(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

platform::HttpResponse sendNow(platform::HttpClient& client, platform::HttpRequest request)
{
    return QCoro::waitFor(client.send(std::move(request)));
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
        request.timeoutMs = 5000;
        const auto response = sendNow(*m_client, request);
        QVERIFY2(!response.isError(), qPrintable(response.error));
        QCOMPARE(response.status, 200);
        QCOMPARE(response.body, QByteArray(R"({"success":true})"));
        QCOMPARE(m_server->received.size(), 1);
        const QByteArray raw = m_server->received.first();
        QVERIFY(raw.startsWith("POST /api/game/spin HTTP/1.1"));
        QVERIFY(raw.contains("Authorization: Bearer abc"));
        QVERIFY(raw.endsWith(R"({"betAmount":1600.0})"));
    }

    void clientErrorStatusIsAReplyWithItsBody()
    {
        m_server->reply(401, R"({"success":false,"message":"x"})");
        platform::HttpRequest request;
        request.url = QUrl(m_server->url(QStringLiteral("/api/auth/me")));
        request.timeoutMs = 5000;
        const auto response = sendNow(*m_client, request);
        QVERIFY(!response.isError());
        QCOMPARE(response.status, 401);
        QCOMPARE(response.body, QByteArray(R"({"success":false,"message":"x"})"));
    }

    void timeOutBoundsTheWholeExchangeOfATricklingReply()
    {
        // 120 bytes at one every 20 ms take 2.4 s; the bound is 600 ms.
        m_server->reply(200, QByteArray(60, 'x'), LoopbackServer::Mode::Trickle, 20);
        platform::HttpRequest request;
        request.url = QUrl(m_server->url(QStringLiteral("/slow")));
        request.timeoutMs = 600;
        const qint64 start = m_clock->now();
        const auto response = sendNow(*m_client, request);
        const qint64 took = m_clock->now() - start;
        QCOMPARE(response.error, QStringLiteral("Request timeout: timed out after 600 ms"));
        QVERIFY2(took >= 590 && took < 1500, qPrintable(QString::number(took)));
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
        auto owner = std::make_unique<QObject>();
        platform::HttpRequest request;
        request.url = QUrl(m_server->url(QStringLiteral("/media/long.mp3")));
        request.cancelWith = owner.get();
        // Shared with the exchange, which may outlive a failed check.
        auto response = std::make_shared<std::optional<platform::HttpResponse>>();
        auto exchange = [](platform::HttpClient& client, platform::HttpRequest sent,
                           std::shared_ptr<std::optional<platform::HttpResponse>> out) -> QCoro::Task<> {
            *out = co_await client.send(std::move(sent));
        };
        auto running = exchange(*m_client, request, response);
        QTRY_COMPARE(m_server->received.size(), 1);
        // Time for the status line and the first bytes to come in.
        QTest::qWait(300);
        QVERIFY(!response->has_value());
        if (ownerGoes)
            owner.reset();
        else
            m_client.reset();
        QTRY_VERIFY(response->has_value());
        const platform::HttpResponse& cancelled = **response;
        QCOMPARE(cancelled.error, QStringLiteral("Socket error: Operation canceled"));
        QCOMPARE(cancelled.status, 0);
        QVERIFY(cancelled.body.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(m_server->closedAfterBytes.size(), 1, 10'000);
    }

    void transportFailuresHaveTheirTexts()
    {
        platform::HttpRequest request;
        request.timeoutMs = 3000;
        // A port that was just free: nobody listens there.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 closedPort = probe.serverPort();
        probe.close();
        request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/api/health").arg(closedPort));
        QCOMPARE(sendNow(*m_client, request).error, QStringLiteral("Socket error: Connection refused"));

        m_server->reply(200, {}, LoopbackServer::Mode::Drop);
        request.url = QUrl(m_server->url(QStringLiteral("/drop")));
        const QString dropped = sendNow(*m_client, request).error;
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
        request.timeoutMs = 2000;
        const qint64 start = m_clock->now();
        const auto response = sendNow(*m_client, request);
        QVERIFY2(!response.isError(), qPrintable(response.error));
        QCOMPARE(response.status, 200);
        QCOMPARE(response.header("Content-Length"), QByteArray("17"));
        QVERIFY(response.body.isEmpty());
        QVERIFY(m_clock->now() - start < 1000);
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
        request.timeoutMs = 5000;

        m_server->replyOnce(LoopbackServer::Answer::redirect(307, "/api/user/sync2"));
        const auto same = sendNow(*m_client, request);
        QCOMPARE(same.status, 200);
        QCOMPARE(same.body, QByteArray(R"({"here":true})"));
        QCOMPARE(m_server->received.size(), 2);
        const QByteArray followed = m_server->received.at(1);
        QVERIFY(followed.startsWith("POST /api/user/sync2 HTTP/1.1"));
        QVERIFY(followed.contains("Authorization: Bearer abc"));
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
        const auto next = platform::http_rules::redirectOf(request, response);
        QCOMPARE(next.has_value(), !to.isEmpty());
        if (!next)
            return;
        QCOMPARE(next->url, QUrl(to));
        QCOMPARE(next->method, toMethod);
        QCOMPARE(next->body, toBody);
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
        m_server->reply(200, {}, LoopbackServer::Mode::Drop);
        if (reused) {
            m_server->replyOnce(LoopbackServer::Answer::json(200, "{}"));
            platform::HttpRequest read;
            read.url = QUrl(m_server->url(QStringLiteral("/api/auth/me")));
            read.timeoutMs = 3000;
            QCOMPARE(sendNow(*m_client, read).status, 200);
        }
        platform::HttpRequest request;
        request.method = method;
        request.body = body;
        request.url = QUrl(m_server->url(QStringLiteral("/api/health")));
        request.timeoutMs = 3000;
        const auto failed = sendNow(*m_client, request);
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
        const QString documentText = QStringLiteral("Reply too large: over 8388608 bytes");
        const QString mediaText = QStringLiteral("Reply too large: over 33554432 bytes");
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
        platform::NetworkHttpClient mediaClient(*m_clock, platform::http_limits::kMediaReplyBytes);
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
        request.timeoutMs = 2000;
        const auto response = sendNow(client, request);
        QCOMPARE(response.error, error);
        QVERIFY(!response.error.contains(u"Exception: "));
        if (error.isEmpty()) {
            QCOMPARE(response.status, 200);
            QCOMPARE(response.body.size(), size);
        } else {
            QVERIFY(response.body.isEmpty());
        }
    }

    void anEndlessChunkedReplyEndsBeforeItFillsMemory()
    {
        // A first exchange sets up the network stack, whose memory is not the reply's.
        m_server->reply(200, "{}");
        platform::HttpRequest warmUp;
        warmUp.url = QUrl(m_server->url(QStringLiteral("/api/health")));
        warmUp.timeoutMs = 5000;
        QCOMPARE(sendNow(*m_client, warmUp).status, 200);
        // Linux only: the peak resident size, reset at the start.
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
            QSKIP("the peak resident size cannot be reset here");
        reset.close();
        const qint64 before = residentKiB("VmRSS:");
        LoopbackServer::Answer answer;
        answer.mode = LoopbackServer::Mode::EndlessChunked;
        m_server->reply(answer);
        platform::HttpRequest request;
        request.url = QUrl(m_server->url(QStringLiteral("/api/game/assets")));
        request.timeoutMs = 5000;
        const auto response = sendNow(*m_client, request);
        QCOMPARE(response.error, QStringLiteral("Reply too large: over 8388608 bytes"));
        const qint64 grewKiB = residentKiB("VmHWM:") - before;
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer keeps freed blocks in quarantine, so the resident size says nothing of
        // what the client holds; the reply's end and its text are checked all the same.
        QSKIP("resident size under AddressSanitizer");
#endif
        // Twice the cap of 8 MiB.
        QVERIFY2(grewKiB < 16 * 1024, qPrintable(QStringLiteral("grew by %1 KiB").arg(grewKiB)));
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
        const QString mapped = platform::http_errors::fromNetworkError(
            error, QStringLiteral("nowhere.invalid"), QStringLiteral("handshake Exception: x"), 250);
        QCOMPARE(mapped, text);
    }

private:
    std::unique_ptr<platform::RealClock> m_clock;
    std::unique_ptr<platform::NetworkHttpClient> m_client;
    std::unique_ptr<LoopbackServer> m_server;
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "test_http_client.moc"
