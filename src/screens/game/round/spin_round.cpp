/*
 * Makes the round's pure decisions: the charge at its start, its status line and shuffle speed,
 * and how a failed spin call is judged. classifySpinFailure sorts error text by keywords into
 * time-out, network or general. planSpinFailure turns that kind, together with the round's session
 * check, into the log line, the abort status, a session advance and a refund.
 */
#include "screens/game/round/spin_round.h"

#include "platform/http_client.h"
#include "screens/game/round/style.h"
#include "screens/game/round/texts.h"

#include <array>

namespace gameplay {

namespace {

constexpr std::array<const char16_t*, 2> kTimeoutWords = {u"timeoutexception", u"timed out"};
constexpr std::array<const char16_t*, 6> kNetworkWords = {u"socketexception",        u"failed host lookup",
                                                          u"network is unreachable", u"connection refused",
                                                          u"connection reset",       u"econnreset"};
// Every transport failure of the network layer carries this prefix (platform/http_client.h).
constexpr QStringView kSocketErrorPrefix = u"Socket error: ";

template <std::size_t N> bool containsAny(const QString& lowered, const std::array<const char16_t*, N>& words)
{
    for (const char16_t* word : words) {
        if (lowered.contains(QStringView(word))) {
            return true;
        }
    }
    return false;
}

} // namespace

// Example: with points 10 and bet 2 the result is Charged, showing 8 and charging 2. With points
// 1.5 and bet 2 it is NoFunds. Points equal to the bet are charged down to 0.
Charge chargeRound(double points, double bet, bool freeAtStart)
{
    if (freeAtStart) {
        return {Charge::Outcome::Free, points, 0.0};
    }
    if (points >= bet) {
        return {Charge::Outcome::Charged, points - bet, bet};
    }
    return {Charge::Outcome::NoFunds, std::nullopt, 0.0};
}

QString spinCallTimeoutText()
{
    return platform::http_errors::timeout(round_style::kSpinCallBoundMs);
}

QString spinStartStatus(bool freeAtStart)
{
    return freeAtStart ? round_texts::kPlayingFreeSpins : round_texts::kGoodLuck;
}

int shufflePeriodMs(bool freeAtStart, bool autoSpin)
{
    return freeAtStart || autoSpin ? round_style::kFastShufflePeriodMs : round_style::kShufflePeriodMs;
}

SpinFailureKind classifySpinFailure(const QString& errorText)
{
    const QString lowered = errorText.toLower();
    // Time-out is tested first, so "Socket error: connection timed out" is judged a Timeout rather
    // than a Network failure.
    if (containsAny(lowered, kTimeoutWords)) {
        return SpinFailureKind::Timeout;
    }
    // The prefix is matched on the original text because it is capitalised; the keywords are
    // matched on the lower-cased copy.
    if (errorText.startsWith(kSocketErrorPrefix) || containsAny(lowered, kNetworkWords)) {
        return SpinFailureKind::Network;
    }
    return SpinFailureKind::General;
}

SpinFailurePlan planSpinFailure(const QString& errorText, const SpinRound& round, int spinSessionId)
{
    SpinFailurePlan plan;
    plan.kind = classifySpinFailure(errorText);
    plan.logLine = round_texts::kSpinErrorLog + errorText;
    // A stale round returns here with only its kind and log line set.
    plan.touchesState = round.isCurrent(spinSessionId);
    if (!plan.touchesState) {
        return plan;
    }
    if (plan.kind == SpinFailureKind::General) {
        plan.statusMessage = round_texts::kErrorOccurred;
        return plan;
    }
    // Only time-out and network failures reach this point; a general failure neither advances the
    // session nor refunds.
    plan.advanceSession = true;
    plan.statusMessage = round_texts::kServerSlow;
    // The refund is exactly what the start took, so a round begun in free spins gives back 0.
    plan.refund = round.freeAtStart ? 0.0 : round.charged;
    return plan;
}

} // namespace gameplay
