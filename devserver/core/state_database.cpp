/*
 * Stores the development backend's accounts, login tokens, machine seats, feedback records and
 * serial number in one SQLite file through Qt SQL. open checks the data folder and inspects an
 * existing file read-only (lookAtExisting, then refusalOf) before anything is written. Only then
 * does it open the file in write-ahead-log mode, create the schema and prepare the statements
 * every later write reuses. load fills the in-memory stores once at startup; write then compares
 * each store with the before-state it is given and writes only the difference. That difference
 * goes in one immediate transaction, which finish commits or rolls back. m_error carries the text
 * of the latest failure from the helpers back to the callers.
 */
#include "core/state_database.h"

#include "utils/json_read.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>

#include <optional>

using nlohmann::json;

namespace {

// Qt keys connections by name. Distinct names let the main connection, the read-only look and the
// in-memory reference be open together.
constexpr const char* kConnection = "devserver-state";
constexpr const char* kLookConnection = "devserver-look";
constexpr const char* kReferenceConnection = "devserver-reference";
// Stored in meta under 'schema'. refusalOf turns down a file whose number is missing, below 1 or
// above this one.
constexpr int kSchemaVersion = 1;

// Both createSchema, on the real file, and refusalOf, on an in-memory reference, run these
// statements in order. An existing file is accepted only when its columns match what they produce.
// Changing a column here therefore makes older files of the same version be refused.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value)",
    "CREATE TABLE IF NOT EXISTS accounts (id TEXT PRIMARY KEY, username TEXT, role TEXT, phone TEXT, "
    "status TEXT, is_guest INTEGER NOT NULL, avatar TEXT, salt BLOB, digest BLOB, iterations INTEGER NOT "
    "NULL, "
    "points REAL NOT NULL, total_deposit REAL NOT NULL, total_withdraw REAL NOT NULL, total_bet REAL NOT "
    "NULL, "
    "total_win REAL NOT NULL, bound_bank TEXT, bound_account_name TEXT, bound_account_number TEXT, "
    "created_at INTEGER NOT NULL, last_login INTEGER NOT NULL, free_game TEXT, free_remaining INTEGER, "
    "free_bet INTEGER, free_total_win INTEGER)",
    "CREATE TABLE IF NOT EXISTS tokens (digest TEXT PRIMARY KEY, account_id TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS transactions (account_id TEXT NOT NULL, seq INTEGER NOT NULL, id TEXT, type "
    "TEXT, "
    "status TEXT, amount REAL NOT NULL, payment_method TEXT, note TEXT, created_at INTEGER NOT NULL, "
    "resolve_at INTEGER NOT NULL, PRIMARY KEY (account_id, seq))",
    "CREATE TABLE IF NOT EXISTS chat (account_id TEXT NOT NULL, seq INTEGER NOT NULL, id TEXT, message TEXT, "
    "reply TEXT, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, reply_at INTEGER NOT NULL, "
    "pending_reply TEXT, PRIMARY KEY (account_id, seq))",
    "CREATE TABLE IF NOT EXISTS mail (account_id TEXT NOT NULL, seq INTEGER NOT NULL, title TEXT, date TEXT, "
    "body TEXT, PRIMARY KEY (account_id, seq))",
    "CREATE TABLE IF NOT EXISTS seats (machine_id TEXT PRIMARY KEY, holder TEXT, last_beat INTEGER NOT NULL, "
    "forced INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS feedback (seq INTEGER PRIMARY KEY, record TEXT NOT NULL)",
    // Names are unique whatever their case; an index, so older files of this schema gain it at open.
    "CREATE UNIQUE INDEX IF NOT EXISTS accounts_by_name ON accounts (username COLLATE NOCASE)",
};

// The columns of an account row after its id, each bound by its own name.
const char* const kAccountColumns[] = {
    "username",
    "role",
    "phone",
    "status",
    "is_guest",
    "avatar",
    "salt",
    "digest",
    "iterations",
    "points",
    "total_deposit",
    "total_withdraw",
    "total_bet",
    "total_win",
    "bound_bank",
    "bound_account_name",
    "bound_account_number",
    "created_at",
    "last_login",
    "free_game",
    "free_remaining",
    "free_bet",
    "free_total_win",
};

// Produces "INSERT INTO accounts (id, username, ...) VALUES (:id, :username, ...)", so every
// placeholder is a column name that bindAccount binds. A new column has to be added to
// kAccountColumns, kSchema, bindAccount, accountFrom and the SELECT in loadAccounts, with the last
// two in matching order.
QString insertAccountSql()
{
    QStringList names{QStringLiteral("id")};
    for (const char* column : kAccountColumns)
        names << QString::fromLatin1(column);
    return QStringLiteral("INSERT INTO accounts (") + names.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (:") + names.join(QStringLiteral(", :")) + QStringLiteral(")");
}

