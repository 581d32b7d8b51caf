#include "generous_wait.h"
#include "loopback_server.h"

#include "platform/audio_player.h"
#include "platform/clock.h"
#include "platform/env.h"
#include "platform/http_client.h"
#include "platform/image_loader.h"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <SDL_mixer.h>

#include <sched.h>

namespace {

// A constant level as a 16-bit stereo WAV of ms milliseconds at the output's own rate, so the
// mixer's output carries the level times the volume, exactly.
QByteArray wavBytes(int ms, qint16 level = 8000)
{
    const quint32 frames = 44100 * quint32(ms) / 1000;
    const quint32 dataBytes = frames * 4;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(2) << quint32(44100) << quint32(44100 * 4) << quint16(4)
        << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (quint32 i = 0; i < frames * 2; ++i)
        out << level;
    return bytes;
}

LoopbackServer::Answer wavAnswer(const QByteArray& bytes)
{
    LoopbackServer::Answer answer = LoopbackServer::Answer::json(200, bytes);
    answer.headers = {{"Content-Type", "audio/wav"}};
    return answer;
}

// Pre-caches the address as the transition screen does, for owner; *out is the outcome.
QCoro::Task<> precacheInto(QString url, QObject* owner, std::optional<bool>* out)
{
    QCoro::Task<bool> pending =
        platform::Env::get().images().precache(platform::ImageSource::network(url), 0, 0, owner);
    const bool cached = co_await std::move(pending);
    *out = cached;
}

// True while the player reports that it plays.
bool startedPlaying(const QSignalSpy& playing)
{
    return !playing.isEmpty() && playing.last().first().toBool();
}

// True once the player has reported that it plays: a short sound may have run out since.
bool hasPlayed(const QSignalSpy& playing)
{
    return playing.contains(QVariantList{true});
}

// The loudest sample of each buffer the mixer hands to its output, read on the audio thread.
class OutputProbe final {
public:
    OutputProbe() { Mix_SetPostMix(&OutputProbe::take, this); }
    ~OutputProbe() { Mix_SetPostMix(nullptr, nullptr); }
    OutputProbe(const OutputProbe&) = delete;
    OutputProbe& operator=(const OutputProbe&) = delete;

    // The level of the latest buffer, once buffers mixed after this call all show the same.
    bool settlesAt(int level) const
    {
        const int from = m_buffers.load();
        return QTest::qWaitFor(
            [&] { return m_buffers.load() > from + 2 && m_lastPeak.load() == level && m_stablePeak.load(); },
            kGenerousWaitMs);
    }

private:
    static void SDLCALL take(void* self, Uint8* stream, int length)
    {
        auto& probe = *static_cast<OutputProbe*>(self);
        const auto* samples = reinterpret_cast<const qint16*>(stream);
        int peak = 0;
        bool even = true;
        for (int i = 0; i < length / 2; ++i) {
            const int level = std::abs(int(samples[i]));
            even = even && (i == 0 || level == peak);
            peak = std::max(peak, level);
        }
        probe.m_stablePeak.store(even && probe.m_lastPeak.load() == peak);
        probe.m_lastPeak.store(peak);
        ++probe.m_buffers;
    }

    std::atomic<int> m_lastPeak{-1};
    std::atomic<bool> m_stablePeak{false};
    std::atomic<int> m_buffers{0};
};

// Regular files this process has open.
QStringList openFiles()
{
    QStringList files;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System)) {
        const QFileInfo target(fd.symLinkTarget());
        if (target.isFile())
            files.append(target.filePath());
    }
    return files;
}

// Ends the process, as a failure, once the main thread has not beaten for stallMs while this
// thread kept its own time: a deadlocked main thread can report nothing itself.
class StallWatch final {
public:
    explicit StallWatch(int stallMs) : m_thread([this, stallMs] { watch(stallMs); }) {}
    ~StallWatch()
    {
        m_done.store(true);
        m_thread.join();
    }
    StallWatch(const StallWatch&) = delete;
    StallWatch& operator=(const StallWatch&) = delete;

