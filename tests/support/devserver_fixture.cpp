/*
 * Runs the development backend as a child process and talks to it over HTTP for tests. start()
 * launches it with a fresh temporary data folder, reads its standard output until it reports the
 * port it bound, and keeps that port, which siteUrl() and baseUrl() build on; stop() and kill()
 * end the process and set the port back to 0. call() is the one exchange that every other request
 * goes through: callAs() adds a bearer token, guest() signs in, and the test controls post to
 * "/__dev/" through control(). Each call runs its own local event loop until the reply finishes or
 * its timer aborts it.
 */
#include "support/devserver_fixture.h"

#include "support/child_process.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

DevServerFixture::~DevServerFixture()
{
    // A server still running when the fixture goes is ended here, so it never outlives the test.
    stop();
}

bool DevServerFixture::start(const QStringList& extraArguments)
{
    // Starting again first ends any earlier server, so the fixture holds one process and one port
    // at a time.
    stop();
    const QString program = QStringLiteral(VELMORA_DEVSERVER_PATH);
    // The error text treats an empty configured path as a build without the devserver target, and
    // the test gets that reason through error() instead of a failed launch.
    if (program.isEmpty()) {
        m_error = QStringLiteral("the devserver target is not part of this build");
        return false;
    }
    // Each start gets its own empty data folder; stop() keeps it, and only the next start()
    // replaces it.
    m_dataDir = std::make_unique<QTemporaryDir>();
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(program);
    // Set before start(), because the modifier runs in the child between the fork and the exec.
    endWithParent(*m_process);
    // Port 0 leaves the choice of a free port to the server, which then prints it. The extra
    // arguments come after the fixed ones.
    m_process->setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                                        QStringLiteral("--test"), QStringLiteral("--data"), m_dataDir->path(),
                                        QStringLiteral("--hash-iterations"), QStringLiteral("1000")} +
                            extraArguments);
    m_process->start();
    if (!m_process->waitForStarted(kGenerousWaitMs)) {
        m_error = QStringLiteral("cannot start ") + program + QStringLiteral(": ") + m_process->errorString();
        return false;
    }
    static const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
    QByteArray out;
    QElapsedTimer waited;
    waited.start();
    // Polls in 100 ms slices up to kGenerousWaitMs. A slice with no output ends the loop only once
    // the process has stopped, so a slow but live server is still waited on.
    while (waited.elapsed() < kGenerousWaitMs) {
        if (!m_process->waitForReadyRead(100) && m_process->state() != QProcess::Running)
            break;
        // Output is kept across reads, and all of it is matched each time.
        out += m_process->readAllStandardOutput();
        const auto match = listening.match(QString::fromUtf8(out));
        if (match.hasMatch()) {
            m_port = static_cast<quint16>(match.captured(1).toUInt());
            return true;
        }
    }
    // Stdout and stderr both go into the error, so a failed start shows what the server printed;
    // stop() then ends the process and clears the port.
    m_error = QStringLiteral("devserver printed no port: ") +
              QString::fromUtf8(out + m_process->readAllStandardError());
    stop();
    return false;
}

void DevServerFixture::stop()
{
    if (m_process) {
        // Stderr is gathered before the process goes, so log() still has the request log after
        // stop().
        m_log += m_process->readAllStandardError();
        if (m_process->state() != QProcess::NotRunning) {
            // terminate() gives the server a chance to shut down; kill() is used only if it has
            // not finished within the wait.
            m_process->terminate();
            if (!m_process->waitForFinished(kGenerousWaitMs)) {
                m_process->kill();
                m_process->waitForFinished(kGenerousWaitMs);
            }
        }
        // Only the process is released; m_dataDir stays until the next start().
        m_process.reset();
    }
    // Port 0 marks that no server is running.
    m_port = 0;
}

void DevServerFixture::kill()
{
    // Skips the terminate phase. stop() then gathers stderr and releases the process, and its
    // terminate step does nothing because the process has already ended.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(kGenerousWaitMs);
    }
    stop();
}

QByteArray DevServerFixture::log()
{
    // readAllStandardError() takes what it returns off the pipe, so repeated calls add no line
    // twice.
    if (m_process)
        m_log += m_process->readAllStandardError();
    return m_log;
}

QString DevServerFixture::siteUrl() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(m_port);
}

QString DevServerFixture::baseUrl() const
{
    return siteUrl() + QStringLiteral("/api");
}

