#pragma once

#include "models/game_model.h"
#include "platform/anim_controller.h"
#include "platform/audio_player.h"
#include "platform/clock.h"
#include "screens/game/game_play_texts.h"
#include "screens/game/round/big_win.h"
#include "screens/game/round/credit_ledger.h"
#include "screens/game/round/media_urls.h"
#include "screens/game/round/menu_positions.h"
#include "screens/game/round/reel_fill.h"
#include "screens/game/round/spin_reply.h"
#include "screens/game/round/spin_round.h"
#include "screens/game/round/spin_scheduling.h"
#include "screens/game/round/symbol_enrichment_cache.h"
#include "screens/game/round/symbol_resolution.h"
#include "screens/game/round/win_records.h"
#include "shell/page.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class GameProvider;
class GamePlayScreen;
class NoInternetOverlay;
namespace gameplay {
class AutoSpinMenu;
class BetMenu;
class GameCanvasView;
class PaytableModal;
class SettingsModal;
class SidePanel;
class PageOverlayLayer;
} // namespace gameplay

using WinRecord = gameplay::WinRecord;

// The running game of one opened machine: reels, bet, spin round, free spins, overlays, sounds,
// menus and timers, with the start-up and shut-down sequence. Owned by its GamePlayScreen page
// and living as long as it. The engine sets the fields; the presentation reads them and flips only
// interface flags. Its operations are spread over game_play_screen.cpp (lifecycle, heartbeat,
// font, formats, media addresses), game_play_logic.cpp (grid, shuffle, symbols, bet steps, idle
// exit, connectivity), game_play_spin.cpp (the spin round, its failures, auto-spin and scheduling),
// game_play_landing.cpp (reel landing, scatters, forced stop), game_play_outcome.cpp (wins, free
// spins, credit), game_play_overlays.cpp (big win, summary, award overlay) and game_play_audio.cpp
// (sounds); the rules they apply live in src/screens/game/.
//
// Every delayed step re-checks after each wait that the screen is shown and not disposed.
class GamePlayScreenState final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GamePlayScreenState)
public:
    // The keys under which the presentation registers the bet and spin buttons' screen rectangles.
    static inline const QString kBetButtonKey = QStringLiteral("bet_button");
    static inline const QString kSpinButtonKey = QStringLiteral("spin_button");

    // initState: lifecycle events, the hall state, the first random grid and the controllers.
    GamePlayScreenState(GamePlayScreen& screen, const GameModel& game, gameplay::RandomSource random);
    ~GamePlayScreenState() override;

    // ---- lifecycle (game_play_screen.cpp) ----

    // The steps that follow the first frame: idle timer, menu anchors and the 100 / 250 / 500 ms steps.
    void onFirstFrame();
    // The shut-down sequence; runs once.
    void dispose();
    // Applies change and asks for a rebuild, only while the screen is mounted and not disposed.
    void safeSetState(const std::function<void()>& change);
    // Mounted in its navigator and not disposed.
    bool isAlive() const;
    bool isShown() const;

    void startHeartbeat();
    QCoro::Task<> loadCustomFont();

    // ---- formats and media addresses (game_play_screen.cpp) ----

    double betAmount() const;
    bool isMM() const;
    QString formatMM(double amount) const;
    static QColor hexToColor(const QString& text, const QColor& fallback);
    static QString fixUrl(const QString& value);
    // An embedded "data:image" picture's bytes, decoded once and kept (at most 20).
    std::optional<QByteArray> embeddedImageBytes(const QString& value);

    // ---- grid, symbols, bet, idle exit, connectivity, spin (game_play_logic.cpp) ----

    void initGrid();
    // Records the period and restarts the periodic shuffle.
    void startReelShuffleTimer(int periodMs);
    // One shuffle tick.
    void shuffleReels();
    // Flags every reel as scrolling, zeroes their tick counts and starts the shuffle (the spin
    // round's start does this; the idle scroll between free spins too).
    void startReelScroll(int periodMs);
    gameplay::SymbolCell getRandomSymbol(bool allowWildPreview = false);
    SymbolEntry enrichSymbolForCell(const nlohmann::json& cell);
    const gameplay::SymbolEnrichmentCache& enrichedSymbolCache() const { return m_enrichedSymbolCache; }

    std::optional<QString> resolveParentGameId() const;
    const GameModel* parentGameModel() const;
    QString resolveGameMedia(const gameplay::GameMediaGetter& getter) const;
    SymbolList effectiveGameSymbols() const;

    void setMaxBet();
    void increaseBet();
    void decreaseBet();
    void updateMenuPositions();
    void openMenusOnStart();

    void resetInactivityTimer();
    void startConnectivityRetry();

    // ---- the spin round (game_play_spin.cpp) ----

    // One round from its charge to its next-spin scheduling; completes when the round is over.
    // Refuses a disposed screen, a running round and an empty game id.
    QCoro::Task<> spin();
    void startAutoSpin(int count);
    void stopAutoSpin();
    void scheduleNextSpin();

    // ---- landing and forced stop (game_play_landing.cpp) ----

    void abortSpinSession(int reels, const QString& message = {});
    void forceStopReelAnimation(const QString& message, int reels);
    void beginScatterGongCelebration();

    // ---- wins and free spins (game_play_outcome.cpp) ----

    void startWinCycle();
    bool shouldShowWildMultiplier(const QString& key) const;

    // ---- overlays (game_play_overlays.cpp) ----

    // Shows the big-win overlay for win against bet (or the forced animation); completes when it
    // has gone.
    QCoro::Task<> triggerBigWin(double win, double bet, std::optional<gameplay::BigWinChoice> forced = {});
    QCoro::Task<> showFreeSpinSummary(double total, double bet);
    QCoro::Task<> triggerFreeSpinAward(int count);
    void pauseBgmForOverlay();
    void resumeBgmAfterOverlay();
    void stopOverlaySounds();

    void onApplicationStateChanged(Qt::ApplicationState state);

    // ---- taps of the painted page (game_play_ui.cpp) ----

    // A tap no control takes: the idle timer restarts and the menus, the notice and the side panel close.
    void onBackdropTap();
    void onMenuButtonTap();
    void onCoinValueTap();
    void onSpinButtonTap();
    void onSpinButtonLongPress();
    // The exit hot spot: false while a spin runs (nothing happens), else the menu sound plays.
    bool onExitHotSpotTap();

    // ---- the menus and the side panel (game_play_menus.cpp) ----

    // A bet menu entry: that coin value is chosen and the menu closes.
    void onBetEntryTap(int coinValue);
    // An auto-spin menu entry: auto-spin starts with count spins (-1 endless) and the menu closes.
    void onAutoSpinEntryTap(int count);
    // The top menu's entries close it and open the paytable or the settings; they leave the idle
    // timer alone.
    void onPaytableEntryTap();
    void onSettingsEntryTap();
    void onSidebarTabTap();
    // The side panel closes, then the hall's customer-service dialog opens over the game.
    void onCustomerServiceTap();
    // The wallet pick closes the panel and shows its notice; only the panel's highlight reads it.
    void onMainWalletTap();
    void onFreeGameWalletTap();

    // ---- the paytable, the settings and the exit dialog (game_play_modals.cpp) ----

    // The paytable's back control and the settings' close control: the menu button sound, then
    // the modal closes.
    void closePaytable();
    void closeSettings();
    // A paytable arrow's sound, before the pager moves.
    void onPaytableArrowTap();
    // Asks whether to leave; the confirmation closes the game screen (its teardown leaves the seat).
    void showExitConfirmationDialog();

    // ---- sounds (game_play_audio.cpp) ----

    void initAudio();
    void playBgm(const QString& address);
    void playSound(const QString& address);
    void playMultiSound(const QString& address);
    void playActionSound(const QString& address);
    void startSuspenseLoop(const QString& address, int round);
    void stopSuspenseLoop();
    void toggleBgm();
    void toggleSfx();
    void playGameSound(const gameplay::GameMediaGetter& getter);
    QString resolveWildWinSoundUrl();

    // ---- the fields, for the presentation ----

    const GameModel& game() const { return m_game; }
    int reelTick() const { return m_reelTick; }
    bool isDisposed() const { return m_isDisposed; }
    bool customFontLoaded() const { return m_customFontLoaded; }
    bool isSpinning() const { return m_isSpinning; }
    std::optional<double> displayCredit() const { return m_displayCredit; }
    bool isAutoSpin() const { return m_isAutoSpin; }
    int autoSpinsLeft() const { return m_autoSpinsLeft; }
    int autoSpinErrorCount() const { return m_autoSpinErrorCount; }
    const QList<int>& betValues() const { return m_betValues; }
    int betIndex() const { return m_betIndex; }
    const QList<int>& multipliers() const { return m_multipliers; }
    int multiplierIndex() const { return m_multiplierIndex; }
    int betBaseFactor() const { return m_betBaseFactor; }
    bool betMenuOpen() const { return m_betMenuOpen; }
    bool autoSpinMenuOpen() const { return m_autoSpinMenuOpen; }
    bool topMenuOpen() const { return m_topMenuOpen; }
    bool leftSidebarOpen() const { return m_leftSidebarOpen; }
    bool useFreeGameWallet() const { return m_useFreeGameWallet; }
    bool paytableOpen() const { return m_paytableOpen; }
    bool settingsOpen() const { return m_settingsOpen; }
    double betMenuLeft() const { return m_menuPositions.betMenuLeft; }
    double autoSpinMenuLeft() const { return m_menuPositions.autoSpinMenuLeft; }
    double menuBottom() const { return m_menuPositions.menuBottom; }
    double lastWinAmount() const { return m_lastWinAmount; }
    const QString& statusMessage() const { return m_statusMessage; }
    const gameplay::ReelGrid& grid() const { return m_grid; }
    const QList<bool>& reelSpinning() const { return m_reelSpinning; }
    platform::AudioPlayer* bgmPlayer() const { return m_bgmPlayer; }
    platform::AudioPlayer* sfxPlayer() const { return m_sfxPlayer; }
    platform::AudioPlayer* suspensePlayer() const { return m_suspensePlayer; }
    platform::AudioPlayer* reelStopPlayer() const { return m_reelStopPlayer; }
    bool isBgmMuted() const { return m_isBgmMuted; }
    bool isSfxMuted() const { return m_isSfxMuted; }
    const QList<int>& reelTickCounts() const { return m_reelTickCounts; }
    bool turboSpin() const { return m_turboSpin; }
    int reelShuffleIntervalMs() const { return m_reelShuffleIntervalMs; }
    bool isReelShuffleRunning() const;
    bool bigWinVisible() const { return m_bigWinVisible; }
    bool normalWinAnimVisible() const { return m_normalWinAnimVisible; }
    int spinSessionId() const { return m_spinSessionId; }
    bool freeSpinSummaryVisible() const { return m_freeSpinSummaryVisible; }
    double freeSpinSummaryAmount() const { return m_freeSpinSummaryAmount; }
    const QString& bigWinAnimUrl() const { return m_bigWinAnimUrl; }
    double bigWinDisplayAmount() const { return m_bigWinDisplayAmount; }
    double bigWinAnimScale() const { return m_bigWinAnimScale; }
    double bigWinAnimScaleX() const { return m_bigWinAnimScaleX; }
    double bigWinAnimScaleY() const { return m_bigWinAnimScaleY; }
    const QString& bigWinType() const { return m_bigWinType; }
    platform::AnimController* winAnimationController() const { return m_winAnimationController; }
    platform::AnimController* overlayFadeController() const { return m_overlayFadeController; }
    platform::AnimController* winPulseController() const { return m_winPulseController; }
    platform::AnimController* scatterSpinController() const { return m_scatterSpinController; }
    bool isFreeSpinMode() const { return m_isFreeSpinMode; }
    int freeSpinsRemaining() const { return m_freeSpinsRemaining; }
    double freeSpinTotalWin() const { return m_freeSpinTotalWin; }
    bool freeSpinAwardVisible() const { return m_freeSpinAwardVisible; }
    int awardedFreeSpins() const { return m_awardedFreeSpins; }
    bool noFundsNoticeVisible() const { return m_noFundsNoticeVisible; }
    const QList<WinRecord>& winLines() const { return m_winLines; }
    int highlightedWinIndex() const { return m_highlightedWinIndex; }
    const QSet<QString>& landedScatterCells() const { return m_landedScatterCells; }
    bool scatterHighlight() const { return m_scatterHighlight; }
    bool scatterCelebrating() const { return m_scatterCelebrating; }
    bool wildMultiplierMode() const { return m_wildMultiplierMode; }
    int scatterCount() const { return m_scatterCount; }
    double freeSpinSessionWin() const { return m_freeSpinSessionWin; }
    double freeSpinBetAmount() const { return m_freeSpinBetAmount; }
    double freeSpinSummaryBet() const { return m_freeSpinSummaryBet; }
    const QMap<QString, int>& wildMultipliers() const { return m_wildMultipliers; }
    bool offlineHold() const { return m_offlineHold; }
    bool isSpinWatchdogRunning() const { return m_spinWatchdogTimer && m_spinWatchdogTimer->isActive(); }
    bool isWinCycleRunning() const { return m_winCycleTimer && m_winCycleTimer->isActive(); }
    bool isConnectivityRetryRunning() const;
    bool isInactivityTimerRunning() const;
    bool isHeartbeatRunning() const;
    int sfxPoolSize() const { return static_cast<int>(m_sfxPool.size()); }
    quint64 sfxPoolIndex() const { return m_sfxPoolIndex; }

    // The three tiny shared tests: a value above 1, the identity test of a reel flag.
    static bool isAboveOne(int value) { return value > 1; }
    static bool isSet(bool flag) { return flag; }

