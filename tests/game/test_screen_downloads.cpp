#include "hall_fixture.h"
#include "loopback_server.h"

#include "models/game_model.h"
#include "screens/game/game_play_screen.h"
#include "screens/road/game_transition_screen.h"
#include "services/api_client.h"
#include "shell/navigator.h"
#include "shell/page.h"

#include <QElapsedTimer>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The paths of the requests the server has received.
QSet<QByteArray> requestedPaths(const LoopbackServer& server)
{
    QSet<QByteArray> paths;
    for (const QByteArray& request : server.received)
        paths.insert(request.split(' ').value(1));
    return paths;
}

// An address on the loopback interface where nobody listens.
QString refusingBase()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return QStringLiteral("http://127.0.0.1:%1/api").arg(probe.serverPort());
}

} // namespace

// The screens' downloads through the production media client, picture loader and sound players
// against a server that trickles every file: closing the screen closes every connection it opened,
// long before any file could have arrived.
class TestScreenDownloads final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ApiClient::setApiBaseUrlForTests({}); }

    void aClosedScreenClosesItsDownloads_data()
    {
        QTest::addColumn<bool>("game");
        QTest::addColumn<QSet<QByteArray>>("files");
        // Background and symbol pictures, music and font.
        QTest::newRow("game screen") << true
                                     << QSet<QByteArray>{"/media/bg.png", "/media/a.png", "/media/bgm.mp3",
                                                         "/media/font.ttf"};
        // The background, pre-cached before any batch.
        QTest::newRow("transition") << false << QSet<QByteArray>{"/media/bg.png"};
    }
    void aClosedScreenClosesItsDownloads()
    {
        QFETCH(bool, game);
        QFETCH(QSet<QByteArray>, files);
        LoopbackServer media;
        QVERIFY(media.listen());
        // 20,000 bytes at one every 20 ms: 400 s a file.
        const QByteArray body(20'000, 'x');
        media.reply(200, body, LoopbackServer::Mode::Trickle, 20);
        QTemporaryDir cache;
        QVERIFY(cache.isValid());
        HallFixture hall;
        // The hall's own sounds, which start again as the game closes, go nowhere.
        ApiClient::setApiBaseUrlForTests(refusingBase());
        platform::Env::get().installMedia(cache.path());
        hall.start([] { return new Page; });
        hall.app->resize(1280, 720);

        const QString at = media.url(QStringLiteral("/media/"));
        const nlohmann::json entry = {
            {"id", "m"},
            {"gameBgUrl", (at + QStringLiteral("bg.png")).toStdString()},
            {"bgmUrl", (at + QStringLiteral("bgm.mp3")).toStdString()},
            {"customFontUrl", (at + QStringLiteral("font.ttf")).toStdString()},
            {"symbols", {{{"name", "a"}, {"image", (at + QStringLiteral("a.png")).toStdString()}}}}};
        const GameModel machine = *GameModel::fromJson(entry);
        Page* screen =
            game ? static_cast<Page*>(new GamePlayScreen(machine)) : new GameTransitionScreen(machine);
        hall.app->navigator().push(screen);
        // Past the game's music (100 ms) and font (250 ms) steps.
        hall.env.clock().advance(600);
        QTRY_COMPARE_WITH_TIMEOUT(requestedPaths(media), files, 20'000);
        const int opened = media.connections;
        QVERIFY(media.closedAfterBytes.isEmpty());

        QElapsedTimer sinceClose;
        sinceClose.start();
        hall.app->navigator().popToFirst();
        hall.env.clock().flush();
        hall.env.clock().flush();
        QTRY_COMPARE_WITH_TIMEOUT(media.closedAfterBytes.size(), opened, 20'000);
        qInfo("%d connections closed %lld ms after the screen", opened, sinceClose.elapsed());
        for (const qint64 sent : media.closedAfterBytes)
            QVERIFY2(sent < body.size() / 10, qPrintable(QString::number(sent)));
    }
};

QTEST_MAIN(TestScreenDownloads)
#include "test_screen_downloads.moc"