// The balance a money move was checked against must still be the stored one, in the same
// transaction as the move.
QString updateAccountSql()
{
    // Sets every column except id, as "username = :username", and so on. A row matches only if its
    // stored REAL points equal :checked_points exactly.
    QStringList sets;
    for (const char* column : kAccountColumns)
        sets << QString::fromLatin1(column) + QStringLiteral(" = :") + QString::fromLatin1(column);
    return QStringLiteral("UPDATE accounts SET ") + sets.join(QStringLiteral(", ")) +
           QStringLiteral(" WHERE id = :id AND points = :checked_points");
}

// The tables clear() empties. meta is not among them, so the schema version and serial survive a
// clear. refusalOf checks meta in addition to these.
const char* const kTables[] = {"accounts", "tokens", "transactions", "chat", "mail", "seats", "feedback"};

// A connection of its own, gone with this object (queries on it must end first).
class Connection final {
    // The destructor removes the named connection, so a copy would remove it twice.
    Q_DISABLE_COPY_MOVE(Connection)
public:
    Connection(const QString& name, const QString& database, const QString& options) : m_name(name)
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        m_db.setDatabaseName(database);
        m_db.setConnectOptions(options);
    }
    // The handle is reset before removeDatabase, because Qt expects no QSqlDatabase to refer to a
    // connection that is being removed.
    ~Connection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase& db() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

// Each column of a table as "name type notnull pk", in order; empty when there is no such table.
QStringList columnsOf(QSqlDatabase& db, const QString& table)
{
    QStringList columns;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)))
        return columns;
    while (q.next())
        columns << QStringLiteral("%1 %2 %3 %4")
                       .arg(q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                            q.value(5).toString());
    return columns;
}

// Why the unique name index cannot be made on an older file, made before it: account names that
// differ only in case, each set named. Both accounts cannot stay once the index holds, and in memory
// one would be out of reach by name; which one keeps its name is the owner's choice. The index's
// NOCASE folds ASCII letters only, and the same collation groups the names here.
std::optional<QString> nameClashOf(QSqlDatabase& look)
{
    // The first query returns one name for each group of names equal under NOCASE. The second
    // fetches every member of that group, sorted. If "Ann" and "ann" both exist, the message lists
    // "Ann" and "ann". A failing query returns its error text, and no clashes returns nullopt.
    QSqlQuery groups(look);
    if (!groups.exec(QStringLiteral("SELECT username FROM accounts WHERE username IS NOT NULL "
                                    "GROUP BY username COLLATE NOCASE HAVING count(*) > 1")))
        return groups.lastError().text();
    QStringList sets;
    while (groups.next()) {
        QSqlQuery names(look);
        names.prepare(QStringLiteral(
            "SELECT username FROM accounts WHERE username = :name COLLATE NOCASE ORDER BY username"));
        names.bindValue(QStringLiteral(":name"), groups.value(0));
        if (!names.exec())
            return names.lastError().text();
        QStringList set;
        while (names.next())
            set << QLatin1Char('"') + names.value(0).toString() + QLatin1Char('"');
        sets << set.join(QStringLiteral(" and "));
    }
    if (sets.isEmpty())
        return std::nullopt;
    return QStringLiteral("its account names %1 differ only in case; names must be unique whatever their "
                          "case, so rename all but one of each")
        .arg(sets.join(QStringLiteral(", ")));
}

