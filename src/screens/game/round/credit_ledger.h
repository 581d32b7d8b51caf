#pragma once

#include <QList>
#include <QtGlobal>

// The credit the game screen shows, derived from the backend's latest exact balance and the rounds
// played since it, never accumulated over a fresher answer: the screen's own arithmetic (the bet at
// the tap, the win at its round's credit) applies on top of that balance.
namespace gameplay {

// One round as the credit counts it.
struct CreditRound {
    quint64 id = 0;
    // What the tap took; 0 for a free spin, and once refunded.
    double charged = 0.0;
    bool free = false;
    // Its spin request is out and the round still waits for it.
    bool requestOpen = true;
    // A win the backend has booked that the round's credit has not added yet; 0 once credited,
    // once the round ends, and for a win the credit does not add.
    double uncreditedWin = 0.0;
    // What the round's credit added to the display.
    double credited = 0.0;
    bool running = true;
};

// The points of a reload sent while no spin request was out: they hold every round up to lastRound.
struct ExactBalance {
    double points = 0.0;
    quint64 lastRound = 0;
    // The reload's number; an answer to an older one never replaces it.
    quint64 request = 0;
};

// The balance, less the charges and plus the credited wins of the rounds begun after it, less the
// wins it holds that their rounds have not credited yet.
double derivedCredit(const ExactBalance& base, const QList<CreditRound>& rounds);

// The rounds of one game screen and the reloads sent while it lives, with the latest exact balance.
class CreditLedger final {
public:
    // The held points when the screen opens stand for the first balance; reloads up to
    // sentBeforeOpen left before any round of this screen began.
    void start(double points, quint64 sentBeforeOpen);

    void beginRound(quint64 id, double charged, bool free);
    // The request came back, failed, or was given up by the watchdog.
    void requestEnded(quint64 id);
    // A reply the round will present: its win waits for the round's credit.
    void replied(quint64 id, double win);
    // The round's credit added amount (0 when it added nothing to the display).
    void credit(quint64 id, double amount);
    void refund(quint64 id);
    void endRound(quint64 id);

    void reloadSent(quint64 request);
    // True when the answer is the new exact balance.
    bool reloadAnswered(quint64 request, double points);

    double credit() const { return derivedCredit(m_base, m_rounds); }
    bool freeRoundRunning() const;

private:
    struct SentReload {
        quint64 request = 0;
        quint64 lastRound = 0;
        bool exact = false;
    };

    CreditRound* find(quint64 id);
    void forgetSettledRounds();

    QList<CreditRound> m_rounds;
    QList<SentReload> m_sent;
    ExactBalance m_base;
    quint64 m_lastRound = 0;
    quint64 m_sentBeforeOpen = 0;
};

} // namespace gameplay
