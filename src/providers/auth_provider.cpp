/*
 * Holds the signed-in user and runs the paths that set it: login, registration, guest login (first
 * resuming a stored guest token) and checkAuth, which on success forfeit free spins, read the
 * record and apply a locally kept avatar. Each path takes a Stamp and, after its awaits, stops
 * without touching state once the provider is gone or isCurrent rejects the stamp. refreshUser
 * callers share a ReloadTurn that runReloads serves one pass at a time; a sync tick runs a pass
 * that applies the record only when it changed. Logout bumps its count, stops sync and drops
 * queued turns before clearing the user.
 */
#include "providers/auth_provider.h"

#include "platform/clock.h"
#include "platform/env.h"
#include "platform/preferences.h"
#include "services/auth_texts.h"
#include "services/game_service.h"
#include "utils/json_read.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QStringList>

AuthProvider::AuthProvider(QObject* parent) : QObject(parent) {}

AuthProvider::~AuthProvider()
{
    // Queued turns and the ones being served are answered here; refreshUser does nothing with the
    // provider after its turn, so its callers may resume once the provider is gone.
    stopSync();
    QList<std::shared_ptr<ReloadTurn>> waiting = std::exchange(m_servingTurns, {});
    waiting.append(std::exchange(m_nextTurn, nullptr));
    finish(std::move(waiting));
}

// ---- rules ----

QString AuthProvider::shownError(QString text)
{
    // remove works on the copy taken by value, so the caller's text is left as it was.
    return text.remove(auth_texts::kExceptionMarker);
}

bool AuthProvider::isConnectionFailure(const QString& text)
{
    const QString lower = text.toLower();
    // Matched as substrings of the lowered text, so "SocketException: ..." and "Connection
    // timeout" both count.
    return lower.contains(u"timeout") || lower.contains(u"socket") || lower.contains(u"failed host");
}

bool AuthProvider::syncChanged(const UserModel& held, const UserModel& fresh)
{
    // Written as != so that a NaN balance always counts as changed.
    return held.points() != fresh.points() || held.status() != fresh.status() ||
           held.boundAccountNumber() != fresh.boundAccountNumber();
}

std::optional<QString> AuthProvider::firstAvatarChoice(const std::optional<nlohmann::json>& document,
                                                       QRandomGenerator& random)
{
    // A document that could not be read decides nothing: the next sign-in tries again.
    if (!document)
        return std::nullopt;
    const nlohmann::json* avatars = json_read::present(*document, "playerAvatars");
    // A document without the key settles on the default, which localAvatarFor then stores; a key
    // of another type decides nothing.
    if (!avatars)
        return auth_prefs::kDefaultAvatar;
    if (!avatars->is_array())
        return std::nullopt;
    // Blank entries are dropped: ["a", "", "b"] offers two, and bounded(2) picks index 0 or 1.
    QStringList offered;
    for (const nlohmann::json& item : *avatars) {
        const QString text = json_read::textForm(item);
        if (!text.isEmpty())
            offered.append(text);
    }
    if (offered.isEmpty())
        return auth_prefs::kDefaultAvatar;
    return offered.at(random.bounded(int(offered.size())));
}

UserModel AuthProvider::withAvatar(const UserModel& fresh, const QString& chosen,
                                   const std::optional<UserModel>& held)
{
    // Example: chosen empty or the default, with a user held, keeps the held avatar on the fresh
    // record; with none held the record's own avatar stays.
    if (!chosen.isEmpty() && chosen != auth_prefs::kDefaultAvatar)
        return fresh.copyWith({.avatar = chosen});
    if (held)
        return fresh.copyWith({.avatar = held->avatar()});
    return fresh;
}

// ---- sign-in paths ----

AuthProvider::Stamp AuthProvider::beginSignIn()
{
    // Bumping m_signIns supersedes any sign-in still running, whose stamp no longer matches the
    // count.
    ++m_signIns;
    m_isLoading = true;
    m_error.reset();
    Q_EMIT changed();
    return signInStamp();
}

