/*
 * Builds the game screen's state and runs its life: start-up steps staged after the first frame,
 * the heartbeat, custom fonts, and teardown on disposal. It also holds small format and address
 * helpers and the page's navigation and region bookkeeping. GamePlayScreen creates the state as a
 * child object and forwards onShown to onFirstFrame. onRemoved, or destruction under a current
 * provider scope, goes to dispose. Changes routed through safeSetState run and emit changed only
 * while the page is mounted and the state is not disposed. Timers are dropped through cancel, and
 * dispose is one-shot, sending the seat leave before the rest of the teardown.
 */
#include "screens/game/game_play_screen.h"

#include "platform/anim_controller.h"
#include "platform/audio_player.h"
#include "platform/clock.h"
#include "platform/env.h"
#include "platform/font_loader.h"
#include "platform/http_client.h"
#include "providers/auth_provider.h"
#include "providers/game_provider.h"
#include "providers/network_monitor.h"
#include "providers/provider_scope.h"
#include "screens/game/canvas/game_canvas_view.h"
#include "screens/game/game_play_style.h"
#include "screens/game/round/bet_steps.h"
#include "screens/game/round/money_format.h"
#include "shell/navigator.h"

#include <QGuiApplication>
#include <QUrl>

namespace style = game_play_style;

namespace {

platform::Clock& gameClock()
{
    return platform::Env::get().clock();
}

// Font addresses registered in this process: a game opened again does not fetch and register
// the same font twice.
QSet<QString>& registeredFontAddresses()
{
    // A function-local static shared by every screen in the process and never cleared.
    static QSet<QString> addresses;
    return addresses;
}

} // namespace

// ---- state: start and shut-down ----

GamePlayScreenState::GamePlayScreenState(GamePlayScreen& screen, const GameModel& game,
                                         gameplay::RandomSource random)
    : QObject(&screen), m_screen(&screen), m_game(game),
      m_randomSymbols(game.symbols(), std::move(random),
                      [this](const SymbolEntry& symbol) { return enrichSymbolForCell(symbol); }),
      m_betValues(gameplay::kBetValues), m_multipliers(gameplay::kMultipliers),
      m_betBaseFactor(gameplay::kBetBaseFactor), m_reelShuffleIntervalMs(style::kShuffleNormalMs)
{
    // Application state changes are tracked so a return from the background can be told apart.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &GamePlayScreenState::onApplicationStateChanged);
    // A desktop window has no page-unload notification: closing the window ends in disposal.
    m_gameProvider = &provider<GameProvider>();
    AuthProvider& auth = provider<AuthProvider>();
    connect(&auth, &AuthProvider::reloadSent, this, &GamePlayScreenState::onReloadSent);
    connect(&auth, &AuthProvider::balanceAnswered, this, &GamePlayScreenState::onBalanceAnswered);
    // The ledger starts from the user's points, or 0 when no user is signed in, and from the count
    // of reloads sent so far.
    m_creditLedger.start(auth.user() ? auth.user()->points() : 0.0, auth.reloadsSent());
    initGrid();
    // Ready before the first reply, which then costs no more than the later ones.
    replyCells().warmUp();
    // The controllers are children of the state and are also deleted explicitly in
    // releaseControllers.
    m_winAnimationController = new platform::AnimController(gameClock(), style::kWinAnimationMs, this);
    m_winPulseController = new platform::AnimController(gameClock(), style::kWinPulseMs, this);
    m_scatterSpinController = new platform::AnimController(gameClock(), style::kScatterSpinMs, this);
    m_overlayFadeController = new platform::AnimController(gameClock(), style::kOverlayFadeForwardMs, this);
    m_overlayFadeController->setReverseDuration(style::kOverlayFadeReverseMs);
}

GamePlayScreenState::~GamePlayScreenState() = default;

bool GamePlayScreenState::isShown() const
{
    return m_screen && m_screen->isMounted();
}

bool GamePlayScreenState::isAlive() const
{
    return isShown() && !m_isDisposed;
}

void GamePlayScreenState::safeSetState(const std::function<void()>& change)
{
    // When the state is not alive, the change lambda is not run at all and nothing is emitted.
    if (!isAlive())
        return;
    change();
    Q_EMIT changed();
}

void GamePlayScreenState::cancel(QPointer<platform::Timer>& timer)
{
    // deleteLater lets a timer be cancelled from inside its own callback, as stepWinCycle does.
    if (timer) {
        timer->stop();
        timer->deleteLater();
    }
    // The pointer is cleared even when the timer is already gone, so later tests see null.
    timer.clear();
}