    void beat() { ++m_beats; }

private:
    void watch(int stallMs)
    {
        using std::chrono::milliseconds;
        using std::chrono::steady_clock;
        int seen = m_beats.load();
        qint64 quietMs = 0;
        steady_clock::time_point last = steady_clock::now();
        while (!m_done.load()) {
            std::this_thread::sleep_for(milliseconds(50));
            const steady_clock::time_point now = steady_clock::now();
            const qint64 sleptMs = std::chrono::duration_cast<milliseconds>(now - last).count();
            last = now;
            const int beats = m_beats.load();
            if (beats != seen) {
                seen = beats;
                quietMs = 0;
            } else if (sleptMs < 500) {
                // A longer sleep means the whole process stood still (a busy machine): not counted.
                quietMs += sleptMs;
            }
            if (quietMs > stallMs) {
                std::fprintf(stderr, "FAIL! the main thread stood still for over %d ms\n", stallMs);
                std::fflush(stderr);
                std::_Exit(1);
            }
        }
    }

    std::atomic<int> m_beats{0};
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

// Every thread of the process on one core while it lives, threads made meanwhile too: the main
// thread and the audio threads then take turns, the interleaving that once left a source change
// waiting for good.
class OneCore final {
public:
    OneCore()
    {
        CPU_ZERO(&m_before);
        // Without the process's own set nothing is pinned, and nothing restored.
        m_pinned = sched_getaffinity(0, sizeof m_before, &m_before) == 0;
        if (!m_pinned)
            return;
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &m_before)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        applyToEveryThread(one);
    }
    ~OneCore()
    {
        if (m_pinned)
            applyToEveryThread(m_before);
    }
    OneCore(const OneCore&) = delete;
    OneCore& operator=(const OneCore&) = delete;

private:
    static void applyToEveryThread(const cpu_set_t& cpus)
    {
        const QStringList tasks =
            QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& task : tasks)
            sched_setaffinity(pid_t(task.toInt()), sizeof cpus, &cpus);
    }

    cpu_set_t m_before;
    bool m_pinned = false;
};

// Answers every request with the bytes of its path, as a media client with the sounds on disk
// does, always after an event-loop turn.
class MemoryMediaClient final : public platform::HttpClient {
public:
    explicit MemoryMediaClient(platform::Clock& clock) : m_clock(clock) {}
    QCoro::Task<platform::HttpResponse> send(platform::HttpRequest request) override
    {
        const QString path = request.url.path();
        co_await m_clock.sleep(1);
        platform::HttpResponse response;
        response.status = 200;
        response.body = files.value(path);
        co_return response;
    }

    QHash<QString, QByteArray> files;

private:
    platform::Clock& m_clock;
};

} // namespace

