/*
 * Tracks one holder per machine. Whether a seat is live is decided when it is read, from the last
 * heartbeat, rather than by any sweep. occupy replaces a missing, stale or own seat. heartbeat and
 * leave touch only the caller's unforced seat. setForced pins or removes a seat regardless of who
 * holds it. Expired entries stay in the map until they are overwritten, so every reader goes
 * through isLive.
 */
#include "core/seat_table.h"

bool SeatTable::isLive(const Seat& seat, std::int64_t nowMs) const
{
    // Forced seats never expire. Other seats stay live for 90 s after the last beat; for example,
    // a beat at 10000 keeps the seat live until just before 100000.
    return seat.forced || nowMs - seat.lastBeatMs < kExpiryMs;
}

SeatTable::OccupyResult SeatTable::occupy(const QString& machineId, const QString& accountId,
                                          std::int64_t nowMs)
{
    const auto it = m_seats.find(machineId);
    if (it != m_seats.end() && isLive(it->second, nowMs) && it->second.holder != accountId)
        return OccupyResult::HeldByOther;
    // Taking or retaking a seat writes a fresh unforced seat stamped with the current time.
    m_seats[machineId] = Seat{accountId, nowMs, false};
    return OccupyResult::Taken;
}

void SeatTable::heartbeat(const QString& machineId, const QString& accountId, std::int64_t nowMs)
{
    const auto it = m_seats.find(machineId);
    // A heartbeat does not revive a lapsed seat; the account must occupy it again.
    if (it != m_seats.end() && !it->second.forced && it->second.holder == accountId &&
        isLive(it->second, nowMs))
        it->second.lastBeatMs = nowMs;
}

void SeatTable::leave(const QString& machineId, const QString& accountId)
{
    const auto it = m_seats.find(machineId);
    if (it != m_seats.end() && !it->second.forced && it->second.holder == accountId)
        m_seats.erase(it);
}

bool SeatTable::isOccupied(const QString& machineId, std::int64_t nowMs) const
{
    const auto it = m_seats.find(machineId);
    return it != m_seats.end() && isLive(it->second, nowMs);
}

QString SeatTable::holder(const QString& machineId, std::int64_t nowMs) const
{
    const auto it = m_seats.find(machineId);
    return it != m_seats.end() && isLive(it->second, nowMs) ? it->second.holder : QString();
}

void SeatTable::setForced(const QString& machineId, bool occupied)
{
    if (occupied)
        m_seats[machineId] = Seat{QStringLiteral("demo"), 0, true};
    else
        m_seats.erase(machineId);
}

void SeatTable::clear()
{
    m_seats.clear();
}
