// The outcome of a landed spin, in its fixed order: free-spin award, wins and their sounds, the
// free-spin mode the reply decides, the win presentation, the credit, the summary and the hand-off
// to the next spin; and the win cycle between spins.

#include "screens/game/game_play_round.h"

#include "platform/env.h"
#include "providers/auth_provider.h"
#include "providers/game_provider.h"
#include "providers/provider_scope.h"
#include "screens/game/round/free_spins.h"
#include "screens/game/round/outcome_stage.h"
#include "screens/game/round/style.h"
#include "screens/game/round/texts.h"
#include "screens/game/round/win_sounds.h"
#include "utils/json_read.h"

namespace {

// Every wait in this file goes through the environment's clock.
platform::Clock& gameClock()
{
    return platform::Env::get().clock();
}

const nlohmann::json& replyWins(const nlohmann::json& reply)
{
    // When the reply has no "wins", callers get a reference to a static null value. The is_array
    // test below then fails without any null check, and the static outlives every call.
    static const nlohmann::json kNone;
    const nlohmann::json* wins = json_read::present(reply, "wins");
    return wins ? *wins : kNone;
}

} // namespace

// ---- the stage ----

QCoro::Task<bool> GamePlayScreenState::runOutcomeStage(SpinRoundContext& round)
{
    // Each co_await may outlive the state or be overtaken by a newer round. self catches the first
    // case, and current() also requires this round to still be the current one.
    QPointer<GamePlayScreenState> self(this);
    const auto current = [&] { return self && isCurrentRound(round); };
    const nlohmann::json& reply = round.reply;
    const bool freeAtStart = round.freeAtStart();
    const double totalWin = round.totalWin;

    // 1-2: the award to present and the win list.
    const bool freeAfterLanding = m_isFreeSpinMode;
    const int award = gameplay::awardCount(reply, freeAfterLanding, round.scatterCount);
    const nlohmann::json& wins = replyWins(reply);
    // Without wins, both the lines and the multipliers are cleared, so nothing from the previous
    // round stays on screen.
    if (wins.is_array() && totalWin > 0) {
        const QList<WinRecord> records = gameplay::buildWinList(wins, totalWin, round.round.shape);
        safeSetState([&] {
            m_winLines = records;
            m_wildMultipliers =
                gameplay::applyWildMultipliersForWins(round.replyMultipliers, freeAtStart, m_isFreeSpinMode,
                                                      m_wildMultiplierMode, m_wildMultipliers);
        });
    } else {
        safeSetState([this] {
            m_winLines.clear();
            m_wildMultipliers = {};
        });
    }

    // 3: the award stage.
    if (award >= 1) {
        // A false result means the state went away or a newer round began. The outcome then stops,
        // with no credit and no hand-off.
        const bool passed = co_await runAwardStage(round, award, freeAfterLanding);
        if (!passed || !current())
            co_return false;
    }

    // 4-9: the counts, the WIN display, the mode the reply decides.
    const gameplay::FreeSpinCounts counts = gameplay::readFreeSpinCounts(reply);
    // The WIN display takes the total now, unless popPending reports multiplier pops still to
    // come. In that case it is set later, by the presenters.
    if (isShown() && isCurrentRound(round) &&
        !gameplay::popPending(freeAtStart, round.replyMultipliers, totalWin))
        safeSetState([&] { m_lastWinAmount = totalWin; });
    // This is a snapshot of the free-spin fields as they stand after landing. followFreeSpinReply
    // returns the new values and whether the mode is entered, left or kept.
    const gameplay::FreeSpinState afterLanding{m_isFreeSpinMode, m_freeSpinsRemaining, m_freeSpinTotalWin,
                                               m_freeSpinSessionWin, m_freeSpinBetAmount};
    const gameplay::FreeSpinFollow follow =
        gameplay::followFreeSpinReply(afterLanding, reply, isShown(), freeAtStart, totalWin, betAmount());
    // Only the remaining count and the mode go through safeSetState with a redraw. The session win
    // and the free-spin bet below are assigned directly, so they update even when the state is not
    // alive.
    safeSetState([&] {
        m_freeSpinsRemaining = follow.state.remaining;
        m_isFreeSpinMode = follow.state.mode;
    });
    m_freeSpinSessionWin = follow.state.sessionWin;
    m_freeSpinBetAmount = follow.state.betAmount;
    // Entering starts the free-spin music and the gong. Leaving restores the game music and clears
    // the scatter state. Any other change does neither.
    if (follow.change == gameplay::FreeSpinChange::Entering)
        enterFreeSpins();
    else if (follow.change == gameplay::FreeSpinChange::Leaving)
        leaveFreeSpins();

    // 10-13: sounds, win text, multipliers, the status redraw and the win cycle.
    QString winText = round_texts::kTotalWinnings;
    // The stage stays default-constructed when there is no win. Its multiplierRound, wildWin and
    // sound flags are still read below.
    gameplay::WinStage stage;
    if (totalWin > 0) {
        const gameplay::WinStageInputs inputs{
            m_winLines,
            wins,
            round.replyMultipliers,
            m_wildMultipliers,
            m_grid,
            round.round.shape,
            freeAtStart,
            totalWin,
            isShown(),
            m_game.symbols(),
            resolveWildWinSoundUrl(),
            resolveGameMedia(&GameModel::freeSpinAwardSoundUrl),
            [this](const SymbolEntry& cell) { return enrichSymbolForCell(cell); }};
        // runWinStage yields the sounds to play, an optional win text, the new wild multipliers
        // and flags. Each sound gets one playMultiSound call.
        stage = gameplay::runWinStage(inputs);
        for (const QString& sound : stage.sounds)
            playMultiSound(sound);
        if (stage.winText)
            winText = *stage.winText;
        // This is assigned without a redraw. The redraw comes from the safeSetState below when the
        // screen is shown.
        m_wildMultipliers = stage.wildMultipliers;
    }
    if (isShown()) {
        safeSetState([&] {
            if (totalWin > 0)
                m_statusMessage = winText;
            m_wildMultiplierMode = stage.multiplierRound;
            m_bigWinVisible = false;
            m_normalWinAnimVisible = gameplay::normalWinAnimVisible(totalWin, m_game);
            // In a multiplier round, the WIN display is zeroed and the win cycle is held back
            // until after the pops in step 15.
            if (stage.multiplierRound)
                m_lastWinAmount = 0.0;
        });
    }
    if (totalWin > 0 && !stage.multiplierRound)
        startWinCycle();

    // 14: a big win, judged against the free-spin bet in a round of free spins.
    const double bet = gameplay::tierBet(freeAtStart, m_freeSpinBetAmount, betAmount());
    const bool jackpot = gameplay::isJackpot(reply);
    const bool hasChoice = gameplay::resolveBigWinAnim(totalWin, bet, m_game).has_value();
    // A big win follows from three inputs: whether any tier animation fits the win against the
    // bet, the reply's jackpot flag, and the award count.
    const bool bigWin = gameplay::isBigWin(hasChoice, jackpot, award);

    // 15: the multiplier pops.
    if (stage.multiplierRound) {
        // The pops get a fixed time. If the round is overtaken meanwhile, the outcome stops there.
        co_await gameClock().sleep(round_style::kMultiplierPopsMs);
        if (!current())
            co_return false;
        if (isShown()) {
            safeSetState([&] {
                m_wildMultiplierMode = false;
                m_bigWinVisible = false;
                m_normalWinAnimVisible = gameplay::normalWinAnimVisible(totalWin, m_game);
            });
            startWinCycle();
        }
    }

    // 16: the win presentation.
    bool passed = true;
    // winCase chooses between the big-win presentation and the plain one, given the total and the
    // big-win judgement.
    if (gameplay::winCase(totalWin, bigWin) == gameplay::WinCase::BigWin)
        passed = co_await presentBigWin(round, bet, stage.wildWin, stage.soundPlayed);
    else
        passed = co_await presentWin(round, stage.multiplierRound, stage.wildWin, stage.soundPlayed,
                                     stage.wildSoundPlayed);
    // Each presenter already checks its own round. Here a false result, or a destroyed state,
    // skips the credit, the summary and the hand-off.
    if (!passed || !self)
        co_return false;

    // 17-18: the credit, and the summary when free spins end.
    creditRound(round, counts.replyTotal);
    // The summary is shown only when this reply ended free spins. It counts up to the total
    // followFreeSpinReply worked out.
    if (follow.change == gameplay::FreeSpinChange::Leaving) {
        const bool summaryPassed = co_await runFreeSpinSummary(round, follow.summaryTotal);
        if (!summaryPassed || !self)
            co_return false;
    }

    // 19-21: the reload, the failure count and the next spin.
    if (!freeAtStart)
        provider<AuthProvider>().refreshUser();
    // A round that reaches this point clears the auto-spin failure count.
    m_autoSpinErrorCount = 0;
    // The hand-off returns at once when the page is hidden or a newer round has begun.
    handOffRound(round);
    co_return true;
}

