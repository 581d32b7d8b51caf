/*
 * Builds the root window, runs the app and orders its shutdown. runVelmora installs the platform
 * environment, applies the bundled fonts, dark theme and picture-cache limits, then creates
 * VelmoraApp, whose navigator and dialog host both fill the window and whose page or dialog
 * changes reach the double-tap guard. When the event loop ends, closeForQuit hides the window,
 * removes every page and runs a nested loop until the seat leaves are answered or the time bound
 * passes. The app is destroyed at the end of its block, before the environment is uninstalled.
 */
#include "shell/velmora_app.h"

#include "config/theme.h"
#include "platform/clock.h"
#include "platform/env.h"
#include "platform/font_loader.h"
#include "platform/image_cache.h"
#include "platform/process_memory.h"
#include "platform/process_quit.h"
#include "providers/game_provider.h"
#include "shell/dialog_host.h"
#include "shell/double_tap_guard.h"
#include "shell/first_frame_probe.h"
#include "shell/message_bar.h"
#include "shell/navigator.h"
#include "shell/page.h"
#include "shell/shell_style.h"
#include "shell/shell_texts.h"

#include <QApplication>
#include <QEventLoop>
#include <QLocale>
#include <QWindow>

namespace {

void useBundledFonts(QApplication& application)
{
    // The theme names the family itself; an unregistered face falls back through the font system.
    platform::Env::get().fonts().registerBundledFonts();
    // The dark theme's font and palette become the application-wide defaults, before any widget
    // exists.
    application.setFont(AppTheme::darkTheme().font());
    application.setPalette(AppTheme::darkTheme().palette());
}

void boundPictureCache()
{
    platform::Env::get().imageCache().setLimits(platform::ImageCacheLimits::kDefaultMaxCount,
                                                platform::ImageCacheLimits::kDefaultMaxBytes);
}

// A desktop window has no orientation lock and no system bars to hide: asking for landscape and
// immersive full-screen changes nothing, and the window stays a normal resizable one.
void requestLandscapeFullScreen() {}

} // namespace

VelmoraApp::VelmoraApp(const PageFactory& firstPage, QWidget* parent)
    : QWidget(parent), m_navigator(new Navigator(this)), m_dialogs(new DialogHost(m_navigator, this)),
      m_messages(new MessageBar(this)), m_doubleTaps(new DoubleTapGuard(this))
{
    // Every page change and every dialog layer change is reported to the guard through these two
    // connections.
    connect(m_navigator, &Navigator::currentChanged, m_doubleTaps, &DoubleTapGuard::noteChange);
    connect(m_dialogs, &DialogHost::layersChanged, m_doubleTaps, &DoubleTapGuard::noteChange);
    // Sets the default for QLocale objects created later, and separately this widget's own locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    setWindowTitle(QString::fromUtf8(kWindowTitle));
    setMinimumSize(kMinimumWindowSize);
    resize(kDefaultWindowSize);
    setPalette(AppTheme::darkTheme().palette());
    setAutoFillBackground(true);
    setStyleSheet(AppTheme::darkTheme().styleSheet());
    // Sized before the first push, so the first page starts at the window's 1280 by 720 geometry.
    layOutLayers();
    if (firstPage)
        m_navigator->push(firstPage());
}

VelmoraApp::~VelmoraApp()
{
    // Dialogs, then pages, while the shared state is still there.
    delete m_dialogs;
    // The message bar goes between the dialogs and the pages.
    delete m_messages;
    delete m_navigator;
}

void VelmoraApp::closeForQuit(int boundMs)
{
    // Hidden first, so the pages being removed are never seen.
    hide();
    m_navigator->removeAll();
    waitForSeatLeaves(boundMs);
}

void VelmoraApp::waitForSeatLeaves(int boundMs)
{
    QEventLoop loop;
    // The bound quits the loop whether or not any answer comes.
    platform::Env::get().clock().singleShot(&loop, boundMs, [&loop] { loop.quit(); });
    // Looked at behind the pages' completions, so that a leave sent as a route completes (the
    // seat screen's) is waited for too.
    QMetaObject::invokeMethod(
        &loop,
        [this, &loop] {
            // With no game provider, or none of its seat leaves outstanding, there is nothing to
            // wait for.
            GameProvider* games = m_providers.peek<GameProvider>();
            if (!games || games->seatLeavesInFlight() == 0) {
                loop.quit();
                return;
            }
            // Otherwise the loop ends when the provider reports its seat leaves answered, or when
            // the bound fires, whichever comes first.
            connect(games, &GameProvider::seatLeavesAnswered, &loop, &QEventLoop::quit);
        },
        Qt::QueuedConnection);
    // Blocks here, still serving events, until one of the quits above runs.
    loop.exec();
}

void VelmoraApp::resizeEvent(QResizeEvent*)
{
    layOutLayers();
}

void VelmoraApp::layOutLayers()
{
    // Both layers span the whole window.
    m_navigator->setGeometry(rect());
    m_dialogs->setGeometry(rect());
}

void prepareStartup(QApplication& application)
{
    platform::mapLargeBlocksApart();
    useBundledFonts(application);
    boundPictureCache();
    requestLandscapeFullScreen();
}

int runVelmora(QApplication& application, const PageFactory& firstPage)
{
    return runVelmora(application, firstPage, platform::Env::createReal());
}

int runVelmora(QApplication& application, const PageFactory& firstPage, std::unique_ptr<platform::Env> env)
{
    // Installed before the start-up steps, which all reach the platform through Env::get.
    platform::Env::install(std::move(env));
    prepareStartup(application);
    platform::quitOnTerminationSignals();
    int rc = 0;
    {
        VelmoraApp app(firstPage);
        FirstFrameProbe::installIfRequested(app);
        app.show();
        // Ties the end of the event loop to the native window's destruction as well.
        platform::quitWhenNativeWindowDestroyed(*app.windowHandle());
        rc = application.exec();
        // Runs only after exec has returned, while the app and its providers still exist.
        app.closeForQuit(kQuitSeatLeaveWaitMs);
    }
    // The app has been destroyed with its block, so no page teardown can still reach the
    // environment.
    platform::Env::uninstall();
    return rc;
}
