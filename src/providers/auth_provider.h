#pragma once

#include "models/user_model.h"
#include "services/api_client.h"
#include "services/auth_service.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

class QRandomGenerator;

namespace platform {
class Timer;
}

// Shared sign-in state, looked up through provider<AuthProvider>(): the signed-in account, the
// three sign-in paths, the 5 s sync with the backend and the local changes screens make.
//
// Every operation that waits carries a stamp of when it started. A reload, sync tick or bank
// binding whose reply arrives after a logout or another sign-in, and a sign-in path whose reply
// arrives after a logout, leave the state alone: an answer for an account that was signed out or
// replaced meanwhile never brings it back. A reload also gives way to a local change of points
// made after it was sent: its answer left the backend before that change.
class AuthProvider final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AuthProvider)
public:
    static constexpr int kSyncIntervalMs = 5'000;

    explicit AuthProvider(QObject* parent = nullptr);
    ~AuthProvider() override;

    const std::optional<UserModel>& user() const { return m_user; }
    // True while a sign-in path or the bank binding runs.
    bool isLoading() const { return m_isLoading; }
    // The failure text of the last sign-in path or bank binding, cleared when one starts.
    const std::optional<QString>& error() const { return m_error; }

    // Each gives true once the account is signed in; false with error() set otherwise.
    QCoro::Task<bool> login(QString username, QString password);
    // Registration; "register" is a C++ keyword.
    QCoro::Task<bool> registerUser(QString username, QString password);
    // Resumes the stored sign-in while it is a guest's, else the machine's guest account; its
    // failures show fixed texts, never the backend's.
    QCoro::Task<bool> guestLogin();
    // Re-reads the stored sign-in after a guest account was bound. Signs out only when the backend
    // says the session expired; when it cannot be reached the session stays and the next sync tick
    // takes the fresh record.
    QCoro::Task<bool> checkAuth();
    // Reloads the user; never fails. Completes once a reload sent after this call has answered
    // (or failed): called while another reload runs, it waits for that one and sends its own
    // after it, shared by every call made meanwhile. Skipped while a logout clears the store.
    QCoro::Task<> refreshUser();

    // Local changes, never sent to the backend.
    void updatePoints(double points);
    // Also kept on this machine for the account, so its next sign-in here shows it.
    void updateAvatar(const QString& avatar);

    QCoro::Task<bool> bindBank(QString accountName, QString accountNumber, QString bankName);
    // Stops the sync and clears the stored sign-in; the machine's guest token stays.
    QCoro::Task<> logout();

    bool isSyncRunning() const;
    // A reload or sync tick runs, or one was asked for and waits its turn.
    bool isReloading() const { return m_reloadRunning; }
    // How many reloads have been sent; a reload's number is this count just after it was sent.
    quint64 reloadsSent() const { return m_reloadsSent; }

    // ---- rules ----

    // The text shown for a failure: every "Exception: " removed.
    static QString shownError(QString text);
    // A failure that reads as a slow or missing connection (time-out, socket, host lookup).
    static bool isConnectionFailure(const QString& text);
    // Whether a sync tick takes the fresh record: balance (numerically; NaN always differs),
    // status or bound account number.
    static bool syncChanged(const UserModel& held, const UserModel& fresh);
    // The first avatar stored for an account: a random non-empty item of "playerAvatars", or
    // "default" when the document lists none; nothing when the document could not be read.
    static std::optional<QString> firstAvatarChoice(const std::optional<nlohmann::json>& document,
                                                    QRandomGenerator& random);
    // fresh shown with the avatar chosen on this machine, else with the one shown so far.
    static UserModel withAvatar(const UserModel& fresh, const QString& chosen,
                                const std::optional<UserModel>& held);

Q_SIGNALS:
    // Listeners redraw when the state changes.
    void changed();
    // A reload or sync tick got the backend's record, newer than every local change of points, and
    // the held user agrees with it now; request is the reload's number (reloadsSent()).
    void reloadAnswered(quint64 request);
    // A reload or sync tick is about to leave; request is its number.
    void reloadSent(quint64 request);
    // Every answer of the backend's record for the account still signed in, also one that gives way
    // to a local change of points (and is not taken); emitted after the held user was updated.
    void balanceAnswered(quint64 request, double points);