void AuthProvider::endSignIn(std::optional<QString> error)
{
    m_error = std::move(error);
    m_isLoading = false;
    Q_EMIT changed();
}

QCoro::Task<bool> AuthProvider::login(QString username, QString password)
{
    // Named, not a temporary: GCC 12 destroys temporaries of an awaited expression twice.
    SignInRequest request = [username, password] { return AuthService::login(username, password); };
    const bool signedIn = co_await signInWith(std::move(request));
    co_return signedIn;
}

QCoro::Task<bool> AuthProvider::registerUser(QString username, QString password)
{
    SignInRequest request = [username, password] { return AuthService::registerUser(username, password); };
    const bool signedIn = co_await signInWith(std::move(request));
    co_return signedIn;
}

QCoro::Task<bool> AuthProvider::signInWith(SignInRequest request)
{
    QPointer<AuthProvider> self(this);
    const Stamp stamp = beginSignIn();
    const ApiResult<AuthReply> accepted = co_await request();
    // A superseded or destroyed run returns false without touching m_isLoading or m_error, which
    // belong to whatever superseded it.
    if (!self || !isCurrent(stamp))
        co_return false;
    std::optional<QString> failure;
    if (accepted.ok()) {
        const std::optional<QString> tail = co_await completeSignIn(stamp);
        if (!self || !isCurrent(stamp))
            co_return false;
        failure = tail;
    } else {
        failure = accepted.error;
    }
    endSignIn(failure ? std::optional<QString>(shownError(*failure)) : std::nullopt);
    co_return !failure;
}

QCoro::Task<bool> AuthProvider::guestLogin()
{
    QPointer<AuthProvider> self(this);
    const Stamp stamp = beginSignIn();
    // A stored guest token is tried first, so a returning guest is signed in without a new guest
    // account being asked for.
    const Resumed resumed = co_await resumeStoredSignIn(stamp);
    if (!self || !isCurrent(stamp))
        co_return false;
    if (resumed == Resumed::SignedIn) {
        endSignIn(std::nullopt);
        co_return true;
    }
    // A connection failure while resuming stops here rather than asking for another guest account.
    if (resumed == Resumed::SlowConnection) {
        endSignIn(auth_texts::kGuestSlowConnection);
        co_return false;
    }
    const ApiResult<AuthReply> accepted = co_await AuthService::guestLogin();
    if (!self || !isCurrent(stamp))
        co_return false;
    bool signedIn = false;
    if (accepted.ok()) {
        const std::optional<QString> tail = co_await completeSignIn(stamp);
        if (!self || !isCurrent(stamp))
            co_return false;
        signedIn = !tail;
    }
    // Any failure of a fresh guest sign-in shows the same fixed text, never the backend's.
    endSignIn(signedIn ? std::nullopt : std::optional<QString>(auth_texts::kGuestPoorLine));
    co_return signedIn;
}

QCoro::Task<AuthProvider::Resumed> AuthProvider::resumeStoredSignIn(Stamp stamp)
{
    QPointer<AuthProvider> self(this);
    // Every early give-up, a stale stamp included, answers TryGuestAccount; guestLogin then finds
    // the stamp stale and returns false.
    const QString token = co_await AuthService::getToken();
    if (!self || !isCurrent(stamp) || token.isEmpty())
        co_return Resumed::TryGuestAccount;
    const MeResult me = co_await AuthService::getMe();
    if (!self || !isCurrent(stamp))
        co_return Resumed::TryGuestAccount;
    QString failure = me.error;
    if (me.ok()) {
        // A stored token of a registered account is not resumed here; guestLogin then asks for a
        // guest account.
        if (!me.user->isGuest())
            co_return Resumed::TryGuestAccount;
        const std::optional<QString> tail = co_await completeSignIn(stamp);
        if (!self || !isCurrent(stamp))
            co_return Resumed::TryGuestAccount;
        if (!tail)
            co_return Resumed::SignedIn;
        failure = *tail;
    }
    // failure holds either getMe's error or the completion's, so a slow network in either step
    // answers SlowConnection.
    co_return isConnectionFailure(failure) ? Resumed::SlowConnection : Resumed::TryGuestAccount;
}