// Why the database at lookPath is not ours to use, or nothing when it is ours or holds no table.
// Reads only: decided before anything is written to the file or its logs.
std::optional<QString> refusalOf(QSqlDatabase& look)
{
    // Checks run in order: integrity, then the list of tables, then the schema version, then exact
    // table layout, then name clashes. The first failure is the answer.
    QSqlQuery check(look);
    // A file that is not a database fails here.
    if (!check.exec(QStringLiteral("PRAGMA quick_check")) || !check.next())
        return check.lastError().text();
    // quick_check answers the single row "ok" when it finds nothing wrong; any other text is
    // reported.
    if (const QString verdict = check.value(0).toString(); verdict != QLatin1String("ok"))
        return QStringLiteral("damaged: ") + verdict;
    QStringList tables;
    QSqlQuery names(look);
    if (!names.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                   "'sqlite_%' ORDER BY name")))
        return names.lastError().text();
    while (names.next())
        tables << names.value(0).toString();
    // A new, empty file has no tables and is taken as ours; createSchema fills it afterwards.
    if (tables.isEmpty())
        return std::nullopt;

    QSqlQuery version(look);
    // If meta is missing, or has no 'schema' row, versioned is false and the file is treated as
    // another program's.
    const bool versioned = tables.contains(QLatin1String("meta")) &&
                           version.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'schema'")) &&
                           version.next();
    bool numeric = false;
    // toLongLong leaves numeric false for non-numeric text, so a value like "abc" also counts as
    // another program's.
    const qint64 schema = versioned ? version.value(0).toLongLong(&numeric) : 0;
    if (!numeric || schema < 1)
        return QStringLiteral("it holds another program's tables (%1), not the development backend's records")
            .arg(tables.join(QStringLiteral(", ")));
    if (schema > kSchemaVersion)
        return QStringLiteral("it was written by a newer development backend (schema %1; this one reads %2)")
            .arg(schema)
            .arg(kSchemaVersion);

    // Our schema version: every table must be there with our columns, as a new file would have them.
    Connection reference(QString::fromLatin1(kReferenceConnection), QStringLiteral(":memory:"), QString());
    // The reference database is empty and in memory, so each kSchema statement simply creates its
    // table or index there; their results are not checked.
    if (!reference.db().open())
        return reference.db().lastError().text();
    for (const char* statement : kSchema)
        QSqlQuery(reference.db()).exec(QString::fromLatin1(statement));
    QStringList expected{QStringLiteral("meta")};
    for (const char* table : kTables)
        expected << QString::fromLatin1(table);
    // meta comes first, then kTables in order. The first table that is missing or laid out
    // differently is the one named.
    for (const QString& table : expected) {
        if (!tables.contains(table))
            return QStringLiteral("it lacks the table %1 of the development backend's records").arg(table);
        if (columnsOf(look, table) != columnsOf(reference.db(), table))
            return QStringLiteral("its table %1 does not have the development backend's columns").arg(table);
    }
    // Only a file whose structure matches gets the clash check. Its nullopt means the file can be
    // used.
    return nameClashOf(look);
}

// The superuser writes past a file's mode, but a file its mode lets no one write was made read-only
// on purpose; an immutable one refuses every writer.
bool writable(const QFileInfo& file)
{
    // Write access for the current user is not enough. At least one write bit must also be set, so
    // a file with mode 0400 is refused even for the superuser.
    constexpr auto kAnyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return file.isWritable() && (file.permissions() & kAnyWrite);
}

// Looks at an existing database without changing a byte of it or of its logs. SQLite's readers
// rebuild the shared-memory index and create missing log files, so a log holding transactions
// is read from a copy; without one the file alone is the whole database.
std::optional<QString> lookAtExisting(const QString& path)
{
    // immutable=1 makes SQLite take no locks and create no -shm or -wal file, but it also ignores
    // the log. So that mode is used only when the -wal is absent or empty.
    const QString wal = path + QStringLiteral("-wal");
    std::optional<QTemporaryDir> copy;
    QString database =
        QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1");
    QString options = QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI");
    // A non-empty log is copied with the database into a temporary folder. That copy is opened
    // normally so SQLite replays the log there and leaves the originals alone.
    if (QFileInfo(wal).size() > 0) {
        copy.emplace();
        database = copy->filePath(QString::fromLatin1(StateDatabase::kFileName));
        options.clear();
        if (!copy->isValid() || !QFile::copy(path, database) ||
            !QFile::copy(wal, database + QStringLiteral("-wal")))
            return QStringLiteral("cannot copy it and its log to look at them");
    }
    // look is declared after copy, so it is destroyed first. The connection therefore closes
    // before the temporary folder is deleted.
    Connection look(QString::fromLatin1(kLookConnection), database, options);
    if (!look.db().open())
        return look.db().lastError().text();
    return refusalOf(look.db());
}

