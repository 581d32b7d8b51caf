#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The signed-in account as the backend describes it. Immutable: local changes of balance, avatar
// and bound account go through copyWith, which gives a new model.
class UserModel final {
public:
    // The fields copyWith may replace; unset ones are copied.
    // `user.copyWith({.points = 1200.0})`, `user.copyWith({.avatar = path})`.
    struct Changes {
        std::optional<QString> avatar{};
        std::optional<QString> boundAccountName{};
        std::optional<QString> boundAccountNumber{};
        std::optional<QString> boundBank{};
        std::optional<double> points{};
    };

    // Reads a user record. Numbers and texts are read leniently, but "phone", "status", "avatar",
    // "boundBank", "boundAccountName", "boundAccountNumber" and "freeSpinGameId" must be JSON texts
    // and "isGuest" a JSON boolean when present (null counts as absent); otherwise, or for a record
    // that is not an object or carries a date number out of range, the record cannot be read:
    // nothing, with the reason in *error, and the request that brought it fails with that reason.
    static std::optional<UserModel> fromJson(const nlohmann::json& record, QString* error = nullptr);

    UserModel copyWith(const Changes& changes) const;

    const QString& id() const { return m_id; }
    const QString& username() const { return m_username; }
    const QString& role() const { return m_role; }
    double points() const { return m_points; }
    const QString& phone() const { return m_phone; }
    const QString& status() const { return m_status; }
    double totalDeposit() const { return m_totalDeposit; }
    double totalWithdraw() const { return m_totalWithdraw; }
    double totalBet() const { return m_totalBet; }
    double totalWin() const { return m_totalWin; }
    bool isGuest() const { return m_isGuest; }
    const QString& avatar() const { return m_avatar; }
    int freeSpins() const { return m_freeSpins; }
    double freeSpinBetAmount() const { return m_freeSpinBetAmount; }
    const std::optional<QString>& freeSpinGameId() const { return m_freeSpinGameId; }
    double freeSpinTotalWin() const { return m_freeSpinTotalWin; }
    const QString& boundBank() const { return m_boundBank; }
    const QString& boundAccountName() const { return m_boundAccountName; }
    const QString& boundAccountNumber() const { return m_boundAccountNumber; }
    const std::optional<QDateTime>& lastLogin() const { return m_lastLogin; }
    const QDateTime& createdAt() const { return m_createdAt; }

private:
    UserModel() = default;

    QString m_id;
    QString m_username;
    QString m_role;
    double m_points = 0;
    QString m_phone;
    QString m_status;
    double m_totalDeposit = 0;
    double m_totalWithdraw = 0;
    double m_totalBet = 0;
    double m_totalWin = 0;
    bool m_isGuest = false;
    QString m_avatar;
    int m_freeSpins = 0;
    double m_freeSpinBetAmount = 0;
    std::optional<QString> m_freeSpinGameId;
    double m_freeSpinTotalWin = 0;
    QString m_boundBank;
    QString m_boundAccountName;
    QString m_boundAccountNumber;
    std::optional<QDateTime> m_lastLogin;
    QDateTime m_createdAt;
};
