#include "platform/http_client.h"

#include "platform/clock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkCacheMetaData>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <QCoro/QCoroNetworkReply>

#include <algorithm>
#include <cstring>
#include <memory>

namespace platform {

namespace {

QByteArray findHeader(const HttpHeaders& headers, const QByteArray& name)
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// A request body that cannot rewind. Qt silently resends a request whose connection drops before
// the reply (a spin or a probe would reach the server twice); a body it cannot replay makes it
// fail the exchange instead. A redirect is followed by a new exchange, not by Qt.
class OnceBody final : public QIODevice {
    Q_DISABLE_COPY_MOVE(OnceBody)
public:
    explicit OnceBody(QByteArray bytes) : m_bytes(std::move(bytes)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return m_bytes.size() - m_read + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = std::min<qint64>(maxSize, m_bytes.size() - m_read);
        if (n <= 0)
            return -1;
        std::memcpy(data, m_bytes.constData() + m_read, n);
        m_read += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_read = 0;
};

bool hasHeaderNamed(const HttpHeaders& headers, const QByteArray& name)
{
    return std::any_of(headers.begin(), headers.end(), [&name](const auto& entry) {
        return entry.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

int effectivePort(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == u"https" ? 443 : scheme == u"http" ? 80 : -1);
}

} // namespace

QByteArray HttpRequest::header(const QByteArray& name) const
{
    return findHeader(headers, name);
}

bool HttpRequest::hasHeader(const QByteArray& name) const
{
    return hasHeaderNamed(headers, name);
}

QByteArray HttpResponse::header(const QByteArray& name) const
{
    return findHeader(headers, name);
}

namespace http_errors {

QString timeout(int ms)
{
    return QStringLiteral("Request timeout: timed out after %1 ms").arg(ms);
}

QString hostNotFound(const QString& host)
{
    return QStringLiteral("Socket error: Failed host lookup: '%1'").arg(host);
}

QString connectionRefused()
{
    return QStringLiteral("Socket error: Connection refused");
}

QString connectionReset()
{
    return QStringLiteral("Socket error: Connection reset by peer");
}

QString other(const QString& qtText)
{
    QString text = qtText;
    text.remove(QStringLiteral("Exception: "));
    return QStringLiteral("Socket error: ") + text;
}

QString tooLarge(qint64 maxBytes)
{
    return QStringLiteral("Reply too large: over %1 bytes").arg(maxBytes);
}

QString fromNetworkError(int networkError, const QString& host, const QString& qtText, int timeoutMs)
{
    switch (static_cast<QNetworkReply::NetworkError>(networkError)) {
    case QNetworkReply::HostNotFoundError:
        return hostNotFound(host);
    case QNetworkReply::ConnectionRefusedError:
        return connectionRefused();
    case QNetworkReply::RemoteHostClosedError:
    // What a request that may not be resent fails with when its connection drops.
    case QNetworkReply::ContentReSendError:
        return connectionReset();
    case QNetworkReply::TimeoutError:
        return timeout(timeoutMs);
    default:
        return other(qtText);
    }
}

} // namespace http_errors

namespace http_rules {

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && effectivePort(a) == effectivePort(b);
}

std::optional<HttpRequest> redirectOf(const HttpRequest& request, const HttpResponse& response)
{
    const int status = response.status;
    if (response.isError() ||
        !(status == 301 || status == 302 || status == 303 || status == 307 || status == 308))
        return std::nullopt;
    const QByteArray location = response.header("Location");
    if (location.isEmpty())
        return std::nullopt;
    const QUrl target = request.url.resolved(QUrl::fromEncoded(location));
    if (!target.isValid() || !sameOrigin(request.url, target))
        return std::nullopt;
    HttpRequest next = request;
    next.url = target;
    // 307 and 308 repeat the request as it was; the others turn it into a plain fetch.
    const bool keepsMethod =
        status == 307 || status == 308 || request.method == "GET" || request.method == "HEAD";
    if (!keepsMethod) {
        next.method = "GET";
        next.body.clear();
        next.headers.removeIf(
            [](const auto& h) { return h.first.compare("Content-Type", Qt::CaseInsensitive) == 0; });
    }
    return next;
}

QDateTime freshUntil(const HttpHeaders& headers, const QDateTime& fetchedAt)
{
    std::optional<qint64> maxAge;
    for (const QByteArray& part : findHeader(headers, "Cache-Control").split(',')) {
        const QByteArray directive = part.trimmed().toLower();
        const qsizetype equals = directive.indexOf('=');
        const QByteArray name = (equals < 0 ? directive : directive.left(equals)).trimmed();
        if (name == "no-cache")
            return fetchedAt;
        if (name == "max-age" && !maxAge) {
            bool ok = false;
            const qint64 seconds = directive.mid(equals + 1).trimmed().toLongLong(&ok);
            maxAge = equals >= 0 && ok && seconds > 0 ? seconds : 0;
        }
    }
    if (maxAge)
        return fetchedAt.addSecs(*maxAge);
    if (hasHeaderNamed(headers, "Expires")) {
        // Qt's own reader of HTTP dates; a date it cannot read means the reply is already stale.
        QNetworkRequest carrier;
        carrier.setRawHeader("Last-Modified", findHeader(headers, "Expires"));
        const QDateTime expires = carrier.header(QNetworkRequest::LastModifiedHeader).toDateTime();
        return expires.isValid() ? expires : fetchedAt;
    }
    return fetchedAt.addDays(http_limits::kUnstatedFreshnessDays);
}

} // namespace http_rules

namespace {

struct Exchange {
    // The time left for this hop (0: no bound), and the bound the caller asked for.
    int boundMs = 0;
    int timeoutMs = 0;
    qint64 maxBytes = 0;
    bool viaCache = false;
};

QNetworkReply* startReply(QNetworkAccessManager& manager, const HttpRequest& request, bool viaCache)
{
    QNetworkRequest qRequest(request.url);
    for (const auto& [name, value] : request.headers)
        qRequest.setRawHeader(name, value);
    // Only our own timer bounds the exchange; Qt's transfer timeout is an inactivity limit.
    qRequest.setTransferTimeout(0);
    // A GET sent as a custom verb bypasses the disk cache: only get() stores and serves.
    if (viaCache && request.method == "GET" && request.body.isEmpty()) {
        qRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
        return manager.get(qRequest);
    }
    qRequest.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    qRequest.setHeader(QNetworkRequest::ContentLengthHeader, request.body.size());
    auto* body = new OnceBody(request.body);
    QNetworkReply* reply = manager.sendCustomRequest(qRequest, request.method, body);
    body->setParent(reply);
    return reply;
}

// What Qt holds of a reply before it is read out: the rest waits in the socket.
constexpr qint64 kReadBufferBytes = 256 * 1024;

// What the reply's handlers saw before it finished.
struct Outcome {
    bool tooLarge = false;
    bool timedOut = false;
    // The body read so far, one piece per read, and its length.
    QList<QByteArray> pieces;
    qint64 received = 0;
    // A HEAD reply is whole once its headers are in.
    std::optional<HttpResponse> head;
};

// The status and headers of a reply whose status line has arrived.
HttpResponse headersOf(QNetworkReply* reply)
{
    HttpResponse response;
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    for (const auto& pair : reply->rawHeaderPairs())
        response.headers.append({pair.first, pair.second});
    return response;
}

// Ends the reply as over the cap, keeping none of its body.
void refuseAsTooLarge(QNetworkReply* reply, Outcome& outcome)
{
    outcome.tooLarge = true;
    outcome.pieces = {};
    if (reply->isRunning())
        reply->abort();
}

// Moves what Qt holds of the body into the outcome, or refuses the reply as soon as it would pass
// the cap. Each piece is sized to what it holds and the pieces are never copied while the reply
// runs, so a reply holds at most its cap, and Qt's buffer one read more.
void readBody(QNetworkReply* reply, Outcome& outcome, qint64 maxBytes)
{
    if (outcome.tooLarge)
        return;
    const qint64 available = reply->bytesAvailable();
    if (available <= 0)
        return;
    if (outcome.received + available > maxBytes) {
        refuseAsTooLarge(reply, outcome);
        return;
    }
    QByteArray piece(available, Qt::Uninitialized);
    const qint64 read = reply->read(piece.data(), available);
    if (read <= 0)
        return;
    piece.truncate(read);
    outcome.received += read;
    outcome.pieces.append(std::move(piece));
}

// The body in one array. Each piece is let go as soon as it is copied, so the body and the pieces
// left never hold more than the body and one piece.
QByteArray takeBody(Outcome& outcome)
{
    QList<QByteArray> pieces = std::exchange(outcome.pieces, {});
    if (pieces.size() == 1)
        return std::move(pieces.first());
    QByteArray body;
    body.reserve(outcome.received);
    for (QByteArray& piece : pieces) {
        body.append(piece);
        piece = QByteArray();
    }
    return body;
}

// Aborts the reply as soon as its announced length or the bytes read so far pass the cap. Qt's
// buffer of the reply is bounded and emptied on every read, so a body without a length (chunked,
// or ended by the close) is counted as it arrives rather than piling up ahead of the count.
void capReply(QNetworkReply* reply, qint64 maxBytes, const std::shared_ptr<Outcome>& outcome)
{
    // Qt passes the bound on to its network thread only once the request has started there,
    // which it does from the event loop: this call is queued behind that start.
    QMetaObject::invokeMethod(
        reply, [reply] { reply->setReadBufferSize(kReadBufferBytes); }, Qt::QueuedConnection);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes, outcome] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            refuseAsTooLarge(reply, *outcome);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
                     [reply, maxBytes, outcome] { readBody(reply, *outcome, maxBytes); });
}

// The exchange ends with the object that asked for it: aborting the reply closes its connection.
void abortWithOwner(QNetworkReply* reply, QObject* owner)
{
    QObject::connect(owner, &QObject::destroyed, reply, [reply] {
        if (reply->isRunning())
            reply->abort();
    });
}

// HEAD goes out as a custom verb (see OnceBody), and Qt then waits for the body its
// Content-Length announces: the headers are the whole answer, so the exchange ends there.
void endAtHeaders(QNetworkReply* reply, const std::shared_ptr<Outcome>& outcome)
{
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, outcome] {
        if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() || !reply->isRunning())
            return;
        outcome->head = headersOf(reply);
        reply->abort();
    });
}

