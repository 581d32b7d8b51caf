/*
 * Builds the hall's home page: a network background picture with a plain fill as its fallback, the
 * game lobby strip in the content band, and a HallChrome on top. The page forwards its asset and
 * control queries to the chrome. Auth and game provider changes call refresh, which sets the
 * background URL, refreshes the chrome, restores the stacking order and lays everything out. Once
 * shown, the page loads the games and then starts the music, fetches the assets directly and
 * checks pending deposits. After each await, the coroutines check through a QPointer and mounted
 * that the page is still there.
 */
#include "screens/hall/home_screen.h"

#include "screens/hall/chrome.h"

#include "platform/anim_controller.h"
#include "platform/clock.h"
#include "platform/env.h"
#include "platform/log.h"
#include "platform/url_launcher.h"
#include "providers/auth_provider.h"
#include "providers/game_provider.h"
#include "providers/network_monitor.h"
#include "providers/provider_scope.h"
#include "screens/dialogs/home_dialogs.h"
#include "screens/hall/bind_account_dialog.h"
#include "screens/hall/game_lobby_screen.h"
#include "screens/hall/home_paint.h"
#include "screens/hall/home_style.h"
#include "screens/hall/home_texts.h"
#include "screens/hall/home_values.h"
#include "screens/hall/pending_deposit_poll.h"
#include "services/api_client.h"
#include "shell/message_bar.h"
#include "utils/json_read.h"
#include "widgets/custom_home_widgets.h"
#include "widgets/smart_cached_image.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace home_style;
using namespace home_paint;

namespace {

// This prefix is shared by the transport-failure log and the parse-failure log.
const QString kDirectAssetsErrorLog = QStringLiteral("Direct assets fetch failed: ");

// The background's fallback fill.
class FallbackFill final : public QWidget {
public:
    // The fill lets taps through to whatever lies under the background.
    explicit FallbackFill(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgba(kFallbackBackground));
    }
};

} // namespace

// ---- rules ----

// ---- screen ----

HomeScreen::HomeScreen(QWidget* parent)
    : Page(parent), m_lobby(new GameLobbyScreen(this))
{
    // paintEvent fills every pixel black, so Qt need not erase the page before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    CachedNetworkImage::Fields background;
    background.fit = BoxFit::Fill;
    background.memCacheWidth = kBackgroundDecodeWidth;
    // The fallback ignores both string arguments and returns a fill parented where the image asks.
    background.fallbackBuilder = [](QWidget* parent, const QString&, const QString&) {
        return new FallbackFill(parent);
    };
    m_background = new CachedNetworkImage(std::move(background), this);
    m_background->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_background->setObjectName(QStringLiteral("background"));
    m_chrome = new HallChrome(this, {});
    // When the background's appearance changes, the chrome is told, so its backdrop-dependent
    // parts can update.
    connect(m_background, &CachedNetworkImage::appearanceChanged, m_chrome, &HallChrome::backdropChanged);

    connect(qApp, &QGuiApplication::applicationStateChanged, this, &HomeScreen::onApplicationStateChanged);
    connect(&provider<AuthProvider>(), &AuthProvider::changed, this, &HomeScreen::refresh);
    connect(&provider<GameProvider>(), &GameProvider::changed, this, &HomeScreen::refresh);
    // The poll is a child of the page and is first checked after the games have loaded.
    m_depositPoll = new PendingDepositPoll(this);
    // The first refresh runs before the page is shown, so the layout and background URL are set
    // from the start.
    refresh();
}

HomeScreen::~HomeScreen() = default;

bool HomeScreen::showsCoin() const
{
    // This and the accessors that follow only forward to the chrome, which holds the assets and
    // the controls.
    return m_chrome->showsCoin();
}

const HomeAssets& HomeScreen::homeAssets() const
{
    return m_chrome->assets();
}

QString HomeScreen::siteLink() const
{
    return m_chrome->siteLink();
}

QWidget* HomeScreen::control(const QString& name) const
{
    return m_chrome->control(name);
}

QString HomeScreen::badgeText() const
{
    return m_chrome->badgeText();
}

QString HomeScreen::balanceText() const
{
    return m_chrome->balanceText();
}

