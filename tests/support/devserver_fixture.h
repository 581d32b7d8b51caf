#pragma once

#include "generous_wait.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include <nlohmann/json.hpp>

// Starts the built development backend (VELMORA_DEVSERVER_PATH) on 127.0.0.1 with a free port,
// its test controls on, a fresh temporary data folder and a fast password hash; stops it when
// destroyed. Calls block on a local event loop, so they suit Qt Test functions directly.
//
//     DevServerFixture server;
//     QVERIFY2(server.start(), qPrintable(server.error()));
//     auto guest = server.call("POST", "/auth/guest-login");
//     server.forceReply("POST", "/api/game/spin", {{"status", 500}, {"body", {{"success", false}}}});
class DevServerFixture final {
public:
    struct Reply {
        int status = 0; // 0: no complete HTTP reply in time (dropped, refused, timed out)
        QByteArray body;
        nlohmann::json json; // the parsed body; discarded when it is not JSON
        QByteArray contentType;
        QString error; // transport error text, if any
    };
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    DevServerFixture() = default;
    ~DevServerFixture();
    DevServerFixture(const DevServerFixture&) = delete;
    DevServerFixture& operator=(const DevServerFixture&) = delete;

    // Starts the server (extra command-line arguments may be given); false with error() set
    // when it did not print its port. It ends with this process, however that ends.
    bool start(const QStringList& extraArguments = {});
    void stop();
    // Ends the server at once (SIGKILL), as a crash would; its data folder stays for a later start()
    // given the same "--data" folder.
    void kill();
    QString error() const { return m_error; }

    quint16 port() const { return m_port; }
    qint64 processId() const { return m_process ? m_process->processId() : 0; }
    QString siteUrl() const; // "http://127.0.0.1:PORT"
    QString baseUrl() const; // "http://127.0.0.1:PORT/api"

    // One exchange. A path starting with "/api", "/media", "/sounds" or "/__dev" is taken from the
    // site root, any other from baseUrl(). A JSON body (not null) is sent with
    // Content-Type application/json; rawBody wins over it when not empty.
    Reply call(const QByteArray& method, const QString& path, const nlohmann::json& body = nullptr,
               const Headers& headers = {}, int timeoutMs = kGenerousWaitMs, const QByteArray& rawBody = {});
    // call() with "Authorization: Bearer <token>".
    Reply callAs(const QByteArray& token, const QByteArray& method, const QString& path,
                 const nlohmann::json& body = nullptr);

    // Signs in a new guest; gives its token and user record.
    std::pair<QByteArray, nlohmann::json> guest();

    // Test controls (POST /__dev/...). Each gives true when the server accepted it.
    // fault: {"status", "body" | "bodyText", "contentType", "action": "reply"|"drop"|"hang"|"trickle",
    //        "delayMs", "intervalMs", "count" (-1: until clearFaults), "every" (only each N-th
    //        matching request)}. Qt's network stack resends a request whose connection closed
    //        unanswered, so a drop meant for one request needs "count": -1 (then clearFaults) to be
    //        seen by the caller.
    bool forceReply(const QByteArray& method, const QString& path, nlohmann::json fault);
    bool clearFaults();
    bool forceGrid(const nlohmann::json& grid, const QString& gameId = QStringLiteral("*"));
    bool resolveDeposit(const QString& transactionId, bool approve);
    bool setOccupancy(const QString& machineId, bool occupied);
    bool setPoints(const QString& username, double points);
    bool expireToken(const QByteArray& token);
    bool reset();
    // The requests received so far (method, path, query, status, auth kind, body).
    nlohmann::json requests();
    bool clearRequests();

    // What the server wrote to stderr (its request log).
    QByteArray log();

private:
    bool control(const char* action, const nlohmann::json& body);

    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QTemporaryDir> m_dataDir;
    quint16 m_port = 0;
    QString m_error;
    QByteArray m_log;
};