QCoro::Task<std::optional<QString>> AuthProvider::completeSignIn(Stamp stamp)
{
    QPointer<AuthProvider> self(this);
    // The backend has accepted the account: its pending free spins go before the record is read.
    co_await AuthService::forfeitFreeSpins();
    // A stale stamp yields nullopt, which callers never take as success: each of them checks the
    // stamp again before reading it.
    if (!self || !isCurrent(stamp))
        co_return std::nullopt;
    const std::optional<QString> failure = co_await loadSignedInUser(stamp);
    co_return std::optional<QString>(failure);
}

QCoro::Task<std::optional<QString>> AuthProvider::loadSignedInUser(Stamp stamp)
{
    QPointer<AuthProvider> self(this);
    const MeResult me = co_await AuthService::getMe();
    if (!self || !isCurrent(stamp))
        co_return std::nullopt;
    if (!me.ok())
        co_return QString(me.error);
    const bool applied = co_await applyLocalAvatar(*me.user, stamp);
    // Sync starts only once the record is applied; a stale apply still reports no error, leaving
    // the outcome to the caller's own stamp check.
    if (self && applied)
        startSync();
    co_return std::nullopt;
}

QCoro::Task<bool> AuthProvider::checkAuth()
{
    QPointer<AuthProvider> self(this);
    const bool loggedIn = co_await AuthService::isLoggedIn();
    if (!self || !loggedIn)
        co_return false;
    // Supersedes other sign-ins as beginSignIn does, but leaves the loading flag and error alone.
    ++m_signIns;
    const Stamp stamp = signInStamp();
    co_await AuthService::forfeitFreeSpins();
    if (!self || !isCurrent(stamp))
        co_return false;
    const MeResult me = co_await AuthService::getMe();
    if (!self || !isCurrent(stamp))
        co_return false;
    if (!me.ok()) {
        // Only an expired session signs the player out.
        if (me.sessionExpired()) {
            co_await logout();
        } else {
            // A hiccup right after a binding must not sign the player out of the hall.
            m_syncTakesNextRecord = true;
        }
        co_return false;
    }
    const bool applied = co_await applyLocalAvatar(*me.user, stamp);
    if (!self || !applied)
        co_return false;
    startSync();
    Q_EMIT changed();
    co_return true;
}

// ---- avatar ----

QCoro::Task<QString> AuthProvider::localAvatarFor(QString userId)
{
    const QString key = auth_prefs::kLocalAvatarPrefix + userId;
    // A choice stored for this user id wins, including one set by updateAvatar.
    const QString stored = platform::Env::get().preferences().text(key);
    if (!stored.isEmpty())
        co_return stored;
    const std::optional<nlohmann::json> document = co_await GameService::readAssets();
    const std::optional<QString> picked = firstAvatarChoice(document, *QRandomGenerator::global());
    // Nothing is stored when the document could not be read or its list was malformed, so the next
    // sign-in tries again.
    if (!picked)
        co_return QString();
    platform::Env::get().preferences().setValue(key, *picked);
    co_return QString(*picked);
}

QCoro::Task<bool> AuthProvider::applyLocalAvatar(UserModel fresh, Stamp stamp)
{
    QPointer<AuthProvider> self(this);
    const QString chosen = co_await localAvatarFor(fresh.id());
    if (!self || !isCurrent(stamp))
        co_return false;
    m_user = withAvatar(fresh, chosen, m_user);
    // Any applied record satisfies an earlier request from checkAuth that the next tick take a
    // record whether or not it changed.
    m_syncTakesNextRecord = false;
    co_return true;
}