// ---- free spins ----

QCoro::Task<bool> GamePlayScreenState::runAwardStage(const SpinRoundContext& round, int count, bool retrigger)
{
    QPointer<GamePlayScreenState> self(this);
    // awardStageSteps decides the order from the retrigger flag. Every Wait and AwardOverlay step
    // rechecks the state and the round before the next step.
    for (const gameplay::AwardStep& step : gameplay::awardStageSteps(retrigger)) {
        switch (step.kind) {
        case gameplay::AwardStep::Kind::Gong:
            // When alive, the gong starts through safeSetState so the screen redraws. Otherwise it
            // is started directly, with no change signal.
            if (isAlive())
                safeSetState([this] { beginScatterGongCelebration(); });
            else
                beginScatterGongCelebration();
            break;
        case gameplay::AwardStep::Kind::AwardSound:
            playAwardSound();
            break;
        case gameplay::AwardStep::Kind::RetriggerNotice:
            if (isShown()) {
                safeSetState([&] {
                    m_statusMessage = gameplay::retriggerMessage(count);
                    // A retrigger adds the new spins to those left, for example 3 left plus 5
                    // awarded gives 8. This happens only when the state is alive.
                    m_freeSpinsRemaining += count;
                    beginScatterGongCelebration();
                });
            } else {
                beginScatterGongCelebration();
            }
            break;
        case gameplay::AwardStep::Kind::Wait:
            co_await gameClock().sleep(step.holdMs);
            if (!self || !isCurrentRound(round))
                co_return false;
            break;
        case gameplay::AwardStep::Kind::AwardOverlay:
            co_await triggerFreeSpinAward(count);
            if (!self || !isCurrentRound(round))
                co_return false;
            break;
        }
    }
    co_return true;
}

