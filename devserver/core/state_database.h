#pragma once

#include "core/account_store.h"
#include "core/seat_table.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <memory>

#include <nlohmann/json.hpp>

// The backend's records in SQLite (DIR/state.db, write-ahead log): accounts with their free-spin
// round, binding, transactions, chat and mail; tokens (as digests); seats; feedback. Every
// operation is written as one transaction from what it changed, so a crash or a refused write
// keeps either all of an operation or none of it.
class StateDatabase final {
    Q_DISABLE_COPY_MOVE(StateDatabase)

public:
    static constexpr const char* kFileName = "state.db";

    // Opens DIR/state.db, creating the folder and the database when absent, and proves it can
    // be written. An existing file is first looked at without a write: one that is not a
    // database, holds another program's tables, only part of ours, a newer schema or account
    // names that differ only in case, or is read-only, is refused.
    // Nothing, with *error saying why, when refused or when the folder is not a folder or the
    // database cannot be read or written; the file and its logs are then left exactly as they were.
    static std::unique_ptr<StateDatabase> open(const QString& dataDir, QString* error);
    ~StateDatabase();

    bool load(AccountStore& accounts, SeatTable& seats, nlohmann::json& feedback, QString* error);

    // Writes one operation: the accounts' changes, the seats that differ from seatsBefore, and
    // the feedback from index feedbackBefore on. False, with nothing written, when refused.
    bool write(const AccountStore& accounts, const SeatTable& seatsBefore, const SeatTable& seats,
               const nlohmann::json& feedback, std::size_t feedbackBefore);
    // Forgets every record (the test reset), in one transaction.
    bool clear();
    // A test aid: a full database refuses every write that needs a new page, as a full disk would.
    bool setFull(bool full);
    const QString& lastError() const { return m_error; }

private:
    explicit StateDatabase(const QString& connection);
    bool exec(const QString& sql);
    bool run(QSqlQuery& query);
    // Keeps the query's error; always false.
    bool failed(const QSqlQuery& query);
    bool createSchema();
    bool prepareStatements();
    bool writeAccount(const Account& account, const Account* before);
    bool writeChildren(const Account& account, const Account* before);
    bool writeTokens(const AccountStore::Changes& changes);
    bool writeSeats(const SeatTable& before, const SeatTable& after);
    bool loadAccounts(AccountStore& accounts);
    bool loadChildren(AccountStore& accounts);
    bool finish(bool ok);

    QString m_connection;
    QSqlDatabase m_db;
    QString m_error;
    // Prepared once; executed for every operation.
    QSqlQuery m_insertAccount;
    QSqlQuery m_updateAccount;
    QSqlQuery m_putTransaction;
    QSqlQuery m_putChat;
    QSqlQuery m_putMail;
    QSqlQuery m_putToken;
    QSqlQuery m_dropToken;
    QSqlQuery m_putSeat;
    QSqlQuery m_dropSeat;
    QSqlQuery m_putFeedback;
    QSqlQuery m_putSerial;
};
