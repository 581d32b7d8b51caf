#pragma once

#include "fake_waits.h"

#include "platform/http_client.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class VirtualClock;

// One scripted answer: a reply (status, body) or a transport error text, after a virtual delay.
struct FakeReply {
    int status = 200;
    QByteArray body;
    QString error;
    int delayMs = 0;
    platform::HttpHeaders headers;

    static FakeReply json(int status, const QByteArray& body, int delayMs = 0);
    static FakeReply failure(const QString& error, int delayMs = 0);
};

// Answers scripted routes on the virtual clock and records every request it was given.
// A route is a method plus a path that the request's path-and-query ends with, or a full URL.
// Unscripted requests fail as a refused connection; requests still waiting when the client goes,
// or when the object they are cancelled with goes, fail as cancelled.
class FakeHttpClient final : public platform::HttpClient {
public:
    using Handler = std::function<FakeReply(const platform::HttpRequest&)>;

    explicit FakeHttpClient(VirtualClock& clock);

    QCoro::Task<platform::HttpResponse> send(platform::HttpRequest request) override;

    // Answers every matching request (until replaced).
    void setRoute(const QByteArray& method, const QString& path, FakeReply reply);
    void setHandler(const QByteArray& method, const QString& path, Handler handler);
    // Answers only the next matching request, ahead of the standing route.
    void queueRoute(const QByteArray& method, const QString& path, FakeReply reply);
    void clearRoutes();

    const QList<platform::HttpRequest>& requests() const { return m_requests; }
    QList<platform::HttpRequest> requestsTo(const QString& path) const;
    // "METHOD path" of every request in order, the path relative to the API base when it has one.
    QStringList requestLines() const;
    void clearRequests() { m_requests.clear(); }
    int inFlight() const { return m_inFlight; }
    // Requests given up by their cancelWith object while they waited.
    int cancelled() const { return m_cancelled; }

private:
    struct Route {
        QByteArray method;
        QString path;
        Handler handler;
        bool once = false;
    };
    static bool matches(const Route& route, const platform::HttpRequest& request);

    QList<Route> m_routes;
    QList<platform::HttpRequest> m_requests;
    int m_inFlight = 0;
    int m_cancelled = 0;
    // Last: cut short first, while the rest of the fake is whole.
    FakeWaits m_waits;
};
