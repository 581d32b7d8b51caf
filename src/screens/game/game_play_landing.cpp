// The reels' landing, left to right, with its gaps, scroll waits and brakes; the scatters' landing
// sounds, the suspense turbo and the gong; and the forced stop every abort uses.

#include "screens/game/game_play_round.h"

#include "platform/env.h"
#include "platform/log.h"
#include "providers/game_provider.h"
#include "providers/provider_scope.h"
#include "screens/game/round/reel_landing.h"
#include "screens/game/round/style.h"

namespace {

// Drives a spin's landing as coroutines. landReels walks the column plan from planLanding; for
// each column it waits the gap, waits for the reel's ticks to reach the planned count, applies the
// brake, writes the target symbols into m_grid and plays the stop sound. Flags on each plan step
// add scatter counts with staggered hit sounds, the turbo spin with its suspense loop, and the
// gong celebration. Every await is followed by a recheck, because the state can be destroyed or
// the round aborted while suspended. abortSpinSession advances the session id and force-stops the
// reels, which clears m_isSpinning on a shown screen.
platform::Clock& gameClock()
{
    return platform::Env::get().clock();
}

} // namespace

// ---- landing ----

bool GamePlayScreenState::landingMayGoOn(const SpinRoundContext& round) const
{
    // Checked after each suspension in landReels; any one failing ends the landing.
    return isShown() && isCurrentRound(round) && m_isSpinning;
}

QCoro::Task<> GamePlayScreenState::landReels(SpinRoundContext& round)
{
    QPointer<GamePlayScreenState> self(this);
    // self is tested first, because the state may be destroyed while the coroutine sleeps and
    // landingMayGoOn reads its members.
    const auto goOn = [&] { return self && landingMayGoOn(round); };
    const QList<gameplay::ColumnLanding> plan =
        gameplay::planLanding(round.target, round.round.shape, round.fastLanding, round.freeAtStart());
    for (const gameplay::ColumnLanding& step : plan) {
        if (!goOn())
            co_return;
        if (step.gapMs > 0) {
            co_await gameClock().sleep(step.gapMs);
            if (!goOn())
                co_return;
        }
        // Ends when this column's tick count reaches the target from tickWaitTarget, or at the
        // wait's deadline, so a stalled reel cannot hold the landing forever.
        co_await waitUntilReelTicks(step.column,
                                    gameplay::tickWaitTarget(m_reelTickCounts, step.column, step.scrollRows));
        if (!goOn())
            co_return;
        co_await applyLandingBrake(step.brakeMs);
        if (!goOn())
            co_return;

        // Landing also bumps the reel tick, even for a column the reply lacks.
        safeSetState([&] { landReelColumn(round, step.column); });
        playReelStopSound();
        if (step.scatters > 0) {
            // The running count lives on the round and is mirrored into m_scatterCount.
            round.scatterCount += step.scatters;
            safeSetState([&] { m_scatterCount = round.scatterCount; });
            co_await playColumnScatterSounds(round, step.scatterOrdinals);
            // Only self is rechecked here; goOn at the next step covers the round and spinning
            // checks.
            if (!self)
                co_return;
        }
        if (step.startsSuspense) {
            // Turbo starts from the next column; columns already landed are left alone.
            enableScatterTurboSpin(round.reels(), step.column + 1);
            const QString loop =
                gameplay::suspenseLoopUrl(round.suspenseSound, m_game, provider<GameProvider>().games());
            if (!loop.isEmpty())
                startSuspenseLoop(loop, round.round.session);
        }
        // m_scatterCelebrating keeps a later gong step from restarting the celebration; on a state
        // that is not alive the flags are set without safeSetState.
        if (step.startsGong && !m_scatterCelebrating) {
            if (isAlive())
                safeSetState([this] { beginScatterGongCelebration(); });
            else
                beginScatterGongCelebration();
        }
    }
}

QCoro::Task<> GamePlayScreenState::playColumnScatterSounds(const SpinRoundContext& round,
                                                           const QList<int>& ordinals)
{
    QPointer<GamePlayScreenState> self(this);
    // The first sound plays at once and each later one after kScatterSoundSpacingMs, so three
    // ordinals sound at 0, 1 and 2 spacings.
    for (qsizetype k = 0; k < ordinals.size(); ++k) {
        if (k > 0) {
            co_await gameClock().sleep(round_style::kScatterSoundSpacingMs);
            if (!self || !isCurrentRound(round))
                co_return;
        }
        playScatterHitSound(gameplay::resolveScatterLandingSound(ordinals.at(k), m_game.symbols(),
                                                                 round.scatterLandingFallback));
    }
}

