#include "core/account_store.h"

#include "core/password_hasher.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

using nlohmann::json;

namespace {

std::string str(const QString& s)
{
    return s.toStdString();
}

QString qstr(const json& j, const char* key)
{
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

double num(const json& j, const char* key)
{
    const auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : 0.0;
}

std::int64_t whole(const json& j, const char* key)
{
    const auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<std::int64_t>() : 0;
}

json transactionJson(const Transaction& t)
{
    return {{"id", str(t.id)},
            {"type", str(t.type)},
            {"status", str(t.status)},
            {"amount", t.amount},
            {"paymentMethod", str(t.paymentMethod)},
            {"note", str(t.note)},
            {"createdAt", t.createdAtMs},
            {"resolveAt", t.resolveAtMs}};
}

Transaction transactionFrom(const json& j)
{
    Transaction t;
    t.id = qstr(j, "id");
    t.type = qstr(j, "type");
    t.status = qstr(j, "status");
    t.amount = num(j, "amount");
    t.paymentMethod = qstr(j, "paymentMethod");
    t.note = qstr(j, "note");
    t.createdAtMs = whole(j, "createdAt");
    t.resolveAtMs = whole(j, "resolveAt");
    return t;
}

json accountJson(const Account& a)
{
    json j = {
        {"id", str(a.id)},
        {"username", str(a.username)},
        {"role", str(a.role)},
        {"phone", str(a.phone)},
        {"status", str(a.status)},
        {"isGuest", a.isGuest},
        {"avatar", str(a.avatar)},
        {"salt", a.password.salt.toHex().toStdString()},
        {"digest", a.password.digest.toHex().toStdString()},
        {"iterations", a.password.iterations},
        {"points", a.points},
        {"totalDeposit", a.totalDeposit},
        {"totalWithdraw", a.totalWithdraw},
        {"totalBet", a.totalBet},
        {"totalWin", a.totalWin},
        {"boundBank", str(a.boundBank)},
        {"boundAccountName", str(a.boundAccountName)},
        {"boundAccountNumber", str(a.boundAccountNumber)},
        {"createdAt", a.createdAtMs},
        {"lastLogin", a.lastLoginMs},
    };
    if (a.freeSpins) {
        j["freeSpins"] = {{"gameId", str(a.freeSpins->gameId)},
                          {"remaining", a.freeSpins->remaining},
                          {"bet", a.freeSpins->bet},
                          {"totalWin", a.freeSpins->totalWin}};
    }
    json transactions = json::array();
    for (const Transaction& t : a.transactions)
        transactions.push_back(transactionJson(t));
    j["transactions"] = transactions;
    json chat = json::array();
    for (const ChatItem& c : a.chat) {
        chat.push_back({{"id", str(c.id)},
                        {"message", str(c.message)},
                        {"reply", str(c.reply)},
                        {"createdAt", c.createdAtMs},
                        {"updatedAt", c.updatedAtMs},
                        {"replyAt", c.replyAtMs},
                        {"pendingReply", str(c.pendingReply)}});
    }
    j["chat"] = chat;
    json mail = json::array();
    for (const MailItem& m : a.mail)
        mail.push_back({{"title", str(m.title)}, {"date", str(m.date)}, {"body", str(m.body)}});
    j["mail"] = mail;
    return j;
}

std::unique_ptr<Account> accountFrom(const json& j)
{
    auto a = std::make_unique<Account>();
    a->id = qstr(j, "id");
    a->username = qstr(j, "username");
    a->role = qstr(j, "role");
    a->phone = qstr(j, "phone");
    a->status = qstr(j, "status");
    a->isGuest = j.value("isGuest", false);
    a->avatar = qstr(j, "avatar");
    a->password.salt = QByteArray::fromHex(qstr(j, "salt").toLatin1());
    a->password.digest = QByteArray::fromHex(qstr(j, "digest").toLatin1());
    a->password.iterations = static_cast<int>(whole(j, "iterations"));
    a->points = num(j, "points");
    a->totalDeposit = num(j, "totalDeposit");
    a->totalWithdraw = num(j, "totalWithdraw");
    a->totalBet = num(j, "totalBet");
    a->totalWin = num(j, "totalWin");
    a->boundBank = qstr(j, "boundBank");
    a->boundAccountName = qstr(j, "boundAccountName");
    a->boundAccountNumber = qstr(j, "boundAccountNumber");
    a->createdAtMs = whole(j, "createdAt");
    a->lastLoginMs = whole(j, "lastLogin");
    if (j.contains("freeSpins") && j["freeSpins"].is_object()) {
        const json& f = j["freeSpins"];
        a->freeSpins = FreeSpinRound{qstr(f, "gameId"), static_cast<int>(whole(f, "remaining")),
                                     whole(f, "bet"), whole(f, "totalWin")};
    }
    for (const json& t : j.value("transactions", json::array()))
        a->transactions.push_back(transactionFrom(t));
    for (const json& c : j.value("chat", json::array())) {
        a->chat.push_back({qstr(c, "id"), qstr(c, "message"), qstr(c, "reply"), whole(c, "createdAt"),
                           whole(c, "updatedAt"), whole(c, "replyAt"), qstr(c, "pendingReply")});
    }
    for (const json& m : j.value("mail", json::array()))
        a->mail.push_back({qstr(m, "title"), qstr(m, "date"), qstr(m, "body")});
    return a;
}

} // namespace

AccountStore::AccountStore(int hashIterations) : m_hashIterations(hashIterations) {}

std::optional<QByteArray> AccountStore::bearerToken(const QByteArray& authorization)
{
    static const QByteArray prefix = "Bearer ";
    if (!authorization.startsWith(prefix))
        return std::nullopt;
    const QByteArray token = authorization.mid(prefix.size()).trimmed();
    if (token.isEmpty() || token == "null" || token == "undefined")
        return std::nullopt;
    return token;
}

QByteArray AccountStore::tokenDigest(const QByteArray& token)
{
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex();
}

Account* AccountStore::byToken(const QByteArray& token)
{
    const auto it = m_tokens.find(tokenDigest(token));
    return it == m_tokens.end() ? nullptr : byId(it->second);
}

Account* AccountStore::byName(const QString& username)
{
    for (const auto& account : m_accounts) {
        if (account->username == username)
            return account.get();
    }
    return nullptr;
}

Account* AccountStore::byId(const QString& id)
{
    for (const auto& account : m_accounts) {
        if (account->id == id)
            return account.get();
    }
    return nullptr;
}

std::vector<Account*> AccountStore::all()
{
    std::vector<Account*> result;
    for (const auto& account : m_accounts)
        result.push_back(account.get());
    return result;
}

bool AccountStore::nameTaken(const QString& username) const
{
    for (const auto& account : m_accounts) {
        if (account->username.compare(username, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString AccountStore::newId(const char* prefix)
{
    ++m_serial;
    return QString::fromLatin1(prefix) + QString::number(m_serial) +
           QString::number(QRandomGenerator::global()->bounded(0x10000), 16)
               .rightJustified(4, QLatin1Char('0'));
}

Account& AccountStore::addAccount(const QString& username, double points, std::int64_t nowMs)
{
    auto account = std::make_unique<Account>();
    account->id = newId("u");
    account->username = username;
    account->points = points;
    account->createdAtMs = nowMs;
    account->lastLoginMs = nowMs;
    m_accounts.push_back(std::move(account));
    return *m_accounts.back();
}

Account& AccountStore::createUser(const QString& username, const QString& password, const QString& phone,
                                  double points, std::int64_t nowMs)
{
    Account& account = addAccount(username, points, nowMs);
    account.phone = phone;
    account.password = PasswordHasher::hash(password, m_hashIterations);
    return account;
}

Account& AccountStore::createGuest(double points, std::int64_t nowMs)
{
    QString name;
    do {
        name =
            QStringLiteral("guest") +
            QString::number(QRandomGenerator::global()->bounded(1000000)).rightJustified(6, QLatin1Char('0'));
    } while (nameTaken(name));
    Account& account = addAccount(name, points, nowMs);
    account.isGuest = true;
    return account;
}

Account* AccountStore::login(const QString& username, const QString& password)
{
    Account* account = byName(username);
    if (!account || account->isGuest || !PasswordHasher::verify(password, account->password))
        return nullptr;
    return account;
}

void AccountStore::setPassword(Account& account, const QString& password)
{
    account.password = PasswordHasher::hash(password, m_hashIterations);
}

QByteArray AccountStore::issueToken(const Account& account)
{
    const QByteArray token = PasswordHasher::randomBytes(32).toHex();
    m_tokens[tokenDigest(token)] = account.id;
    return token;
}

bool AccountStore::expireToken(const QByteArray& token)
{
    return m_tokens.erase(tokenDigest(token)) > 0;
}

void AccountStore::clear()
{
    m_accounts.clear();
    m_tokens.clear();
}

json AccountStore::toJson() const
{
    json accounts = json::array();
    for (const auto& account : m_accounts)
        accounts.push_back(accountJson(*account));
    json tokens = json::object();
    for (const auto& [digest, id] : m_tokens)
        tokens[digest.toStdString()] = str(id);
    return {{"accounts", accounts}, {"tokens", tokens}, {"serial", m_serial}};
}

void AccountStore::fromJson(const json& state)
{
    clear();
    for (const json& a : state.value("accounts", json::array()))
        m_accounts.push_back(accountFrom(a));
    m_serial = state.value("serial", std::int64_t{0});
    const auto tokens = state.find("tokens");
    if (tokens == state.end() || !tokens->is_object())
        return;
    for (const auto& [digest, id] : tokens->items()) {
        if (id.is_string())
            m_tokens[QByteArray::fromStdString(digest)] = QString::fromStdString(id.get<std::string>());
    }
}