void GamePlayScreenState::playAwardSound()
{
    // The sound address is picked from this game and the provider's list of games.
    playSound(gameplay::awardSoundUrl(m_game, provider<GameProvider>().games()));
}

void GamePlayScreenState::enterFreeSpins()
{
    playBgm(gameplay::freeSpinMusicUrl(m_game, provider<GameProvider>().games()));
    beginScatterGongCelebration();
}

void GamePlayScreenState::leaveFreeSpins()
{
    playGameSound(&GameModel::freeSpinEndSoundUrl);
    playBgm(resolveGameMedia(&GameModel::bgmUrl));
    // These flags are cleared directly. The redraw comes from the safeSetState that set the mode.
    m_scatterHighlight = false;
    m_scatterCelebrating = false;
    m_wildMultiplierMode = false;
    // The scatter controller is touched only before disposal, because disposal releases the
    // controllers.
    if (!m_isDisposed && m_scatterSpinController && m_scatterSpinController->isAnimating()) {
        m_scatterSpinController->stop();
        m_scatterSpinController->reset();
    }
}

QCoro::Task<bool> GamePlayScreenState::runFreeSpinSummary(const SpinRoundContext& round, double summaryTotal)
{
    QPointer<GamePlayScreenState> self(this);
    // The summary starts with its total in the WIN display.
    safeSetState([&] { m_lastWinAmount = summaryTotal; });
    co_await showFreeSpinSummary(summaryTotal, m_freeSpinBetAmount);
    if (!self || !isCurrentRound(round))
        co_return false;
    // The reload is awaited before the ledger is read. The round is rechecked after it, since the
    // await can outlast the round.
    co_await provider<AuthProvider>().refreshUser();
    if (!self || !isCurrentRound(round))
        co_return false;
    // That reload left after the last free spin's reply: the ledger's balance holds the session.
    m_displayCredit = m_creditLedger.credit();
    provider<AuthProvider>().updatePoints(*m_displayCredit);
    // The session win is reset without a redraw. The two displayed totals are reset through
    // safeSetState.
    m_freeSpinSessionWin = 0.0;
    safeSetState([this] {
        m_lastWinAmount = 0.0;
        m_freeSpinTotalWin = 0.0;
    });
    co_return true;
}

