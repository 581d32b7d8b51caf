#include "platform/http_client.h"

#include "platform/clock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <QCoro/QCoroNetworkReply>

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
    for (const auto& entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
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
    // The body read so far.
    QByteArray body;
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
    outcome.body = QByteArray();
    if (reply->isRunning())
        reply->abort();
}

// Moves what Qt holds of the body into the outcome, or refuses the reply once it passes the cap.
// The body grows by doubling up to the cap and never past it, so it and its copy while it grows
// stay under twice the cap.
void readBody(QNetworkReply* reply, Outcome& outcome, qint64 maxBytes)
{
    if (outcome.tooLarge)
        return;
    const QByteArray bytes = reply->readAll();
    const qint64 size = outcome.body.size() + bytes.size();
    if (size > maxBytes) {
        refuseAsTooLarge(reply, outcome);
        return;
    }
    if (size > outcome.body.capacity())
        outcome.body.reserve(std::min(maxBytes, std::max<qint64>(size, 2 * outcome.body.capacity())));
    outcome.body += bytes;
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
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        // HTTP statuses of 4xx and 5xx are replies, not transport failures.
        response = headersOf(reply);
        response.body = std::move(outcome->body);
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
    // their replies go with the manager: abort() finishes each reply, and its queued resumption
    // is delivered here.
    const QList<QNetworkReply*> running = m_d->manager.findChildren<QNetworkReply*>();
    for (QNetworkReply* reply : running) {
        const QPointer<QNetworkReply> guard(reply);
        if (!guard || !reply->isRunning())
            continue;
        reply->abort();
        if (guard)
            QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
    }
    delete m_d;
}

void NetworkHttpClient::useDiskCache(const QString& directory, qint64 maxBytes)
{
    auto* cache = new QNetworkDiskCache(&m_d->manager);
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
