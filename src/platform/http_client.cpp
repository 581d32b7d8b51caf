#include "platform/http_client.h"

#include "platform/clock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <QCoro/QCoroNetworkReply>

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

QString fromNetworkError(int networkError, const QString& host, const QString& qtText, int timeoutMs)
{
    switch (static_cast<QNetworkReply::NetworkError>(networkError)) {
    case QNetworkReply::HostNotFoundError:
        return hostNotFound(host);
    case QNetworkReply::ConnectionRefusedError:
        return connectionRefused();
    case QNetworkReply::RemoteHostClosedError:
        return connectionReset();
    case QNetworkReply::TimeoutError:
        return timeout(timeoutMs);
    default:
        return other(qtText);
    }
}

} // namespace http_errors

struct NetworkHttpClient::Private {
    explicit Private(Clock& c) : clock(c) {}
    Clock& clock;
    QNetworkAccessManager manager;
    bool preferCache = false;
};

NetworkHttpClient::NetworkHttpClient(Clock& clock) : m_d(new Private(clock))
{
    m_d->manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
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
    m_d->preferCache = true;
}

QCoro::Task<HttpResponse> NetworkHttpClient::send(HttpRequest request)
{
    QNetworkRequest qRequest(request.url);
    for (const auto& [name, value] : request.headers)
        qRequest.setRawHeader(name, value);
    // Only our own timer bounds the exchange; Qt's transfer timeout is an inactivity limit.
    qRequest.setTransferTimeout(0);
    if (m_d->preferCache)
        qRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);

    QPointer<QNetworkReply> reply;
    if (request.body.isEmpty() && (request.method == "GET" || request.method == "HEAD"))
        reply = m_d->manager.sendCustomRequest(qRequest, request.method);
    else
        reply = m_d->manager.sendCustomRequest(qRequest, request.method, request.body);

    auto timedOut = std::make_shared<bool>(false);
    QPointer<Timer> deadline;
    if (request.timeoutMs > 0) {
        deadline = m_d->clock.singleShot(reply, request.timeoutMs, [reply, timedOut] {
            if (reply && reply->isRunning()) {
                *timedOut = true;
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
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> holder(reply.data(),
                                                                      [](QNetworkReply* r) { r->deleteLater(); });

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (*timedOut) {
        response.error = http_errors::timeout(request.timeoutMs);
        co_return response;
    }
    if (status.isValid()) {
        // HTTP statuses of 4xx and 5xx are replies, not transport failures.
        response.status = status.toInt();
        for (const auto& pair : reply->rawHeaderPairs())
            response.headers.append({pair.first, pair.second});
        response.body = reply->readAll();
        co_return response;
    }
    response.error = http_errors::fromNetworkError(reply->error(), request.url.host(), reply->errorString(),
                                                   request.timeoutMs);
    co_return response;
}

} // namespace platform
