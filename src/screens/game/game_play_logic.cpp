// The game screen's logic: grid and shuffle, symbols, bet steps, idle exit and the connectivity
// retry.

#include "screens/game/game_play_screen.h"

#include "platform/anim_controller.h"
#include "platform/clock.h"
#include "platform/env.h"
#include "providers/auth_provider.h"
#include "providers/game_provider.h"
#include "providers/network_monitor.h"
#include "providers/provider_scope.h"
#include "screens/game/game_play_style.h"
#include "screens/game/round/bet_steps.h"
#include "utils/json_read.h"

namespace style = game_play_style;

namespace {

// Keeps the state's grid, bets, idle exit and free-spin resume. startReelScroll marks every reel
// spinning and zeroes tick counts; a periodic timer then calls shuffleReels, which bumps
// m_reelTick and emits reelTickChanged when gameplay::shuffleReels reports true. Bet taps move
// indices within the bet and multiplier lists only while no spin or free spins run. An inactivity
// single-shot closes the route when it fires on an idle screen. Pending free spins of the
// signed-in user resume after a delay, with a periodic connectivity poll whose generation counter
// discards answers from cancelled polls.
platform::Clock& gameClock()
{
    return platform::Env::get().clock();
}

} // namespace

// ---- grid and shuffle ----

void GamePlayScreenState::initGrid()
{
    const gameplay::GridShape shape = gameplay::gridShape(m_game);
    m_grid = gameplay::initGrid(m_randomSymbols, shape);
    // One false entry per reel of the game's shape.
    m_reelSpinning = QList<bool>(shape.reels, false);
}

void GamePlayScreenState::startReelShuffleTimer(int periodMs)
{
    m_reelShuffleIntervalMs = periodMs;
    // Cancelled before the disposed check, so a disposed state is left with no timer; the period
    // is recorded even then.
    cancel(m_reelShuffleTimer);
    if (m_isDisposed)
        return;
    m_reelShuffleTimer = gameClock().periodic(this, periodMs, [this] {
        // A hidden screen skips the shuffle but keeps the timer running.
        if (isShown())
            shuffleReels();
    });
}

bool GamePlayScreenState::isReelShuffleRunning() const
{
    return m_reelShuffleTimer && m_reelShuffleTimer->isActive();
}

void GamePlayScreenState::shuffleReels()
{
    if (!isAlive())
        return;
    const gameplay::ShuffleTick tick{m_reelSpinning, m_turboSpin, m_isSpinning, m_isFreeSpinMode};
    if (gameplay::shuffleReels(m_grid, m_reelTickCounts, tick, m_randomSymbols))
        bumpReelTick();
}

void GamePlayScreenState::startReelScroll(int periodMs)
{
    if (!isAlive())
        return;
    // Both lists get reelCountOfGrid() entries, and turbo is cleared so each spin starts at
    // periodMs.
    const int reels = reelCountOfGrid();
    m_reelSpinning = QList<bool>(reels, true);
    m_reelTickCounts = QList<int>(reels, 0);
    m_turboSpin = false;
    startReelShuffleTimer(periodMs);
}

void GamePlayScreenState::bumpReelTick()
{
    // m_reelTick only counts changes; its value tells listeners that the grid or the spin flags
    // moved.
    ++m_reelTick;
    Q_EMIT reelTickChanged(m_reelTick);
}

gameplay::SymbolCell GamePlayScreenState::getRandomSymbol(bool allowWildPreview)
{
    return m_randomSymbols.randomSymbol({allowWildPreview, m_isSpinning, m_isFreeSpinMode});
}

// ---- symbols and parent media ----

SymbolEntry GamePlayScreenState::enrichSymbolForCell(const nlohmann::json& cell)
{
    return m_enrichedSymbolCache.enrichSymbolForCell(cell, effectiveGameSymbols(), m_game.rawConfig());
}

std::optional<QString> GamePlayScreenState::resolveParentGameId() const
{
    const QString parent = m_game.parentGameId();
    if (parent.isEmpty())
        return std::nullopt;
    return parent;
}

