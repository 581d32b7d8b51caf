#pragma once

#include <memory>

class QString;

namespace platform {

class AudioPlayerFactory;
class Clipboard;
class Clock;
class FontLoader;
class HttpClient;
class ImageCacheLimits;
class ImageLoader;
class Log;
class Preferences;
class SecureStore;
class UrlLauncher;

// The process-wide holder of the platform facilities. main installs the real ones;
// each test installs fakes afresh.
class Env final {
public:
    Env();
    ~Env();
    Env(const Env&) = delete;
    Env& operator=(const Env&) = delete;

    static Env& get();
    static bool isInstalled();
    // Takes ownership; replaces (and destroys) the previous environment.
    static void install(std::unique_ptr<Env> env);
    static void uninstall();

    // The production facilities (needs a QGuiApplication for the clipboard).
    static std::unique_ptr<Env> createReal();

    Clock& clock() const { return *m_clock; }
    // The API's client: no disk cache.
    HttpClient& http() const { return *m_http; }
    // The media client that pictures, sounds and game fonts share, so that a file fetched by one
    // (the transition's pre-caching) is on disk for the others. Without one of its own the API's
    // client serves (tests script both on one fake).
    HttpClient& media() const { return m_media ? *m_media : *m_http; }
    SecureStore& secureStore() const { return *m_secureStore; }
    Preferences& preferences() const { return *m_preferences; }
    Log& log() const { return *m_log; }
    FontLoader& fonts() const { return *m_fonts; }
    // The picture loader, which is also the holder of the picture cache's limits.
    ImageLoader& images() const { return *m_images; }
    ImageCacheLimits& imageCache() const;
    AudioPlayerFactory& audio() const { return *m_audio; }
    UrlLauncher& urlLauncher() const { return *m_urlLauncher; }
    Clipboard& clipboard() const { return *m_clipboard; }

    void setClock(std::unique_ptr<Clock> v);
    void setHttp(std::unique_ptr<HttpClient> v);
    void setMedia(std::unique_ptr<HttpClient> v);
    // The production media client with its disk cache under cacheRoot, and the picture loader and
    // sound players on it.
    void installMedia(const QString& cacheRoot);
    void setSecureStore(std::unique_ptr<SecureStore> v);
    void setPreferences(std::unique_ptr<Preferences> v);
    void setLog(std::unique_ptr<Log> v);
    void setFonts(std::unique_ptr<FontLoader> v);
    void setImages(std::unique_ptr<ImageLoader> v);
    void setAudio(std::unique_ptr<AudioPlayerFactory> v);
    void setUrlLauncher(std::unique_ptr<UrlLauncher> v);
    void setClipboard(std::unique_ptr<Clipboard> v);

private:
    // Declared first so it is destroyed last: the others may own timers of the clock.
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<Log> m_log;
    std::unique_ptr<HttpClient> m_http;
    // Before the loader and the players, which hold it: destroyed after them.
    std::unique_ptr<HttpClient> m_media;
    std::unique_ptr<SecureStore> m_secureStore;
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<FontLoader> m_fonts;
    std::unique_ptr<ImageLoader> m_images;
    std::unique_ptr<AudioPlayerFactory> m_audio;
    std::unique_ptr<UrlLauncher> m_urlLauncher;
    std::unique_ptr<Clipboard> m_clipboard;
};

} // namespace platform
