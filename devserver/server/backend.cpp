/*
 * Turns each decoded request into one reply. handle snapshots the seat table and the feedback
 * count, opens a change set on the accounts, settles what is due, then routes. route sends control
 * paths to control, three file prefixes to file, and every other path through the table of
 * member-function handlers the constructor builds. When a handler throws a json exception, or the
 * database refuses the write, undo puts back the seats, trims the feedback and rolls back the
 * account changes, so the request's changes are not kept in memory.
 */
#include "server/backend.h"

#include "core/devserver_texts.h"
#include "core/media_names.h"
#include "utils/json_read.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cstdio>

using nlohmann::json;

namespace {
// Paths under this prefix are the test controls; route answers 404 for them outside test mode and
// 403 to callers not on loopback.
constexpr const char* kControlPrefix = "/__dev/";
} // namespace

// The replace error handler swaps invalid UTF-8 in strings instead of throwing, so text copied
// from a request body cannot make building the reply fail; indent -1 gives compact output.
BackendReply BackendReply::json(int status, const nlohmann::json& body)
{
    BackendReply reply;
    reply.status = status;
    reply.body =
        QByteArray::fromStdString(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return reply;
}

// Every failure body has the same shape: success false plus a message.
BackendReply BackendReply::failure(int status, const char* message)
{
    return json(status, {{"success", false}, {"message", message}});
}

// A seed in the options makes the spin generator repeat from run to run; without one it starts
// from a fresh system value. Each path maps its methods to handlers, so the health check is
// registered once for GET and once for HEAD.
Backend::Backend(const ServerOptions& options)
    : m_options(options), m_accounts(options.hashIterations),
      m_rng(options.seed ? *options.seed : QRandomGenerator::system()->generate64())
{
    addRoute("POST", "/api/auth/login", &Backend::login);
    addRoute("POST", "/api/auth/register", &Backend::registerUser);
    addRoute("POST", "/api/auth/guest-login", &Backend::guestLogin);
    addRoute("GET", "/api/auth/me", &Backend::me);
    addRoute("POST", "/api/user/forfeit-freespins", &Backend::forfeit);
    addRoute("POST", "/api/auth/bind", &Backend::bind);
    addRoute("GET", "/api/game/assets", &Backend::assets);
    addRoute("POST", "/api/game/seat/occupy", &Backend::occupy);
    addRoute("POST", "/api/game/seat/heartbeat", &Backend::heartbeat);
    addRoute("POST", "/api/game/seat/leave", &Backend::leave);
    addRoute("POST", "/api/game/spin", &Backend::spin);
    addRoute("POST", "/api/user/deposit", &Backend::deposit);
    addRoute("POST", "/api/user/withdraw", &Backend::withdraw);
    addRoute("GET", "/api/user/transactions", &Backend::transactions);
    addRoute("POST", "/api/user/bind-bank", &Backend::bindBank);
    addRoute("POST", "/api/message", &Backend::postMessage);
    addRoute("GET", "/api/message/my", &Backend::myMessages);
    addRoute("GET", "/api/user/messages", &Backend::mail);
    addRoute("GET", "/api/health", &Backend::health);
    addRoute("HEAD", "/api/health", &Backend::health);
    seedDemoSeats();
}

// Keyed by the decoded path; registering the same method and path again replaces the earlier
// handler.
void Backend::addRoute(const char* method, const char* path, Handler handler)
{
    m_routes[QString::fromLatin1(path)][QByteArray(method)] = handler;
}

void Backend::setSiteBase(const QString& siteBase)
{
    m_siteBase = siteBase;
}

// Until setSiteBase runs, the base is just "/media" with no host.
QString Backend::mediaBase() const
{
    return m_siteBase + QStringLiteral("/media");
}

std::int64_t Backend::now() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

// reset calls this again after clearing the seats, so the catalog's demo machines still show as
// taken.
void Backend::seedDemoSeats()
{
    for (const QString& machine : m_catalog.demoSeatedMachines())
        m_seats.setForced(machine, true);
}

bool Backend::isControlPath(const QString& path) const
{
    return path.startsWith(QLatin1String(kControlPrefix));
}

// An empty or whitespace body reads as an empty object so handlers can look keys up; a body that
// does not parse becomes a null json, which the handlers that need an object refuse.
json Backend::bodyOf(const ApiRequest& request)
{
    if (request.body.trimmed().isEmpty())
        return json::object();
    // The client's reader bounds the nesting, so no body can exhaust the stack.
    std::optional<json> body = json_read::parse(
        std::string_view(request.body.constData(), static_cast<std::size_t>(request.body.size())));
    return body ? std::move(*body) : json();
}

// A missing header, a header that is not a bearer token and an unknown token all give null; a
// found account is touched before it is returned.
Account* Backend::caller(const ApiRequest& request)
{
    if (!request.authorization)
        return nullptr;
    const auto token = AccountStore::bearerToken(*request.authorization);
    Account* account = token ? m_accounts.byToken(*token) : nullptr;
    if (account)
        m_accounts.touch(*account);
    return account;
}

// The literal "Bearer null" is its own kind and is checked before any lookup; the remaining case
// goes through caller, so a valid token also touches its account.
RequestJournal::AuthKind Backend::authKind(const ApiRequest& request)
{
    if (!request.authorization)
        return RequestJournal::AuthKind::Absent;
    if (request.authorization->trimmed() == "Bearer null")
        return RequestJournal::AuthKind::BearerNull;
    return caller(request) ? RequestJournal::AuthKind::Valid : RequestJournal::AuthKind::Invalid;
}

json Backend::userJson(const Account& account) const
{
    return userRecord(account, mediaBase());
}

void Backend::settleDue()
{
    // Only the accounts the due index names: a request costs the same however many there are.
    const std::int64_t t = now();
    // Each due account is touched before resolveDue changes it, inside the change set handle
    // opened.
    for (Account* account : m_accounts.dueBy(t)) {
        m_accounts.touch(*account);
        resolveDue(*account, t);
    }
}

// Without a data folder state stays in memory and this succeeds; otherwise opening or loading
// failing returns false.
bool Backend::openStorage(QString* error)
{
    if (m_options.dataDir.isEmpty())
        return true;
    m_database = StateDatabase::open(m_options.dataDir, error);
    return m_database && m_database->load(m_accounts, m_seats, m_feedback, error);
}

// With no database every commit succeeds. The database gets both the earlier seat table and
// feedback size and the current state; on success keepChanges fixes the account change set, on
// refusal the reason goes to stderr and everything is undone.
bool Backend::commit(const SeatTable& seatsBefore, std::size_t feedbackBefore)
{
    if (!m_database || m_database->write(m_accounts, seatsBefore, m_seats, m_feedback, feedbackBefore)) {
        m_accounts.keepChanges();
        return true;
    }
    std::fprintf(stderr, "storage: write refused, request undone: %s\n", qPrintable(m_database->lastError()));
    std::fflush(stderr);
    undo(seatsBefore, feedbackBefore);
    return false;
}

void Backend::undo(const SeatTable& seatsBefore, std::size_t feedbackBefore)
{
    m_accounts.undoChanges();
    m_seats = seatsBefore;
    // Feedback is only trimmed when it grew, back to its size before the request.
    if (m_feedback.size() > feedbackBefore)
        m_feedback.erase(m_feedback.begin() + static_cast<std::ptrdiff_t>(feedbackBefore), m_feedback.end());
}

// The raw percent-encoded rest is checked before resolving. An empty resolved path or a file that
// will not open gives 404. HEAD records the file's size without reading it; both answer with an
// hour of public caching.
BackendReply Backend::file(const QString& root, const QByteArray& encodedRest, bool allowSubfolders, bool head)
{
    if (MediaNames::isRefused(encodedRest, allowSubfolders))
        return BackendReply::failure(400, DevTexts::kInvalidRequest);
    const QString path = MediaNames::resolve(root, encodedRest, allowSubfolders);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return BackendReply::failure(404, DevTexts::kNotFound);
    BackendReply reply;
    reply.contentType = MediaNames::contentType(path);
    reply.cacheControl = "public, max-age=3600";
    if (head)
        reply.headLength = file.size();
    else
        reply.body = file.readAll();
    return reply;
}

BackendReply Backend::handle(const ApiRequest& request)
{
    // Refused before the snapshot, so no state is touched.
    if (request.repeatedAuthorization)
        return BackendReply::failure(400, DevTexts::kInvalidRequest);
    // Taken before settleDue, so an undone request also undoes what settlement changed.
    const SeatTable seatsBefore = m_seats;
    const std::size_t feedbackBefore = m_feedback.size();
    m_accounts.beginChanges();
    settleDue();
    BackendReply reply;
    try {
        reply = route(request);
    } catch (const json::exception&) {
        // A value of an unexpected type in a body: refuse the request, keep nothing of it.
        undo(seatsBefore, feedbackBefore);
        return BackendReply::failure(400, DevTexts::kInvalidRequest);
    }
    // A refused write turns even a successful reply into 503.
    if (!commit(seatsBefore, feedbackBefore))
        return BackendReply::failure(503, DevTexts::kStorageUnavailable);
    return reply;
}

// HEAD counts as a read. File prefixes are matched on the encoded path, so percent-encoded
// separators reach MediaNames unchanged. Example: GET "/media/a/b.png" calls file(mediaDir,
// "a/b.png", true, false); a POST to it gets 405. Other paths go to the route table: unknown path
// 404, known path with another method 405.
BackendReply Backend::route(const ApiRequest& request)
{
    const QString& path = request.path;
    const bool head = request.method == "HEAD";
    const bool read = request.method == "GET" || head;

    if (isControlPath(path)) {
        if (!m_options.testMode)
            return BackendReply::failure(404, DevTexts::kNotFound);
        if (!request.fromLoopback)
            return BackendReply::failure(403, DevTexts::kInvalidRequest);
        return control(request);
    }

    struct Root {
        const char* prefix;
        QString folder;
        bool subfolders;
    };
    const QDir media(m_options.mediaDir);
    const Root roots[] = {
        {"/api/uploads/", media.filePath(QStringLiteral("uploads")), false},
        {"/media/", m_options.mediaDir, true},
        {"/sounds/", media.filePath(QStringLiteral("sounds")), false},
    };
    for (const Root& root : roots) {
        const QByteArray prefix(root.prefix);
        if (!request.encodedPath.startsWith(prefix))
            continue;
        if (!read)
            return BackendReply::failure(405, DevTexts::kMethodNotAllowed);
        return file(root.folder, request.encodedPath.mid(prefix.size()), root.subfolders, head);
    }

    const auto route = m_routes.find(path);
    if (route == m_routes.end())
        return BackendReply::failure(404, DevTexts::kNotFound);
    const auto handler = route->second.find(request.method);
    if (handler == route->second.end())
        return BackendReply::failure(405, DevTexts::kMethodNotAllowed);
    return (this->*(handler->second))(request);
}

BackendReply Backend::health(const ApiRequest& request)
{
    // The default reply: status 200, an empty body and headLength -1.
    if (request.method == "HEAD") {
        BackendReply reply;
        return reply;
    }
    return BackendReply::json(200, {{"success", true}});
}