// Binds by placeholder name, so both the insert and the update statement use it; the update also
// needs :checked_points. Without a free-spin round, all four free_ columns are stored as NULL.
void bindAccount(QSqlQuery& q, const Account& a)
{
    q.bindValue(QStringLiteral(":id"), a.id);
    q.bindValue(QStringLiteral(":username"), a.username);
    q.bindValue(QStringLiteral(":role"), a.role);
    q.bindValue(QStringLiteral(":phone"), a.phone);
    q.bindValue(QStringLiteral(":status"), a.status);
    q.bindValue(QStringLiteral(":is_guest"), a.isGuest ? 1 : 0);
    q.bindValue(QStringLiteral(":avatar"), a.avatar);
    q.bindValue(QStringLiteral(":salt"), a.password.salt);
    q.bindValue(QStringLiteral(":digest"), a.password.digest);
    q.bindValue(QStringLiteral(":iterations"), a.password.iterations);
    q.bindValue(QStringLiteral(":points"), a.points);
    q.bindValue(QStringLiteral(":total_deposit"), a.totalDeposit);
    q.bindValue(QStringLiteral(":total_withdraw"), a.totalWithdraw);
    q.bindValue(QStringLiteral(":total_bet"), a.totalBet);
    q.bindValue(QStringLiteral(":total_win"), a.totalWin);
    q.bindValue(QStringLiteral(":bound_bank"), a.boundBank);
    q.bindValue(QStringLiteral(":bound_account_name"), a.boundAccountName);
    q.bindValue(QStringLiteral(":bound_account_number"), a.boundAccountNumber);
    q.bindValue(QStringLiteral(":created_at"), qint64(a.createdAtMs));
    q.bindValue(QStringLiteral(":last_login"), qint64(a.lastLoginMs));
    const bool round = a.freeSpins.has_value();
    q.bindValue(QStringLiteral(":free_game"), round ? QVariant(a.freeSpins->gameId) : QVariant());
    q.bindValue(QStringLiteral(":free_remaining"), round ? QVariant(a.freeSpins->remaining) : QVariant());
    q.bindValue(QStringLiteral(":free_bet"), round ? QVariant(qint64(a.freeSpins->bet)) : QVariant());
    q.bindValue(QStringLiteral(":free_total_win"),
                round ? QVariant(qint64(a.freeSpins->totalWin)) : QVariant());
}

// Reads by position, in the column order of the SELECT in loadAccounts. After last_login, c is 20,
// so free_game to free_total_win sit at 20 to 23. A NULL free_game means no round.
std::unique_ptr<Account> accountFrom(const QSqlQuery& q)
{
    auto a = std::make_unique<Account>();
    int c = 0;
    a->id = q.value(c++).toString();
    a->username = q.value(c++).toString();
    a->role = q.value(c++).toString();
    a->phone = q.value(c++).toString();
    a->status = q.value(c++).toString();
    a->isGuest = q.value(c++).toInt() != 0;
    a->avatar = q.value(c++).toString();
    a->password.salt = q.value(c++).toByteArray();
    a->password.digest = q.value(c++).toByteArray();
    a->password.iterations = q.value(c++).toInt();
    a->points = q.value(c++).toDouble();
    a->totalDeposit = q.value(c++).toDouble();
    a->totalWithdraw = q.value(c++).toDouble();
    a->totalBet = q.value(c++).toDouble();
    a->totalWin = q.value(c++).toDouble();
    a->boundBank = q.value(c++).toString();
    a->boundAccountName = q.value(c++).toString();
    a->boundAccountNumber = q.value(c++).toString();
    a->createdAtMs = q.value(c++).toLongLong();
    a->lastLoginMs = q.value(c++).toLongLong();
    if (!q.value(c).isNull()) {
        a->freeSpins = FreeSpinRound{q.value(c).toString(), q.value(c + 1).toInt(),
                                     q.value(c + 2).toLongLong(), q.value(c + 3).toLongLong()};
    }
    return a;
}

// Gives the item at the same index in the earlier list, or null when that list is shorter.
// Appended items therefore always count as changed.
template <typename Item> const Item* itemBefore(const std::vector<Item>& items, std::size_t i)
{
    return i < items.size() ? &items[i] : nullptr;
}

} // namespace

StateDatabase::StateDatabase(const QString& connection) : m_connection(connection) {}