Q_SIGNALS:
    // A change through safeSetState: the screen rebuilds.
    void changed();
    // The reel area repaints.
    void reelTickChanged(int tick);
    // A spin round passed its entry checks.
    void spinEntered();

private:
    // One round's own values, shared by its steps (game_play_round.h).
    struct SpinRoundContext;

    static void cancel(QPointer<platform::Timer>& timer);
    void bumpReelTick();
    int reelCountOfGrid() const { return static_cast<int>(m_grid.size()); }

    void runAudioStep();
    void runFontAndHeartbeatStep();
    void runMenusStep();
    void sendHeartbeatNow();

    void resumePendingFreeSpins();
    QCoro::Task<> startResumedFreeSpins();
    void onInactivityExpired();
    void cancelConnectivityRetry();
    QCoro::Task<> pollConnectivity(quint64 poll);
    void startResumedFreeSpinSoon();

    // The round's steps (game_play_spin.cpp).
    void showNoFundsNotice();
    void beginSpinRound(SpinRoundContext& round);
    void startSpinWatchdog(SpinRoundContext& round);
    void onSpinWatchdog(SpinRoundContext& round);
    // Request, reply checks, landing and outcome; gives the failure text of a failed round.
    QCoro::Task<std::optional<QString>> playSpinRound(SpinRoundContext& round);
    QCoro::Task<> handleSpinFailure(SpinRoundContext& round, QString error);
    void followSpinFailure(gameplay::SpinFailureKind kind);
    // Starts a spin after delayMs when the screen's state then allows it.
    void startSpinLater(int delayMs, std::function<bool(const gameplay::SpinStartState&)> mayStart);
    void refundAfterWatchdog(const SpinRoundContext& round, gameplay::SpinFailureKind kind);
    // Gives back what the round charged, on the ledger's credit.
    void refundRound(const SpinRoundContext& round);
    // The credit follows the backend's latest exact balance whenever a reload answers.
    void onReloadSent(quint64 request);
    void onBalanceAnswered(quint64 request, double points);
    // The derived credit on the display and in the held points, unless free spins hold the credit.
    void showDerivedCredit();
    void endSpinRound(SpinRoundContext& round);
    void endLanding();
    void stopRoundWatchdog(SpinRoundContext& round);
    bool isCurrentRound(const SpinRoundContext& round) const;
    gameplay::ReplyCellResolver& replyCells();

    // The landing (game_play_landing.cpp).
    QCoro::Task<> landReels(SpinRoundContext& round);
    bool landingMayGoOn(const SpinRoundContext& round) const;
    QCoro::Task<> waitUntilReelTicks(int column, int target);
    QCoro::Task<> applyLandingBrake(int brakeMs);
    void landReelColumn(const SpinRoundContext& round, int column);
    QCoro::Task<> playColumnScatterSounds(const SpinRoundContext& round, const QList<int>& ordinals);
    void enableScatterTurboSpin(int reels, int fromColumn);
    void playReelStopSound();
    void playScatterHitSound(const QString& url);

    // The outcome (game_play_outcome.cpp); each gives false when a session check ended the round.
    QCoro::Task<bool> runOutcomeStage(SpinRoundContext& round);
    QCoro::Task<bool> runAwardStage(const SpinRoundContext& round, int count, bool retrigger);
    void playAwardSound();
    void enterFreeSpins();
    void leaveFreeSpins();
    QCoro::Task<bool> presentWin(const SpinRoundContext& round, bool multiplierRound, bool wildWin,
                                 bool soundPlayed, bool wildSoundPlayed);
    QCoro::Task<bool> presentBigWin(const SpinRoundContext& round, double bet, bool wildWin,
                                    bool soundPlayed);
    void creditRound(const SpinRoundContext& round, double replyFreeTotal);
    QCoro::Task<bool> runFreeSpinSummary(const SpinRoundContext& round, double summaryTotal);
    void handOffRound(const SpinRoundContext& round);
    void stepWinCycle();

    // The overlays' count-up (game_play_overlays.cpp): every tick writes the amount shown.
    QPointer<platform::Timer> startCountUp(double total, int steps, double GamePlayScreenState::*shown);
    // The overlay's hold, its fade-out, then visible off and the music back.
    QCoro::Task<> holdAndFadeOut(int holdMs, bool GamePlayScreenState::*visible);

    void createAudioPlayers();
    void releaseAudioPlayers();
    platform::AudioPlayer* sfxPlayerFor(const QString& source);
    QPointer<platform::AudioPlayer> poolPlayerFor(const QString& source);
    void releaseControllers();
    // The address to hand a player, or nothing when it cannot play it.
    static std::optional<QString> playableSource(const QString& address);
    static void playOnce(platform::AudioPlayer& player, const QString& source);

    QPointer<GamePlayScreen> m_screen;
    const GameModel m_game;

    gameplay::SymbolEnrichmentCache m_enrichedSymbolCache;
    // Holds the normal pool with its total weight, the recent random names and the random source.
    gameplay::RandomSymbolSource m_randomSymbols;
    QPointer<platform::Timer> m_heartbeatTimer;
    int m_reelTick = 0;
    bool m_isDisposed = false;
    bool m_customFontLoaded = false;
    bool m_isSpinning = false;
    std::optional<double> m_displayCredit;
    bool m_isAutoSpin = false;
    int m_autoSpinsLeft = 0;
    int m_autoSpinErrorCount = 0;
    QList<int> m_betValues;
    int m_betIndex = 0;
    QList<int> m_multipliers;
    int m_multiplierIndex = 0;
    const int m_betBaseFactor;
    bool m_betMenuOpen = false;
    bool m_autoSpinMenuOpen = false;
    bool m_topMenuOpen = false;
    bool m_leftSidebarOpen = false;
    bool m_useFreeGameWallet = false;
    bool m_paytableOpen = false;
    bool m_settingsOpen = false;
    // The bet and auto-spin menus' left edges and their common bottom offset.
    gameplay::MenuPositions m_menuPositions;
    double m_lastWinAmount = 0.0;
    QString m_statusMessage = game_play_texts::kWaitingForPrizes;
    gameplay::ReelGrid m_grid;
    QList<bool> m_reelSpinning = QList<bool>(gameplay::kDefaultReelCount, false);
    gameplay::Base64ImageCache m_base64ImageCache;
    QPointer<platform::AudioPlayer> m_bgmPlayer;
    QPointer<platform::AudioPlayer> m_sfxPlayer;
    QPointer<platform::AudioPlayer> m_suspensePlayer;
    QPointer<platform::AudioPlayer> m_reelStopPlayer;
    QPointer<GameProvider> m_gameProvider;
    bool m_isBgmMuted = false;
    bool m_isSfxMuted = false;
    QPointer<platform::Timer> m_reelShuffleTimer;
    QList<int> m_reelTickCounts;
    bool m_turboSpin = false;
    int m_reelShuffleIntervalMs;
    QPointer<platform::Timer> m_inactivityTimer;
    QPointer<platform::Timer> m_countUpTimer;
    QPointer<platform::Timer> m_spinWatchdogTimer;
    bool m_bigWinVisible = false;
    bool m_normalWinAnimVisible = false;
    int m_spinSessionId = 0;
    bool m_freeSpinSummaryVisible = false;
    double m_freeSpinSummaryAmount = 0.0;
    QString m_bigWinAnimUrl;
    double m_bigWinDisplayAmount = 0.0;
    double m_bigWinAnimScale = 1.0;
    double m_bigWinAnimScaleX = 1.0;
    double m_bigWinAnimScaleY = 1.0;
    QString m_bigWinType = game_play_texts::kBigWinType;
    QPointer<platform::AnimController> m_winAnimationController;
    QPointer<platform::AnimController> m_overlayFadeController;
    QPointer<platform::AnimController> m_winPulseController;
    QPointer<platform::AnimController> m_scatterSpinController;
    bool m_isFreeSpinMode = false;
    int m_freeSpinsRemaining = 0;
    double m_freeSpinTotalWin = 0.0;
    bool m_freeSpinAwardVisible = false;
    int m_awardedFreeSpins = 0;
    bool m_noFundsNoticeVisible = false;
    QList<WinRecord> m_winLines;
    int m_highlightedWinIndex = -1;
    QPointer<platform::Timer> m_winCycleTimer;
    QSet<QString> m_landedScatterCells;
    bool m_scatterHighlight = false;
    bool m_scatterCelebrating = false;
    bool m_wildMultiplierMode = false;
    int m_scatterCount = 0;
    double m_freeSpinSessionWin = 0.0;
    double m_freeSpinBetAmount = 0.0;
    double m_freeSpinSummaryBet = 0.0;
    QMap<QString, int> m_wildMultipliers;
    bool m_offlineHold = false;
    QPointer<platform::Timer> m_connectivityRetryTimer;
    QPointer<platform::Timer> m_summaryCountUpTimer;
    // Built for the game's effective symbols; rebuilt when they change.
    std::optional<gameplay::ReplyCellResolver> m_replyCells;
    QList<QPointer<platform::AudioPlayer>> m_sfxPool;
    quint64 m_sfxPoolIndex = 0;
    // The one-shot effects' players by the sound each holds; m_sfxPlayer is the one that played last.
    QHash<QString, QPointer<platform::AudioPlayer>> m_sfxVoices;

    // Rounds that got past their charge; a tap refused for want of funds is none.
    quint64 m_roundsBegun = 0;
    gameplay::CreditLedger m_creditLedger;
    // Numbers each connectivity poll, so that answers of a cancelled one are dropped.
    quint64 m_connectivityPoll = 0;
    // The application went inactive or was suspended: the next activation is a resume.
    bool m_wasAway = false;
};

