#pragma once

#include "platform/eventual.h"
#include "platform/http_client.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace platform {

class Clock;
class Timer;

// One download per address at a time: a GET of an address already on its way waits for that
// exchange rather than opening a connection of its own, as the transition's pre-caching and the
// game's player both ask for the game's music. Each asker keeps its own end: its cancelWith gone
// or its time-out passed ends its own wait only, and the exchange is abandoned once no asker is
// left. Other requests pass straight through.
class SharingHttpClient final : public HttpClient {
public:
    SharingHttpClient(std::unique_ptr<HttpClient> inner, Clock& clock);
    ~SharingHttpClient() override;
    SharingHttpClient(const SharingHttpClient&) = delete;
    SharingHttpClient& operator=(const SharingHttpClient&) = delete;

    QCoro::Task<HttpResponse> send(HttpRequest request) override;

private:
    struct Asker {
        quint64 id = 0;
        std::shared_ptr<Eventual<HttpResponse>> reply;
        // Whose end ends this wait: set when the request named one.
        QPointer<QObject> owner;
        bool hasOwner = false;
        QMetaObject::Connection ownerGone;
        QPointer<Timer> bound;
    };
    struct Exchange {
        quint64 id = 0;
        QList<Asker> askers;
        // Its destruction abandons the exchange.
        QPointer<QObject> ticket;
    };

    void join(const QString& key, const HttpRequest& request,
              const std::shared_ptr<Eventual<HttpResponse>>& reply);
    QCoro::Task<> run(QString key, HttpRequest request, quint64 id);
    // Ends one asker's wait with why; the last one to go abandons the exchange.
    void leave(const QString& key, quint64 askerId, const HttpResponse& why);
    static void release(Asker& asker);

    // Context of the askers' connections and timers, parent of the tickets.
    QObject m_context;
    std::unique_ptr<HttpClient> m_inner;
    Clock& m_clock;
    QHash<QString, Exchange> m_exchanges;
    quint64 m_lastId = 0;
};

} // namespace platform