// Media replies seldom say how long they keep, and Qt counts a stored reply without a date of its
// own stale at once: every start fetched every picture, sound and font again. Each stored entry
// is given the date it turns stale (http_rules::freshUntil), again when it is revalidated; a stale
// one is asked for with its validators, and a 304 serves it from here and dates it anew.
class MediaDiskCache final : public QNetworkDiskCache {
public:
    using QNetworkDiskCache::QNetworkDiskCache;

    QIODevice* prepare(const QNetworkCacheMetaData& metaData) override
    {
        return QNetworkDiskCache::prepare(dated(metaData));
    }
    void updateMetaData(const QNetworkCacheMetaData& metaData) override
    {
        QNetworkDiskCache::updateMetaData(dated(metaData));
    }
    // Qt dates a revalidated entry anew only when the 304 changed one of its headers; a stale entry
    // just served is one the server has confirmed.
    void renewIfRevalidated(const QUrl& url)
    {
        const QNetworkCacheMetaData entry = metaData(url);
        if (entry.isValid() && entry.expirationDate() < QDateTime::currentDateTimeUtc())
            updateMetaData(entry);
    }

private:
    static QNetworkCacheMetaData dated(QNetworkCacheMetaData metaData)
    {
        HttpHeaders headers;
        for (const auto& [name, value] : metaData.rawHeaders())
            headers.append({name, value});
        // Qt goes by the wall clock, and counts an entry fresh until a whole second past its date.
        const QDateTime staleAt = http_rules::freshUntil(headers, QDateTime::currentDateTimeUtc());
        metaData.setExpirationDate(staleAt.addSecs(-1));
        return metaData;
    }
};

