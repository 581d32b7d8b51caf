#include "platform/sharing_http_client.h"

#include "platform/clock.h"

#include <algorithm>

namespace platform {

namespace {

bool isShareable(const HttpRequest& request)
{
    return request.method == "GET" && request.body.isEmpty();
}

// The same address asked for with the same headers is the same download.
QString keyOf(const HttpRequest& request)
{
    QString key = request.url.toString(QUrl::FullyEncoded);
    for (const auto& [name, value] : request.headers)
        key += QLatin1Char('\n') + QString::fromLatin1(name.toLower()) + QLatin1Char(':') +
               QString::fromLatin1(value);
    return key;
}

HttpResponse cancelled()
{
    HttpResponse response;
    response.error = http_errors::other(QStringLiteral("Operation canceled"));
    return response;
}

} // namespace

SharingHttpClient::SharingHttpClient(std::unique_ptr<HttpClient> inner, Clock& clock)
    : m_inner(std::move(inner)), m_clock(clock)
{
}

SharingHttpClient::~SharingHttpClient()
{
    // The inner client goes first: the exchanges it finishes as cancelled reach their askers
    // through this client, still whole.
    m_inner.reset();
    const QHash<QString, Exchange> left = std::exchange(m_exchanges, {});
    for (Exchange exchange : left) {
        for (Asker& asker : exchange.askers) {
            release(asker);
            asker.reply->set(cancelled());
        }
    }
}

QCoro::Task<HttpResponse> SharingHttpClient::send(HttpRequest request)
{
    if (!isShareable(request)) {
        HttpResponse direct = co_await m_inner->send(std::move(request));
        co_return direct;
    }
    auto reply = std::make_shared<Eventual<HttpResponse>>();
    join(keyOf(request), request, reply);
    // A named awaiter: GCC 12 mishandles temporaries that live across a suspension.
    Eventual<HttpResponse>::Awaiter arrival{reply};
    co_await arrival;
    HttpResponse response = *reply->value;
    co_return response;
}

void SharingHttpClient::join(const QString& key, const HttpRequest& request,
                             const std::shared_ptr<Eventual<HttpResponse>>& reply)
{
    const bool started = m_exchanges.contains(key);
    Exchange& exchange = m_exchanges[key];
    Asker asker;
    asker.id = ++m_lastId;
    asker.reply = reply;
    if (request.cancelWith) {
        asker.owner = request.cancelWith;
        asker.hasOwner = true;
        asker.ownerGone = QObject::connect(request.cancelWith, &QObject::destroyed, &m_context,
                                           [this, key, id = asker.id] { leave(key, id, cancelled()); });
    }
    if (request.timeoutMs > 0) {
        asker.bound = m_clock.singleShot(&m_context, request.timeoutMs,
                                         [this, key, id = asker.id, ms = request.timeoutMs] {
                                             HttpResponse late;
                                             late.error = http_errors::timeout(ms);
                                             leave(key, id, late);
                                         });
    }
    exchange.askers.append(std::move(asker));
    if (started)
        return;
    exchange.id = ++m_lastId;
    exchange.ticket = new QObject(&m_context);
    // The exchange itself is bounded by its askers alone.
    HttpRequest shared = request;
    shared.timeoutMs = 0;
    shared.cancelWith = exchange.ticket;
    run(key, std::move(shared), exchange.id);
}

QCoro::Task<> SharingHttpClient::run(QString key, HttpRequest request, quint64 id)
{
    const HttpResponse response = co_await m_inner->send(std::move(request));
    // An abandoned exchange is over here; the address may be on its way again for others.
    const auto it = m_exchanges.constFind(key);
    if (it == m_exchanges.cend() || it->id != id)
        co_return;
    // Out of the table before anyone resumes: an asker may ask for the address again at once.
    Exchange done = m_exchanges.take(key);
    delete done.ticket.data();
    for (Asker& asker : done.askers) {
        release(asker);
        // One whose owner went while an earlier asker resumed is cancelled, as it would be alone.
        asker.reply->set(asker.hasOwner && !asker.owner ? cancelled() : response);
    }
}

void SharingHttpClient::leave(const QString& key, quint64 askerId, const HttpResponse& why)
{
    const auto it = m_exchanges.find(key);
    if (it == m_exchanges.end())
        return;
    QList<Asker>& askers = it->askers;
    const auto found =
        std::find_if(askers.begin(), askers.end(), [askerId](const Asker& a) { return a.id == askerId; });
    if (found == askers.end())
        return;
    Asker asker = *found;
    askers.erase(found);
    release(asker);
    if (askers.isEmpty()) {
        const Exchange abandoned = m_exchanges.take(key);
        delete abandoned.ticket.data();
    }
    asker.reply->set(why);
}

void SharingHttpClient::release(Asker& asker)
{
    QObject::disconnect(asker.ownerGone);
    // A fired bound deletes itself later; one still waiting goes the same way.
    if (asker.bound) {
        asker.bound->stop();
        asker.bound->deleteLater();
    }
}

} // namespace platform