QCoro::Task<> GamePlayScreenState::waitUntilReelTicks(int column, int target)
{
    QPointer<GamePlayScreenState> self(this);
    platform::Clock& clock = gameClock();
    // Polls every kTickWaitPollMs instead of waiting on a signal; past kTickWaitLimitMs it logs
    // the stalled column and returns as if done.
    const qint64 deadline = clock.now() + round_style::kTickWaitLimitMs;
    // Also ends quietly when the column is past the tick list, the screen is hidden or spinning
    // has stopped.
    while (self && isShown() && m_isSpinning && column < m_reelTickCounts.size() &&
           m_reelTickCounts.at(column) < target) {
        if (clock.now() > deadline) {
            platform::logDebug(gameplay::tickWaitTimeoutLine(column, target, m_reelTickCounts.at(column)));
            co_return;
        }
        co_await clock.sleep(round_style::kTickWaitPollMs);
    }
}

QCoro::Task<> GamePlayScreenState::applyLandingBrake(int brakeMs)
{
    // No brake in turbo mode, on a hidden screen, or for a zero or negative time.
    if (brakeMs <= 0 || m_turboSpin || !isShown())
        co_return;
    co_await gameClock().sleep(brakeMs);
}

void GamePlayScreenState::landReelColumn(const SpinRoundContext& round, int column)
{
    // The column stops spinning and the tick is bumped even when the reply or the grid has no data
    // for it.
    if (column < m_reelSpinning.size())
        m_reelSpinning[column] = false;
    bumpReelTick();
    const nlohmann::json& replyGrid = round.replyGrid();
    if (column >= static_cast<int>(replyGrid.size()) || column >= m_grid.size())
        return;
    const nlohmann::json& replyColumn = replyGrid.at(column);
    const gameplay::ReelColumn& target = round.target.at(column);
    // Rows stop at the smallest of round.rows(), the reply column's size and the grid column's
    // size.
    for (int r = 0; r < round.rows() && r < static_cast<int>(replyColumn.size()) && r < m_grid[column].size();
         ++r) {
        const gameplay::SymbolCell& cell = target.at(r);
        if (gameplay::isScatterCell(cell))
            m_landedScatterCells.insert(gameplay::cellKey(column, r));
        // The symbol comes from round.target; the reply column only bounds the row count.
        m_grid[column][r] = cell;
    }
}

void GamePlayScreenState::enableScatterTurboSpin(int reels, int fromColumn)
{
    // Only the first call takes effect; startReelScroll clears m_turboSpin for the next spin.
    if (m_turboSpin)
        return;
    m_turboSpin = true;
    // The columns not yet landed restart their tick counts from zero under the faster shuffle
    // period.
    for (int c = fromColumn; c < reels && c < m_reelTickCounts.size(); ++c)
        m_reelTickCounts[c] = 0;
    startReelShuffleTimer(round_style::kTurboShufflePeriodMs);
    bumpReelTick();
}

void GamePlayScreenState::playReelStopSound()
{
    if (m_isSfxMuted || m_isDisposed || !m_reelStopPlayer)
        return;
    const std::optional<QString> source = playableSource(fixUrl(resolveGameMedia(&GameModel::reelStopUrl)));
    if (!source)
        return;
    m_reelStopPlayer->stop();
    playOnce(*m_reelStopPlayer, *source);
}

void GamePlayScreenState::playScatterHitSound(const QString& url)
{
    const QString chosen = gameplay::scatterHitSoundUrl(url, m_game, provider<GameProvider>().games());
    if (!chosen.isEmpty())
        playMultiSound(chosen);
}

void GamePlayScreenState::beginScatterGongCelebration()
{
    m_scatterHighlight = true;
    m_scatterCelebrating = true;
    // Gone after disposal: the celebration is then only a flag.
    if (!m_isDisposed && m_scatterSpinController && !m_scatterSpinController->isAnimating())
        m_scatterSpinController->repeat();
}

// ---- forced stop ----

void GamePlayScreenState::abortSpinSession(int reels, const QString& message)
{
    // Advancing the session id first makes startSuspenseLoop ignore requests that still carry the
    // old session.
    ++m_spinSessionId;
    forceStopReelAnimation(message, reels);
    stopSuspenseLoop();
}

void GamePlayScreenState::forceStopReelAnimation(const QString& message, int reels)
{
    // The timer and turbo flag are reset even when hidden; the spin flags and the tick bump change
    // only on a shown screen.
    cancel(m_reelShuffleTimer);
    m_turboSpin = false;
    if (!isShown())
        return;
    safeSetState([&] {
        m_isSpinning = false;
        // Replaced by a list of reels entries, all stopped.
        m_reelSpinning = QList<bool>(reels, false);
        if (!message.isEmpty())
            m_statusMessage = message;
    });
    bumpReelTick();
}
