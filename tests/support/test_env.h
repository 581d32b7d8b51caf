#pragma once

#include "fake_http_client.h"
#include "fake_platform.h"
#include "virtual_clock.h"

#include "platform/env.h"
#include "platform/image_loader.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// Installs a platform environment of fakes for one test and removes it afterwards.
// Create one per test function (init()/cleanup(), or on the stack).
class TestEnv final {
public:
    TestEnv();
    ~TestEnv();
    TestEnv(const TestEnv&) = delete;
    TestEnv& operator=(const TestEnv&) = delete;

    VirtualClock& clock() const { return *m_clock; }
    FakeHttpClient& http() const { return *m_http; }
    FakeSecureStore& secure() const { return *m_secure; }
    MemoryPreferences& prefs() const { return *m_prefs; }
    CapturingLog& log() const { return *m_log; }
    FakeFontLoader& fonts() const { return *m_fonts; }
    // The real picture loader, fetching through the fake HTTP client; also the cache limits.
    platform::ImageLoader& images() const { return *m_images; }
    platform::ImageLoader& imageCache() const { return *m_images; }
    FakeAudioFactory& audio() const { return *m_audio; }
    FakeUrlLauncher& urls() const { return *m_urls; }
    FakeClipboard& clipboard() const { return *m_clipboard; }

    // Runs a task to its end on the virtual clock (jumping from timer to timer).
    template <typename T>
    std::optional<T> await(QCoro::Task<T> task, qint64 maxMs = 600'000)
    {
        std::optional<T> result;
        bool finished = false;
        auto runner = [](QCoro::Task<T> t, std::optional<T>* out, bool* flag) -> QCoro::Task<> {
            *out = co_await std::move(t);
            *flag = true;
        };
        auto started = runner(std::move(task), &result, &finished);
        runUntil([&] { return finished; }, maxMs);
        return result;
    }
    bool await(QCoro::Task<> task, qint64 maxMs = 600'000);

    // As VirtualClock::runUntil, but also waits for work on the global thread pool (a document
    // decoded on a worker) whose result arrives as a posted event.
    bool runUntil(const std::function<bool()>& done, qint64 maxMs = 600'000);

private:
    VirtualClock* m_clock;
    FakeHttpClient* m_http;
    FakeSecureStore* m_secure;
    MemoryPreferences* m_prefs;
    CapturingLog* m_log;
    FakeFontLoader* m_fonts;
    platform::ImageLoader* m_images;
    FakeAudioFactory* m_audio;
    FakeUrlLauncher* m_urls;
    FakeClipboard* m_clipboard;
};