// ---- win presentation and credit ----

QCoro::Task<bool> GamePlayScreenState::presentWin(const SpinRoundContext& round, bool multiplierRound,
                                                  bool wildWin, bool soundPlayed, bool wildSoundPlayed)
{
    const double totalWin = round.totalWin;
    // With no win, only the losing status for the current mode is set. The result is still true,
    // so credit and hand-off run.
    if (totalWin <= 0) {
        if (isShown())
            safeSetState([this] { m_statusMessage = gameplay::losingStatus(m_isFreeSpinMode); });
        co_return true;
    }
    if (isShown()) {
        safeSetState([&] {
            m_normalWinAnimVisible = gameplay::normalWinAnimVisible(totalWin, m_game);
            m_lastWinAmount = totalWin;
        });
        // The cycle starts only when the pulse is not already animating, so a cycle begun in the
        // outcome stage is not restarted.
        if (!m_winPulseController || !m_winPulseController->isAnimating())
            startWinCycle();
        // A WinStage is rebuilt from the passed flags so that playsNormalWinSound can tell whether
        // an earlier sound already covered this win.
        gameplay::WinStage played;
        played.multiplierRound = multiplierRound;
        played.wildWin = wildWin;
        played.soundPlayed = soundPlayed;
        played.wildSoundPlayed = wildSoundPlayed;
        if (gameplay::playsNormalWinSound(played))
            playSound(gameplay::normalWinSoundUrl(m_game, provider<GameProvider>().games()));
    }
    QPointer<GamePlayScreenState> self(this);
    // plainWinHoldMs chooses the hold from the multiplier round, auto-spin and free-spin mode.
    co_await gameClock().sleep(gameplay::plainWinHoldMs(multiplierRound, m_isAutoSpin, m_isFreeSpinMode));
    co_return self&& isCurrentRound(round);
}

QCoro::Task<bool> GamePlayScreenState::presentBigWin(const SpinRoundContext& round, double bet, bool wildWin,
                                                     bool soundPlayed)
{
    QPointer<GamePlayScreenState> self(this);
    const double totalWin = round.totalWin;
    if (isShown() && isCurrentRound(round)) {
        safeSetState([&] {
            m_lastWinAmount = totalWin;
            m_normalWinAnimVisible = gameplay::normalWinAnimVisible(totalWin, m_game);
        });
    }
    // There are three cases: the tier animation for this win and bet, else the game's forced
    // jackpot animation, else no animation. With no animation, the plain win sound plays unless a
    // wild win or an earlier sound covered it, followed by a fixed wait.
    if (gameplay::resolveBigWinAnim(totalWin, bet, m_game)) {
        co_await triggerBigWin(totalWin, bet);
    } else if (const std::optional<gameplay::BigWinChoice> forced = gameplay::forcedJackpotAnim(m_game)) {
        co_await triggerBigWin(totalWin, bet, forced);
    } else {
        if (!wildWin && !soundPlayed)
            playGameSound(&GameModel::winSoundUrl);
        co_await gameClock().sleep(round_style::kJackpotWithoutAnimationMs);
    }
    if (!self || !isCurrentRound(round))
        co_return false;
    co_await gameClock().sleep(round_style::kBigWinAfterMs);
    // After the closing wait only the state is checked, not the round.
    co_return self != nullptr;
}