// ---- reload and sync ----

struct AuthProvider::ReloadTurn {
    // One batch of refreshUser callers: done is set once by finish, waiters are the coroutines
    // suspended on it, and awaiting a turn already done does not suspend.
    bool done = false;
    QList<std::coroutine_handle<>> waiters;

    struct Awaiter {
        std::shared_ptr<ReloadTurn> turn;
        bool await_ready() const noexcept { return turn->done; }
        void await_suspend(std::coroutine_handle<> handle) { turn->waiters.append(handle); }
        void await_resume() const noexcept {}
    };
};

void AuthProvider::finish(QList<std::shared_ptr<ReloadTurn>> turns)
{
    for (const std::shared_ptr<ReloadTurn>& turn : turns) {
        // Null entries come from an empty m_nextTurn being exchanged in; a turn already done is
        // never resumed twice.
        if (!turn || turn->done)
            continue;
        turn->done = true;
        // Never inside the reload's own step (or the destructor): a caller resumed there could find
        // the state half-way through it.
        for (const std::coroutine_handle<> handle : std::exchange(turn->waiters, {}))
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
}

QCoro::Task<> AuthProvider::refreshUser()
{
    if (m_loggingOut > 0)
        co_return;
    // Callers arriving before runReloads takes the turn share it, and one pass answers them all.
    if (!m_nextTurn)
        m_nextTurn = std::make_shared<ReloadTurn>();
    ReloadTurn::Awaiter answered{m_nextTurn};
    // The loop is not awaited: this caller waits on its turn, and a pass already running leaves
    // the turn to the loop's next pass.
    if (!m_reloadRunning)
        runReloads(false);
    co_await answered;
}

QCoro::Task<> AuthProvider::runReloads(bool tick)
{
    QPointer<AuthProvider> self(this);
    m_reloadRunning = true;
    bool onlyWhenChanged = tick;
    // A tick makes one pass with no turn; afterwards the loop goes on only while a turn was
    // queued, so callers who asked during a pass are served by a later one rather than by a reply
    // already on its way.
    while (onlyWhenChanged || m_nextTurn) {
        if (!onlyWhenChanged)
            takeNextTurn();
        co_await reload(onlyWhenChanged);
        if (!self)
            co_return;
        // The turns served, including any taken by reload's retries, are answered after the pass,
        // whether or not it agreed.
        finish(std::exchange(m_servingTurns, {}));
        onlyWhenChanged = false;
    }
    m_reloadRunning = false;
}

void AuthProvider::takeNextTurn()
{
    if (m_nextTurn)
        m_servingTurns.append(std::exchange(m_nextTurn, nullptr));
}

QCoro::Task<> AuthProvider::reload(bool onlyWhenChanged)
{
    QPointer<AuthProvider> self(this);
    for (;;) {
        const Stamp stamp = reloadStamp();
        // Each getMe is numbered, and reloadSent, balanceAnswered and reloadAnswered carry that
        // same number.
        const quint64 request = ++m_reloadsSent;
        Q_EMIT reloadSent(request);
        const MeResult me = co_await AuthService::getMe();
        if (!self)
            co_return;
        bool agreed = false;
        if (me.ok() && isCurrent(stamp)) {
            agreed = true;
            // Example: a tick whose record has the same points, status and bound account number
            // applies nothing, yet counts as agreed and emits reloadAnswered.
            if (!onlyWhenChanged || (m_user && (m_syncTakesNextRecord || syncChanged(*m_user, *me.user)))) {
                const bool applied = co_await applyLocalAvatar(*me.user, stamp);
                if (!self)
                    co_return;
                agreed = applied;
                if (applied)
                    Q_EMIT changed();
            }
        }
        // Only the sign-in and logout counts are compared here, so the balance is reported even
        // for an answer that was not applied.
        if (me.ok() && m_user && m_logouts == stamp.logouts && m_signIns == stamp.signIns)
            Q_EMIT balanceAnswered(request, me.user->points());
        if (!self)
            co_return;
        if (agreed) {
            Q_EMIT reloadAnswered(request);
            co_return;
        }
        // The answer left the backend before a charge, win or refund made here meanwhile. A reload
        // asked for goes again, after every call waiting for the next one, so it answers them too;
        // a tick's is dropped, and the next tick asks anew.
        if (onlyWhenChanged || !me.ok() || !onlyLocalPointsMovedSince(stamp))
            co_return;
        takeNextTurn();
    }
}

void AuthProvider::startSync()
{
    stopSync();
    // stopSync runs first, so at most one timer ticks.
    m_syncTimer = platform::Env::get().clock().periodic(this, kSyncIntervalMs, [this] { onSyncTick(); });
}

void AuthProvider::stopSync()
{
    if (!m_syncTimer)
        return;
    m_syncTimer->stop();
    m_syncTimer->deleteLater();
    m_syncTimer = nullptr;
}

bool AuthProvider::isSyncRunning() const
{
    return m_syncTimer && m_syncTimer->isActive();
}

void AuthProvider::onSyncTick()
{
    // A tick falling due while the previous reload still waits for its reply does nothing.
    if (!m_user || m_reloadRunning)
        return;
    runReloads(true);
}

// ---- local changes, bank binding, logout ----

void AuthProvider::updatePoints(double points)
{
    if (!m_user)
        return;
    // Only the held copy changes; nothing is sent to the backend here.
    ++m_pointsChanges;
    m_user = m_user->copyWith({.points = points});
    Q_EMIT changed();
}

void AuthProvider::updateAvatar(const QString& avatar)
{
    if (!m_user)
        return;
    m_user = m_user->copyWith({.avatar = avatar});
    const QString key = auth_prefs::kLocalAvatarPrefix + m_user->id();
    Q_EMIT changed();
    // Stored under the user's id, so localAvatarFor returns it at that account's next sign-in.
    platform::Env::get().preferences().setValue(key, avatar);
}

QCoro::Task<bool> AuthProvider::bindBank(QString accountName, QString accountNumber, QString bankName)
{
    QPointer<AuthProvider> self(this);
    const Stamp stamp = accountStamp();
    m_isLoading = true;
    m_error.reset();
    Q_EMIT changed();
    const ApiResult<nlohmann::json> bound =
        co_await AuthService::bindBank(accountName, accountNumber, bankName);
    if (!self)
        co_return false;
    // Signed out, or another account signed in meanwhile: the held user is not the bound one.
    if (!isCurrent(stamp))
        co_return bound.ok();
    // The binding is copied onto the held user directly rather than reloaded.
    if (bound.ok() && m_user) {
        m_user = m_user->copyWith(
            {.boundAccountName = accountName, .boundAccountNumber = accountNumber, .boundBank = bankName});
    }
    if (!bound.ok())
        m_error = shownError(bound.error);
    m_isLoading = false;
    Q_EMIT changed();
    co_return bound.ok();
}

QCoro::Task<> AuthProvider::logout()
{
    QPointer<AuthProvider> self(this);
    // Bumped before the first await, so reloads and sign-ins resuming during it see a changed
    // logout count.
    ++m_logouts;
    stopSync();
    // Every sign-in path still running has just been superseded.
    m_isLoading = false;
    m_syncTakesNextRecord = false;
    // Reloads asked for the account signed out now are not sent any more.
    finish({std::exchange(m_nextTurn, nullptr)});
    // While the count is above zero refreshUser returns at once, so no new turn is queued for the
    // account going away.
    ++m_loggingOut;
    co_await AuthService::logout();
    if (!self)
        co_return;
    --m_loggingOut;
    // The user is cleared only after the backend call, whatever its outcome.
    m_user.reset();
    Q_EMIT changed();
}
