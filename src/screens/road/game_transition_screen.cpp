/*
 * Shows the game's background with a loading bar and a status line while the game's pictures are
 * pre-cached, then pushes the game page. Three conditions must all hold before the push: the
 * minimum loading time since onShown has passed, the pre-cache progress has reached 1, and the
 * bar's animation controller has reached its end. Each controller tick and each finished pre-cache
 * attempt calls checkAndNavigate to test them. A safety timer scheduled in the constructor pushes
 * the game after kSafetyLimitMs however far the pre-cache got, and when the pushed game page
 * completes, this page pops itself if it is on top.
 */
#include "screens/road/game_transition_screen.h"

#include "platform/anim_controller.h"
#include "platform/clock.h"
#include "platform/env.h"
#include "platform/image_loader.h"
#include "platform/log.h"
#include "providers/game_provider.h"
#include "providers/provider_scope.h"
#include "screens/game/game_page_factory.h"
#include "screens/game/round/media_urls.h"
#include "screens/road/rules.h"
#include "screens/road/style.h"
#include "screens/road/texts.h"
#include "shell/navigator.h"
#include "widgets/loading_bar.h"
#include "widgets/screen_paint.h"

#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <vector>
#include <cmath>

using namespace road_style;

namespace {
// The frame gives way to the provider's "loadingBarFrame" asset when one is set; the fill is set
// only here, in the constructor, so it always comes from the packaged file.
const QString kPackagedFrame = QStringLiteral("assets/images/loading_bar_frame.png");
const QString kPackagedFill = QStringLiteral("assets/images/loading_bar_fill.png");
} // namespace

GameTransitionScreen::GameTransitionScreen(GameModel game, QWidget* parent)
    : Page(parent),
      m_game(std::move(game)),
      m_frames(transition_pictures::animationFrames(m_game)),
      m_timerController(new platform::AnimController(platform::Env::get().clock(), kTimerDurationMs, this))
{
    // paintEvent starts by filling the whole rect black, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Each tick repaints and re-tests the navigation conditions, one of which is the controller's
    // value reaching 1.0; ticks that arrive after the page is removed are ignored.
    connect(m_timerController, &platform::AnimController::valueChanged, this, [this] {
        if (!isMounted())
            return;
        update();
        checkAndNavigate();
    });
    // An upper bound on the wait: if pre-caching stalls, the game is pushed anyway with a logged
    // timeout; it does nothing once navigation has happened or the page is gone.
    m_safetyTimer = platform::Env::get().clock().singleShot(this, kSafetyLimitMs, [this] {
        if (!isMounted() || m_navigated)
            return;
        platform::logDebug(road_texts::kDownloadTimeout);
        navigateToGame();
    });
    // New provider assets can change the background or the bar frame; refreshPictures reloads only
    // the slots whose address changed.
    connect(&provider<GameProvider>(), &GameProvider::changed, this, [this] {
        refreshPictures();
        update();
    });
    m_fill.setSource(kPackagedFill, this);
    refreshPictures();
}

GameTransitionScreen::~GameTransitionScreen() = default;

// The first non-empty of the transition background, the game background and the provider's
// "gameScreenBg" asset; empty when none of them is set.
QString GameTransitionScreen::backgroundSource() const
{
    for (const QString& value : {m_game.transitionBgUrl(), m_game.gameBgUrl(),
                                 provider<GameProvider>().asset(QStringLiteral("gameScreenBg"))})
        if (!value.isEmpty())
            return value;
    return {};
}

void GameTransitionScreen::refreshPictures()
{
    const QString background = backgroundSource();
    // Comparing addresses first keeps a provider change that leaves this address alone from
    // restarting its load.
    if (background != m_background.address())
        m_background.setSource(background, this);
    const QString frame = provider<GameProvider>().asset(QStringLiteral("loadingBarFrame"));
    const QString frameSource = frame.isEmpty() ? kPackagedFrame : frame;
    if (frameSource != m_frame.address())
        m_frame.setSource(frameSource, this);
}

