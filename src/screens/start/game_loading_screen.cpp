/*
 * Implements the loading screen shown after a sign-in. It paints a packaged background with an
 * optional network one above it, and fades in the logo, bar and status line after a delay. onShown
 * stamps the start time, stops the music and starts a coroutine. The coroutine waits for the bar,
 * then for the minimum time, then retries the game list a bounded number of times, and finally
 * replaces the screen with the home screen. A QPointer guard skips every step once the screen is
 * gone, and m_navigated keeps the replacement to a single one.
 */
#include "screens/start/game_loading_screen.h"

#include "config/theme.h"
#include "platform/anim_controller.h"
#include "platform/clock.h"
#include "platform/env.h"
#include "platform/image_loader.h"
#include "providers/game_provider.h"
#include "providers/provider_scope.h"
#include "screens/hall/home_screen.h"
#include "screens/start/landing_style.h"
#include "screens/start/landing_texts.h"
#include "shell/navigator.h"
#include "widgets/loading_bar.h"
#include "widgets/screen_paint.h"

#include <QPainter>

using namespace landing_style;

namespace {

// The document's background is shown only from the network: a packaged name (the built-in
// default among them) shows nothing here, leaving the packaged layer below visible.
QString networkOnly(const QString& address)
{
    // An address such as "assets/x.png" becomes empty; any other address is kept as it is.
    return address.startsWith(QLatin1String("assets/")) ? QString() : address;
}

} // namespace

GameLoadingScreen::GameLoadingScreen(QWidget* parent)
    : Page(parent), m_progress(new platform::AnimController(platform::Env::get().clock(), kLoadingBarMs, this)),
      m_contentFade(new platform::AnimController(platform::Env::get().clock(), kLoadingContentFadeMs, this))
{
    connect(m_progress, &platform::AnimController::valueChanged, this, qOverload<>(&QWidget::update));
    connect(m_contentFade, &platform::AnimController::valueChanged, this, qOverload<>(&QWidget::update));
    // Whenever the provider changes, the network layer is set again from its current loadingBg
    // asset, so a document that arrives after construction still shows.
    connect(&provider<GameProvider>(), &GameProvider::changed, this, [this] {
        m_networkBackground.setSource(networkOnly(provider<GameProvider>().asset(QStringLiteral("loadingBg"))), this);
        update();
    });
    // The packaged layers are set once here. The network layer starts from whatever the provider
    // holds now.
    m_background.setSource(QStringLiteral("assets/images/loading_bg.png"), this);
    m_networkBackground.setSource(networkOnly(provider<GameProvider>().asset(QStringLiteral("loadingBg"))), this);
    m_logo.setSource(QStringLiteral("assets/images/center_logo.png"), this);
    m_barFrame.setSource(QStringLiteral("assets/images/loading_bar_frame.png"), this);
    m_barFill.setSource(QStringLiteral("assets/images/loading_bar_fill.png"), this);
}

GameLoadingScreen::~GameLoadingScreen()
{
    // The last start screen: once it is gone the start screens' full-size backgrounds are held by
    // the picture cache alone. Queued, so that this screen's own copies have gone by then.
    if (platform::Env::isInstalled())
        QMetaObject::invokeMethod(&platform::Env::get().images(),
                                  &platform::ImageLoader::releaseUnheldPackaged, Qt::QueuedConnection);
}

int GameLoadingScreen::percent() const
{
    // The bar's linear 0..1 value is eased before it becomes a percentage, so the bar moves slowly
    // near both ends.
    return loading_bar::percentOf(platform::Curve::easeInOut().transform(m_progress->value()));
}

double GameLoadingScreen::contentOpacity() const
{
    return m_contentFade->value();
}

void GameLoadingScreen::onShown()
{
    platform::Clock& clock = platform::Env::get().clock();
    m_startTime = clock.now();
    provider<GameProvider>().stopBgm();
    // The content fade starts after a delay; the isMounted check drops it if the screen has left
    // in the meantime.
    clock.singleShot(this, kLoadingContentDelayMs, [this] {
        if (!isMounted())
            return;
        m_showContent = true;
        m_contentFade->forward();
    });
    loadDataAndAnimate();
}

QCoro::Task<> GameLoadingScreen::loadDataAndAnimate()
{
    // self becomes null if the screen is destroyed during an await, and every later step checks it
    // before touching members.
    QPointer<GameLoadingScreen> self(this);
    platform::Clock& clock = platform::Env::get().clock();
    // The bar runs forward from 0.0 while the game list load starts alongside it.
    m_progress->forward(0.0);
    QPointer<GameProvider> games(&provider<GameProvider>());
    games->loadGames();
    if (m_progress->isAnimating()) {
        // Named for the same reason as every argument of an awaited call: GCC 12 destroys the
        // temporaries of an awaited expression twice.
        platform::AnimController::DoneAwaiter barDone = m_progress->done();
        co_await barDone;
    }
    // The minimum time counts from onShown's m_startTime and is polled in steps, so a bar shorter
    // than the minimum still holds the screen until the minimum has passed.
    while (mounted(self) && clock.now() - m_startTime < kLoadingMinimumMs)
        co_await clock.sleep(kLoadingMinimumStepMs);
    // The retries are bounded: after kLoadingListTries empty rounds the screen moves on with an
    // empty list. games is a QPointer, so a destroyed provider also ends the loop.
    for (int attempt = 0; mounted(self) && games && games->games().isEmpty() && attempt < kLoadingListTries;
         ++attempt) {
        // A load still running (from the splash or an earlier try) is not doubled.
        if (!games->isLoading())
            games->loadGames();
        co_await clock.sleep(kLoadingListStepMs);
    }
    // m_navigated stops a second run of this coroutine, from a second onShown, from replacing the
    // screen again.
    if (!mounted(self) || m_navigated)
        co_return;
    m_navigated = true;
    navigator()->replace(new HomeScreen, Transition::fade(kHomeFadeMs));
}

void GameLoadingScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Black goes down first, so the screen is black where neither background draws.
    painter.fillRect(rect(), QColor::fromRgba(kBlack));
    screen_paint::drawCover(painter, rect(), m_background.image());
    // drawCover skips a null image, so an empty network address leaves the packaged background
    // visible below.
    screen_paint::drawCover(painter, rect(), m_networkBackground.image());
    // Everything painted after this point fades in with the content animation.
    painter.setOpacity(contentOpacity());
    const QRectF logo =
        screen_paint::logoRect(m_logo.image(), width() * kLogoWidthFraction, width(), height() * kLogoTopFraction);
    // logoRect gives an empty rectangle for a missing or zero-width logo, so no logo is drawn
    // then.
    if (!logo.isEmpty())
        painter.drawImage(logo, m_logo.image());
    const QFont statusFont = AppTheme::darkTheme().font(kStatusTextSize);
    const QFontMetricsF metrics(statusFont);
    // The layout is built bottom-up. The status line sits kBottomBlockBelow above the bottom edge,
    // and the bar sits kLoadingStatusGap above the status line.
    const QRectF status(0, height() - kBottomBlockBelow - metrics.height(), width(), metrics.height());
    const QRectF bar = loading_bar::boxFor(width(), status.top() - kLoadingStatusGap);
    loading_bar::paint(painter, bar, percent(), m_barFrame.image(), m_barFill.image());
    painter.setFont(statusFont);
    painter.setPen(QColor::fromRgba(kWhite));
    painter.drawText(status, Qt::AlignCenter, landing_texts::kLoadingFetching);
}
