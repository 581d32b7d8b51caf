#pragma once

#include <QString>

#include <cstdint>
#include <map>

// Who sits at which machine. A seat belongs to the account that took it until that account
// leaves or misses three heartbeat periods; demo players (and tests) can be seated by force.
class SeatTable final {
public:
    static constexpr std::int64_t kExpiryMs = 90'000;

    enum class OccupyResult { Taken, HeldByOther };

    struct Seat {
        QString holder;
        std::int64_t lastBeatMs = 0;
        bool forced = false;
        bool operator==(const Seat&) const = default;
    };

    OccupyResult occupy(const QString& machineId, const QString& accountId, std::int64_t nowMs);
    // Renews the caller's own seat only.
    void heartbeat(const QString& machineId, const QString& accountId, std::int64_t nowMs);
    // Frees the caller's own seat only; anything else is a no-op.
    void leave(const QString& machineId, const QString& accountId);
    bool isOccupied(const QString& machineId, std::int64_t nowMs) const;
    QString holder(const QString& machineId, std::int64_t nowMs) const;

    // Seats a demo player for good (true), or empties the seat whoever held it (false).
    void setForced(const QString& machineId, bool occupied);
    void clear();

    // Every seat held, for the database; restore() puts a saved one back.
    const std::map<QString, Seat>& seats() const { return m_seats; }
    void restore(const QString& machineId, const Seat& seat) { m_seats[machineId] = seat; }

private:
    bool isLive(const Seat& seat, std::int64_t nowMs) const;

    std::map<QString, Seat> m_seats;
};
