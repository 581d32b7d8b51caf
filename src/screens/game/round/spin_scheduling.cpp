/*
 * Decides what follows a finished or failed round, and rechecks a scheduled start when its delay
 * ends. scheduleNextSpin and afterSpinFailure return an action with a delay and updated counters,
 * which the caller keeps. When the timer fires, scheduledSpinMayStart or retryMayStart reports
 * whether the screen's state still allows that action.
 */
#include "screens/game/round/spin_scheduling.h"

#include "screens/game/round/style.h"

namespace gameplay {

namespace {

constexpr int kEndless = -1;

} // namespace

NextSpin scheduleNextSpin(const SchedulingState& state)
{
    NextSpin next;
    next.autoSpinsLeft = state.autoSpinsLeft;
    // A hidden screen or an offline hold schedules nothing and leaves the count as it was.
    if (!state.shown || state.offlineHold) {
        return next;
    }
    if (state.freeSpinMode) {
        next.action = NextSpinAction::FreeSpin;
        next.delayMs = state.scatterCelebrating ? round_style::kFreeSpinAfterCelebrationMs
                                                : round_style::kFreeSpinNextMs;
        return next;
    }
    if (!state.autoSpin) {
        return next;
    }
    // Examples: 3 becomes 2 and spins again; 1 becomes 0 and stops; 0 stays 0 and stops; -1 stays
    // -1 and spins. Other negatives are not lowered and stop.
    if (next.autoSpinsLeft != kEndless && next.autoSpinsLeft > 0) {
        --next.autoSpinsLeft;
    }
    if (next.autoSpinsLeft > 0 || next.autoSpinsLeft == kEndless) {
        next.action = NextSpinAction::AutoSpin;
        next.delayMs = round_style::kAutoSpinNextMs;
    } else {
        next.action = NextSpinAction::StopAutoSpin;
    }
    return next;
}

bool scheduledSpinMayStart(NextSpinAction action, const SpinStartState& now)
{
    if (!now.shown || now.spinning || now.offlineHold) {
        return false;
    }
    switch (action) {
    case NextSpinAction::FreeSpin:
        return now.freeSpinMode;
    case NextSpinAction::AutoSpin:
        // A scheduled auto-spin yields if free spins began while it waited.
        return now.autoSpin && !now.freeSpinMode;
    default:
        return false;
    }
}

FailureFollowUp afterSpinFailure(SpinFailureKind kind, const FailureState& state)
{
    FailureFollowUp follow;
    follow.autoSpinErrorCount = state.autoSpinErrorCount;
    // Time-outs and network failures leave the error count unchanged and schedule nothing.
    if (kind != SpinFailureKind::General || !state.shown) {
        return follow;
    }
    if (state.freeSpinMode) {
        follow.action = RetryAction::RetryFreeSpin;
        follow.delayMs = round_style::kRetryAfterFailureMs;
        return follow;
    }
    if (!state.autoSpin) {
        return follow;
    }
    // With a limit of 3: a count of 0 becomes 1 and retries, 1 becomes 2 and retries, and 2
    // becomes 3 and stops auto-spin. The count is never reset here.
    ++follow.autoSpinErrorCount;
    if (follow.autoSpinErrorCount < round_style::kAutoSpinFailureLimit) {
        follow.action = RetryAction::RetryAutoSpin;
        follow.delayMs = round_style::kRetryAfterFailureMs;
    } else {
        follow.action = RetryAction::StopAutoSpin;
    }
    return follow;
}

bool retryMayStart(RetryAction action, const SpinStartState& now)
{
    if (!now.shown || now.spinning) {
        return false;
    }
    switch (action) {
    case RetryAction::RetryFreeSpin:
        return now.freeSpinMode;
    case RetryAction::RetryAutoSpin:
        return now.autoSpin;
    default:
        return false;
    }
}

bool autoSpinStartsAtOnce(bool spinning, bool freeSpinMode)
{
    return !spinning && !freeSpinMode;
}

} // namespace gameplay