void HomeScreen::layOut()
{
    // The lobby gets the band between kContentTop and kContentBottom, floored at 0, plus
    // kBelowBand, so card frames overflowing the band still lie inside the lobby widget.
    m_lobby->setGeometry(0, kContentTop, width(),
                         std::max(0, height() - kContentTop - kContentBottom) + GameLobbyScreen::kBelowBand);
    m_background->setGeometry(rect());
    m_chrome->layOut();
}

void HomeScreen::refresh()
{
    // The background URL comes from the game provider's asset under the key gameScreenBg.
    m_background->setImageUrl(provider<GameProvider>().asset(QStringLiteral("gameScreenBg")));
    m_chrome->refresh();
    // Later items are drawn over earlier ones: the lobby lies under the buttons, over the background.
    m_lobby->lower();
    // Background is lowered after the lobby, so it ends beneath the lobby; the reverse order would
    // put the lobby under the background.
    m_background->lower();
    layOut();
    update();
}

void HomeScreen::onApplicationStateChanged(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationInactive:
    case Qt::ApplicationSuspended:
        // Both inactive and suspended count as being away and pause the music.
        m_wasAway = true;
        provider<GameProvider>().pauseBgm();
        break;
    case Qt::ApplicationActive:
        // The first activation at start-up is no resume: the music starts after the first frame.
        if (!m_wasAway)
            break;
        m_wasAway = false;
        // Only a real return from being away marks a resume and restarts the music.
        NetworkMonitor::markAppResumed();
        provider<GameProvider>().resumeBgm();
        break;
    // Hidden leaves m_wasAway as it is.
    case Qt::ApplicationHidden:
        break;
    }
}

void HomeScreen::onShown()
{
    // The task is started without being awaited, so onShown returns at once.
    afterFirstFrame();
}

void HomeScreen::onRemoved()
{
    // The page stops its badge swap and stops reacting to application state, so a removed page no
    // longer pauses or resumes the music.
    m_chrome->stop();
    disconnect(qApp, &QGuiApplication::applicationStateChanged, this, &HomeScreen::onApplicationStateChanged);
}

QCoro::Task<> HomeScreen::afterFirstFrame()
{
    // The QPointer lets the code detect a page destroyed while loadGames was pending.
    QPointer<HomeScreen> self(this);
    co_await provider<GameProvider>().loadGames();
    if (!mounted(self))
        co_return;
    provider<GameProvider>().playBgm(true);
    // Not awaited, so the asset fetch runs alongside the deposit check.
    self->fetchNewAssetsDirectly();
    self->m_depositPoll->check();
}

QCoro::Task<> HomeScreen::fetchNewAssetsDirectly()
{
    QPointer<HomeScreen> self(this);
    const ApiResponse response =
        co_await ApiClient::send("GET", QStringLiteral("/game/assets"), {}, std::nullopt, 0);
    // Another status, readable or not, changes nothing and is not reported.
    const bool transportFailed = response.failed() && response.status == 0;
    // Only a transport failure (status 0) or a 200 goes on. For example, a 404 returns silently.
    if (!transportFailed && response.status != 200)
        co_return;
    // Reaching here with a failure means status 0 or a failed 200, and both are logged.
    if (response.failed()) {
        platform::logDebug(kDirectAssetsErrorLog + response.error);
        co_return;
    }
    // A body whose success is not true leaves the current assets in place.
    if (!json_read::isTrue(json_read::present(response.body, "success")))
        co_return;
    const nlohmann::json* data = json_read::present(response.body, "data");
    // A missing data field, or a page gone during the request, ends the fetch quietly.
    if (!data || !mounted(self))
        co_return;
    // A data field of the wrong shape throws a json exception, which is logged while the chrome
    // keeps its old assets.
    try {
        self->m_chrome->setAssets(home_values::homeAssetsFrom(*data));
    } catch (const nlohmann::json::exception& error) {
        platform::logDebug(kDirectAssetsErrorLog + QString::fromUtf8(error.what()));
        co_return;
    }
    // The refresh redraws the background and chrome from the newly set assets.
    self->refresh();
}

void HomeScreen::paintEvent(QPaintEvent* /*event*/)
{
    // Black until the background picture has faded in, or its fallback fill replaces it.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

void HomeScreen::resizeEvent(QResizeEvent* /*event*/)
{
    // Every resize re-lays the lobby, the background and the chrome.
    layOut();
}
