/*
 * Settles what falls due on an account and renders the account as the client's user record.
 * nextDueMs and resolveDue share isWaiting, so the earliest time nextDueMs reports is one that
 * resolveDue acts on once it is called at or after that time. userRecord formats every amount
 * through moneyJson and both times through isoUtc.
 */
#include "core/account.h"

#include <QDateTime>

#include <cmath>

namespace {
// A pending transaction with resolveAtMs 0 counts as not waiting, so neither function schedules or
// settles it.
bool isWaiting(const Transaction& tx)
{
    return tx.status == QLatin1String("pending") && tx.resolveAtMs > 0;
}
} // namespace

std::int64_t nextDueMs(const Account& account)
{
    std::int64_t next = 0;
    // Keeps the smallest positive time, with 0 meaning none seen yet: times 0, 500 and 300 leave
    // 300.
    auto consider = [&next](std::int64_t at) {
        if (at > 0 && (next == 0 || at < next))
            next = at;
    };
    for (const Transaction& tx : account.transactions) {
        if (isWaiting(tx))
            consider(tx.resolveAtMs);
    }
    for (const ChatItem& item : account.chat)
        consider(item.replyAtMs);
    return next;
}

void resolveDue(Account& account, std::int64_t nowMs)
{
    for (Transaction& tx : account.transactions) {
        if (!isWaiting(tx) || tx.resolveAtMs > nowMs)
            continue;
        // Any type other than "self_deposit" settles as a withdrawal, which changes only the
        // withdrawal total and leaves points alone.
        if (tx.type == QLatin1String("self_deposit")) {
            tx.status = QStringLiteral("approved");
            account.points += tx.amount;
            account.totalDeposit += tx.amount;
        } else {
            tx.status = QStringLiteral("completed");
            account.totalWithdraw += tx.amount;
        }
    }
    for (ChatItem& item : account.chat) {
        if (item.replyAtMs > 0 && item.replyAtMs <= nowMs) {
            item.reply = item.pendingReply;
            // Stamped with the due time rather than nowMs; clearing replyAtMs takes the item out
            // of nextDueMs.
            item.updatedAtMs = item.replyAtMs;
            item.replyAtMs = 0;
            item.pendingReply.clear();
        }
    }
}

nlohmann::json moneyJson(double amount)
{
    // 9e15 is below 2^53, so a whole value in range converts exactly: 1500.0 becomes 1500, while
    // 12.5, NaN and infinity stay reals.
    if (std::isfinite(amount) && std::floor(amount) == amount && std::fabs(amount) < 9.0e15)
        return static_cast<std::int64_t>(amount);
    return amount;
}

QString isoUtc(std::int64_t msSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(msSinceEpoch, Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

nlohmann::json userRecord(const Account& a, const QString& mediaBase)
{
    // An avatar that is empty or starts with "http" or "assets/" passes unchanged; "a.png" becomes
    // mediaBase + "/a.png".
    const bool absolute = a.avatar.isEmpty() || a.avatar.startsWith(QLatin1String("http")) ||
                          a.avatar.startsWith(QLatin1String("assets/"));
    const QString avatar = absolute ? a.avatar : mediaBase + QLatin1Char('/') + a.avatar;
    nlohmann::json user = {
        {"_id", a.id.toStdString()},
        {"username", a.username.toStdString()},
        {"role", a.role.toStdString()},
        {"points", moneyJson(a.points)},
        {"phone", a.phone.toStdString()},
        {"status", a.status.toStdString()},
        {"isGuest", a.isGuest},
        {"avatar", avatar.toStdString()},
        {"freeSpins", a.freeSpins ? a.freeSpins->remaining : 0},
        {"freeSpinBetAmount",
         a.freeSpins ? moneyJson(static_cast<double>(a.freeSpins->bet)) : nlohmann::json(0)},
        {"freeSpinGameId",
         a.freeSpins ? nlohmann::json(a.freeSpins->gameId.toStdString()) : nlohmann::json()},
        {"freeSpinTotalWin",
         a.freeSpins ? moneyJson(static_cast<double>(a.freeSpins->totalWin)) : nlohmann::json(0)},
        {"boundBank", a.boundBank.toStdString()},
        {"boundAccountName", a.boundAccountName.toStdString()},
        {"boundAccountNumber", a.boundAccountNumber.toStdString()},
        {"totalDeposit", moneyJson(a.totalDeposit)},
        {"totalWithdraw", moneyJson(a.totalWithdraw)},
        {"totalBet", moneyJson(a.totalBet)},
        {"totalWin", moneyJson(a.totalWin)},
        {"lastLogin", isoUtc(a.lastLoginMs ? a.lastLoginMs : a.createdAtMs).toStdString()},
        {"createdAt", isoUtc(a.createdAtMs).toStdString()},
    };
    return user;
}
