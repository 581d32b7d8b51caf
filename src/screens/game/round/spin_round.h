#pragma once

#include "screens/game/round/reel_fill.h"

#include <QString>

#include <optional>

// One spin round from its start to its end: what it keeps (its session number, whether it began
// in free spins, what it charged), the charge at its start, and how a failed request is judged.
namespace gameplay {

// A round's own values, taken at its start and carried through every later step.
struct SpinRound {
    // The session counter right after this round advanced it.
    int session = 0;
    bool freeAtStart = false;
    // What the start took from the displayed credit: the bet of a paid round, 0 in free spins.
    // A refund gives back exactly this, whatever bet the player has chosen since.
    double charged = 0.0;
    // Reels and rows of the screen's grid when the round began.
    GridShape shape;

    // A round is current while no later start or abort has advanced the counter.
    bool isCurrent(int spinSessionId) const { return session == spinSessionId; }
};

// The charge at a round's start.
struct Charge {
    enum class Outcome {
        Free,    // a free spin: the display shows the points, nothing is taken
        Charged, // the bet is taken from the display and the held points
        NoFunds, // the points do not cover the bet: no request is sent
    };
    Outcome outcome = Outcome::NoFunds;
    // The displayed credit after the charge; nothing for NoFunds (left as it is).
    std::optional<double> displayCredit;
    // What SpinRound::charged records.
    double charged = 0.0;
};
Charge chargeRound(double points, double bet, bool freeAtStart);

// The failure text of a spin call that outlives the round's own bound (kSpinCallBoundMs); it is
// judged a time-out like the service's.
QString spinCallTimeoutText();

// The status line while the reels spin.
QString spinStartStatus(bool freeAtStart);
// The reel shuffle's period for a round: quicker in free spins and auto-spin.
int shufflePeriodMs(bool freeAtStart, bool autoSpin);

// How a failed round is judged from its error text (lower-cased): the request timed out, the
// network failed, or anything else (a refusal of the backend, a 5xx, a reply it cannot use).
enum class SpinFailureKind {
    Timeout,
    Network,
    General,
};
SpinFailureKind classifySpinFailure(const QString& errorText);

// What the failure handling of a round does, in its order.
struct SpinFailurePlan {
    SpinFailureKind kind = SpinFailureKind::General;
    // The debug line: "Spin Error: " and the error's text.
    QString logLine;
    // False when the round is no longer current: its late failure touches nothing of the round
    // that replaced it (no abort, no refund, no retry); only the log line and the round's own end
    // bookkeeping remain.
    bool touchesState = false;
    // A time-out or network failure advances the session counter before aborting.
    bool advanceSession = false;
    // The line the aborted reels show.
    QString statusMessage;
    // Given back onto the displayed credit (and the held points); 0 for none.
    double refund = 0.0;
};
SpinFailurePlan planSpinFailure(const QString& errorText, const SpinRound& round, int spinSessionId);

} // namespace gameplay