QCoro::Task<HttpResponse> exchange(QNetworkAccessManager& manager, Clock& clock, HttpRequest request,
                                   Exchange settings)
{
    QPointer<QNetworkReply> reply = startReply(manager, request, settings.viaCache);
    auto outcome = std::make_shared<Outcome>();
    if (request.method == "HEAD")
        endAtHeaders(reply, outcome);
    else
        capReply(reply, settings.maxBytes, outcome);
    if (request.cancelWith)
        abortWithOwner(reply, request.cancelWith);
    QPointer<Timer> deadline;
    if (settings.boundMs > 0) {
        deadline = clock.singleShot(reply, settings.boundMs, [reply, outcome] {
            if (reply && reply->isRunning()) {
                outcome->timedOut = true;
                reply->abort();
            }
        });
    }

    if (reply->isRunning())
        co_await qCoro(reply.data()).waitForFinished(std::chrono::milliseconds(-1));

    HttpResponse response;
    if (deadline)
        deadline->stop();
    if (!reply) {
        response.error = http_errors::other(QStringLiteral("Operation canceled"));
        co_return response;
    }
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> holder(
        reply.data(), [](QNetworkReply* r) { r->deleteLater(); });

    if (outcome->head)
        co_return HttpResponse(*outcome->head);
    // A reply aborted once its status was in holds part of a body: that is no reply.
    if (reply->error() == QNetworkReply::OperationCanceledError && !outcome->timedOut && !outcome->tooLarge) {
        response.error = http_errors::other(reply->errorString());
        co_return response;
    }
    readBody(reply, *outcome, settings.maxBytes);
    if (outcome->tooLarge) {
        response.error = http_errors::tooLarge(settings.maxBytes);
        co_return response;
    }
    if (outcome->timedOut) {
        response.error = http_errors::timeout(settings.timeoutMs);
        co_return response;
    }
    if (settings.viaCache && reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool())
        static_cast<MediaDiskCache*>(manager.cache())->renewIfRevalidated(request.url);
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        // HTTP statuses of 4xx and 5xx are replies, not transport failures.
        response = headersOf(reply);
        response.body = takeBody(*outcome);
        co_return response;
    }
    response.error = http_errors::fromNetworkError(reply->error(), request.url.host(), reply->errorString(),
                                                   settings.timeoutMs);
    co_return response;
}

} // namespace

