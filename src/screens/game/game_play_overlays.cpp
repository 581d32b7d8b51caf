// The big-win, free-spin award and summary overlays as state: what shows, the count-up, their
// sounds and holds, and the game music silenced while they show. Drawn by the presentation.

#include "screens/game/game_play_screen.h"

#include "platform/env.h"
#include "providers/game_provider.h"
#include "providers/provider_scope.h"
#include "screens/game/round/big_win.h"
#include "screens/game/round/free_spins.h"
#include "screens/game/round/style.h"
#include "screens/game/round/texts.h"

#include <memory>

namespace {

platform::Clock& gameClock()
{
    return platform::Env::get().clock();
}

} // namespace

// ---- music and sounds around an overlay ----

void GamePlayScreenState::pauseBgmForOverlay()
{
    // Pausing sets the volume to zero instead of stopping, so the music keeps its place. Resuming
    // only restores the volume.
    if (!m_isDisposed && m_bgmPlayer)
        m_bgmPlayer->setVolume(0.0);
}

void GamePlayScreenState::resumeBgmAfterOverlay()
{
    // The game's configured volume is restored, not whatever was set before. A muted game stays
    // silent.
    if (!m_isDisposed && !m_isBgmMuted && m_bgmPlayer)
        m_bgmPlayer->setVolume(m_game.bgmVolume());
}

void GamePlayScreenState::stopOverlaySounds()
{
    if (m_isDisposed)
        return;
    // Only the effects and suspense players are stopped. The background music is left alone.
    if (m_sfxPlayer)
        m_sfxPlayer->stop();
    if (m_suspensePlayer)
        m_suspensePlayer->stop();
}

QPointer<platform::Timer> GamePlayScreenState::startCountUp(double total, int steps,
                                                            double GamePlayScreenState::*shown)
{
    // The timer pointer and step counter are shared so the periodic callback can stop its own
    // timer and count across ticks. The pointer is filled in after periodic returns, before the
    // first tick.
    auto timer = std::make_shared<QPointer<platform::Timer>>();
    auto step = std::make_shared<int>(0);
    *timer =
        gameClock().periodic(this, round_style::kCountUpTickMs, [this, total, steps, shown, timer, step] {
            const auto stop = [&] {
                if (*timer)
                    (*timer)->stop();
            };
            // The count stops once the state is no longer alive.
            if (!isAlive()) {
                stop();
                return;
            }
            // The step is incremented before the call, so the first tick is step 1. countUpTick
            // gives the value to show, whether the count is finished and whether to redraw.
            const gameplay::CountUpTick tick = gameplay::countUpTick(total, steps, ++*step);
            if (tick.finished)
                stop();
            // Ticks without a redraw still update the field, so the next redraw shows the current
            // value.
            if (tick.redraw)
                safeSetState([&] { this->*shown = tick.shown; });
            else
                this->*shown = tick.shown;
        });
    // The returned pointer lets the caller cancel the count before it finishes.
    return *timer;
}

QCoro::Task<> GamePlayScreenState::holdAndFadeOut(int holdMs, bool GamePlayScreenState::*visible)
{
    QPointer<GamePlayScreenState> self(this);
    // After the hold, the fade runs in reverse and the visible flag clears once it is done.
    // Without a live fade controller the flag is left set, but the music is still restored.
    co_await gameClock().sleep(holdMs);
    if (!self)
        co_return;
    if (isAlive() && m_overlayFadeController) {
        m_overlayFadeController->reverse();
        co_await m_overlayFadeController->done();
        if (!self)
            co_return;
        safeSetState([&] { this->*visible = false; });
    }
    resumeBgmAfterOverlay();
}

// ---- big win ----

