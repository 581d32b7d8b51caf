#include "core/account.h"

#include <QDateTime>

#include <cmath>

nlohmann::json moneyJson(double amount)
{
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