const GameModel* GamePlayScreenState::parentGameModel() const
{
    if (!m_gameProvider)
        return nullptr;
    return gameplay::parentGameModel(m_game, m_gameProvider->games());
}

QString GamePlayScreenState::resolveGameMedia(const gameplay::GameMediaGetter& getter) const
{
    // Without a provider, media is resolved against an empty game list; the static keeps the
    // reference valid after return.
    static const QList<GameModel> kNoGames;
    return gameplay::resolveGameMedia(m_game, m_gameProvider ? m_gameProvider->games() : kNoGames, getter);
}

SymbolList GamePlayScreenState::effectiveGameSymbols() const
{
    // Without a provider only the game's own symbols apply.
    if (!m_gameProvider)
        return m_game.symbols();
    return gameplay::effectiveGameSymbols(m_game, m_gameProvider->games());
}

// ---- bet steps and menus ----

void GamePlayScreenState::setMaxBet()
{
    // The timer is re-armed even when the tap is refused during a spin or free spins.
    resetInactivityTimer();
    if (m_isSpinning || m_isFreeSpinMode)
        return;
    playActionSound(m_game.maxBetSoundUrl());
    safeSetState([this] {
        m_multiplierIndex = gameplay::lastIndex(m_multipliers.size());
        m_betIndex = gameplay::lastIndex(m_betValues.size());
    });
}

void GamePlayScreenState::increaseBet()
{
    resetInactivityTimer();
    if (m_isSpinning || m_isFreeSpinMode)
        return;
    playActionSound(m_game.menuBtnSoundUrl());
    safeSetState([this] {
        // Only the multiplier index changes; the bet index is set through the bet menu or
        // setMaxBet.
        m_multiplierIndex = gameplay::nextMultiplierIndex(m_multiplierIndex, m_multipliers.size());
    });
}

void GamePlayScreenState::decreaseBet()
{
    resetInactivityTimer();
    if (m_isSpinning || m_isFreeSpinMode)
        return;
    playActionSound(m_game.menuBtnSoundUrl());
    safeSetState([this] {
        m_multiplierIndex = gameplay::previousMultiplierIndex(m_multiplierIndex, m_multipliers.size());
    });
}

void GamePlayScreenState::updateMenuPositions()
{
    if (!isShown())
        return;
    // A hidden screen keeps its old positions.
    m_menuPositions = gameplay::updateMenuPositions(m_menuPositions, m_screen->menuAnchors());
}

void GamePlayScreenState::openMenusOnStart()
{
    if (!isShown())
        return;
    updateMenuPositions();
    safeSetState([this] {
        m_betMenuOpen = true;
        m_autoSpinMenuOpen = true;
    });
}

// ---- idle exit ----

void GamePlayScreenState::resetInactivityTimer()
{
    // Each call replaces the pending timer, so the kInactivityExitMs period counts from the latest
    // call; a disposed state keeps none armed.
    cancel(m_inactivityTimer);
    if (m_isDisposed)
        return;
    m_inactivityTimer =
        gameClock().singleShot(this, style::kInactivityExitMs, [this] { onInactivityExpired(); });
}

bool GamePlayScreenState::isInactivityTimerRunning() const
{
    return m_inactivityTimer && m_inactivityTimer->isActive();
}

void GamePlayScreenState::onInactivityExpired()
{
    // Cleared first so isInactivityTimerRunning reports false once it has fired.
    m_inactivityTimer.clear();
    // A blocked expiry is not re-armed: the next spin start or touch starts a fresh period.
    if (!isAlive() || m_isSpinning || m_isFreeSpinMode || m_isAutoSpin)
        return;
    // Leaving the stack disposes the state, which leaves the seat.
    m_screen->closeGameRoute();
}

// ---- pending free spins and the connectivity retry ----

