#pragma once

#include "models/user_model.h"
#include "services/api_client.h"
#include "services/auth_service.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <functional>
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
// replaced meanwhile never brings it back.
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
    // Reloads the user; never fails. Skipped while a reload or sync tick runs.
    QCoro::Task<> refreshUser();

    // Local changes, never sent to the backend.
    void updatePoints(double points);
    // Also kept on this machine for the account, so its next sign-in here shows it.
    void updateAvatar(const QString& avatar);

    QCoro::Task<bool> bindBank(QString accountName, QString accountNumber, QString bankName);
    // Stops the sync and clears the stored sign-in; the machine's guest token stays.
    QCoro::Task<> logout();

    bool isSyncRunning() const;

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

private:
    using SignInRequest = std::function<QCoro::Task<ApiResult<AuthReply>>()>;

    struct Stamp {
        quint64 signIns = 0;
        quint64 logouts = 0;
        // Reloads give way to a newer sign-in too; sign-in paths only to a logout, as two sign-ins
        // may overlap.
        bool givesWayToSignIn = false;
    };
    Stamp reloadStamp() const { return {m_signIns, m_logouts, true}; }
    Stamp signInStamp() const { return {m_signIns, m_logouts, false}; }
    bool isCurrent(const Stamp& stamp) const
    {
        return m_logouts == stamp.logouts && (!stamp.givesWayToSignIn || m_signIns == stamp.signIns);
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

    void startSync();
    void stopSync();
    void onSyncTick();
    // refreshUser and the sync tick, one at a time; the tick takes only a changed record.
    QCoro::Task<> reload(bool onlyWhenChanged);

    std::optional<UserModel> m_user;
    bool m_isLoading = false;
    std::optional<QString> m_error;
    QPointer<platform::Timer> m_syncTimer;
    bool m_isRefreshing = false;
    // Logouts still clearing the stored sign-in: a reload started meanwhile could read the old token.
    int m_loggingOut = 0;
    // Set when a re-check could not reach the backend: the next sync tick takes the fresh record
    // whatever changed, so a guest flag dropped by a binding still arrives.
    bool m_syncTakesNextRecord = false;
    quint64 m_signIns = 0;
    quint64 m_logouts = 0;
};