// The slot-machine page of one machine; its one input is the machine's GameModel. The transition
// screen opens it through GamePageFactory. It paints the machine from the state on one canvas
// (game_play_ui.cpp) and takes taps through the canvas's hit map.
class GamePlayScreen final : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GamePlayScreen)
public:
    explicit GamePlayScreen(const GameModel& game,
                            gameplay::RandomSource random = gameplay::systemRandomSource(),
                            QWidget* parent = nullptr);
    ~GamePlayScreen() override;

    GamePlayScreenState& state() const { return *m_state; }

    // The seat screen's resolver, usable without a game screen.
    static QString fixUrl(const QString& value);

    // Closes this page and every page stacked above it (their dialogs with them).
    void closeGameRoute();
    // Where the presentation last drew the region of key (nothing when not drawn).
    std::optional<QRectF> regionOf(const QString& key) const;
    void setRegion(const QString& key, const std::optional<QRectF>& rect);
    gameplay::MenuAnchors menuAnchors() const;

    // ---- the canvas (game_play_ui.cpp) ----

    // The area a reel tick repaints, in page units.
    QRectF gridBox() const;
    gameplay::GameCanvasView& canvas() const { return *m_canvas; }

Q_SIGNALS:
    // The exit hot spot was tapped: the exit dialog opens.
    void exitRequested();

