/*
 * Holds the outcome sequence of a landed spin as data, along with the small decisions its steps
 * make. outcomeSteps gives the fixed step list with each step's hold and session check. The other
 * functions are pure checks on the reply, the game model and the round's flags, so they share no
 * state. creditRound turns the round's win into the credit values the screen writes back.
 */
#include "screens/game/round/outcome_stage.h"

#include "screens/game/round/style.h"
#include "screens/game/round/symbol_resolution.h"
#include "screens/game/round/texts.h"
#include "utils/json_read.h"

namespace gameplay {

const QList<OutcomeStepPlan>& outcomeSteps()
{
    using S = OutcomeStep;
    using H = OutcomeHold;
    // The list is built once on the first call and returned by reference. Each entry gives step,
    // hold, holdMs and sessionCheck in that order, and exactly the four steps that hold also carry
    // a session check.
    static const QList<OutcomeStepPlan> steps = {
        {S::AwardCount},
        {S::WinList},
        {S::AwardStage, H::AwardStage, 0, true},
        {S::FreeSpinCounts},
        {S::ShowWin},
        {S::FollowFreeSpinCount},
        {S::EnterOrLeaveFreeSpins},
        {S::SessionWin},
        {S::SummaryTotal},
        {S::DefaultWinText},
        {S::WinSoundsAndMultipliers},
        {S::StatusRedraw},
        {S::StartWinCycle},
        {S::BigWinChoice},
        {S::MultiplierPops, H::Fixed, round_style::kMultiplierPopsMs, true},
        {S::WinPresentation, H::WinPresentation, 0, true},
        {S::Credit},
        {S::FreeSpinSummary, H::SummaryOverlay, 0, true},
        {S::RefreshUser},
        {S::ResetFailureCount},
        {S::HandOff},
        {S::EndSteps},
    };
    return steps;
}

bool popPending(bool freeAtStart, const CellMultipliers& replyMultipliers, double totalWin)
{
    // All three conditions must hold, so a paid spin never has pending pops.
    return freeAtStart && anyAbove1(replyMultipliers) && totalWin > 0;
}

bool isJackpot(const nlohmann::json& reply)
{
    return json_read::isTrue(json_read::member(reply, "isJackpot"));
}

bool isBigWin(bool hasBigWinChoice, bool jackpot, int awardCount)
{
    // Any awarded free spins rule out the big win, even for a jackpot.
    return (hasBigWinChoice || jackpot) && awardCount == 0;
}

WinCase winCase(double totalWin, bool bigWin)
{
    // The negated test makes zero, negative amounts and NaN all count as a loss.
    if (!(totalWin > 0)) {
        return WinCase::Loss;
    }
    return bigWin ? WinCase::BigWin : WinCase::PlainWin;
}

QString losingStatus(bool freeSpinMode)
{
    return freeSpinMode ? round_texts::kTryAgain : round_texts::kWaitingForPrizes;
}

int plainWinHoldMs(bool multiplierRound, bool autoSpin, bool freeSpinMode)
{
    if (multiplierRound) {
        return round_style::kMultiplierPlainWinHoldMs;
    }
    // A multiplier round's hold takes precedence over auto-spin and free spins.
    return autoSpin || freeSpinMode ? round_style::kFastPlainWinHoldMs : round_style::kPlainWinHoldMs;
}

bool normalWinAnimVisible(double totalWin, const GameModel& game)
{
    return totalWin > 0 && !game.normalWinAnimUrl().isEmpty();
}

QString normalWinSoundUrl(const GameModel& game, const QList<GameModel>& games)
{
    if (!game.normalWinSoundUrl().isEmpty()) {
        return game.normalWinSoundUrl();
    }
    return resolveGameMedia(game, games, &GameModel::winSoundUrl);
}

bool keepShuffling(bool freeAtStart, bool freeSpinMode)
{
    return freeAtStart && freeSpinMode;
}

CreditDecision creditRound(const CreditInputs& in)
{
    CreditDecision decision;
    if (!in.shown) {
        return decision;
    }
    // Free spins count whether they were on when the spin started or are on now.
    const bool inFreeSpins = in.freeAtStart || in.freeSpinMode;
    if (in.lastWinAmount > 0 && !inFreeSpins) {
        // The credit grows by totalWin, while lastWinAmount only chooses the branch. A total win
        // of 50 on a shown credit of 1000 gives 1050, and a missing credit counts as 0.
        decision.displayCredit = in.totalWin + in.displayCredit.value_or(0.0);
    } else if (inFreeSpins) {
        decision.freeSpinTotalWin = in.replyFreeTotal;
    }
    // A paid round with no last win falls through both branches and returns an empty decision.
    return decision;
}

} // namespace gameplay