void GamePlayScreenState::onFirstFrame()
{
    if (!isAlive())
        return;
    resetInactivityTimer();
    updateMenuPositions();
    // The three steps run at fixed offsets from the first frame. Each one rechecks isAlive,
    // because the page may be gone by then.
    gameClock().singleShot(this, style::kAudioStartMs, [this] { runAudioStep(); });
    gameClock().singleShot(this, style::kFontAndHeartbeatStartMs, [this] { runFontAndHeartbeatStep(); });
    gameClock().singleShot(this, style::kMenusOpenMs, [this] { runMenusStep(); });
}

void GamePlayScreenState::runAudioStep()
{
    if (isAlive())
        initAudio();
}

void GamePlayScreenState::runFontAndHeartbeatStep()
{
    if (!isAlive())
        return;
    loadCustomFont();
    startHeartbeat();
}

void GamePlayScreenState::runMenusStep()
{
    if (!isAlive())
        return;
    updateMenuPositions();
    openMenusOnStart();
    // One heartbeat goes out at the menus step. The periodic ones come from startHeartbeat.
    // Neither is sent for an empty game id.
    if (!m_game.id().isEmpty() && m_gameProvider)
        m_gameProvider->sendHeartbeat(m_game.id());
}

void GamePlayScreenState::startHeartbeat()
{
    cancel(m_heartbeatTimer);
    m_heartbeatTimer = gameClock().periodic(this, style::kHeartbeatPeriodMs, [this] { sendHeartbeatNow(); });
}

void GamePlayScreenState::sendHeartbeatNow()
{
    if (!isAlive() || m_game.id().isEmpty())
        return;
    provider<GameProvider>().sendHeartbeat(m_game.id());
}

bool GamePlayScreenState::isHeartbeatRunning() const
{
    return m_heartbeatTimer && m_heartbeatTimer->isActive();
}

QCoro::Task<> GamePlayScreenState::loadCustomFont()
{
    QStringList parts;
    // The font setting may list several addresses separated by '|'. Blank parts are dropped, so
    // "a.ttf| |b.ttf" yields two.
    for (const QString& part : m_game.customFontUrl().split(u'|')) {
        if (!part.trimmed().isEmpty())
            parts.append(part.trimmed());
    }
    if (parts.isEmpty())
        co_return;
    QPointer<GamePlayScreenState> self(this);
    for (const QString& part : parts) {
        const QString address = fixUrl(part);
        const QUrl url(address);
        // An invalid or relative address ends the whole load, and later parts are not tried. A
        // non-200 status only skips that part.
        if (!url.isValid() || url.isRelative())
            co_return;
        if (registeredFontAddresses().contains(address))
            continue;
        platform::HttpRequest request;
        request.url = url;
        // Not awaited by the start sequence, so it waits as long as the transport does, or until
        // the screen goes.
        request.timeoutMs = 0;
        request.cancelWith = self.data();
        const platform::HttpResponse response =
            co_await platform::Env::get().media().send(std::move(request));
        if (!self || !self->isAlive() || response.isError())
            co_return;
        if (response.status != 200)
            continue;
        // A font that fails to load ends the loop, and the loaded flag stays false.
        if (!platform::Env::get().fonts().loadFromBytes(response.body, game_play_texts::kCustomFontFamily))
            co_return;
        registeredFontAddresses().insert(address);
    }
    // The flag is set even when every address had already been registered by an earlier screen.
    self->safeSetState([&] { self->m_customFontLoaded = true; });
}

void GamePlayScreenState::dispose()
{
    // A second call does nothing, so onRemoved and the destructor can both call it.
    if (m_isDisposed)
        return;
    disconnect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
               &GamePlayScreenState::onApplicationStateChanged);
    cancel(m_heartbeatTimer);
    // From here isAlive is false, so any later safeSetState, including ones from pending
    // coroutines, is dropped.
    m_isDisposed = true;
    // The seat is the backend's to free: its leave is sent before any of the teardown below, so
    // that a failure there cannot keep the seat taken. Sent for an empty id too.
    if (m_gameProvider)
        m_gameProvider->leaveSeat(m_game.id());
    m_enrichedSymbolCache.clear();
    m_randomSymbols.dropPool();
    m_base64ImageCache.clear();
    cancel(m_reelShuffleTimer);
    cancel(m_spinWatchdogTimer);
    // A spin still in flight is aborted with the grid's reel count.
    if (m_isSpinning)
        abortSpinSession(reelCountOfGrid());
    cancel(m_inactivityTimer);
    cancel(m_countUpTimer);
    cancel(m_winCycleTimer);
    cancelConnectivityRetry();
    m_isAutoSpin = false;
    releaseAudioPlayers();
    releaseControllers();
    // The reel area's listeners go with the counter.
    disconnect(this, &GamePlayScreenState::reelTickChanged, nullptr, nullptr);
    // The provider's own music resumes after the game's players have been released.
    if (m_gameProvider)
        m_gameProvider->playBgm();
}

