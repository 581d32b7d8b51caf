#include "platform/env.h"

#include "platform/audio_player.h"
#include "platform/clock.h"
#include "platform/font_loader.h"
#include "platform/http_client.h"
#include "platform/image_loader.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"
#include "platform/sharing_http_client.h"
#include "platform/url_launcher.h"

#include <QStandardPaths>
#include <QtGlobal>

#include <utility>

namespace platform {

namespace {
constexpr qint64 kMediaDiskCacheBytes = 250LL * 1024 * 1024;

std::unique_ptr<Env>& current()
{
    static std::unique_ptr<Env> env;
    return env;
}

// Stand-ins while the environment goes: a sequence that a leaving facility resumes (its awaits
// finish as failed) may still send a request or read a key, and is refused at once.
class ClosedHttpClient final : public HttpClient {
public:
    QCoro::Task<HttpResponse> send(HttpRequest) override
    {
        HttpResponse response;
        response.error = http_errors::other(QStringLiteral("Operation canceled"));
        co_return response;
    }
};

class ClosedSecureStore final : public SecureStore {
public:
    QCoro::Task<SecureRead> read(QString) override { co_return SecureRead{}; }
    QCoro::Task<bool> write(QString, QString) override { co_return false; }
    QCoro::Task<bool> remove(QString) override { co_return false; }
};

// Destroys the facility in slot while a stand-in takes its place.
template <typename T> void retire(std::unique_ptr<T>& slot, std::unique_ptr<T> standIn)
{
    std::unique_ptr<T> leaving = std::exchange(slot, std::move(standIn));
    leaving.reset();
}
} // namespace

Env::Env() = default;

Env::~Env()
{
    // The facilities that hold awaits go first, each finishing what still waits on it, while the
    // log, preferences and clock the resumed sequences may use are all still in place.
    m_clipboard.reset();
    m_urlLauncher.reset();
    m_audio.reset();
    if (m_images && m_clock)
        retire(m_images, std::make_unique<ImageLoader>(std::make_unique<ClosedHttpClient>(), *m_clock));
    if (m_secureStore)
        retire<SecureStore>(m_secureStore, std::make_unique<ClosedSecureStore>());
    if (m_http)
        retire<HttpClient>(m_http, std::make_unique<ClosedHttpClient>());
    m_images.reset();
    m_secureStore.reset();
    m_http.reset();
    // Users of the clock go first, the clock last.
    m_fonts.reset();
    m_preferences.reset();
    m_log.reset();
    m_clock.reset();
}

Env& Env::get()
{
    Q_ASSERT_X(current(), "platform::Env::get", "no environment installed");
    return *current();
}

bool Env::isInstalled()
{
    return current() != nullptr;
}

void Env::install(std::unique_ptr<Env> env)
{
    current() = std::move(env);
}

void Env::uninstall()
{
    // Destroyed while still installed: sequences its facilities resume on their way out reach it.
    if (Env* env = current().get()) {
        delete env;
        current().release();
    }
}

ImageCacheLimits& Env::imageCache() const
{
    return *m_images;
}

std::unique_ptr<Env> Env::createReal()
{
    auto env = std::make_unique<Env>();
    env->setClock(std::make_unique<RealClock>());
    env->setLog(std::make_unique<DebugLog>());
    env->setHttp(std::make_unique<NetworkHttpClient>(env->clock()));
    env->setSecureStore(std::make_unique<SparingSecureStore>(
        std::make_unique<KeychainSecureStore>(env->clock(), QStringLiteral("Velmora"))));
    env->setPreferences(std::make_unique<SettingsPreferences>());
    env->setFonts(std::make_unique<QtFontLoader>());
    env->installMedia(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
    env->setUrlLauncher(std::make_unique<DesktopUrlLauncher>());
    env->setClipboard(std::make_unique<GuiClipboard>());
    return env;
}

void Env::setClock(std::unique_ptr<Clock> v) { m_clock = std::move(v); }
void Env::setHttp(std::unique_ptr<HttpClient> v) { m_http = std::move(v); }
void Env::setMedia(std::unique_ptr<HttpClient> v) { m_media = std::move(v); }

void Env::installMedia(const QString& cacheRoot)
{
    // Media come through a client of their own: a disk cache, and never the API's headers.
    auto media = std::make_unique<NetworkHttpClient>(clock(), http_limits::kMediaReplyBytes);
    media->useDiskCache(cacheRoot + QStringLiteral("/media"), kMediaDiskCacheBytes);
    // The loader and the players go first: they hold the client being replaced.
    m_images.reset();
    m_audio.reset();
    // The transition's pre-caching and the game's players ask for the same files: one download each.
    m_media = std::make_unique<SharingHttpClient>(std::move(media), clock());
    m_images = std::make_unique<ImageLoader>(*m_media, clock());
    m_audio = std::make_unique<MixerAudioPlayerFactory>(*m_media);
}
void Env::setSecureStore(std::unique_ptr<SecureStore> v) { m_secureStore = std::move(v); }
void Env::setPreferences(std::unique_ptr<Preferences> v) { m_preferences = std::move(v); }
void Env::setLog(std::unique_ptr<Log> v) { m_log = std::move(v); }
void Env::setFonts(std::unique_ptr<FontLoader> v) { m_fonts = std::move(v); }
void Env::setImages(std::unique_ptr<ImageLoader> v) { m_images = std::move(v); }
void Env::setAudio(std::unique_ptr<AudioPlayerFactory> v) { m_audio = std::move(v); }
void Env::setUrlLauncher(std::unique_ptr<UrlLauncher> v) { m_urlLauncher = std::move(v); }
void Env::setClipboard(std::unique_ptr<Clipboard> v) { m_clipboard = std::move(v); }

} // namespace platform
