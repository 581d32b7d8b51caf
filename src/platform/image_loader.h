#pragma once

#include "platform/image_cache.h"
#include "platform/lru_cache.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

class Clock;
class HttpClient;

// Where a picture comes from: a network address ("http(s)://..." or a "data:" URI) or a packaged
// name ("assets/..."), which is read from the Qt resources only.
struct ImageSource {
    enum class Kind { Network, Packaged };
    Kind kind = Kind::Network;
    QString address;

    static ImageSource network(const QString& url) { return {Kind::Network, url}; }
    static ImageSource packaged(const QString& name) { return {Kind::Packaged, name}; }
    bool operator==(const ImageSource&) const = default;
};

// A load's outcome: the decoded picture, or the error text of a failed load.
struct ImageResult {
    QImage image;
    QString error;

    bool ok() const { return error.isEmpty(); }
    static ImageResult failure(const QString& error) { return {QImage(), error}; }
};

// The one path to pictures. Network bytes come through its HttpClient (in production a client
// with a disk cache of its own, sending no credentials). Decoded pictures are kept in a
// process-wide LRU bounded by a count and a byte budget; an entry is an address at a decode width
// (0: full size; a wider picture is scaled down to the width, a narrower one is kept as it is).
// Views waiting for the same address share one fetch, which is abandoned (its connection closed)
// once every object that asked for it is gone: a screen's requests end with the screen.
class ImageLoader final : public QObject, public ImageCacheLimits {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImageLoader)
public:
    using Callback = std::function<void(const ImageResult&)>;

    ImageLoader(HttpClient& http, Clock& clock, QObject* parent = nullptr);
    ImageLoader(std::unique_ptr<HttpClient> ownHttp, Clock& clock, QObject* parent = nullptr);
    ~ImageLoader() override;

    // The result at once when no fetch is needed: a cached picture, or a packaged or "data:"
    // picture decoded now (and cached). Null when the picture must be fetched.
    std::optional<ImageResult> tryNow(const ImageSource& source, int decodeWidth = 0);
    // Delivers the result to done later, from the event loop, unless context is gone by then.
    // The fetch is context's too: it ends when no one who asked for it is left.
    void request(const ImageSource& source, int decodeWidth, QObject* context, Callback done);
    QCoro::Task<ImageResult> load(ImageSource source, int decodeWidth = 0);
    // Loads into the cache, waiting at most boundMs (0: no bound); a load still running at the
    // bound goes on unobserved while owner lives (without one, as long as the loader does), and
    // a load owner leaves ends the wait as failed. True when the picture is cached.
    QCoro::Task<bool> precache(ImageSource source, int decodeWidth, int boundMs, QObject* owner = nullptr);

    void setLimits(int maxCount, qint64 maxBytes) override;
    int maxCount() const override { return m_cache.maxCount(); }
    qint64 maxBytes() const override { return m_cache.maxBytes(); }

    // Forgets the packaged pictures no view holds any more. They come from the resources, so one
    // asked for again is decoded again, never fetched.
    void releaseUnheldPackaged();

    int cachedCount() const { return m_cache.count(); }
    qint64 cachedBytes() const { return m_cache.bytes(); }
    bool isCached(const ImageSource& source, int decodeWidth = 0) const;
    // Fetches in flight (one per address).
    int pendingFetches() const { return static_cast<int>(m_fetches.size()); }

    // The cache key of a picture; exposed for tests.
    static QString cacheKey(const ImageSource& source, int decodeWidth);

private:
    struct Waiter {
        int decodeWidth = 0;
        // Where the result goes: a view, or the loader for its own waits.
        QPointer<QObject> context;
        // Who wants the picture.
        QPointer<QObject> owner;
        Callback done;
    };
    struct Fetch {
        quint64 id = 0;
        QList<Waiter> waiters;
        // Its destruction abandons the exchange.
        QPointer<QObject> ticket;
    };

    std::optional<ImageResult> fromCache(const QString& key);
    ImageResult decodeLocal(const ImageSource& source, int decodeWidth);
    void store(const QString& key, const QImage& image);
    void enqueue(const ImageSource& source, int decodeWidth, QObject* context, QObject* owner, Callback done);
    void watchOwner(QObject* owner);
    void sweepSoon();
    // Abandons every fetch whose owners are all gone; the loader's own waits on it end as failed.
    void sweep();
    QCoro::Task<> fetch(QString url, quint64 id);
    void deliver(const QString& url, const QByteArray& bytes, const QString& error);

    std::unique_ptr<HttpClient> m_ownHttp;
    HttpClient& m_http;
    Clock& m_clock;
    LruCache<QString, QImage> m_cache{kDefaultMaxCount, kDefaultMaxBytes};
    QHash<QString, Fetch> m_fetches;
    quint64 m_lastFetchId = 0;
    // Owners whose destruction the loader listens for (other than itself).
    QSet<const QObject*> m_watchedOwners;
    bool m_sweepQueued = false;
};

// Pure steps of the loader, exposed for tests.
namespace image_rules {
// A packaged name maps to ":/assets/..." only when it begins exactly with "assets/" and has no
// "..", backslash or empty segment; anything else maps to nothing.
QString resourcePathOf(const QString& packagedName);
// The bytes of a "data:" URI (base64 or percent-encoded), or nothing when it is malformed.
std::optional<QByteArray> dataUriBytes(const QString& uri);
// Decodes bytes, scaled down to decodeWidth when wider (0: full size).
ImageResult decode(const QByteArray& bytes, int decodeWidth);
} // namespace image_rules

} // namespace platform
