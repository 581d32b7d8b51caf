#include "screens/game/round/credit_ledger.h"

#include <algorithm>

namespace gameplay {

namespace {

// Reloads whose answers are still awaited; one that never answers is forgotten at the next answer.
constexpr qsizetype kMostSentReloads = 16;

} // namespace

double derivedCredit(const ExactBalance& base, const QList<CreditRound>& rounds)
{
    double credit = base.points;
    for (const CreditRound& round : rounds) {
        if (round.id > base.lastRound)
            credit += round.credited - round.charged;
        else
            credit -= round.uncreditedWin;
    }
    return credit;
}

void CreditLedger::start(double points, quint64 sentBeforeOpen)
{
    m_base = {points, m_lastRound, 0};
    m_sentBeforeOpen = sentBeforeOpen;
}

void CreditLedger::beginRound(quint64 id, double charged, bool free)
{
    m_lastRound = std::max(m_lastRound, id);
    CreditRound round;
    round.id = id;
    round.charged = charged;
    round.free = free;
    m_rounds.append(round);
}

CreditRound* CreditLedger::find(quint64 id)
{
    const auto it = std::find_if(m_rounds.begin(), m_rounds.end(),
                                 [id](const CreditRound& round) { return round.id == id; });
    return it == m_rounds.end() ? nullptr : &*it;
}

void CreditLedger::requestEnded(quint64 id)
{
    if (CreditRound* round = find(id))
        round->requestOpen = false;
}

void CreditLedger::replied(quint64 id, double win)
{
    CreditRound* round = find(id);
    if (!round)
        return;
    round->requestOpen = false;
    // A free spin's win goes to the session's total; the balance takes it with the summary.
    round->uncreditedWin = round->free ? 0.0 : win;
}

void CreditLedger::credit(quint64 id, double amount)
{
    CreditRound* round = find(id);
    if (!round)
        return;
    round->uncreditedWin = 0.0;
    round->credited = amount;
}

void CreditLedger::refund(quint64 id)
{
    if (CreditRound* round = find(id))
        round->charged = 0.0;
}

void CreditLedger::endRound(quint64 id)
{
    CreditRound* round = find(id);
    if (!round)
        return;
    round->running = false;
    round->requestOpen = false;
    // A win the round never credited (it was cut short) is the backend's all the same.
    round->uncreditedWin = 0.0;
    forgetSettledRounds();
}

void CreditLedger::reloadSent(quint64 request)
{
    const bool spinOut = std::any_of(m_rounds.cbegin(), m_rounds.cend(),
                                     [](const CreditRound& round) { return round.requestOpen; });
    m_sent.append({request, m_lastRound, !spinOut});
    if (m_sent.size() > kMostSentReloads)
        m_sent.removeFirst();
}

bool CreditLedger::reloadAnswered(quint64 request, double points)
{
    SentReload sent{request, 0, request <= m_sentBeforeOpen};
    const auto it = std::find_if(m_sent.cbegin(), m_sent.cend(),
                                 [request](const SentReload& entry) { return entry.request == request; });
    if (it != m_sent.cend())
        sent = *it;
    // Reloads answer one at a time, in the order they left.
    m_sent.removeIf([request](const SentReload& entry) { return entry.request <= request; });
    if (!sent.exact || request <= m_base.request)
        return false;
    m_base = {points, sent.lastRound, request};
    forgetSettledRounds();
    return true;
}

bool CreditLedger::freeRoundRunning() const
{
    return std::any_of(m_rounds.cbegin(), m_rounds.cend(),
                       [](const CreditRound& round) { return round.running && round.free; });
}

void CreditLedger::forgetSettledRounds()
{
    // A later balance holds these rounds too, and an ended round holds back no win.
    m_rounds.removeIf(
        [this](const CreditRound& round) { return !round.running && round.id <= m_base.lastRound; });
}

} // namespace gameplay
