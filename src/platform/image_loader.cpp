/*
 * Turns picture sources (packaged resource names, data URIs and http(s) addresses) into decoded
 * QImages, kept in a cache keyed by address and decode width. Local sources are decoded at once by
 * tryNow. Network sources share one fetch per address in m_fetches, and deliver answers that
 * fetch's waiters once per width. Each fetch holds a ticket object whose deletion cancels its HTTP
 * exchange; when an owner is destroyed, a sweep is queued that drops fetches left with no living
 * owner. load and precache wrap the callback path as awaitable coroutines.
 */
#include "platform/image_loader.h"

#include "platform/clock.h"
#include "platform/eventual.h"
#include "platform/http_client.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QImageReader>
#include <QUrl>

#include <algorithm>

namespace platform {

namespace {

bool isHttpUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

// Cache keys of packaged pictures begin with it.
const QLatin1String kPackagedKey("asset:");

// Only a Network source counts; a Packaged name that happens to begin with "data:" is not treated
// as a data URI.
bool isDataUri(const ImageSource& source)
{
    return source.kind == ImageSource::Kind::Network && source.address.startsWith(u"data:", Qt::CaseInsensitive);
}

} // namespace

namespace image_rules {

// Maps "assets/icons/a.png" to ":/assets/icons/a.png". A backslash, a NUL character, or any empty,
// "." or ".." segment ("assets//a.png", "assets/../x") gives an empty string, which callers read
// as a refusal.
QString resourcePathOf(const QString& packagedName)
{
    static const QString prefix = QStringLiteral("assets/");
    if (!packagedName.startsWith(prefix) || packagedName.contains(u'\\') || packagedName.contains(QChar()))
        return {};
    const QStringList segments = packagedName.split(u'/');
    for (const QString& segment : segments) {
        if (segment.isEmpty() || segment == u"." || segment == u"..")
            return {};
    }
    return QStringLiteral(":/") + packagedName;
}

// The header is the text between "data:" and the first comma: "data:image/png;base64,AAAA" gives
// "image/png;base64". Without the ";base64" suffix the payload is percent-decoded. A base64
// payload with any non-ASCII character is refused before it is converted to Latin-1, and a
// malformed one makes the decoder abort.
std::optional<QByteArray> dataUriBytes(const QString& uri)
{
    if (!uri.startsWith(u"data:", Qt::CaseInsensitive))
        return std::nullopt;
    const qsizetype comma = uri.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    const QString header = uri.mid(5, comma - 5);
    const QString payload = uri.mid(comma + 1);
    if (!header.endsWith(u";base64", Qt::CaseInsensitive))
        return QByteArray::fromPercentEncoding(payload.toUtf8());
    const QString trimmed = payload.trimmed();
    for (const QChar c : trimmed) {
        if (c.unicode() > 0x7F)
            return std::nullopt;
    }
    auto decoded = QByteArray::fromBase64Encoding(trimmed.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

// decodeWidth only shrinks a picture, keeping its aspect. A 1000x500 picture at width 250 decodes
// as 250x125, and a 4000x1 strip rounds to height 0, which is clamped to 1. A picture whose size
// cannot be read first is decoded at full size.
ImageResult decode(const QByteArray& bytes, int decodeWidth)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (decodeWidth > 0 && size.isValid() && size.width() > decodeWidth) {
        const int height = std::max(1, qRound(size.height() * double(decodeWidth) / size.width()));
        reader.setScaledSize(QSize(decodeWidth, height));
    }
    QImage image = reader.read();
    if (image.isNull())
        return ImageResult::failure(QStringLiteral("Invalid image data: ") + reader.errorString());
    return {std::move(image), {}};
}

} // namespace image_rules

ImageLoader::ImageLoader(HttpClient& http, Clock& clock, QObject* parent)
    : QObject(parent), m_http(http), m_clock(clock)
{
}

ImageLoader::ImageLoader(std::unique_ptr<HttpClient> ownHttp, Clock& clock, QObject* parent)
    : QObject(parent), m_ownHttp(std::move(ownHttp)), m_http(*m_ownHttp), m_clock(clock)
{
}

// Only waiters whose context is the loader itself, meaning those of load and precache, get the
// failure. A view's callback is dropped without a call.
ImageLoader::~ImageLoader()
{
    // Its own client goes first, while the fetches it finishes as failed still find the loader whole.
    m_ownHttp.reset();
    // Its own waits (load, precache) end as failed rather than stay suspended for good when a
    // borrowed client answers after the loader is gone; views' callbacks simply go with it.
    const QHash<QString, Fetch> left = std::exchange(m_fetches, {});
    for (const Fetch& fetch : left) {
        for (const Waiter& waiter : fetch.waiters) {
            if (waiter.context == this)
                waiter.done(ImageResult::failure(QStringLiteral("Operation canceled")));
        }
    }
}

QString ImageLoader::cacheKey(const ImageSource& source, int decodeWidth)
{
    const QString width = QStringLiteral("@%1").arg(std::max(0, decodeWidth));
    if (source.kind == ImageSource::Kind::Packaged)
        return kPackagedKey + source.address + width;
    if (isDataUri(source)) {
        // A data URI can be long; its digest names it.
        const QByteArray digest = QCryptographicHash::hash(source.address.toUtf8(), QCryptographicHash::Sha1);
        return QStringLiteral("data:") + QString::fromLatin1(digest.toHex()) + width;
    }
    return source.address + width;
}

bool ImageLoader::isCached(const ImageSource& source, int decodeWidth) const
{
    return m_cache.contains(cacheKey(source, decodeWidth));
}

std::optional<ImageResult> ImageLoader::fromCache(const QString& key)
{
    const QImage* image = m_cache.find(key);
    if (!image)
        return std::nullopt;
    return ImageResult{*image, {}};
}

std::optional<ImageResult> ImageLoader::tryNow(const ImageSource& source, int decodeWidth)
{
    const QString key = cacheKey(source, decodeWidth);
    if (auto hit = fromCache(key))
        return hit;
    const bool local = source.kind == ImageSource::Kind::Packaged || isDataUri(source);
    if (!local && isHttpUrl(QUrl(source.address)))
        return std::nullopt;
    ImageResult result = local ? decodeLocal(source, decodeWidth)
                               : ImageResult::failure(QStringLiteral("Unsupported image address"));
    if (result.ok())
        store(key, result.image);
    return result;
}

// A Network source reaches here only as a data URI, since tryNow sends no other network source to
// this method.
ImageResult ImageLoader::decodeLocal(const ImageSource& source, int decodeWidth)
{
    if (source.kind == ImageSource::Kind::Network) {
        const std::optional<QByteArray> bytes = image_rules::dataUriBytes(source.address);
        if (!bytes)
            return ImageResult::failure(QStringLiteral("Malformed data URI"));
        return image_rules::decode(*bytes, decodeWidth);
    }
    const QString path = image_rules::resourcePathOf(source.address);
    if (path.isEmpty())
        return ImageResult::failure(QStringLiteral("Not a packaged image name: ") + source.address);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ImageResult::failure(QStringLiteral("Packaged image not found: ") + source.address);
    return image_rules::decode(file.readAll(), decodeWidth);
}

// With no context, the loader serves as both context and owner, so the request is never swept
// away.
void ImageLoader::request(const ImageSource& source, int decodeWidth, QObject* context, Callback done)
{
    QObject* target = context ? context : this;
    enqueue(source, decodeWidth, target, target, std::move(done));
}

// Even an immediate answer is queued on context, so done never runs inside the caller, and Qt
// drops the call if context is destroyed first. Fetches are keyed by address alone, so the same
// picture at two widths is downloaded once.
void ImageLoader::enqueue(const ImageSource& source, int decodeWidth, QObject* context, QObject* owner,
                          Callback done)
{
    if (std::optional<ImageResult> now = tryNow(source, decodeWidth)) {
        QMetaObject::invokeMethod(
            context, [done = std::move(done), result = std::move(*now)] { done(result); },
            Qt::QueuedConnection);
        return;
    }
    watchOwner(owner);
    const bool started = m_fetches.contains(source.address);
    Fetch& entry = m_fetches[source.address];
    entry.waiters.append(Waiter{std::max(0, decodeWidth), context, owner, std::move(done)});
    if (started)
        return;
    entry.id = ++m_lastFetchId;
    entry.ticket = new QObject(this);
    fetch(source.address, entry.id);
}

// Each owner is watched once. The loader itself is never watched, because a waiter owned by it
// cannot outlive it.
void ImageLoader::watchOwner(QObject* owner)
{
    if (owner == this || m_watchedOwners.contains(owner))
        return;
    m_watchedOwners.insert(owner);
    connect(owner, &QObject::destroyed, this, [this, owner] {
        m_watchedOwners.remove(owner);
        sweepSoon();
    });
}

// m_sweepQueued collapses many owner destructions within one pass into a single sweep.
void ImageLoader::sweepSoon()
{
    // From the event loop: a view rebuilt within the same pass takes its fetch over instead of
    // starting it anew, and nothing runs inside the destructor of the owner that went.
    if (std::exchange(m_sweepQueued, true))
        return;
    QMetaObject::invokeMethod(this, &ImageLoader::sweep, Qt::QueuedConnection);
}

// A fetch is abandoned once no waiter has a living owner. It is taken out of the map first, so its
// coroutine later finds a different id and stops. Deleting the ticket destroys the request's
// cancelWith object, which aborts the exchange. A waiter whose context still lives, such as
// precache's loader context, gets "Operation canceled".
void ImageLoader::sweep()
{
    m_sweepQueued = false;
    QStringList abandoned;
    for (auto it = m_fetches.cbegin(); it != m_fetches.cend(); ++it) {
        const QList<Waiter>& waiters = it->waiters;
        if (std::none_of(waiters.begin(), waiters.end(), [](const Waiter& w) { return !w.owner.isNull(); }))
            abandoned.append(it.key());
    }
    for (const QString& url : abandoned) {
        const Fetch fetch = m_fetches.take(url);
        delete fetch.ticket.data();
        for (const Waiter& waiter : fetch.waiters) {
            if (waiter.context)
                waiter.done(ImageResult::failure(QStringLiteral("Operation canceled")));
        }
    }
}

// The id check also catches a newer fetch of the same address started after this one was swept.
QCoro::Task<> ImageLoader::fetch(QString url, quint64 id)
{
    const QPointer<ImageLoader> self(this);
    HttpRequest request;
    request.url = QUrl(url);
    request.cancelWith = m_fetches.value(url).ticket;
    // Media requests carry no headers of ours, so never the bearer token.
    const HttpResponse response = co_await m_http.send(std::move(request));
    // An abandoned fetch is over for the loader; the address may be fetched anew for others.
    if (!self || self->m_fetches.value(url).id != id)
        co_return;
    // A reply outside 200–299 becomes an error: a 404 gives "HTTP status 404".
    QString error = response.error;
    if (error.isEmpty() && (response.status < 200 || response.status >= 300))
        error = QStringLiteral("HTTP status %1").arg(response.status);
    deliver(url, response.body, error);
}

// Decodes once per distinct width: waiters at 0, 300 and 300 cost two decodes and share the second
// result. Each successful decode is stored under its network key, and waiters whose context is
// gone are skipped.
void ImageLoader::deliver(const QString& url, const QByteArray& bytes, const QString& error)
{
    const Fetch fetch = m_fetches.take(url);
    delete fetch.ticket.data();
    const QList<Waiter>& waiters = fetch.waiters;
    QHash<int, ImageResult> byWidth;
    for (const Waiter& waiter : waiters) {
        if (byWidth.contains(waiter.decodeWidth))
            continue;
        ImageResult result = error.isEmpty() ? image_rules::decode(bytes, waiter.decodeWidth)
                                             : ImageResult::failure(error);
        if (result.ok())
            store(cacheKey(ImageSource::network(url), waiter.decodeWidth), result.image);
        byWidth.insert(waiter.decodeWidth, std::move(result));
    }
    for (const Waiter& waiter : waiters) {
        if (waiter.context)
            waiter.done(byWidth.value(waiter.decodeWidth));
    }
}

QCoro::Task<ImageResult> ImageLoader::load(ImageSource source, int decodeWidth)
{
    if (std::optional<ImageResult> now = tryNow(source, decodeWidth)) {
        ImageResult result = std::move(*now);
        co_return result;
    }
    auto state = std::make_shared<Eventual<ImageResult>>();
    // The loader is the context, so the destructor resolves this wait as failed instead of leaving
    // it suspended.
    request(source, decodeWidth, this, [state](const ImageResult& r) { state->set(r); });
    // A named awaiter: GCC 12 mishandles temporaries that live across a suspension.
    Eventual<ImageResult>::Awaiter arrival{state};
    co_await arrival;
    ImageResult result = *state->value;
    co_return result;
}

// Resolves as soon as the picture is cached or has failed. If boundMs passes first, it resolves
// with false, while the fetch goes on under its owner and can still fill the cache.
QCoro::Task<bool> ImageLoader::precache(ImageSource source, int decodeWidth, int boundMs, QObject* owner)
{
    if (std::optional<ImageResult> now = tryNow(source, decodeWidth)) {
        const bool ok = now->ok();
        co_return ok;
    }
    auto state = std::make_shared<Eventual<bool>>();
    enqueue(source, decodeWidth, this, owner ? owner : this,
            [state](const ImageResult& r) { state->set(r.ok()); });
    QPointer<Timer> bound;
    if (boundMs > 0)
        bound = m_clock.singleShot(this, boundMs, [state] { state->set(false); });
    Eventual<bool>::Awaiter arrival{state};
    co_await arrival;
    // A stopped bound would stay with the loader for good; deleted later, as this may run inside
    // its own firing.
    if (bound) {
        bound->stop();
        bound->deleteLater();
    }
    const bool ok = *state->value;
    co_return ok;
}

void ImageLoader::setLimits(int maxCount, qint64 maxBytes)
{
    m_cache.setLimits(maxCount, maxBytes);
}

void ImageLoader::releaseUnheldPackaged()
{
    // The cache's copy is detached once every view that shared its pixels let them go.
    m_cache.removeIf([](const QString& key, const QImage& image) {
        // Detached means no view still shares the pixels, so dropping the entry frees them.
        return key.startsWith(kPackagedKey) && image.isDetached();
    });
}

// Each entry costs its byte size against the cache's byte budget.
void ImageLoader::store(const QString& key, const QImage& image)
{
    // A picture larger than the whole budget is handed over but not kept.
    m_cache.put(key, image, image.sizeInBytes());
}

} // namespace platform