protected:
    void onShown() override;
    void onRemoved() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setUpCanvas();
    void onStateChanged();
    // Repaints what the grid may touch, worked out once for all the ticks and animation frames
    // that come before the next paint.
    void requestGridRepaint();
    void syncOfflineOverlay();
    // The child layers above the canvas, made once in their stacking order (menus and side panel,
    // then the modals, then the award, big-win and summary overlays) and brought in line with the
    // state and the page size on every change.
    void setUpMenuLayers();
    void syncMenuLayers();
    void setUpModalLayers();
    void syncModalLayers();
    void setUpOverlayLayer();
    void syncOverlayLayer();
    void syncLayers();
    void runTap(int action);
    void onLongPress();
    // The bet and spin buttons where the canvas last laid them out.
    void recordButtonRegions();

    GamePlayScreenState* m_state;
    QHash<QString, QRectF> m_regions;
    std::unique_ptr<gameplay::GameCanvasView> m_canvas;
    QPointer<NoInternetOverlay> m_offlineOverlay;
    bool m_gridRepaintAsked = false;
    // The menus and the side panel (game_play_menus.cpp).
    QPointer<gameplay::SidePanel> m_sidePanel;
    QPointer<gameplay::BetMenu> m_betMenu;
    QPointer<gameplay::AutoSpinMenu> m_autoSpinMenu;
    // The overlay layer (game_play_page_layers.cpp): award, big win, summary, no-funds notice.
    QPointer<gameplay::PageOverlayLayer> m_overlayLayer;
    // The control under the press (-1: the backdrop) and whether its long press already ran.
    int m_pressedAction = -1;
    bool m_longPressDone = false;
    QPointer<platform::Timer> m_longPressTimer;
    // The modal layers (game_play_modals.cpp).
    QPointer<gameplay::PaytableModal> m_paytableModal;
    QPointer<gameplay::SettingsModal> m_settingsModal;
};