void GamePlayScreenState::resumePendingFreeSpins()
{
    const std::optional<UserModel>& user = provider<AuthProvider>().user();
    // Resumes only when the user holds at least one free spin recorded for this game's id.
    const bool resume = user && user->freeSpins() >= 1 && user->freeSpinGameId() == m_game.id();
    if (resume) {
        const UserModel pending = *user;
        safeSetState([this, &pending] {
            m_isFreeSpinMode = true;
            m_freeSpinsRemaining = pending.freeSpins();
            m_freeSpinTotalWin = pending.freeSpinTotalWin();
            m_freeSpinBetAmount = pending.freeSpinBetAmount();
        });
    }
    // Free-spin music falls back to the normal music when the game has none.
    const QString music = resume ? resolveGameMedia([](const GameModel& g) {
        return g.freeSpinBgmUrl().isEmpty() ? g.bgmUrl() : g.freeSpinBgmUrl();
    })
                                 : resolveGameMedia(&GameModel::bgmUrl);
    playBgm(music);
    if (!resume)
        return;
    gameClock().singleShot(this, style::kFreeSpinResumeDelayMs, [this] {
        // Rechecked when the timer fires, since a spin may have started or the state been disposed
        // meanwhile.
        if (isAlive() && !m_isSpinning)
            startResumedFreeSpins();
    });
}

QCoro::Task<> GamePlayScreenState::startResumedFreeSpins()
{
    QPointer<GamePlayScreenState> self(this);
    const bool online = co_await NetworkMonitor::hasInternet();
    // The answer may take two probes of 6 s: the screen may have closed meanwhile.
    if (!self || !self->isAlive())
        co_return;
    if (online) {
        self->spin();
        co_return;
    }
    // m_offlineHold stops startResumedFreeSpinSoon from spinning until pollConnectivity finds the
    // network.
    self->safeSetState([&] { self->m_offlineHold = true; });
    self->startConnectivityRetry();
}

void GamePlayScreenState::startConnectivityRetry()
{
    // Cancelling first keeps at most one retry timer.
    cancelConnectivityRetry();
    if (m_isDisposed)
        return;
    // The generation is captured by value; each cancel increments m_connectivityPoll, so answers
    // from this timer's probes are dropped after any cancel or restart.
    const quint64 poll = m_connectivityPoll;
    m_connectivityRetryTimer =
        gameClock().periodic(this, style::kConnectivityPollMs, [this, poll] { pollConnectivity(poll); });
}

void GamePlayScreenState::cancelConnectivityRetry()
{
    cancel(m_connectivityRetryTimer);
    ++m_connectivityPoll;
}

bool GamePlayScreenState::isConnectivityRetryRunning() const
{
    return m_connectivityRetryTimer && m_connectivityRetryTimer->isActive();
}

QCoro::Task<> GamePlayScreenState::pollConnectivity(quint64 poll)
{
    if (!isAlive()) {
        cancelConnectivityRetry();
        co_return;
    }
    QPointer<GamePlayScreenState> self(this);
    // Ticks do not wait for each other: several questions may be in flight.
    const bool online = co_await NetworkMonitor::hasInternet();
    // Stale generations, offline answers and dead states stop here; on an offline answer the timer
    // keeps polling.
    if (!self || self->m_connectivityPoll != poll || !online || !self->isAlive())
        co_return;
    // The first online answer cancels the retry, which also makes other in-flight probes of this
    // generation stale.
    self->cancelConnectivityRetry();
    self->safeSetState([&] {
        self->m_offlineHold = false;
        self->m_statusMessage = game_play_texts::kWaitingForPrizes;
    });
    if (self->m_isFreeSpinMode && !self->m_isSpinning)
        self->startResumedFreeSpinSoon();
}

void GamePlayScreenState::startResumedFreeSpinSoon()
{
    gameClock().singleShot(this, style::kResumedFreeSpinDelayMs, [this] {
        // Checked again at fire time, because a spin or a new hold may have begun during the
        // delay.
        if (isAlive() && m_isFreeSpinMode && !m_isSpinning && !m_offlineHold)
            spin();
    });
}