// Every prepared query is released first, so none still holds the connection when removeDatabase
// runs.
StateDatabase::~StateDatabase()
{
    for (QSqlQuery* q : {&m_insertAccount, &m_updateAccount, &m_putTransaction, &m_putChat, &m_putMail,
                         &m_putToken, &m_dropToken, &m_putSeat, &m_dropSeat, &m_putFeedback, &m_putSerial})
        *q = QSqlQuery();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

std::unique_ptr<StateDatabase> StateDatabase::open(const QString& dataDir, QString* error)
{
    // Every failure path stores its reason in *error and returns null.
    auto fail = [&](const QString& why) {
        *error = why;
        return nullptr;
    };
    const QFileInfo folder(dataDir);
    if (folder.exists() && !folder.isDir())
        return fail(QStringLiteral("the data folder %1 is not a folder").arg(dataDir));
    if (!folder.exists() && !QDir().mkpath(dataDir))
        return fail(QStringLiteral("cannot create the data folder %1").arg(dataDir));
    const QString path = QDir(dataDir).filePath(QString::fromLatin1(kFileName));
    const QFileInfo file(path);
    if (file.exists() && !file.isFile())
        return fail(QStringLiteral("%1 is not a database file").arg(path));
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return fail(QStringLiteral("Qt's SQLite driver is missing (Debian package libqt6sql6-sqlite)"));
    // An existing file is judged read-only before this process writes anything to it, and only
    // then is it checked for being writable.
    if (file.exists()) {
        if (const auto refusal = lookAtExisting(path))
            return fail(QStringLiteral("cannot use the database %1: %2").arg(path, *refusal));
        if (!writable(file))
            return fail(QStringLiteral("cannot use the database %1: it is read-only").arg(path));
    } else {
        // Password and token digests: readable by the owner only, as are the log files SQLite
        // then creates beside it with the same mode. An empty file is an empty database.
        QFile created(path);
        // A new file starts empty with mode 0600.
        if (!created.open(QIODevice::WriteOnly) ||
            !created.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return fail(QStringLiteral("cannot create the database %1: %2").arg(path, created.errorString()));
    }

    std::unique_ptr<StateDatabase> db(new StateDatabase(QString::fromLatin1(kConnection)));
    db->m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), db->m_connection);
    db->m_db.setDatabaseName(path);
    // Waits up to 2000 ms for a lock held by another connection before a statement fails.
    db->m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    // The steps run in order and stop at the first failure: open, then the schema, then the
    // prepared statements.
    const bool usable = db->m_db.open() && db->createSchema() && db->prepareStatements();
    if (!usable)
        return fail(QStringLiteral("cannot use the database %1: %2").arg(path, db->m_error));
    return db;
}

bool StateDatabase::exec(const QString& sql)
{
    QSqlQuery q(m_db);
    // failed() always returns false, so this returns true only when the statement ran.
    return q.exec(sql) || failed(q);
}

bool StateDatabase::run(QSqlQuery& query)
{
    return query.exec() || failed(query);
}

bool StateDatabase::failed(const QSqlQuery& query)
{
    m_error = query.lastError().text();
    return false;
}