int GameTransitionScreen::shownPercent() const
{
    // For example, with the eased curve at 0.9 and 3 of 10 pictures attempted (0.3), the bar shows
    // the value for 0.3, so it never runs ahead of the downloads.
    const double eased = platform::Curve::easeInOut().transform(m_timerController->value());
    return loading_bar::percentOf(std::min(eased, m_prewarmProgress));
}

QString GameTransitionScreen::statusText() const
{
    const int percent = shownPercent();
    if (percent >= 100)
        return road_texts::kEntering;
    return road_texts::kFetchingPrefix + QString::number(percent) + road_texts::kFetchingSuffix;
}

// m_started holds checkAndNavigate back until the page is shown and m_startTime is set; the
// pre-cache coroutine runs on its own, and its task is not awaited here.
void GameTransitionScreen::onShown()
{
    m_startTime = platform::Env::get().clock().now();
    m_started = true;
    m_timerController->forward(0.0);
    prewarmAllGameAssets();
}

// Stopping the bar and the safety timer keeps a removed page from ticking or navigating; the
// pre-cache coroutines check for themselves whether the page is still mounted.
void GameTransitionScreen::onRemoved()
{
    m_timerController->stop();
    if (m_safetyTimer)
        m_safetyTimer->stop();
}

// The screen can be destroyed at any co_await, so after each suspension the code goes only through
// the QPointer self, once mounted has confirmed it.
QCoro::Task<> GameTransitionScreen::prewarmAllGameAssets()
{
    QPointer<GameTransitionScreen> self(this);
    platform::ImageLoader& images = platform::Env::get().images();
    // The cache limits are raised to at least kCacheMaxCount and kCacheMaxBytes and are never
    // lowered below larger limits already set.
    images.setLimits(std::max(images.maxCount(), kCacheMaxCount), std::max(images.maxBytes(), kCacheMaxBytes));

    const QStringList addresses = road_rules::prewarmAddresses(m_game);
    m_totalAssets = static_cast<int>(addresses.size());
    m_loadedAssets = 0;
    // With no addresses the progress is complete at once, so navigation waits only on the minimum
    // time and the bar's curve; this also keeps recordAttempt from dividing by zero.
    m_prewarmProgress = addresses.isEmpty() ? 1.0 : 0.0;
    update();
    if (addresses.isEmpty())
        co_return;

    // The game background is fetched before the batches and does not count toward the progress.
    if (!m_game.gameBgUrl().isEmpty()) {
        const QString background = gameplay::fixUrl(m_game.gameBgUrl());
        const bool cached = co_await images.precache(platform::ImageSource::network(background), 0, 0, this);
        Q_UNUSED(cached);
        if (!mounted(self))
            co_return;
        self->update();
    }

    // For example, 25 addresses with a batch size of 10 run as 0–9, 10–19 and 20–24, the last end
    // being clamped by min; nothing further starts once the page is gone or has navigated.
    for (qsizetype start = 0; start < addresses.size(); start += kBatchSize) {
        if (!mounted(self) || self->m_navigated)
            co_return;
        // The attempts run side by side; the next batch waits for the last of them.
        std::vector<QCoro::Task<>> attempts;
        const qsizetype end = std::min<qsizetype>(start + kBatchSize, addresses.size());
        for (qsizetype i = start; i < end; ++i)
            attempts.push_back(self->precacheOne(addresses.at(i)));
        for (QCoro::Task<>& attempt : attempts)
            co_await std::move(attempt);
    }
    if (!mounted(self))
        co_return;
    // The rest of the frames ordinary rounds show, so that the game decodes none of them while it
    // plays; the bar does not wait for them, and the game may be open already.
    transition_pictures::warm(platform::Env::get().images(),
                              transition_pictures::ordinaryRoundFrames(self->m_game), self);
}