// The real players on the game mixer, fed by a raw server on the loopback interface; the suite
// runs them on SDL's silent output, which plays in real time.
class TestAudioPlayer final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<platform::RealClock>();
        m_factory = std::make_unique<platform::MixerAudioPlayerFactory>(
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
        m_server->reply(wavAnswer(wavBytes(150)));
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

    // A game makes a player for every kind of effect and sets their volume and looping before
    // any sound: those players open nothing, and the first sound plays at what was set, looping.
    // Nothing is written to disk on the way.
    void theVolumeAndLoopingSetBeforeTheFirstSoundApplyToIt()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QByteArray oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp.path().toUtf8());
        m_server->reply(wavAnswer(wavBytes(150, 16000)));
        const QStringList filesBefore = openFiles();
        std::vector<std::unique_ptr<platform::AudioPlayer>> players;
        for (int i = 0; i < 15; ++i) {
            players.emplace_back(m_factory->create(nullptr));
            players.back()->setVolume(0.25);
            players.back()->setLooping(true);
            players.back()->stop();
        }
        platform::AudioPlayer& first = *players.front();
        QSignalSpy playing(&first, &platform::AudioPlayer::playingChanged);
        QSignalSpy finished(&first, &platform::AudioPlayer::finished);
        const OutputProbe output;
        first.setSource(m_server->url(QStringLiteral("/media/win.wav")));
        first.play();
        QTRY_VERIFY_WITH_TIMEOUT(startedPlaying(playing), kGenerousWaitMs);
        QVERIFY(output.settlesAt(4000));
        // Past four rounds of the sound it still plays.
        QTest::qWait(600);
        QVERIFY(first.isPlaying());
        QCOMPARE(finished.size(), 0);
        QVERIFY(output.settlesAt(4000));

        first.setVolume(0.5);
        QVERIFY(output.settlesAt(8000));
        QCOMPARE(openFiles(), filesBefore);
        QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        qputenv("TMPDIR", oldTemp);
    }

    // A sound that runs out finishes once and goes silent; played again it starts anew. A paused
    // sound stands still and resumes; a stopped one never reports an end.
    void aSoundFinishesPausesResumesAndStops()
    {
        m_server->reply(wavAnswer(wavBytes(300)));
        std::unique_ptr<platform::AudioPlayer> player(m_factory->create(nullptr));
        QSignalSpy finished(player.get(), &platform::AudioPlayer::finished);
        QSignalSpy playing(player.get(), &platform::AudioPlayer::playingChanged);
        const OutputProbe output;
        player->setSource(m_server->url(QStringLiteral("/media/spin.wav")));
        player->play();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kGenerousWaitMs);
        QCOMPARE(playing.size(), 2);
        QCOMPARE(playing.last().first().toBool(), false);
        QVERIFY(!player->isPlaying());
        QVERIFY(output.settlesAt(0));

        player->play();
        QVERIFY(startedPlaying(playing));
        QVERIFY(output.settlesAt(8000));
        player->pause();
        QVERIFY(!player->isPlaying());
        QCOMPARE(playing.last().first().toBool(), false);
        QVERIFY(output.settlesAt(0));
        // Twice the sound's length, paused: it has not run out.
        QTest::qWait(600);
        QCOMPARE(finished.size(), 1);
        player->play();
        QVERIFY(player->isPlaying());
        QVERIFY(output.settlesAt(8000));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, kGenerousWaitMs);

        player->play();
        QVERIFY(output.settlesAt(8000));
        player->stop();
        QVERIFY(!player->isPlaying());
        QVERIFY(output.settlesAt(0));
        QTest::qWait(600);
        QCOMPARE(finished.size(), 2);

        // Started again while the end of its last play is still on its way to the main thread:
        // that end is not this play's.
        player->play();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        player->stop();
        player->setLooping(true);
        player->play();
        QTest::qWait(400);
        QCOMPARE(finished.size(), 2);
        QVERIFY(player->isPlaying());
        QVERIFY(output.settlesAt(8000));
    }

    // Players of the same bytes play them together; other bytes of the very same length stay a
    // sound of their own.
    void playersOfOneSoundPlayItTogetherAndOtherBytesStayTheirOwn()
    {
        m_server->replyOnce(wavAnswer(wavBytes(400, 3000)));
        m_server->replyOnce(wavAnswer(wavBytes(400, 3000)));
        m_server->replyOnce(wavAnswer(wavBytes(400, 5000)));
        std::unique_ptr<platform::AudioPlayer> one(m_factory->create(nullptr));
        std::unique_ptr<platform::AudioPlayer> two(m_factory->create(nullptr));
        std::unique_ptr<platform::AudioPlayer> other(m_factory->create(nullptr));
        QSignalSpy twoPlaying(two.get(), &platform::AudioPlayer::playingChanged);
        QSignalSpy otherPlaying(other.get(), &platform::AudioPlayer::playingChanged);
        for (platform::AudioPlayer* player : {one.get(), two.get(), other.get()})
            player->setLooping(true);
        one->setSource(m_server->url(QStringLiteral("/media/coin.wav")));
        two->setSource(m_server->url(QStringLiteral("/media/coin_copy.wav")));
        other->setSource(m_server->url(QStringLiteral("/media/bell.wav")));
        const OutputProbe output;
        one->play();
        QVERIFY(output.settlesAt(3000));
        two->play();
        QTRY_VERIFY_WITH_TIMEOUT(startedPlaying(twoPlaying), kGenerousWaitMs);
        QVERIFY(output.settlesAt(6000));
        one->stop();
        two->stop();
        other->play();
        QTRY_VERIFY_WITH_TIMEOUT(startedPlaying(otherPlaying), kGenerousWaitMs);
        QVERIFY(output.settlesAt(5000));
    }

    // A player destroyed while its sound plays silences it, and nothing of that play reaches the
    // player that takes its channel next, whenever the end would have come: before the player
    // went, or after, its end still on its way to the main thread.
    void aPlayerDestroyedWhilePlayingStopsItsSound()
    {
        m_server->reply(wavAnswer(wavBytes(60)));
        const QString url = m_server->url(QStringLiteral("/media/tick.wav"));
        const OutputProbe output;
        for (int round = 0; round < 12; ++round) {
            std::unique_ptr<platform::AudioPlayer> doomed(m_factory->create(nullptr));
            QSignalSpy playing(doomed.get(), &platform::AudioPlayer::playingChanged);
            doomed->setSource(url);
            doomed->play();
            QVERIFY(QTest::qWaitFor([&] { return hasPlayed(playing); }, kGenerousWaitMs));
            // The main thread busy from before the sound's end to well after it.
            std::this_thread::sleep_for(std::chrono::milliseconds(round * 15));
            doomed.reset();

            std::unique_ptr<platform::AudioPlayer> next(m_factory->create(nullptr));
            QSignalSpy finished(next.get(), &platform::AudioPlayer::finished);
            QSignalSpy nextPlaying(next.get(), &platform::AudioPlayer::playingChanged);
            next->setLooping(true);
            next->setSource(url);
            next->play();
            QTRY_VERIFY_WITH_TIMEOUT(startedPlaying(nextPlaying), kGenerousWaitMs);
            QTest::qWait(150);
            QCOMPARE(finished.size(), 0);
            QVERIFY(next->isPlaying());
            QVERIFY(output.settlesAt(8000));
        }

        std::unique_ptr<platform::AudioPlayer> looping(m_factory->create(nullptr));
        QSignalSpy playing(looping.get(), &platform::AudioPlayer::playingChanged);
        looping->setLooping(true);
        looping->setSource(url);
        looping->play();
        QTRY_VERIFY_WITH_TIMEOUT(startedPlaying(playing), kGenerousWaitMs);
        looping.reset();
        QVERIFY(output.settlesAt(0));
    }

    // Bytes that are no sound are refused once, without a stall: the same source again is not
    // decoded anew, another player of the same bytes hears it at once, and the next sound plays.
    void bytesThatAreNoSoundAreRefusedOnceAndTheNextSoundPlays()
    {
        QByteArray garbage(30 * 1024, Qt::Uninitialized);
        QRandomGenerator generator(46);
        for (char& byte : garbage)
            byte = char(generator.bounded(256));
        m_server->replyOnce(LoopbackServer::Answer::json(200, garbage));
        m_server->replyOnce(LoopbackServer::Answer::json(200, garbage));
        m_server->reply(wavAnswer(wavBytes(100)));
        std::unique_ptr<platform::AudioPlayer> player(m_factory->create(nullptr));
        std::unique_ptr<platform::AudioPlayer> again(m_factory->create(nullptr));
        QSignalSpy errors(player.get(), &platform::AudioPlayer::errorOccurred);
        QSignalSpy againErrors(again.get(), &platform::AudioPlayer::errorOccurred);
        QSignalSpy playing(player.get(), &platform::AudioPlayer::playingChanged);
        const QString url = m_server->url(QStringLiteral("/media/broken.mp3"));
        player->setSource(url);
        player->play();
        QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, kGenerousWaitMs);
        QCOMPARE(errors.first().first().toString(), QStringLiteral("Unrecognized audio format"));
        QVERIFY(!player->isPlaying());
        player->setSource(url);
        player->play();
        QVERIFY(!player->isPlaying());
        again->setSource(m_server->url(QStringLiteral("/media/broken_copy.mp3")));
        again->play();
        QTRY_COMPARE_WITH_TIMEOUT(againErrors.size(), 1, kGenerousWaitMs);
        QCOMPARE(againErrors.first().first().toString(), QStringLiteral("Unrecognized audio format"));
        QCOMPARE(m_server->received.size(), 2);

        player->setSource(m_server->url(QStringLiteral("/media/click.wav")));
        player->play();
        QTRY_VERIFY_WITH_TIMEOUT(hasPlayed(playing), kGenerousWaitMs);
        QCOMPARE(errors.size(), 1);
    }

    // Twenty players given other sounds again and again, as a game's effects are, all on one core:
    // the main thread never stands still (a player's source change once deadlocked it for good).
    void theMainThreadNeverStallsWhilePlayersChangeSounds()
    {
#ifndef DEMO_MEDIA_DIR
        QSKIP("needs the demo sounds");
#else
        auto media = std::make_unique<MemoryMediaClient>(*m_clock);
        QStringList urls;
        const QDir sounds(QStringLiteral(DEMO_MEDIA_DIR "/sounds"));
        for (const QFileInfo& sound : sounds.entryInfoList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Size)) {
            QFile file(sound.filePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString path = QStringLiteral("/sounds/") + sound.fileName();
            media->files.insert(path, file.readAll());
            urls.append(QStringLiteral("http://127.0.0.1:9/") + path.mid(1));
        }
        // The effects, not the musics.
        urls = urls.mid(6);
        QVERIFY(urls.size() >= 10);
        m_factory = std::make_unique<platform::MixerAudioPlayerFactory>(std::move(media));
        std::vector<std::unique_ptr<platform::AudioPlayer>> players;
        std::vector<std::unique_ptr<QSignalSpy>> errors;
        std::vector<std::unique_ptr<QSignalSpy>> playing;
        for (int i = 0; i < 20; ++i) {
            players.emplace_back(m_factory->create(nullptr));
            errors.push_back(std::make_unique<QSignalSpy>(players.back().get(), &platform::AudioPlayer::errorOccurred));
            playing.push_back(
                std::make_unique<QSignalSpy>(players.back().get(), &platform::AudioPlayer::playingChanged));
        }
        const OneCore oneCore;
        StallWatch watch(2000);
        QElapsedTimer elapsed;
        elapsed.start();
        int round = 0;
        while (elapsed.elapsed() < 30'000) {
            for (int i = 0; i < int(players.size()); ++i) {
                players[i]->setSource(urls.at((round + i) % urls.size()));
                players[i]->play();
                watch.beat();
            }
            ++round;
            QTest::qWait(20);
            watch.beat();
        }
        for (int i = 0; i < int(players.size()); ++i) {
            QVERIFY2(errors[i]->isEmpty(), qPrintable(errors[i]->value(0).value(0).toString()));
            QVERIFY(hasPlayed(*playing[i]));
        }
        players.clear();
        qInfo("%d rounds of 20 source changes", round);
#endif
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

        m_server->reply(wavAnswer(wavBytes(400)));
        player->setSource(url);
        player->play();
        QTRY_VERIFY_WITH_TIMEOUT(hasPlayed(playing), kGenerousWaitMs);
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
        // 88 kB at one byte every 20 ms: half an hour.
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
        // 220 bytes at one every 2 ms: the player asks long before the last.
        LoopbackServer::Answer answer = wavAnswer(wavBytes(1));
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
        QTRY_VERIFY_WITH_TIMEOUT(hasPlayed(playing), kGenerousWaitMs);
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
    std::unique_ptr<platform::MixerAudioPlayerFactory> m_factory;
    std::unique_ptr<LoopbackServer> m_server;
};

QTEST_GUILESS_MAIN(TestAudioPlayer)
#include "test_audio_player.moc"
