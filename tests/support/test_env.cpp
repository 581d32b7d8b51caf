/*
 * Builds an Env of fakes around one VirtualClock and keeps raw pointers to each fake for the
 * accessors before installing it. The destructor flushes the clock, then uninstalls. await wraps a
 * task in a runner coroutine that raises a flag, and runUntil advances the virtual clock while
 * waiting for thread-pool workers until that flag or another condition holds.
 */
#include "test_env.h"

#include "generous_wait.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QThreadPool>

TestEnv::TestEnv()
{
    auto env = std::make_unique<platform::Env>();
    auto clock = std::make_unique<VirtualClock>();
    m_clock = clock.get();
    env->setClock(std::move(clock));
    // The HTTP fake, the secure-store fake and the image loader all time their work on this same
    // clock.
    auto http = std::make_unique<FakeHttpClient>(*m_clock);
    m_http = http.get();
    env->setHttp(std::move(http));
    auto secure = std::make_unique<FakeSecureStore>(*m_clock);
    m_secure = secure.get();
    env->setSecureStore(std::move(secure));
    auto prefs = std::make_unique<MemoryPreferences>();
    m_prefs = prefs.get();
    env->setPreferences(std::move(prefs));
    auto log = std::make_unique<CapturingLog>();
    m_log = log.get();
    env->setLog(std::move(log));
    auto fonts = std::make_unique<FakeFontLoader>();
    m_fonts = fonts.get();
    env->setFonts(std::move(fonts));
    auto images = std::make_unique<platform::ImageLoader>(*m_http, *m_clock);
    m_images = images.get();
    env->setImages(std::move(images));
    auto audio = std::make_unique<FakeAudioFactory>();
    m_audio = audio.get();
    env->setAudio(std::move(audio));
    auto urls = std::make_unique<FakeUrlLauncher>();
    m_urls = urls.get();
    env->setUrlLauncher(std::move(urls));
    auto clipboard = std::make_unique<FakeClipboard>();
    m_clipboard = clipboard.get();
    env->setClipboard(std::move(clipboard));
    platform::Env::install(std::move(env));
}

TestEnv::~TestEnv()
{
    // Work still held by the clock is delivered while the fakes are installed.
    m_clock->flush();
    platform::Env::uninstall();
}

bool TestEnv::await(QCoro::Task<> task, qint64 maxMs)
{
    bool finished = false;
    // The runner raises the flag only after the task ends. started keeps it alive, and false comes
    // back when the virtual or real limit passes first.
    auto runner = [](QCoro::Task<> t, bool* flag) -> QCoro::Task<> {
        co_await std::move(t);
        *flag = true;
    };
    auto started = runner(std::move(task), &finished);
    runUntil([&] { return finished; }, maxMs);
    return finished;
}

bool TestEnv::runUntil(const std::function<bool()>& done, qint64 maxMs)
{
    // The virtual limit is maxMs past the current virtual time; the real limit is 4 × 30000 =
    // 120000 ms.
    const qint64 limit = m_clock->now() + maxMs;
    // Virtual time costs real time too (painting, decoding), which a busy machine stretches.
    const QDeadlineTimer realLimit(4 * kGenerousWaitMs);
    QThreadPool* pool = QThreadPool::globalInstance();
    // The clock stops early when nothing is due; the step below then waits for pool workers whose
    // results may restart progress.
    while (!m_clock->runUntil(done, limit - m_clock->now())) {
        if (m_clock->now() >= limit || realLimit.hasExpired())
            return false;
        // Polls in 1 ms sleeps, bounded by the real limit.
        while (pool->activeThreadCount() > 0 && !realLimit.hasExpired())
            QThread::msleep(1);
        // A worker that finished posted its result; deliver it before judging progress.
        m_clock->flush();
        if (done())
            return true;
        // Stalled: no worker running and nextDueIn negative, so no timer is pending.
        if (pool->activeThreadCount() == 0 && m_clock->nextDueIn() < 0)
            return false; // nothing left that could make progress
    }
    return true;
}