void GamePlayScreenState::creditRound(const SpinRoundContext& round, double replyFreeTotal)
{
    // The decision covers whether the win goes to the displayed credit and whether the free-spin
    // total changes.
    const gameplay::CreditDecision decision =
        gameplay::creditRound({m_lastWinAmount, isShown(), round.freeAtStart(), m_isFreeSpinMode,
                               round.totalWin, m_displayCredit, replyFreeTotal});
    // The win lands on the latest exact balance, never over a fresher answer with the screen's
    // own figure.
    m_creditLedger.credit(round.id, decision.displayCredit ? round.totalWin : 0.0);
    if (decision.displayCredit) {
        const double credit = m_creditLedger.credit();
        safeSetState([&] { m_displayCredit = credit; });
        provider<AuthProvider>().updatePoints(credit);
    }
    // The free-spin total is set only when the decision carries one.
    if (decision.freeSpinTotalWin)
        safeSetState([&] { m_freeSpinTotalWin = *decision.freeSpinTotalWin; });
}

void GamePlayScreenState::handOffRound(const SpinRoundContext& round)
{
    if (!isShown() || !isCurrentRound(round))
        return;
    // keep leaves every reel shuffling on a fast timer between spins. Otherwise every reel is
    // marked stopped. The list has one entry per reel.
    const bool keep = gameplay::keepShuffling(round.freeAtStart(), m_isFreeSpinMode);
    safeSetState([&] {
        m_isSpinning = false;
        m_reelSpinning = QList<bool>(round.reels(), keep);
    });
    if (keep)
        startReelShuffleTimer(round_style::kFastShufflePeriodMs);
    scheduleNextSpin();
}

// ---- win cycle ----

void GamePlayScreenState::startWinCycle()
{
    // Restarting always cancels the previous timer and resets the highlight to -1, which means
    // none.
    cancel(m_winCycleTimer);
    if (!m_isDisposed && m_winPulseController)
        m_winPulseController->repeat(true);
    safeSetState([this] { m_highlightedWinIndex = -1; });
    // Started whenever wins exist; whether a spin runs is asked only when the highlight moves.
    if (m_isDisposed || !gameplay::winCycleSteps(m_winLines.size()))
        return;
    // After the first delay the highlight moves to the first win. From then on a periodic timer
    // advances it.
    m_winCycleTimer = gameClock().singleShot(this, round_style::kWinCycleFirstStepMs, [this] {
        m_winCycleTimer.clear();
        // The conditions are checked again when the timer fires, since a spin may have started
        // during the delay.
        if (!isShown() || m_winLines.isEmpty() || m_isSpinning)
            return;
        safeSetState([this] { m_highlightedWinIndex = 0; });
        m_winCycleTimer =
            gameClock().periodic(this, round_style::kWinCyclePeriodMs, [this] { stepWinCycle(); });
    });
}

void GamePlayScreenState::stepWinCycle()
{
    // This runs inside the periodic timer's callback, so the cycle stops its own timer once the
    // wins are gone or a spin starts.
    if (!isShown() || m_winLines.isEmpty() || m_isSpinning) {
        cancel(m_winCycleTimer);
        return;
    }
    safeSetState([this] {
        // nextHighlightedWin derives the next index from the current one and the number of win
        // lines.
        m_highlightedWinIndex = gameplay::nextHighlightedWin(m_highlightedWinIndex, m_winLines.size());
    });
}

bool GamePlayScreenState::shouldShowWildMultiplier(const QString& key) const
{
    // Whether any win lines exist is passed in along with the multipliers and both modes.
    return gameplay::shouldShowWildMultiplier(key, m_wildMultipliers, m_wildMultiplierMode, m_isFreeSpinMode,
                                              !m_winLines.isEmpty());
}
