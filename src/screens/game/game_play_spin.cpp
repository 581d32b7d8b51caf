// The spin round: its charge, the request with its bound, the reply checks, the failure handling
// with its refund and retries, the end steps, auto-spin and the next-spin scheduling.

#include "screens/game/game_play_round.h"

#include "platform/env.h"
#include "platform/eventual.h"
#include "platform/log.h"
#include "providers/auth_provider.h"
#include "providers/game_provider.h"
#include "providers/provider_scope.h"
#include "screens/game/round/reel_landing.h"
#include "screens/game/round/style.h"
#include "screens/game/round/texts.h"
#include "services/game_service.h"

#include <coroutine>
#include <memory>

namespace {

using SpinCallResult = ApiResult<nlohmann::json>;

platform::Clock& gameClock()
{
    return platform::Env::get().clock();
}

// The spin call against its own bound: whichever settles first wins, the other is dropped.
using SpinCallRace = platform::Eventual<SpinCallResult>;

// Awaits the spin call and settles the shared race with its result. The shared_ptr keeps the race
// alive for both this task and the bound's timer, whichever of them settles it second.
QCoro::Task<> feedSpinCall(std::shared_ptr<SpinCallRace> race, QString gameId, bool isFreeSpin, double bet)
{
    SpinCallResult result = co_await GameService::spin(std::move(gameId), isFreeSpin, bet);
    race->set(std::move(result));
}

// Starts the call without awaiting it and arms a kSpinCallBoundMs timer that settles the same race
// with the time-out text. It then waits on the race, reads the winning result and, if the timer
// still exists, stops it and schedules its deletion.
QCoro::Task<SpinCallResult> spinWithinBound(QString gameId, bool isFreeSpin, double bet)
{
    auto race = std::make_shared<SpinCallRace>();
    feedSpinCall(race, std::move(gameId), isFreeSpin, bet);
    // The timer has no parent, so it is stopped and released below once the race has settled. The
    // lambda holds its own share of the race.
    QPointer<platform::Timer> bound = gameClock().singleShot(nullptr, round_style::kSpinCallBoundMs, [race] {
        race->set(SpinCallResult::failure(gameplay::spinCallTimeoutText()));
    });
    SpinCallRace::Awaiter awaiter{race};
    co_await awaiter;
    SpinCallResult result = *race->value;
    if (bound) {
        bound->stop();
        bound->deleteLater();
    }
    co_return SpinCallResult(result);
}

} // namespace

// ---- the round ----

