#pragma once

#include "screens/game/round/spin_round.h"

// What follows a spin: the next spin of free spins or auto-spin after a finished round, the retry
// or stop after a failed one, and the checks a scheduled start makes when its moment comes.
namespace gameplay {

// The screen's state when a round has finished with its round still current.
struct SchedulingState {
    bool shown = true;
    bool offlineHold = false;
    bool freeSpinMode = false;
    bool scatterCelebrating = false;
    bool autoSpin = false;
    int autoSpinsLeft = 0; // -1: endless
};

enum class NextSpinAction {
    Nothing,
    FreeSpin,     // start a spin after delayMs, checked by scheduledSpinMayStart
    AutoSpin,     // likewise
    StopAutoSpin, // the count has run out
};

struct NextSpin {
    NextSpinAction action = NextSpinAction::Nothing;
    int delayMs = 0;
    // The auto-spin count after this scheduling (lowered by one per counted spin).
    int autoSpinsLeft = 0;
    bool operator==(const NextSpin&) const = default;
};

// Free spins go first and leave auto-spin's count alone; endless auto-spin never counts down.
NextSpin scheduleNextSpin(const SchedulingState& state);

// The screen's state when a scheduled or retried spin's moment comes.
struct SpinStartState {
    bool shown = true;
    bool spinning = false;
    bool offlineHold = false;
    bool freeSpinMode = false;
    bool autoSpin = false;
};
bool scheduledSpinMayStart(NextSpinAction action, const SpinStartState& now);

// The screen's state when a round has failed.
struct FailureState {
    bool shown = true;
    bool freeSpinMode = false;
    bool autoSpin = false;
    int autoSpinErrorCount = 0;
};

enum class RetryAction {
    Nothing,       // a time-out or network failure: auto-spin and free spins stay on, idle
    RetryFreeSpin, // after delayMs; free spins retry without limit
    RetryAutoSpin, // after delayMs
    StopAutoSpin,  // the third general failure in a row
};

struct FailureFollowUp {
    RetryAction action = RetryAction::Nothing;
    int delayMs = 0;
    int autoSpinErrorCount = 0;
    bool operator==(const FailureFollowUp&) const = default;
};
FailureFollowUp afterSpinFailure(SpinFailureKind kind, const FailureState& state);
// The checks of a retried spin's moment.
bool retryMayStart(RetryAction action, const SpinStartState& now);

// Auto-spin's first spin starts at once only when nothing runs; otherwise the running spin or the
// free spins hand over at their next scheduling.
bool autoSpinStartsAtOnce(bool spinning, bool freeSpinMode);

} // namespace gameplay