struct NetworkHttpClient::Private {
    Private(Clock& c, qint64 cap) : clock(c), maxReplyBytes(cap) {}
    Clock& clock;
    const qint64 maxReplyBytes;
    QNetworkAccessManager manager;
    bool viaCache = false;
};

NetworkHttpClient::NetworkHttpClient(Clock& clock, qint64 maxReplyBytes)
    : m_d(new Private(clock, maxReplyBytes))
{
    // Redirects are followed by send() itself, within the origin only.
    m_d->manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

NetworkHttpClient::~NetworkHttpClient()
{
    // Exchanges still waiting finish now, as cancelled, rather than stay suspended for good once
    // their replies go with the manager: abort() finishes each running reply, and the queued
    // finish of each (a reply served from the disk cache ends before its finish is delivered) is
    // delivered here.
    const QList<QNetworkReply*> replies = m_d->manager.findChildren<QNetworkReply*>();
    for (QNetworkReply* reply : replies) {
        const QPointer<QNetworkReply> guard(reply);
        if (guard && reply->isRunning())
            reply->abort();
        if (guard)
            QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
    }
    delete m_d;
}

void NetworkHttpClient::useDiskCache(const QString& directory, qint64 maxBytes)
{
    auto* cache = new MediaDiskCache(&m_d->manager);
    cache->setCacheDirectory(directory);
    cache->setMaximumCacheSize(maxBytes);
    m_d->manager.setCache(cache);
    m_d->viaCache = true;
}

QCoro::Task<HttpResponse> NetworkHttpClient::send(HttpRequest request)
{
    // The clock outlives every client; the manager goes with this one.
    Clock& clock = m_d->clock;
    const QPointer<QNetworkAccessManager> manager(&m_d->manager);
    Exchange settings{request.timeoutMs, request.timeoutMs, m_d->maxReplyBytes, m_d->viaCache};
    const qint64 deadline = clock.now() + request.timeoutMs;
    HttpRequest hop = request;
    for (int redirects = 0;; ++redirects) {
        HttpResponse response = co_await exchange(*manager, clock, hop, settings);
        std::optional<HttpRequest> next = http_rules::redirectOf(hop, response);
        if (!next || redirects == http_limits::kMaxRedirects || !manager)
            co_return response;
        if (request.timeoutMs > 0) {
            settings.boundMs = static_cast<int>(deadline - clock.now());
            if (settings.boundMs <= 0) {
                HttpResponse late;
                late.error = http_errors::timeout(request.timeoutMs);
                co_return late;
            }
        }
        hop = std::move(*next);
    }
}

} // namespace platform