private:
    using SignInRequest = std::function<QCoro::Task<ApiResult<AuthReply>>()>;

    struct Stamp {
        quint64 signIns = 0;
        quint64 logouts = 0;
        quint64 pointsChanges = 0;
        // Reloads and the bank binding give way to a newer sign-in too; sign-in paths only to a
        // logout, as two sign-ins may overlap.
        bool givesWayToSignIn = false;
        // Reloads give way to a local change of points as well.
        bool givesWayToLocalPoints = false;
    };
    Stamp signInStamp() const { return {m_signIns, m_logouts, m_pointsChanges, false, false}; }
    Stamp accountStamp() const { return {m_signIns, m_logouts, m_pointsChanges, true, false}; }
    Stamp reloadStamp() const { return {m_signIns, m_logouts, m_pointsChanges, true, true}; }
    bool isCurrent(const Stamp& stamp) const
    {
        return m_logouts == stamp.logouts && (!stamp.givesWayToSignIn || m_signIns == stamp.signIns) &&
               (!stamp.givesWayToLocalPoints || m_pointsChanges == stamp.pointsChanges);
    }
    // The same account is signed in, but its points were changed here since the stamp.
    bool onlyLocalPointsMovedSince(const Stamp& stamp) const
    {
        return m_logouts == stamp.logouts && m_signIns == stamp.signIns &&
               m_pointsChanges != stamp.pointsChanges;
    }

    // Starts a sign-in path: loading, no error; notifies.
    Stamp beginSignIn();
    void endSignIn(std::optional<QString> error);

    QCoro::Task<bool> signInWith(SignInRequest request);
    enum class Resumed { SignedIn, TryGuestAccount, SlowConnection };
    // The stored sign-in, tried first by the guest path while it belongs to a guest.
    QCoro::Task<Resumed> resumeStoredSignIn(Stamp stamp);
    // Forfeit, then the shared tail. Gives the failure text, or nothing when signed in (or superseded).
    QCoro::Task<std::optional<QString>> completeSignIn(Stamp stamp);
    QCoro::Task<std::optional<QString>> loadSignedInUser(Stamp stamp);

    // The avatar stored for the account on this machine, picking and storing a first one when none is.
    static QCoro::Task<QString> localAvatarFor(QString userId);
    // Takes a freshly loaded user with the local avatar applied, unless the stamp is stale.
    QCoro::Task<bool> applyLocalAvatar(UserModel fresh, Stamp stamp);

    // The callers of refreshUser waiting for one reload to answer.
    struct ReloadTurn;
    // Resumes the turns' callers from the event loop, also when the state has gone meanwhile.
    static void finish(QList<std::shared_ptr<ReloadTurn>> turns);

    void startSync();
    void stopSync();
    void onSyncTick();
    // The sync tick (when tick is set) and the reloads asked for, one at a time, until none waits.
    QCoro::Task<> runReloads(bool tick);
    // One reload; the tick takes only a changed record. An answer older than a local change of
    // points is dropped, and a reload asked for is then sent again.
    QCoro::Task<> reload(bool onlyWhenChanged);
    // The callers waiting for the next reload are answered by the one about to be sent.
    void takeNextTurn();

    std::optional<UserModel> m_user;
    bool m_isLoading = false;
    std::optional<QString> m_error;
    QPointer<platform::Timer> m_syncTimer;
    // The guard the sync tick and refreshUser share: a reload runs.
    bool m_reloadRunning = false;
    // The turns the reload now running answers, and the turn of the one to send after it.
    QList<std::shared_ptr<ReloadTurn>> m_servingTurns;
    std::shared_ptr<ReloadTurn> m_nextTurn;
    quint64 m_reloadsSent = 0;
    // Advanced by every local change of points.
    quint64 m_pointsChanges = 0;
    // Logouts still clearing the stored sign-in: a reload started meanwhile could read the old token.
    int m_loggingOut = 0;
    // Set when a re-check could not reach the backend: the next sync tick takes the fresh record
    // whatever changed, so a guest flag dropped by a binding still arrives.
    bool m_syncTakesNextRecord = false;
    quint64 m_signIns = 0;
    quint64 m_logouts = 0;
};
