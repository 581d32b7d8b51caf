#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

// One account of the development backend and everything it owns: balance and totals, a pending
// free-spin round, the bound withdrawal account, wallet transactions and the support chat.

struct PasswordDigest {
    QByteArray salt;
    QByteArray digest;
    int iterations = 0;
    bool isSet() const { return !digest.isEmpty(); }
    bool operator==(const PasswordDigest&) const = default;
};

struct FreeSpinRound {
    QString gameId;
    int remaining = 0;
    std::int64_t bet = 0;
    std::int64_t totalWin = 0;
    bool operator==(const FreeSpinRound&) const = default;
};

struct Transaction {
    QString id;
    QString type;   // "self_deposit" or "self_withdraw"
    QString status; // "pending", "approved", "completed" or "rejected"
    double amount = 0;
    QString paymentMethod;
    QString note;
    std::int64_t createdAtMs = 0;
    std::int64_t resolveAtMs = 0; // 0: only a test control resolves it
    bool operator==(const Transaction&) const = default;
};

struct ChatItem {
    QString id;
    QString message;
    QString reply;
    std::int64_t createdAtMs = 0;
    std::int64_t updatedAtMs = 0;
    std::int64_t replyAtMs = 0; // when the automatic answer becomes visible; 0: none pending
    QString pendingReply;
    bool operator==(const ChatItem&) const = default;
};

struct MailItem {
    QString title;
    QString date;
    QString body;
    bool operator==(const MailItem&) const = default;
};

struct Account {
    QString id;
    QString username;
    QString role = QStringLiteral("user");
    QString phone;
    QString status = QStringLiteral("active");
    bool isGuest = false;
    QString avatar;
    PasswordDigest password;
    double points = 0;
    double totalDeposit = 0;
    double totalWithdraw = 0;
    double totalBet = 0;
    double totalWin = 0;
    std::optional<FreeSpinRound> freeSpins;
    QString boundBank;
    QString boundAccountName;
    QString boundAccountNumber;
    std::int64_t createdAtMs = 0;
    std::int64_t lastLoginMs = 0;
    std::vector<Transaction> transactions; // oldest first
    std::vector<ChatItem> chat;            // oldest first
    std::vector<MailItem> mail;
    bool operator==(const Account&) const = default;
};

// What falls due by itself: a pending transaction at its resolve time, a chat message's
// automatic answer at its reply time. The earliest such time, or 0 when nothing is waiting.
std::int64_t nextDueMs(const Account& account);
// Settles what is due by nowMs: a deposit is approved and credited, a withdrawal completed, an
// answer shown.
void resolveDue(Account& account, std::int64_t nowMs);

// A whole amount as a JSON integer, anything else as a real: the client reads both, and whole
// amounts read more naturally without a trailing ".0".
nlohmann::json moneyJson(double amount);

// Times as the client reads them: ISO-8601 UTC with milliseconds and "Z".
QString isoUtc(std::int64_t msSinceEpoch);

// The full user record, every key with its strict type. A relative avatar path is made absolute
// under mediaBase ("http://127.0.0.1:PORT/media").
nlohmann::json userRecord(const Account& account, const QString& mediaBase);