QCoro::Task<> GamePlayScreenState::triggerBigWin(double win, double bet,
                                                 std::optional<gameplay::BigWinChoice> forced)
{
    QPointer<GamePlayScreenState> self(this);
    std::optional<gameplay::BigWinChoice> choice;
    // A forced choice counts only with an address. Its type is replaced by a lookup of that
    // address among the game's big-win animations.
    if (forced && !forced->url.isEmpty()) {
        choice = forced;
        choice->type = gameplay::forcedAnimType(forced->url, gameplay::bigWinAnimations(m_game));
    } else {
        choice = gameplay::resolveBigWinAnim(win, bet, m_game);
    }
    // The overlay is skipped when there is no usable choice, a big win is already showing, or the
    // state is disposed. Music and the win cycle are then untouched.
    if (!choice || choice->url.isEmpty() || m_bigWinVisible || m_isDisposed)
        co_return;

    // The win cycle is stopped so highlights do not move under the overlay.
    cancel(m_winCycleTimer);
    pauseBgmForOverlay();
    safeSetState([&] {
        m_bigWinVisible = true;
        m_bigWinAnimUrl = choice->url;
        m_bigWinAnimScale = choice->scale;
        m_bigWinAnimScaleX = choice->scaleX;
        m_bigWinAnimScaleY = choice->scaleY;
        m_bigWinType = choice->type;
        m_bigWinDisplayAmount = 0.0;
    });
    playSound(gameplay::bigWinSoundUrl(choice->type, m_game, provider<GameProvider>().games()));
    if (m_winAnimationController)
        m_winAnimationController->forward(0.0);
    if (m_overlayFadeController) {
        m_overlayFadeController->setDuration(round_style::kOverlayFadeInMs);
        m_overlayFadeController->forward(0.0);
    }

    // The count-up begins after a fixed delay. Its length comes from the game's animation duration
    // and the win, and its step count comes from that length.
    co_await gameClock().sleep(round_style::kBigWinCountStartMs);
    if (!self || !isAlive())
        co_return;
    const int durationMs = gameplay::countUpDurationMs(m_game.animDuration(), win);
    cancel(m_countUpTimer);
    m_countUpTimer =
        startCountUp(win, gameplay::countUpSteps(durationMs), &GamePlayScreenState::m_bigWinDisplayAmount);

    co_await gameClock().sleep(durationMs);
    if (!self)
        co_return;
    // The count is cut at the end of its time and the final amount is set exactly, whatever the
    // last tick showed.
    cancel(m_countUpTimer);
    safeSetState([&] { m_bigWinDisplayAmount = win; });
    stopOverlaySounds();
    // The stop sound plays only when the game configures one.
    if (!m_game.winAnimStopSoundUrl().isEmpty())
        playGameSound(&GameModel::winAnimStopSoundUrl);

    co_await holdAndFadeOut(round_style::kBigWinHoldMs, &GamePlayScreenState::m_bigWinVisible);
}

// ---- free-spin summary ----

QCoro::Task<> GamePlayScreenState::showFreeSpinSummary(double total, double bet)
{
    if (!isAlive())
        co_return;
    QPointer<GamePlayScreenState> self(this);
    pauseBgmForOverlay();
    safeSetState([&] {
        // While the summary shows, the status line carries the summary text.
        m_statusMessage = round_texts::kFreeSpinSummaryStatus;
        m_freeSpinSummaryVisible = true;
        m_freeSpinSummaryAmount = 0.0;
        m_freeSpinSummaryBet = bet;
    });
    playSound(gameplay::freeSpinSummarySoundUrl(m_game, provider<GameProvider>().games()));
    if (m_overlayFadeController) {
        m_overlayFadeController->setDuration(round_style::kOverlayFadeInMs);
        m_overlayFadeController->forward(0.0);
    }

    co_await gameClock().sleep(round_style::kSummaryCountStartMs);
    if (!self || !isAlive())
        co_return;
    const int durationMs = gameplay::countUpDurationMs(m_game.animDuration(), total);
    cancel(m_summaryCountUpTimer);
    m_summaryCountUpTimer = startCountUp(total, gameplay::countUpSteps(durationMs),
                                         &GamePlayScreenState::m_freeSpinSummaryAmount);

    co_await gameClock().sleep(durationMs);
    if (!self)
        co_return;
    // The same closing order as the big win applies: cancel the count, silence the overlay sounds,
    // then show the exact total.
    cancel(m_summaryCountUpTimer);
    stopOverlaySounds();
    safeSetState([&] { m_freeSpinSummaryAmount = total; });

    co_await holdAndFadeOut(round_style::kSummaryHoldMs, &GamePlayScreenState::m_freeSpinSummaryVisible);
}

// ---- free-spin award ----

QCoro::Task<> GamePlayScreenState::triggerFreeSpinAward(int count)
{
    QPointer<GamePlayScreenState> self(this);
    pauseBgmForOverlay();
    safeSetState([&] {
        m_freeSpinAwardVisible = true;
        m_awardedFreeSpins = count;
        m_scatterHighlight = true;
    });
    playSound(gameplay::awardOverlaySoundUrl(m_game, provider<GameProvider>().games()));
    if (m_overlayFadeController) {
        m_overlayFadeController->setDuration(round_style::kOverlayFadeInMs);
        m_overlayFadeController->forward(0.0);
    }

    // The award overlay holds for a fixed time before fading.
    co_await gameClock().sleep(round_style::kAwardOverlayMs);
    // The controllers are released at disposal.
    if (!self)
        co_return;
    // After disposal the fade is skipped and the code goes straight to the sounds and music.
    if (!m_isDisposed && m_overlayFadeController) {
        m_overlayFadeController->reverse();
        co_await m_overlayFadeController->done();
        if (!self)
            co_return;
    }
    stopOverlaySounds();
    // The overlay is hidden, and the gong starts, only while shown. The music is restored either
    // way.
    if (isShown()) {
        safeSetState([this] {
            m_freeSpinAwardVisible = false;
            beginScatterGongCelebration();
        });
    }
    resumeBgmAfterOverlay();
}