void GamePlayScreenState::releaseControllers()
{
    for (QPointer<platform::AnimController>* controller :
         {&m_winAnimationController, &m_winPulseController, &m_scatterSpinController,
          &m_overlayFadeController}) {
        // Deleting through the guarded pointer is harmless when it is already null. Clearing it
        // keeps later isAnimating tests off freed memory.
        delete controller->data();
        controller->clear();
    }
}

void GamePlayScreenState::onApplicationStateChanged(Qt::ApplicationState state)
{
    // Both inactive and suspended count as going away.
    if (state == Qt::ApplicationInactive || state == Qt::ApplicationSuspended) {
        m_wasAway = true;
        return;
    }
    // Only a return to the foreground counts; the activation at start-up is none.
    if (state != Qt::ApplicationActive || !m_wasAway)
        return;
    m_wasAway = false;
    NetworkMonitor::markAppResumed();
    // A return to the foreground lifts the offline hold while the page is shown.
    if (m_offlineHold && isShown())
        safeSetState([this] { m_offlineHold = false; });
}

// ---- state: formats and media addresses ----

double GamePlayScreenState::betAmount() const
{
    // The bet comes from the selected bet value, the selected multiplier and the base factor.
    return gameplay::betAmount(m_betValues, m_betIndex, m_multipliers, m_multiplierIndex, m_betBaseFactor);
}

bool GamePlayScreenState::isMM() const
{
    // MM formatting is decided by the game's top-bar dummy credit setting.
    return gameplay::isMM(m_game.topBarDummyCredit());
}

QString GamePlayScreenState::formatMM(double amount) const
{
    return gameplay::formatMM(amount, isMM());
}

QColor GamePlayScreenState::hexToColor(const QString& text, const QColor& fallback)
{
    return gameplay::hexToColor(text, fallback);
}

QString GamePlayScreenState::fixUrl(const QString& value)
{
    return gameplay::fixUrl(value);
}

std::optional<QByteArray> GamePlayScreenState::embeddedImageBytes(const QString& value)
{
    // Decoded bytes come from the cache. It is cleared at disposal.
    return m_base64ImageCache.bytesFor(value);
}

// ---- the page ----

GamePlayScreen::GamePlayScreen(const GameModel& game, gameplay::RandomSource random, QWidget* parent)
    : Page(parent), m_state(new GamePlayScreenState(*this, game, std::move(random)))
{
    setUpCanvas();
}

// dispose reaches the providers, so it runs only when a scope is current. After onRemoved it has
// already run, and the call is a no-op.
GamePlayScreen::~GamePlayScreen()
{
    // A page destroyed without leaving the stack (the window closing) still shuts its game down.
    if (ProviderScope::current())
        m_state->dispose();
}

QString GamePlayScreen::fixUrl(const QString& value)
{
    // The page's fixUrl uses the seat variant, unlike the state's fixUrl.
    return gameplay::fixSeatUrl(value);
}

void GamePlayScreen::onShown()
{
    m_state->onFirstFrame();
}

void GamePlayScreen::onRemoved()
{
    m_state->dispose();
}

void GamePlayScreen::closeGameRoute()
{
    Navigator* nav = navigator();
    if (!nav)
        return;
    const QList<Page*> pages = nav->pages();
    // An index of 0 or below means the page is either not in the stack or at its bottom, with
    // nothing to go back to.
    const qsizetype index = pages.indexOf(this);
    if (index <= 0)
        return;
    // Pages are popped until the one just below this screen is on top, which removes this screen
    // and anything pushed over it.
    const QPointer<Page> below = pages.at(index - 1);
    nav->popUntil([below](const Page& top) { return &top == below.data(); });
}

std::optional<QRectF> GamePlayScreen::regionOf(const QString& key) const
{
    const auto it = m_regions.constFind(key);
    if (it == m_regions.cend())
        return std::nullopt;
    return *it;
}

void GamePlayScreen::setRegion(const QString& key, const std::optional<QRectF>& rect)
{
    // An empty rect removes the key, so regionOf returns nullopt for it.
    if (rect)
        m_regions.insert(key, *rect);
    else
        m_regions.remove(key);
}

gameplay::MenuAnchors GamePlayScreen::menuAnchors() const
{
    // The anchors are the bet and spin button regions, each possibly absent, and the page size.
    return {regionOf(GamePlayScreenState::kBetButtonKey), regionOf(GamePlayScreenState::kSpinButtonKey),
            QSizeF(size())};
}