bool StateDatabase::createSchema()
{
    QSqlQuery mode(m_db);
    if (!mode.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !mode.next() ||
        mode.value(0).toString() != QLatin1String("wal")) {
        m_error = mode.lastError().isValid() ? mode.lastError().text() : QStringLiteral("no write-ahead log");
        return false;
    }
    mode.finish();
    // A committed transaction is in the log before the reply goes out; NORMAL syncs at checkpoints,
    // which is enough for a process that is killed, though not for a machine that loses power.
    if (!exec(QStringLiteral("PRAGMA synchronous = NORMAL")) || !exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    // The schema statements and the version row share one transaction, so a failure leaves the
    // file as it was.
    for (const char* statement : kSchema) {
        if (!exec(QString::fromLatin1(statement)))
            return finish(false);
    }
    // Proves the database takes writes now rather than at the first request.
    QSqlQuery opened(m_db);
    // INSERT OR REPLACE lets each reopening rewrite the same meta row instead of failing on the
    // key.
    opened.prepare(QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES ('schema', :v)"));
    opened.bindValue(QStringLiteral(":v"), kSchemaVersion);
    if (!run(opened))
        return finish(false);
    return finish(true);
}

// Commits when ok is true. Otherwise, or when COMMIT fails, it rolls back, keeps the first error
// text as m_error and returns false, so callers can write "return finish(false)".
bool StateDatabase::finish(bool ok)
{
    if (ok && exec(QStringLiteral("COMMIT")))
        return true;
    const QString why = m_error;
    QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
    m_error = why;
    return false;
}

// Each statement is prepared once on m_db, and && stops at the first failure with its error. The
// transactions, chat, mail and seats inserts bind by table column order, so they follow kSchema.
// INSERT OR REPLACE on (account_id, seq) overwrites the item stored at an index. feedback's seq is
// left for SQLite to assign.
bool StateDatabase::prepareStatements()
{
    auto prepare = [this](QSqlQuery& q, const QString& sql) {
        q = QSqlQuery(m_db);
        return q.prepare(sql) || failed(q);
    };
    return prepare(m_insertAccount, insertAccountSql()) && prepare(m_updateAccount, updateAccountSql()) &&
           prepare(m_putTransaction,
                   QStringLiteral("INSERT OR REPLACE INTO transactions VALUES (:account, :seq, :id, :type, "
                                  ":status, :amount, :method, :note, :created, :resolve)")) &&
           prepare(m_putChat,
                   QStringLiteral("INSERT OR REPLACE INTO chat VALUES (:account, :seq, :id, :message, "
                                  ":reply, :created, :updated, :reply_at, :pending)")) &&
           prepare(
               m_putMail,
               QStringLiteral("INSERT OR REPLACE INTO mail VALUES (:account, :seq, :title, :date, :body)")) &&
           prepare(m_putToken, QStringLiteral("INSERT OR REPLACE INTO tokens VALUES (:digest, :account)")) &&
           prepare(m_dropToken, QStringLiteral("DELETE FROM tokens WHERE digest = :digest")) &&
           prepare(
               m_putSeat,
               QStringLiteral("INSERT OR REPLACE INTO seats VALUES (:machine, :holder, :beat, :forced)")) &&
           prepare(m_dropSeat, QStringLiteral("DELETE FROM seats WHERE machine_id = :machine")) &&
           prepare(m_putFeedback, QStringLiteral("INSERT INTO feedback (record) VALUES (:record)")) &&
           prepare(m_putSerial,
                   QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES ('serial', :v)"));
}

// A null before means a new account, which is inserted. Otherwise the row is updated only while it
// still holds the balance the change was computed from.
bool StateDatabase::writeAccount(const Account& account, const Account* before)
{
    if (!before) {
        bindAccount(m_insertAccount, account);
        return run(m_insertAccount);
    }
    bindAccount(m_updateAccount, account);
    m_updateAccount.bindValue(QStringLiteral(":checked_points"), before->points);
    if (!run(m_updateAccount))
        return false;
    // No row changed means the stored points differ from before->points, or the id is gone. The
    // caller's transaction is then rolled back.
    if (m_updateAccount.numRowsAffected() != 1) {
        m_error = QStringLiteral("account %1 no longer holds the balance that was checked").arg(account.id);
        return false;
    }
    return true;
}

// Items are keyed by their index, as seq. An item equal to the one at the same index before is
// skipped. With 3 transactions before and 4 now, only index 3 is written, unless an earlier one
// also changed.
bool StateDatabase::writeChildren(const Account& account, const Account* before)
{
    for (std::size_t i = 0; i < account.transactions.size(); ++i) {
        const Transaction& t = account.transactions[i];
        const Transaction* was = before ? itemBefore(before->transactions, i) : nullptr;
        if (was && *was == t)
            continue;
        QSqlQuery& q = m_putTransaction;
        q.bindValue(QStringLiteral(":account"), account.id);
        q.bindValue(QStringLiteral(":seq"), qint64(i));
        q.bindValue(QStringLiteral(":id"), t.id);
        q.bindValue(QStringLiteral(":type"), t.type);
        q.bindValue(QStringLiteral(":status"), t.status);
        q.bindValue(QStringLiteral(":amount"), t.amount);
        q.bindValue(QStringLiteral(":method"), t.paymentMethod);
        q.bindValue(QStringLiteral(":note"), t.note);
        q.bindValue(QStringLiteral(":created"), qint64(t.createdAtMs));
        q.bindValue(QStringLiteral(":resolve"), qint64(t.resolveAtMs));
        if (!run(q))
            return false;
    }
    for (std::size_t i = 0; i < account.chat.size(); ++i) {
        const ChatItem& c = account.chat[i];
        const ChatItem* was = before ? itemBefore(before->chat, i) : nullptr;
        if (was && *was == c)
            continue;
        QSqlQuery& q = m_putChat;
        q.bindValue(QStringLiteral(":account"), account.id);
        q.bindValue(QStringLiteral(":seq"), qint64(i));
        q.bindValue(QStringLiteral(":id"), c.id);
        q.bindValue(QStringLiteral(":message"), c.message);
        q.bindValue(QStringLiteral(":reply"), c.reply);
        q.bindValue(QStringLiteral(":created"), qint64(c.createdAtMs));
        q.bindValue(QStringLiteral(":updated"), qint64(c.updatedAtMs));
        q.bindValue(QStringLiteral(":reply_at"), qint64(c.replyAtMs));
        q.bindValue(QStringLiteral(":pending"), c.pendingReply);
        if (!run(q))
            return false;
    }
    for (std::size_t i = 0; i < account.mail.size(); ++i) {
        const MailItem& m = account.mail[i];
        const MailItem* was = before ? itemBefore(before->mail, i) : nullptr;
        if (was && *was == m)
            continue;
        QSqlQuery& q = m_putMail;
        q.bindValue(QStringLiteral(":account"), account.id);
        q.bindValue(QStringLiteral(":seq"), qint64(i));
        q.bindValue(QStringLiteral(":title"), m.title);
        q.bindValue(QStringLiteral(":date"), m.date);
        q.bindValue(QStringLiteral(":body"), m.body);
        if (!run(q))
            return false;
    }
    return true;
}

// Digests are stored as Latin-1 text. Issued tokens are written before expired ones are deleted,
// so a token that is in both lists ends up deleted.
bool StateDatabase::writeTokens(const AccountStore::Changes& changes)
{
    for (const auto& [digest, id] : changes.tokensIssued) {
        m_putToken.bindValue(QStringLiteral(":digest"), QString::fromLatin1(digest));
        m_putToken.bindValue(QStringLiteral(":account"), id);
        if (!run(m_putToken))
            return false;
    }
    for (const auto& [digest, id] : changes.tokensExpired) {
        m_dropToken.bindValue(QStringLiteral(":digest"), QString::fromLatin1(digest));
        if (!run(m_dropToken))
            return false;
    }
    return true;
}

// A seat that is new or differs from its earlier value is upserted. A machine present before but
// absent now has its row deleted.
bool StateDatabase::writeSeats(const SeatTable& before, const SeatTable& after)
{
    for (const auto& [machine, seat] : after.seats()) {
        const auto was = before.seats().find(machine);
        if (was != before.seats().end() && was->second == seat)
            continue;
        m_putSeat.bindValue(QStringLiteral(":machine"), machine);
        m_putSeat.bindValue(QStringLiteral(":holder"), seat.holder);
        m_putSeat.bindValue(QStringLiteral(":beat"), qint64(seat.lastBeatMs));
        m_putSeat.bindValue(QStringLiteral(":forced"), seat.forced ? 1 : 0);
        if (!run(m_putSeat))
            return false;
    }
    for (const auto& [machine, seat] : before.seats()) {
        if (after.seats().contains(machine))
            continue;
        m_dropSeat.bindValue(QStringLiteral(":machine"), machine);
        if (!run(m_dropSeat))
            return false;
    }
    return true;
}

bool StateDatabase::write(const AccountStore& accounts, const SeatTable& seatsBefore, const SeatTable& seats,
                          const json& feedback, std::size_t feedbackBefore)
{
    const AccountStore::Changes& changes = accounts.changes();
    // Accounts touched but left as they were need no write.
    std::vector<std::pair<const Account*, const Account*>> changed; // (now, before; null when new)
    // New accounts are paired with null so writeAccount inserts them; an id no longer found is
    // skipped.
    for (const QString& id : changes.created) {
        if (const Account* account = accounts.byId(id))
            changed.emplace_back(account, nullptr);
    }
    // Each snapshot taken before the change is compared with the account now, and only a real
    // difference is written.
    for (const auto& [id, before] : changes.before) {
        const Account* account = accounts.byId(id);
        if (account && !(*account == before))
            changed.emplace_back(account, &before);
    }
    const bool seatsChanged = seatsBefore.seats() != seats.seats();
    const bool serialChanged = accounts.serial() != changes.serialBefore;
    const bool tokensChanged = !changes.tokensIssued.empty() || !changes.tokensExpired.empty();
    // Feedback only grows, so records from index feedbackBefore onward are the new ones. With
    // nothing to write, no transaction is opened.
    if (changed.empty() && !seatsChanged && !serialChanged && !tokensChanged &&
        feedback.size() <= feedbackBefore)
        return true;

    // BEGIN IMMEDIATE takes the write lock at once, waiting up to the busy timeout. No other
    // writer can then change a balance between the check in writeAccount and the commit.
    if (!exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    for (const auto& [account, before] : changed) {
        if (!writeAccount(*account, before) || !writeChildren(*account, before))
            return finish(false);
    }
    if (!writeTokens(changes) || (seatsChanged && !writeSeats(seatsBefore, seats)))
        return finish(false);
    // With feedbackBefore 3 and 5 records, indices 3 and 4 are stored as JSON text.
    for (std::size_t i = feedbackBefore; i < feedback.size(); ++i) {
        m_putFeedback.bindValue(QStringLiteral(":record"), QString::fromStdString(feedback[i].dump()));
        if (!run(m_putFeedback))
            return finish(false);
    }
    if (serialChanged) {
        m_putSerial.bindValue(QStringLiteral(":v"), qint64(accounts.serial()));
        if (!run(m_putSerial))
            return finish(false);
    }
    return finish(true);
}

// Empties every table in kTables in one transaction, so either all are emptied or none are.
bool StateDatabase::clear()
{
    if (!exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    for (const char* table : kTables) {
        if (!exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table)))
            return finish(false);
    }
    return finish(true);
}

bool StateDatabase::setFull(bool full)
{
    // The limit cannot go below the current size, so 1 means "no page more than now".
    return exec(full ? QStringLiteral("PRAGMA max_page_count = 1")
                     : QStringLiteral("PRAGMA max_page_count = 4294967294"));
}

// rowid order is the order of insertion, so accounts are restored in the order they were created.
bool StateDatabase::loadAccounts(AccountStore& accounts)
{
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral(
            "SELECT id, username, role, phone, status, is_guest, avatar, salt, digest, "
            "iterations, points, total_deposit, total_withdraw, total_bet, total_win, "
            "bound_bank, bound_account_name, bound_account_number, created_at, last_login, "
            "free_game, free_remaining, free_bet, free_total_win FROM accounts ORDER BY rowid")))
        return failed(q);
    while (q.next())
        accounts.restore(accountFrom(q));
    return true;
}

// Ordering by account_id and then seq rebuilds each list in index order. Rows whose account was
// not loaded are skipped.
bool StateDatabase::loadChildren(AccountStore& accounts)
{
    QSqlQuery t(m_db);
    if (!t.exec(
            QStringLiteral("SELECT account_id, id, type, status, amount, payment_method, note, created_at, "
                           "resolve_at FROM transactions ORDER BY account_id, seq")))
        return failed(t);
    while (t.next()) {
        if (Account* a = accounts.byId(t.value(0).toString()))
            a->transactions.push_back({t.value(1).toString(), t.value(2).toString(), t.value(3).toString(),
                                       t.value(4).toDouble(), t.value(5).toString(), t.value(6).toString(),
                                       t.value(7).toLongLong(), t.value(8).toLongLong()});
    }
    QSqlQuery c(m_db);
    if (!c.exec(QStringLiteral("SELECT account_id, id, message, reply, created_at, updated_at, reply_at, "
                               "pending_reply FROM chat ORDER BY account_id, seq")))
        return failed(c);
    while (c.next()) {
        if (Account* a = accounts.byId(c.value(0).toString()))
            a->chat.push_back({c.value(1).toString(), c.value(2).toString(), c.value(3).toString(),
                               c.value(4).toLongLong(), c.value(5).toLongLong(), c.value(6).toLongLong(),
                               c.value(7).toString()});
    }
    QSqlQuery m(m_db);
    if (!m.exec(QStringLiteral("SELECT account_id, title, date, body FROM mail ORDER BY account_id, seq")))
        return failed(m);
    while (m.next()) {
        if (Account* a = accounts.byId(m.value(0).toString()))
            a->mail.push_back({m.value(1).toString(), m.value(2).toString(), m.value(3).toString()});
    }
    return true;
}

bool StateDatabase::load(AccountStore& accounts, SeatTable& seats, json& feedback, QString* error)
{
    // Children need their accounts loaded first, because they are attached through byId.
    bool ok = loadAccounts(accounts) && loadChildren(accounts);
    accounts.restoreDue();
    QSqlQuery q(m_db);
    // ok chains the steps: each query runs only while every earlier one succeeded.
    ok = ok && q.exec(QStringLiteral("SELECT digest, account_id FROM tokens"));
    while (ok && q.next())
        accounts.restoreToken(q.value(0).toString().toLatin1(), q.value(1).toString());
    ok = ok && q.exec(QStringLiteral("SELECT machine_id, holder, last_beat, forced FROM seats"));
    while (ok && q.next())
        seats.restore(q.value(0).toString(),
                      {q.value(1).toString(), q.value(2).toLongLong(), q.value(3).toInt() != 0});
    ok = ok && q.exec(QStringLiteral("SELECT record FROM feedback ORDER BY seq"));
    while (ok && q.next()) {
        // A stored record that fails to parse is dropped, not reported.
        if (auto record = json_read::parse(q.value(0).toString().toStdString()))
            feedback.push_back(std::move(*record));
    }
    ok = ok && q.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'serial'"));
    // Without a 'serial' row, the store's serial is left as it was.
    if (ok && q.next())
        accounts.restoreSerial(q.value(0).toLongLong());
    // Failures here come straight from q rather than through failed(), so m_error is filled from q
    // when still empty.
    if (!ok && m_error.isEmpty())
        m_error = q.lastError().text();
    // Called last, on success and failure alike, after all restoring is done.
    accounts.beginChanges();
    if (!ok)
        *error = m_error;
    return ok;
}
