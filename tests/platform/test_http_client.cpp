#include "loopback_server.h"

#include "platform/clock.h"
#include "platform/http_client.h"

#include <QNetworkReply>
#include <QTest>

#include <QCoro/QCoroTask>

namespace {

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