QCoro::Task<> GamePlayScreenState::spin()
{
    // Entry guard: a disposed screen, a round already in flight or a game with an empty id starts
    // nothing.
    if (m_isDisposed || m_isSpinning || m_game.id().isEmpty())
        co_return;
    Q_EMIT spinEntered();
    resetInactivityTimer();
    if (m_winPulseController) {
        m_winPulseController->stop();
        m_winPulseController->setValue(1.0);
    }
    m_lastWinAmount = 0.0;
    // While offline the tap ends auto-spin and returns before any charge or session change.
    if (m_offlineHold) {
        safeSetState([this] {
            m_isAutoSpin = false;
            m_autoSpinsLeft = 0;
        });
        co_return;
    }

    SpinRoundContext round;
    // Each round takes a fresh session id. isCurrentRound compares against m_spinSessionId, so any
    // later increment, from a new round or an advancing failure, makes this round stale.
    round.round.session = ++m_spinSessionId;
    round.round.freeAtStart = m_isFreeSpinMode;
    AuthProvider& auth = provider<AuthProvider>();
    // Without a signed-in user the charge is worked out against 0 points.
    const double points = auth.user() ? auth.user()->points() : 0.0;
    const gameplay::Charge charge = gameplay::chargeRound(points, betAmount(), round.round.freeAtStart);
    if (charge.outcome == gameplay::Charge::Outcome::NoFunds) {
        showNoFundsNotice();
        co_return;
    }
    m_displayCredit = charge.displayCredit;
    round.round.charged = charge.charged;
    // round.id counts begun rounds and keys every ledger call of this round: beginRound,
    // requestEnded, replied, refund and endRound.
    round.id = ++m_roundsBegun;
    m_creditLedger.beginRound(round.id, charge.charged, round.round.freeAtStart);
    // Only the Charged outcome pushes the new credit to the auth provider. The ledger records
    // charge.charged for every outcome that gets this far.
    if (charge.outcome == gameplay::Charge::Outcome::Charged)
        auth.updatePoints(*charge.displayCredit);
    // The shape is the reel count and the first column's length, with 0 rows on an empty grid. For
    // example, 5 reels of 3 rows give {5, 3}, and the reply is later validated against it.
    round.round.shape = {reelCountOfGrid(), m_grid.isEmpty() ? 0 : static_cast<int>(m_grid.first().size())};

    SpinMark mark;
    beginSpinRound(round);
    // The screen may be destroyed while the round is suspended. self then turns null, and each
    // resume point below returns before touching members.
    QPointer<GamePlayScreenState> self(this);
    std::optional<QString> failure;
    // An exception from the round becomes failure text, so it takes the same failure path as an
    // error reply.
    try {
        failure = co_await playSpinRound(round);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    if (failure) {
        co_await handleSpinFailure(round, *failure);
        if (!self)
            co_return;
    }
    mark.end();
    // Reached on success and on every handled failure, so the ledger closes each round the screen
    // survives.
    m_creditLedger.endRound(round.id);
    endSpinRound(round);
    // A win the round was cut short of crediting shows now, as the backend holds it.
    showDerivedCredit();
}

void GamePlayScreenState::showNoFundsNotice()
{
    safeSetState([this] {
        m_statusMessage = round_texts::kNoFunds;
        m_isAutoSpin = false;
        m_autoSpinsLeft = 0;
        m_noFundsNoticeVisible = true;
    });
    gameClock().singleShot(this, round_style::kNoFundsNoticeMs, [this] {
        if (isShown())
            safeSetState([this] { m_noFundsNoticeVisible = false; });
    });
}

// Resets every overlay, menu, win and scatter flag in one state update and marks each reel
// spinning. It then starts the watchdog, the spin sound and the shuffle timer. m_reelSpinning and
// m_reelTickCounts both get one entry per reel of the round.
void GamePlayScreenState::beginSpinRound(SpinRoundContext& round)
{
    if (m_scatterSpinController) {
        m_scatterSpinController->stop();
        m_scatterSpinController->reset();
    }
    const int reels = round.reels();
    safeSetState([&] {
        m_isSpinning = true;
        m_lastWinAmount = 0.0;
        m_statusMessage = gameplay::spinStartStatus(round.freeAtStart());
        m_reelSpinning = QList<bool>(reels, true);
        m_bigWinVisible = false;
        m_normalWinAnimVisible = false;
        m_freeSpinAwardVisible = false;
        m_freeSpinSummaryVisible = false;
        cancel(m_winCycleTimer);
        m_winLines.clear();
        m_highlightedWinIndex = -1;
        m_betMenuOpen = false;
        m_autoSpinMenuOpen = false;
        m_topMenuOpen = false;
        m_leftSidebarOpen = false;
        m_noFundsNoticeVisible = false;
        m_landedScatterCells.clear();
        m_scatterHighlight = false;
        m_scatterCelebrating = false;
        m_wildMultiplierMode = false;
        m_scatterCount = 0;
        m_wildMultipliers.clear();
    });
    startSpinWatchdog(round);
    playGameSound(&GameModel::spinSoundUrl);
    m_reelTickCounts = QList<int>(reels, 0);
    m_turboSpin = false;
    // Free spins and auto-spin may choose a different shuffle period. Turbo is reset for each
    // round.
    startReelShuffleTimer(gameplay::shufflePeriodMs(round.freeAtStart(), m_isAutoSpin));
}

void GamePlayScreenState::startSpinWatchdog(SpinRoundContext& round)
{
    cancel(m_spinWatchdogTimer);
    // A disposed screen arms no watchdog.
    if (m_isDisposed)
        return;
    SpinRoundContext* owner = &round;
    // The lambda keeps a raw pointer to the context held in spin()'s coroutine frame.
    // handleSpinFailure, stopRoundWatchdog and endSpinRound each cancel round.watchdog.
    round.watchdog =
        gameClock().singleShot(this, round_style::kWatchdogMs, [this, owner] { onSpinWatchdog(*owner); });
    // m_spinWatchdogTimer mirrors the newest round's watchdog. stopRoundWatchdog clears it only
    // while it still points to this round's timer.
    m_spinWatchdogTimer = round.watchdog;
}

void GamePlayScreenState::onSpinWatchdog(SpinRoundContext& round)
{
    // The round's end cancels its watchdog, so the context is still alive here.
    if (!isShown() || !m_isSpinning || !isCurrentRound(round))
        return;
    platform::logDebug(round_texts::kWatchdogLog);
    m_spinWatchdogTimer.clear();
    abortSpinSession(round.reels(), round_texts::kServerSlow);
    // Records the begun-round count at the abort. refundAfterWatchdog refunds only if
    // m_roundsBegun still equals it: for example, aborted at 7 and still 7 when the late time-out
    // arrives.
    round.roundsBegunAtAbort = m_roundsBegun;
    // The round is given up: its reload tells what the backend made of it.
    m_creditLedger.requestEnded(round.id);
    provider<AuthProvider>().refreshUser();
}

bool GamePlayScreenState::isCurrentRound(const SpinRoundContext& round) const
{
    return round.round.isCurrent(m_spinSessionId);
}

// Keeps one resolver for the current effective symbol list and rebuilds it only when that list
// changes. Each cell it resolves goes through enrichSymbolForCell.
gameplay::ReplyCellResolver& GamePlayScreenState::replyCells()
{
    const SymbolList effective = effectiveGameSymbols();
    if (!m_replyCells || !m_replyCells->serves(effective)) {
        m_replyCells.emplace(effective,
                             [this](const nlohmann::json& cell) { return enrichSymbolForCell(cell); });
    }
    return *m_replyCells;
}

QCoro::Task<std::optional<QString>> GamePlayScreenState::playSpinRound(SpinRoundContext& round)
{
    QPointer<GamePlayScreenState> self(this);
    // Game id and bet are read once here, and the request uses these values even if they change
    // while it is out.
    const QString gameId = m_game.id();
    const double bet = betAmount();
    SpinCallResult result = co_await spinWithinBound(gameId, round.freeAtStart(), bet);
    if (!self)
        co_return std::nullopt;
    // The ledger learns the request ended before the ok check, so errors and time-outs close it
    // too.
    m_creditLedger.requestEnded(round.id);
    // The watchdog guards the request: a reply past 15 s still lands and is credited, the landing
    // and the outcome being bounded on their own.
    stopRoundWatchdog(round);
    // Errors return as text, and spin() hands them to handleSpinFailure.
    if (!result.ok())
        co_return QString(result.error);
    NetworkMonitor::markApiSuccess();
    // A round aborted while its request was out leaves the screen to the one that replaced it.
    if (!isCurrentRound(round))
        co_return std::nullopt;

    // Validation consumes the JSON. A reply that disagrees with the shape recorded at the charge,
    // or fails its checks, becomes a failure carrying check.error.
    gameplay::SpinReplyCheck check = gameplay::validateSpinReply(std::move(*result.value), round.round.shape);
    if (!check.reply)
        co_return QString(check.error);
    round.reply = std::move(check.reply->data);
    round.totalWin = check.reply->totalWin;
    // The total win reaches the ledger before the reels land, so a round cut short later still has
    // its win counted.
    m_creditLedger.replied(round.id, round.totalWin);
    round.replyMultipliers = std::move(check.reply->multipliers);
    safeSetState([this] { m_wildMultipliers = {}; });

    const QList<GameModel>& games = provider<GameProvider>().games();
    round.scatterLandingFallback = gameplay::scatterLandingFallback(m_game, games, round.reply);
    round.suspenseSound = gameplay::scatterSuspenseSound(m_game, games, round.reply);
    round.scatterCount = 0;
    round.target = gameplay::buildTargetGrid(round.replyGrid(), round.round.shape, replyCells());
    // Free and auto rounds land fast.
    round.fastLanding = round.freeAtStart() || m_isAutoSpin;

    co_await landReels(round);
    if (!self)
        co_return std::nullopt;
    // The session may have advanced while the reels landed, and a stale round skips the outcome
    // stage.
    if (!isCurrentRound(round))
        co_return std::nullopt;
    endLanding();
    co_await runOutcomeStage(round);
    co_return std::nullopt;
}

// Stops the suspense loop and the shuffle timer once the reels are down, before the outcome stage
// runs.
void GamePlayScreenState::endLanding()
{
    stopSuspenseLoop();
    cancel(m_reelShuffleTimer);
}

void GamePlayScreenState::stopRoundWatchdog(SpinRoundContext& round)
{
    // Another round's watchdog held there stays.
    if (m_spinWatchdogTimer == round.watchdog)
        m_spinWatchdogTimer.clear();
    // The round's own timer is cancelled either way.
    cancel(round.watchdog);
}

QCoro::Task<> GamePlayScreenState::handleSpinFailure(SpinRoundContext& round, QString error)
{
    // The plan classifies the error against the round and the current session. It decides whether
    // screen state is touched, whether the session advances and how much is refunded.
    const gameplay::SpinFailurePlan plan = gameplay::planSpinFailure(error, round.round, m_spinSessionId);
    platform::logDebug(plan.logLine);
    cancel(round.watchdog);
    // A plan that leaves state alone only tries the late refund for a round its own watchdog
    // already aborted.
    if (!plan.touchesState) {
        refundAfterWatchdog(round, plan.kind);
        co_return;
    }
    m_spinWatchdogTimer.clear();
    cancel(m_reelShuffleTimer);
    stopSuspenseLoop();
    AuthProvider& auth = provider<AuthProvider>();
    // Advancing the session makes this round stale for every later isCurrentRound check before the
    // reels are aborted. A positive refund is then given back.
    if (plan.advanceSession) {
        ++m_spinSessionId;
        abortSpinSession(round.reels(), plan.statusMessage);
        if (plan.refund > 0.0)
            refundRound(round);
        auth.refreshUser();
        co_return;
    }
    if (isShown())
        abortSpinSession(round.reels(), plan.statusMessage);
    // A 500 after the backend ran the spin, or a reply it could not read: the reload puts the
    // backend's balance on the credit (onUserReloaded).
    auth.refreshUser();
    followSpinFailure(plan.kind);
}

void GamePlayScreenState::refundAfterWatchdog(const SpinRoundContext& round, gameplay::SpinFailureKind kind)
{
    // Its own watchdog aborted it and no round has begun since: the request's time-out still
    // gives back what this round charged, and the user is reloaded as after every refund.
    if (kind == gameplay::SpinFailureKind::General || round.roundsBegunAtAbort != m_roundsBegun ||
        m_isSpinning || round.round.charged <= 0.0)
        return;
    // A balance the watchdog's reload brought already holds whatever the backend kept: the ledger
    // then counts the charge no more, and the refund changes nothing.
    refundRound(round);
    provider<AuthProvider>().refreshUser();
}

// The ledger drops the round's charge, and the resulting credit is both shown and pushed to the
// auth provider so the two agree.
void GamePlayScreenState::refundRound(const SpinRoundContext& round)
{
    m_creditLedger.refund(round.id);
    const double credit = m_creditLedger.credit();
    safeSetState([&] { m_displayCredit = credit; });
    provider<AuthProvider>().updatePoints(credit);
}

// Gives the ledger the reload's request id, so the answer in onBalanceAnswered can be matched to
// it.
void GamePlayScreenState::onReloadSent(quint64 request)
{
    m_creditLedger.reloadSent(request);
}

void GamePlayScreenState::onBalanceAnswered(quint64 request, double points)
{
    m_creditLedger.reloadAnswered(request, points);
    // Also after an answer that is not exact: the sign-in state may have taken it as it came.
    showDerivedCredit();
}

// During free spins, their summary or a free round the ledger still runs, the shown credit is left
// as it stands.
void GamePlayScreenState::showDerivedCredit()
{
    if (!isAlive() || m_isFreeSpinMode || m_freeSpinSummaryVisible || m_creditLedger.freeRoundRunning())
        return;
    const double credit = m_creditLedger.credit();
    // Every sync tick answers: the screen redraws only when the credit moves.
    if (m_displayCredit != credit)
        safeSetState([&] { m_displayCredit = credit; });
    AuthProvider& auth = provider<AuthProvider>();
    // The auth provider is written only when its points differ from the ledger's credit.
    if (auth.user() && auth.user()->points() != credit)
        auth.updatePoints(credit);
}

void GamePlayScreenState::followSpinFailure(gameplay::SpinFailureKind kind)
{
    // The follow-up depends on the failure kind, visibility, free-spin and auto-spin state and the
    // running error count. The count it returns is kept for the next failure.
    const gameplay::FailureFollowUp next =
        gameplay::afterSpinFailure(kind, {isShown(), m_isFreeSpinMode, m_isAutoSpin, m_autoSpinErrorCount});
    m_autoSpinErrorCount = next.autoSpinErrorCount;
    switch (next.action) {
    case gameplay::RetryAction::Nothing:
        return;
    case gameplay::RetryAction::StopAutoSpin:
        stopAutoSpin();
        return;
    case gameplay::RetryAction::RetryFreeSpin:
    case gameplay::RetryAction::RetryAutoSpin:
        // A retry starts after delayMs, and only if retryMayStart still agrees with the state at
        // that moment.
        startSpinLater(next.delayMs, [action = next.action](const gameplay::SpinStartState& now) {
            return gameplay::retryMayStart(action, now);
        });
        return;
    }
}

void GamePlayScreenState::endSpinRound(SpinRoundContext& round)
{
    // Cancelled first on every path, including for a stale round, before the context's frame can
    // end.
    cancel(round.watchdog);
    // A round no longer current leaves the flags of the one running now alone.
    if (!isShown() || !m_isSpinning || !isCurrentRound(round))
        return;
    cancel(m_reelShuffleTimer);
    cancel(m_spinWatchdogTimer);
    safeSetState([&] {
        m_isSpinning = false;
        m_reelSpinning = QList<bool>(round.reels(), false);
    });
}

// ---- auto-spin and scheduling ----

void GamePlayScreenState::startAutoSpin(int count)
{
    resetInactivityTimer();
    safeSetState([&] {
        m_isAutoSpin = true;
        m_autoSpinsLeft = count;
        m_autoSpinMenuOpen = false;
    });
    // The error count restarts at 0 for each new series, so failures of an earlier series do not
    // count against it.
    m_autoSpinErrorCount = 0;
    if (gameplay::autoSpinStartsAtOnce(m_isSpinning, m_isFreeSpinMode))
        spin();
}

void GamePlayScreenState::stopAutoSpin()
{
    resetInactivityTimer();
    safeSetState([this] {
        m_isAutoSpin = false;
        m_autoSpinsLeft = 0;
    });
}

void GamePlayScreenState::scheduleNextSpin()
{
    const gameplay::NextSpin next = gameplay::scheduleNextSpin(
        {isShown(), m_offlineHold, m_isFreeSpinMode, m_scatterCelebrating, m_isAutoSpin, m_autoSpinsLeft});
    if (next.autoSpinsLeft != m_autoSpinsLeft)
        safeSetState([&] { m_autoSpinsLeft = next.autoSpinsLeft; });
    switch (next.action) {
    case gameplay::NextSpinAction::Nothing:
        return;
    case gameplay::NextSpinAction::StopAutoSpin:
        stopAutoSpin();
        return;
    case gameplay::NextSpinAction::FreeSpin:
    case gameplay::NextSpinAction::AutoSpin:
        startSpinLater(next.delayMs, [action = next.action](const gameplay::SpinStartState& now) {
            return gameplay::scheduledSpinMayStart(action, now);
        });
        return;
    }
}

void GamePlayScreenState::startSpinLater(int delayMs,
                                         std::function<bool(const gameplay::SpinStartState&)> mayStart)
{
    // The condition is checked against a fresh snapshot when the timer fires, not when it was
    // scheduled, and a disposed screen never spins.
    gameClock().singleShot(this, delayMs, [this, mayStart = std::move(mayStart)] {
        const gameplay::SpinStartState now{isShown(), m_isSpinning, m_offlineHold, m_isFreeSpinMode,
                                           m_isAutoSpin};
        if (!m_isDisposed && mayStart(now))
            spin();
    });
}