DevServerFixture::Reply DevServerFixture::call(const QByteArray& method, const QString& path,
                                               const nlohmann::json& body, const Headers& headers,
                                               int timeoutMs, const QByteArray& rawBody)
{
    const bool fromRoot =
        path.startsWith(QLatin1String("/api")) || path.startsWith(QLatin1String("/media")) ||
        path.startsWith(QLatin1String("/sounds")) || path.startsWith(QLatin1String("/__dev"));
    QNetworkRequest request(QUrl((fromRoot ? siteUrl() : baseUrl()) + path));
    QByteArray payload = rawBody;
    // The JSON body and its Content-Type are used only when rawBody is empty. With the default
    // null body and no rawBody, the payload is empty.
    if (payload.isEmpty() && !body.is_null()) {
        payload = QByteArray::fromStdString(body.dump());
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    }
    for (const auto& header : headers)
        request.setRawHeader(header.first, header.second);

    // The manager and the loop are local, so each call stands alone and blocks its caller while
    // the nested loop handles events.
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.sendCustomRequest(request, method, payload);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Aborting makes the reply finish, which quits the loop too; timedOut tells that case apart
    // from a real answer.
    QObject::connect(&timer, &QTimer::timeout, reply, [reply, &timedOut] {
        timedOut = true;
        reply->abort();
    });
    timer.start(timeoutMs);
    loop.exec();

    Reply result;
    // On a time-out only error is set, and status stays 0.
    if (timedOut) {
        result.error =
            QStringLiteral("timed out after ") + QString::number(timeoutMs) + QStringLiteral(" ms");
        reply->deleteLater();
        return result;
    }
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    // Parsing without exceptions: a body that is not JSON leaves a discarded value instead of
    // throwing.
    result.json = nlohmann::json::parse(result.body.toStdString(), nullptr, false);
    // The transport error text is kept only when no HTTP status came. A status such as 500 is
    // reported by status alone, with error left empty.
    if (reply->error() != QNetworkReply::NoError && result.status == 0)
        result.error = reply->errorString();
    reply->deleteLater();
    return result;
}

DevServerFixture::Reply DevServerFixture::callAs(const QByteArray& token, const QByteArray& method,
                                                 const QString& path, const nlohmann::json& body)
{
    return call(method, path, body, {{"Authorization", "Bearer " + token}});
}

std::pair<QByteArray, nlohmann::json> DevServerFixture::guest()
{
    const Reply reply = call("POST", QStringLiteral("/auth/guest-login"));
    // A reply that is not 200, is not an object or has no string token gives an empty token and a
    // null user.
    if (reply.status != 200 || !reply.json.is_object() ||
        !reply.json.value("token", nlohmann::json()).is_string())
        return {};
    return {QByteArray::fromStdString(reply.json["token"].get<std::string>()), reply.json["user"]};
}

bool DevServerFixture::control(const char* action, const nlohmann::json& body)
{
    // The action is appended to "/__dev/", a prefix that call() sends from the site root.
    const Reply reply = call("POST", QStringLiteral("/__dev/") + QString::fromLatin1(action), body);
    return reply.status == 200;
}

bool DevServerFixture::forceReply(const QByteArray& method, const QString& path, nlohmann::json fault)
{
    // The method and path are written into the fault object and replace any keys of the same name.
    fault["method"] = method.toStdString();
    fault["path"] = path.toStdString();
    return control("fault", fault);
}

bool DevServerFixture::clearFaults()
{
    return control("faults/clear", nlohmann::json::object());
}

bool DevServerFixture::forceGrid(const nlohmann::json& grid, const QString& gameId)
{
    return control("spin/grid", {{"gameId", gameId.toStdString()}, {"grid", grid}});
}

bool DevServerFixture::resolveDeposit(const QString& transactionId, bool approve)
{
    return control("deposit/resolve", {{"id", transactionId.toStdString()}, {"approve", approve}});
}

bool DevServerFixture::setOccupancy(const QString& machineId, bool occupied)
{
    return control("occupancy", {{"gameId", machineId.toStdString()}, {"occupied", occupied}});
}

bool DevServerFixture::setPoints(const QString& username, double points)
{
    return control("points", {{"username", username.toStdString()}, {"points", points}});
}

bool DevServerFixture::expireToken(const QByteArray& token)
{
    return control("token/expire", {{"token", token.toStdString()}});
}

bool DevServerFixture::reset()
{
    return control("reset", nlohmann::json::object());
}

nlohmann::json DevServerFixture::requests()
{
    const Reply reply = call("GET", QStringLiteral("/__dev/requests"));
    // Gives the list under "data"; a reply that is not an object, or has no "data", gives an empty
    // array.
    return reply.json.is_object() ? reply.json.value("data", nlohmann::json::array())
                                  : nlohmann::json::array();
}

bool DevServerFixture::clearRequests()
{
    return control("requests/clear", nlohmann::json::object());
}
