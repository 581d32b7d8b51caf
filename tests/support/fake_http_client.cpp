/*
 * Scripted HTTP client for tests. send() records each request, takes the first route in list order
 * that matches, and waits on the virtual clock before it answers. Queued one-shot routes sit ahead
 * of the standing ones, so a queued answer is used once and the standing route takes over after
 * it. Waits go through FakeWaits, so answers come only as the test moves the clock on, and a wait
 * cut short becomes a cancelled error.
 */
#include "fake_http_client.h"


FakeReply FakeReply::json(int status, const QByteArray& body, int delayMs)
{
    FakeReply reply;
    reply.status = status;
    reply.body = body;
    reply.delayMs = delayMs;
    reply.headers = {{"Content-Type", "application/json"}};
    return reply;
}

FakeReply FakeReply::failure(const QString& error, int delayMs)
{
    FakeReply reply;
    reply.status = 0;
    reply.error = error;
    reply.delayMs = delayMs;
    return reply;
}

FakeHttpClient::FakeHttpClient(VirtualClock& clock) : m_waits(clock) {}

bool FakeHttpClient::matches(const Route& route, const platform::HttpRequest& request)
{
    if (route.method != request.method)
        return false;
    // A route given as a full URL must equal the whole request URL. Any other route path is
    // matched as a suffix of the path plus the encoded query: "/game/seat/leave" matches
    // "/api/game/seat/leave", but not the same path with a query after it.
    if (route.path.startsWith(u"http://") || route.path.startsWith(u"https://"))
        return request.url.toString() == route.path;
    QString pathAndQuery = request.url.path();
    if (request.url.hasQuery())
        pathAndQuery += u'?' + request.url.query(QUrl::FullyEncoded);
    return pathAndQuery.endsWith(route.path);
}

QCoro::Task<platform::HttpResponse> FakeHttpClient::send(platform::HttpRequest request)
{
    m_requests.append(request);
    // This is the answer when no route matches: a refused connection with no delay.
    FakeReply reply = FakeReply::failure(platform::http_errors::connectionRefused());
    for (qsizetype i = 0; i < m_routes.size(); ++i) {
        if (!matches(m_routes[i], request))
            continue;
        // The route is copied before removal, so a one-shot route's handler still exists when it
        // is called.
        const Route route = m_routes[i];
        if (route.once)
            m_routes.removeAt(i);
        reply = route.handler(request);
        break;
    }
    ++m_inFlight;
    // The request's own time-out wins over a slower scripted answer, as on the real client.
    const bool timesOut = request.timeoutMs > 0 && reply.delayMs >= request.timeoutMs;
    const int wait = timesOut ? request.timeoutMs : reply.delayMs;
    // Always suspends, as a real exchange does, so callers' resumption paths are exercised.
    const QPointer<QObject> cancelWith = request.cancelWith;
    const bool cancellable = !cancelWith.isNull();
    // The sleep gives false when the wait is cut short, either because cancelWith is gone or
    // because the client is going.
    const bool answered = co_await m_waits.sleep(wait, cancelWith);
    --m_inFlight;
    platform::HttpResponse response;
    if (!answered) {
        // The request counts as cancelled only if a cancelWith object was given and is now gone,
        // not when the client itself ended the wait.
        if (cancellable && !cancelWith)
            ++m_cancelled;
        response.error = platform::http_errors::other(QStringLiteral("Operation canceled"));
        co_return response;
    }
    if (timesOut) {
        response.error = platform::http_errors::timeout(request.timeoutMs);
        co_return response;
    }
    response.status = reply.status;
    response.body = reply.body;
    response.error = reply.error;
    response.headers = reply.headers;
    co_return response;
}

void FakeHttpClient::setRoute(const QByteArray& method, const QString& path, FakeReply reply)
{
    setHandler(method, path, [reply](const platform::HttpRequest&) { return reply; });
}

void FakeHttpClient::setHandler(const QByteArray& method, const QString& path, Handler handler)
{
    // Only a standing route with the same method and path is replaced. Queued one-shot routes
    // stay, and the new route goes at the end, after all of them.
    m_routes.erase(std::remove_if(m_routes.begin(), m_routes.end(),
                                  [&](const Route& r) { return !r.once && r.method == method && r.path == path; }),
                   m_routes.end());
    m_routes.append({method, path, std::move(handler), false});
}

void FakeHttpClient::queueRoute(const QByteArray& method, const QString& path, FakeReply reply)
{
    // One-shot answers go before the standing routes, in the order they were queued.
    qsizetype at = 0;
    // With routes [once A, once B, standing C], a new one-shot route goes in at index 2, after B
    // and before C.
    while (at < m_routes.size() && m_routes[at].once)
        ++at;
    m_routes.insert(at, {method, path, [reply](const platform::HttpRequest&) { return reply; }, true});
}

void FakeHttpClient::clearRoutes()
{
    m_routes.clear();
}

QList<platform::HttpRequest> FakeHttpClient::requestsTo(const QString& path) const
{
    QList<platform::HttpRequest> found;
    for (const auto& request : m_requests) {
        QString pathAndQuery = request.url.path();
        if (request.url.hasQuery())
            pathAndQuery += u'?' + request.url.query(QUrl::FullyEncoded);
        if (pathAndQuery.endsWith(path))
            found.append(request);
    }
    return found;
}

QStringList FakeHttpClient::requestLines() const
{
    QStringList lines;
    for (const auto& request : m_requests) {
        QString path = request.url.path();
        if (request.url.hasQuery())
            path += u'?' + request.url.query(QUrl::FullyEncoded);
        // Only a leading "/api/" is cut, keeping its slash: "/api/game/spin" becomes "/game/spin".
        const qsizetype api = path.indexOf(u"/api/");
        if (api == 0)
            path = path.mid(4);
        lines.append(QString::fromLatin1(request.method) + u' ' + path);
    }
    return lines;
}
