#pragma once

#include "core/account_store.h"
#include "core/demo_catalog.h"
#include "core/fault_plan.h"
#include "core/request_journal.h"
#include "core/seat_table.h"
#include "core/slot_model.h"
#include "core/state_database.h"
#include "server/server_options.h"

#include <QByteArray>
#include <QString>
#include <QUrlQuery>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

struct ApiRequest {
    QByteArray method;      // "GET", "POST", "HEAD", ...
    QByteArray encodedPath; // as sent, percent-encoding kept
    QString path;           // encodedPath decoded, for routing and logs
    QUrlQuery query;
    std::optional<QByteArray> authorization; // the first of them
    bool repeatedAuthorization = false;      // two or more: no identity can be told from them
    QByteArray body;
    bool fromLoopback = true;
};

struct BackendReply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json; charset=utf-8";
    QByteArray cacheControl = "no-store";
    qint64 headLength = -1; // HEAD replies: the length of the body left out, when not body.size()

    static BackendReply json(int status, const nlohmann::json& body);
    static BackendReply failure(int status, const char* message);
};

// Everything the backend decides, behind one entry point: accounts, wallet, seats, spins,
// messages, media and the test controls. Transport concerns (sockets, delays, faults on the
// wire, the request log) belong to DevServer.
class Backend final {
public:
    explicit Backend(const ServerOptions& options);

    void setSiteBase(const QString& siteBase); // "http://127.0.0.1:PORT"
    BackendReply handle(const ApiRequest& request);

    bool isControlPath(const QString& path) const;
    FaultPlan& faults() { return m_faults; }
    RequestJournal& journal() { return m_journal; }
    RequestJournal::AuthKind authKind(const ApiRequest& request);

    // Opens and loads the database when a data folder is set; false, with *error saying why, when
    // it cannot be used (the server must not start then).
    bool openStorage(QString* error);

private:
    static constexpr double kStartingPoints = 100000;
    // Accounts one test control may add at once.
    static constexpr int kMaxSeededAccounts = 1'000'000;

    using Handler = BackendReply (Backend::*)(const ApiRequest&);
    void addRoute(const char* method, const char* path, Handler handler);

    Account* caller(const ApiRequest& request);
    static nlohmann::json bodyOf(const ApiRequest& request);
    nlohmann::json userJson(const Account& account) const;
    nlohmann::json authReply(Account& account);
    std::int64_t now() const;
    void settleDue();
    BackendReply route(const ApiRequest& request);
    // Writes what the request changed as one transaction; when that fails, undoes all of it.
    bool commit(const SeatTable& seatsBefore, std::size_t feedbackBefore);
    void undo(const SeatTable& seatsBefore, std::size_t feedbackBefore);
    void seedDemoSeats();
    QString mediaBase() const;
    void giveWelcomeMail(Account& account);
    void pickAvatar(Account& account);
    Transaction pendingTransaction(const QString& type, double amount, const QString& method,
                                   const QString& note);

    // Accounts
    BackendReply login(const ApiRequest& request);
    BackendReply registerUser(const ApiRequest& request);
    BackendReply guestLogin(const ApiRequest& request);
    BackendReply me(const ApiRequest& request);
    BackendReply forfeit(const ApiRequest& request);
    BackendReply bind(const ApiRequest& request);
    // Games and seats
    BackendReply assets(const ApiRequest& request);
    BackendReply occupy(const ApiRequest& request);
    BackendReply heartbeat(const ApiRequest& request);
    BackendReply leave(const ApiRequest& request);
    BackendReply spin(const ApiRequest& request);
    // Wallet
    BackendReply deposit(const ApiRequest& request);
    BackendReply withdraw(const ApiRequest& request);
    BackendReply transactions(const ApiRequest& request);
    BackendReply bindBank(const ApiRequest& request);
    // Messages
    BackendReply postMessage(const ApiRequest& request);
    BackendReply myMessages(const ApiRequest& request);
    BackendReply mail(const ApiRequest& request);
    // Health and files
    BackendReply health(const ApiRequest& request);
    BackendReply file(const QString& root, const QByteArray& encodedRest, bool allowSubfolders, bool head);
    // Test controls
    BackendReply control(const ApiRequest& request);
    BackendReply controlAction(const QString& action, const nlohmann::json& body);
    Account* controlAccount(const nlohmann::json& body);

    ServerOptions m_options;
    std::unique_ptr<StateDatabase> m_database; // null: state lives in memory only
    QString m_siteBase;
    AccountStore m_accounts;
    SeatTable m_seats;
    DemoCatalog m_catalog;
    FaultPlan m_faults;
    RequestJournal m_journal;
    SlotModel::Rng m_rng;
    std::map<QString, Grid> m_forcedGrids; // game id ("*": any) -> grid of the next spin
    nlohmann::json m_feedback = nlohmann::json::array();
    std::map<QString, std::map<QByteArray, Handler>> m_routes;
};
