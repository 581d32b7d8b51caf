/*
 * Runs the splash page: painted background layers, logo, loading bar and status line, with the
 * rest of the work deferred until the first frame is painted or a timer fires. start runs once,
 * hooks asset updates and launches bootstrap, which awaits a minimum delay and the asset and game
 * loading started together, then waits for the bar animation and replaces the page with the
 * landing screen. percent reads the eased animation value, and the status text switches once
 * initializeApp sets m_isReady.
 */
#include "screens/start/splash_screen.h"

#include "config/theme.h"
#include "platform/anim_controller.h"
#include "platform/clock.h"
#include "platform/env.h"
#include "providers/game_provider.h"
#include "providers/provider_scope.h"
#include "screens/start/landing_screen.h"
#include "screens/start/landing_style.h"
#include "screens/start/landing_texts.h"
#include "shell/navigator.h"
#include "widgets/loading_bar.h"
#include "widgets/screen_paint.h"

#include <QPainter>

using namespace landing_style;

namespace {

const QString kPackagedBackground = QStringLiteral("assets/images/landing_bg.png");
const QString kPackagedBarFrame = QStringLiteral("assets/images/loading_bar_frame.png");
const QString kPackagedBarFill = QStringLiteral("assets/images/loading_bar_fill.png");

// Sleeps on the environment's clock, the same one that drives the bar and the start timer.
QCoro::Task<> minimumDelay()
{
    co_await platform::Env::get().clock().sleep(kSplashMinimumMs);
}

} // namespace

SplashScreen::SplashScreen(QWidget* parent)
    : Page(parent), m_progress(new platform::AnimController(platform::Env::get().clock(), kSplashBarMs, this))
{
    connect(m_progress, &platform::AnimController::valueChanged, this, qOverload<>(&QWidget::update));
}

SplashScreen::~SplashScreen() = default;

// Runs again on each GameProvider change. A landingBg equal to the packaged path is dropped,
// because m_packagedBackground already draws that picture underneath, and an empty frame falls
// back to the packaged one.
void SplashScreen::showAssets()
{
    const GameProvider& games = provider<GameProvider>();
    const QString landingBg = games.asset(QStringLiteral("landingBg"));
    m_landingBg.setSource(landingBg == kPackagedBackground ? QString() : landingBg, this);
    m_loadingBg.setSource(games.asset(QStringLiteral("loadingBg")), this);
    m_logo.setSource(games.asset(QStringLiteral("centerLogo")), this);
    const QString frame = games.asset(QStringLiteral("loadingBarFrame"));
    m_barFrame.setSource(frame.isEmpty() ? kPackagedBarFrame : frame, this);
    update();
}

int SplashScreen::percent() const
{
    // Eased before conversion, so the bar moves fastest early and slows near the end.
    return loading_bar::percentOf(platform::Curve::easeOut().transform(m_progress->value()));
}

QString SplashScreen::statusText() const
{
    return m_isReady ? landing_texts::kSplashReady : landing_texts::kSplashConnecting;
}

// Starts now if a frame has been painted; otherwise a timer bounds the wait. Both this timer and
// paintEvent's queued call can reach start, which m_started makes run once.
void SplashScreen::onShown()
{
    if (m_painted) {
        start();
        return;
    }
    platform::Env::get().clock().singleShot(this, kSplashUnpaintedStartMs, [this] { start(); });
}

void SplashScreen::start()
{
    // isMounted keeps a late timer or queued call from starting a page that is no longer shown.
    if (m_started || !isMounted())
        return;
    m_started = true;
    connect(&provider<GameProvider>(), &GameProvider::changed, this, &SplashScreen::showAssets);
    m_packagedBackground.setSource(kPackagedBackground, this);
    m_barFill.setSource(kPackagedBarFill, this);
    showAssets();
    bootstrap();
}

QCoro::Task<> SplashScreen::bootstrap()
{
    QPointer<SplashScreen> self(this);
    // Both tasks are created before the first await, so the delay and the loading run together
    // while the bar moves forward.
    const QCoro::Task<> delay = minimumDelay();
    const QCoro::Task<> loads = initializeApp();
    m_progress->forward(0.0);
    co_await delay;
    co_await loads;
    // self detects a page destroyed during the awaits; members are touched only after this check.
    if (!mounted(self))
        co_return;
    if (m_progress->isAnimating()) {
        // Named for the same reason as every argument of an awaited call: GCC 12 destroys the
        // temporaries of an awaited expression twice.
        platform::AnimController::DoneAwaiter barDone = m_progress->done();
        co_await barDone;
    }
    // m_navigated keeps the landing screen from being pushed twice.
    if (!mounted(self) || m_navigated)
        co_return;
    m_navigated = true;
    navigator()->replace(new LandingScreen, Transition::fade(kSplashFadeMs));
}

QCoro::Task<> SplashScreen::initializeApp()
{
    QPointer<SplashScreen> self(this);
    QPointer<GameProvider> games(&provider<GameProvider>());
    // games is a QPointer so a provider destroyed during loadAssets is noticed before loadGames.
    co_await games->loadAssets();
    if (!games)
        co_return;
    games->loadGames();
    if (!mounted(self))
        co_return;
    m_isReady = true;
    update();
}

void SplashScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), QColor::fromRgba(kBlack));
    // Layered covers: the packaged background, then landingBg, then loadingBg, each over the last
    // once loaded.
    screen_paint::drawCover(painter, rect(), m_packagedBackground.image());
    screen_paint::drawCover(painter, rect(), m_landingBg.image());
    screen_paint::drawCover(painter, rect(), m_loadingBg.image());
    const QRectF logo =
        screen_paint::logoRect(m_logo.image(), width() * kLogoWidthFraction, width(), height() * kLogoTopFraction);
    if (!logo.isEmpty())
        painter.drawImage(logo, m_logo.image());

    const QFont statusFont = AppTheme::darkTheme().font(kStatusTextSize);
    const QFontMetricsF metrics(statusFont);
    // The status line sits kBottomBlockBelow above the bottom, and the bar kSplashStatusGap above
    // the status line.
    const QRectF status(0, height() - kBottomBlockBelow - metrics.height(), width(), metrics.height());
    const QRectF bar = loading_bar::boxFor(width(), status.top() - kSplashStatusGap);
    loading_bar::paint(painter, bar, percent(), m_barFrame.image(), m_barFill.image());
    painter.setFont(statusFont);
    painter.setPen(QColor::fromRgba(kWhite));
    painter.drawText(status, Qt::AlignCenter, statusText());
    if (!m_painted) {
        m_painted = true;
        // Queued: the frame reaches the screen first.
        QMetaObject::invokeMethod(this, &SplashScreen::start, Qt::QueuedConnection);
    }
}