// The address is taken by value, so it lives in the coroutine frame across the await.
QCoro::Task<> GameTransitionScreen::precacheOne(QString address)
{
    QPointer<GameTransitionScreen> self(this);
    // At the width the game decodes it at, so that the game finds it in the cache.
    const int width = transition_pictures::decodeWidthFor(address, m_frames);
    // An attempt past its limit goes on unobserved until this screen goes.
    const bool cached = co_await platform::Env::get().images().precache(
        platform::ImageSource::network(address), width, kPictureLimitMs, this);
    Q_UNUSED(cached);
    // An attempt counts whether or not it cached, so a failed picture, or one past its time limit,
    // still moves the bar.
    if (mounted(self) && !self->m_navigated)
        self->recordAttempt();
}

void GameTransitionScreen::recordAttempt()
{
    ++m_loadedAssets;
    // m_totalAssets is non-zero here, because attempts start only for a non-empty list; for
    // example, 7 of 20 gives 0.35.
    m_prewarmProgress = static_cast<double>(m_loadedAssets) / m_totalAssets;
    update();
    checkAndNavigate();
}

void GameTransitionScreen::checkAndNavigate()
{
    if (m_navigated || !m_started)
        return;
    const qint64 elapsed = platform::Env::get().clock().now() - m_startTime;
    // All three must hold: at least kMinLoadingMs since onShown, every attempt recorded, and the
    // bar's controller at its end.
    if (elapsed < kMinLoadingMs || m_prewarmProgress < 1.0 || m_timerController->value() < 1.0)
        return;
    navigateToGame();
}

void GameTransitionScreen::navigateToGame()
{
    // Both the safety timer and checkAndNavigate arrive here, so m_navigated ensures that only one
    // push happens.
    if (m_navigated || !isMounted())
        return;
    Navigator* navigator = this->navigator();
    Page* game = GamePageFactory::make(m_game);
    // Without a navigator or a game page, m_navigated stays false and a later call can try again.
    if (!navigator || !game)
        return;
    // Set before the push, so that ticks and attempts arriving during the fade do nothing.
    m_navigated = true;
    if (m_safetyTimer)
        m_safetyTimer->stop();
    QPointer<GameTransitionScreen> self(this);
    navigator->push(game, Transition::fade(kGameFadeInMs, kGameFadeOutMs)).then(this, [self](const QVariant&) {
        // The game page closed: the player goes back to the seats.
        if (mounted(self) && self->isCurrent())
            self->navigator()->pop();
    });
}

void GameTransitionScreen::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(rect(), Qt::black);
    if (m_background.isReady()) {
        const QImage& image = m_background.image();
        // Cover scaling, centred and cropped: for example, a 1000×500 image in an 800×600 page
        // scales to 1200×600 and is drawn from x = -200.
        const QSizeF scaled = QSizeF(image.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(),
                            scaled.height());
        p.drawImage(target, image);
    }
    // A faint dark veil, alpha 26 of 255, over the background.
    p.fillRect(rect(), QColor(0, 0, 0, 26));

    const QFont statusFont = screen_paint::styled(14, QFont::Bold);
    const QFontMetricsF metrics(statusFont);
    const double statusHeight = metrics.height();
    // The reduced height leaves room below the bar for the 10 px gap, the status line and 5 px at
    // the bottom.
    const QRectF bar = loading_bar::boxFor(width(), height() - 5 - statusHeight - 10);
    const int percent = shownPercent();
    loading_bar::paint(p, bar, percent, m_frame.image(), m_fill.image());

    const QRectF status(0, bar.bottom() + 10, width(), statusHeight);
    p.setFont(statusFont);
    p.setPen(QColor(0, 0, 0, 200));
    // Dark copies drawn at the four diagonal 1 px offsets form an outline behind the yellow text.
    for (const QPointF& shift : {QPointF(1, 1), QPointF(-1, -1), QPointF(1, -1), QPointF(-1, 1)})
        p.drawText(status.translated(shift), Qt::AlignCenter, statusText());
    p.setPen(QColor::fromRgba(kYellowAccent));
    p.drawText(status, Qt::AlignCenter, statusText());
}
