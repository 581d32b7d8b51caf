#include "generous_wait.h"
#include "loopback_server.h"

#include "platform/audio_player.h"
#include "platform/clock.h"
#include "platform/env.h"
#include "platform/http_client.h"
#include "platform/image_loader.h"

#include <QAudioOutput>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Silence as a 16-bit mono WAV of ms milliseconds at 8 kHz.
QByteArray wavBytes(int ms)
{
    const quint32 samples = 8 * ms;
    const quint32 dataBytes = samples * 2;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    bytes.append(QByteArray(dataBytes, '\0'));
    return bytes;
}

// Pre-caches the address as the transition screen does, for owner; *out is the outcome.
QCoro::Task<> precacheInto(QString url, QObject* owner, std::optional<bool>* out)
{
    QCoro::Task<bool> pending =
        platform::Env::get().images().precache(platform::ImageSource::network(url), 0, 0, owner);
    const bool cached = co_await std::move(pending);
    *out = cached;
}

// True once the player reports that it plays.
bool startedPlaying(const QSignalSpy& playing)
{
    return !playing.isEmpty() && playing.last().first().toBool();
}

} // namespace

// The real player against a raw server on the loopback interface; without a sound card it plays
// to nowhere in real time.
class TestAudioPlayer final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<platform::RealClock>();
        m_factory = std::make_unique<platform::MediaAudioPlayerFactory>(
            std::make_unique<platform::NetworkHttpClient>(*m_clock, platform::http_limits::kMediaReplyBytes));
        m_server = std::make_unique<LoopbackServer>();
        QVERIFY(m_server->listen());
    }
    void cleanup()
    {
        m_factory.reset();
        m_server.reset();
        m_clock.reset();
    }

    void aLoopingSoundIsFetchedOnceAndPlaysOn()
    {
        LoopbackServer::Answer answer = LoopbackServer::Answer::json(200, wavBytes(150));
        answer.headers = {{"Content-Type", "audio/wav"}};
        m_server->reply(answer);
        std::unique_ptr<platform::AudioPlayer> player(m_factory->create(nullptr));
        QSignalSpy errors(player.get(), &platform::AudioPlayer::errorOccurred);
        QSignalSpy finished(player.get(), &platform::AudioPlayer::finished);
        QSignalSpy playing(player.get(), &platform::AudioPlayer::playingChanged);
        player->setLooping(true);
        player->setSource(m_server->url(QStringLiteral("/api/uploads/bgm.wav")));
        player->play();
        QTRY_VERIFY_WITH_TIMEOUT(startedPlaying(playing), kGenerousWaitMs);
        // Eight rounds of a 150 ms sound.
        QTest::qWait(1200);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.value(0).value(0).toString()));
        QVERIFY(player->isPlaying());
        QCOMPARE(finished.size(), 0);
        QCOMPARE(m_server->received.size(), 1);

        // Played again from the start, as a click is, it is not fetched again either.
        player->stop();
        QVERIFY(!startedPlaying(playing));
        player->setSource(m_server->url(QStringLiteral("/api/uploads/bgm.wav")));
        player->play();
        QTRY_VERIFY_WITH_TIMEOUT(startedPlaying(playing), kGenerousWaitMs);
        QCOMPARE(m_server->received.size(), 1);
    }

    // A game makes a player for every kind of effect, most of which a session never plays; a
    // pipeline's bus is watched by the event loop from the player's construction on. Players
    // without a sound open nothing, and the first sound plays at the volume and looping set before.
    void playersWithoutASoundOpenNoPipeline()
    {
        LoopbackServer::Answer answer = LoopbackServer::Answer::json(200, wavBytes(150));
        answer.headers = {{"Content-Type", "audio/wav"}};
        m_server->reply(answer);
        const auto openFiles = [] {
            return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size();
        };
        const qsizetype before = openFiles();
        std::vector<std::unique_ptr<platform::AudioPlayer>> players;
        for (int i = 0; i < 15; ++i) {
            players.emplace_back(m_factory->create(nullptr));
            players.back()->setVolume(0.25);
            players.back()->setLooping(true);
            players.back()->stop();
        }
        QCOMPARE(openFiles(), before);

        platform::AudioPlayer& first = *players.front();
        QSignalSpy playing(&first, &platform::AudioPlayer::playingChanged);
        first.setSource(m_server->url(QStringLiteral("/media/win.wav")));
        first.play();
        QTRY_VERIFY_WITH_TIMEOUT(startedPlaying(playing), kGenerousWaitMs);
        const auto* output = first.findChild<QAudioOutput*>();
        const auto* media = first.findChild<QMediaPlayer*>();
        QVERIFY(output && media);
        QCOMPARE(output->volume(), 0.25f);
        QCOMPARE(media->loops(), int(QMediaPlayer::Infinite));
    }

    // GStreamer reads a file on its own thread; bytes from memory it takes from the main thread,
    // a few kilobytes a call, through the whole sound at every loop. A fetched sound plays from a
    // file in a folder only this user can enter, one for players of the same bytes, removed with
    // the factory.
    void aFetchedSoundPlaysFromAFileOfItsBytes()
    {
        const QByteArray sound = wavBytes(150);
        LoopbackServer::Answer answer = LoopbackServer::Answer::json(200, sound);
        answer.headers = {{"Content-Type", "audio/wav"}};
        m_server->reply(answer);
        const auto playedFile = [](platform::AudioPlayer& player) {
            QSignalSpy playing(&player, &platform::AudioPlayer::playingChanged);
            player.play();
            if (!QTest::qWaitFor([&playing] { return startedPlaying(playing); }, kGenerousWaitMs))
                return QString();
            const auto* media = player.findChild<QMediaPlayer*>();
            return media && media->source().isLocalFile() ? media->source().toLocalFile() : QString();
        };
        std::unique_ptr<platform::AudioPlayer> music(m_factory->create(nullptr));
        std::unique_ptr<platform::AudioPlayer> again(m_factory->create(nullptr));
        music->setSource(m_server->url(QStringLiteral("/media/bgm.wav")));
        const QString file = playedFile(*music);
        QVERIFY(!file.isEmpty());
        QFile copy(file);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), sound);
        QCOMPARE(QFileInfo(QFileInfo(file).path()).permissions() &
                     (QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                      QFileDevice::ExeOther),
                 QFileDevice::Permissions());
        again->setSource(m_server->url(QStringLiteral("/media/bgm_copy.wav")));
        QCOMPARE(playedFile(*again), file);

        music.reset();
        again.reset();
        m_factory.reset();
        QVERIFY(!QFileInfo::exists(file));
    }

    void aFailedFetchIsReportedAndTriedAgainOnTheNextSource()
    {
        m_server->reply(404, R"({"success":false})");
        std::unique_ptr<platform::AudioPlayer> player(m_factory->create(nullptr));
        QSignalSpy errors(player.get(), &platform::AudioPlayer::errorOccurred);
        QSignalSpy playing(player.get(), &platform::AudioPlayer::playingChanged);
        const QString url = m_server->url(QStringLiteral("/api/uploads/missing.wav"));
        player->setSource(url);
        player->play();
        QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, kGenerousWaitMs);
        QCOMPARE(errors.first().first().toString(), QStringLiteral("HTTP status 404"));
        QVERIFY(!player->isPlaying());

        LoopbackServer::Answer answer = LoopbackServer::Answer::json(200, wavBytes(400));
        answer.headers = {{"Content-Type", "audio/wav"}};
        m_server->reply(answer);
        player->setSource(url);
        player->play();
        QTRY_VERIFY_WITH_TIMEOUT(startedPlaying(playing), kGenerousWaitMs);
        QCOMPARE(m_server->received.size(), 2);
        QCOMPARE(errors.size(), 1);
    }

    // A download ends with its player and with its source: destroyed, or given another source,
    // the player closes the connection long before the sound could have arrived.
    void aPlayerGoneOrGivenAnotherSourceAbandonsItsDownload_data()
    {
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("destroyed") << true;
        QTest::newRow("given another source") << false;
    }
    void aPlayerGoneOrGivenAnotherSourceAbandonsItsDownload()
    {
        QFETCH(bool, destroyed);
        // 8044 bytes at one every 20 ms: some 160 s.
        const QByteArray sound = wavBytes(500);
        m_server->reply(200, sound, LoopbackServer::Mode::Trickle, 20);
        std::unique_ptr<platform::AudioPlayer> player(m_factory->create(nullptr));
        player->setSource(m_server->url(QStringLiteral("/media/bgm.wav")));
        player->play();
        QTRY_COMPARE_WITH_TIMEOUT(m_server->received.size(), 1, kGenerousWaitMs);
        if (destroyed)
            player.reset();
        else
            player->setSource(QString());
        QTRY_COMPARE_WITH_TIMEOUT(m_server->closedAfterBytes.size(), 1, kGenerousWaitMs);
        QVERIFY2(m_server->closedAfterBytes.first() < sound.size() / 10,
                 qPrintable(QString::number(m_server->closedAfterBytes.first())));
    }

    // The transition pre-caches the game's music while it trickles in, and the game's player asks
    // for it before it is whole: one connection carries it to both, and the transition's screen
    // going does not take the player's download with it.
    void theTransitionAndTheGameShareOneDownloadOfTheMusic_data()
    {
        QTest::addColumn<bool>("transitionGoes");
        QTest::newRow("both stay") << false;
        QTest::newRow("the transition goes") << true;
    }
    void theTransitionAndTheGameShareOneDownloadOfTheMusic()
    {
        QFETCH(bool, transitionGoes);
        QTemporaryDir cacheRoot;
        QVERIFY(cacheRoot.isValid());
        // The production media path: its client with a disk cache, the picture loader and the players.
        auto env = std::make_unique<platform::Env>();
        env->setClock(std::make_unique<platform::RealClock>());
        env->installMedia(cacheRoot.path());
        platform::Env::install(std::move(env));
        // 524 bytes at one every 2 ms: over a second on the wire.
        LoopbackServer::Answer answer = LoopbackServer::Answer::json(200, wavBytes(30));
        answer.headers = {{"Content-Type", "audio/wav"}};
        answer.mode = LoopbackServer::Mode::Trickle;
        answer.trickleEveryMs = 2;
        m_server->reply(answer);
        const QString url = m_server->url(QStringLiteral("/media/game_bgm.wav"));

        auto transition = std::make_unique<QObject>();
        std::optional<bool> precached;
        const QCoro::Task<> precaching = precacheInto(url, transition.get(), &precached);
        QTRY_COMPARE_WITH_TIMEOUT(m_server->received.size(), 1, kGenerousWaitMs);
        std::unique_ptr<platform::AudioPlayer> player(platform::Env::get().audio().create(nullptr));
        QSignalSpy errors(player.get(), &platform::AudioPlayer::errorOccurred);
        QSignalSpy playing(player.get(), &platform::AudioPlayer::playingChanged);
        player->setSource(url);
        player->play();
        if (transitionGoes)
            transition.reset();
        QTRY_VERIFY_WITH_TIMEOUT(startedPlaying(playing), kGenerousWaitMs);
        // The pre-cache ends once the bytes are in (a sound is no picture).
        QTRY_VERIFY_WITH_TIMEOUT(precached.has_value(), kGenerousWaitMs);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.value(0).value(0).toString()));
        QCOMPARE(m_server->connections, 1);
        QCOMPARE(m_server->received.size(), 1);
        player.reset();
        platform::Env::uninstall();
    }

private:
    std::unique_ptr<platform::RealClock> m_clock;
    std::unique_ptr<platform::MediaAudioPlayerFactory> m_factory;
    std::unique_ptr<LoopbackServer> m_server;
};

QTEST_GUILESS_MAIN(TestAudioPlayer)
#include "test_audio_player.moc"
