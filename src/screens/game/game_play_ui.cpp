// The game screen's page: its canvas, the offline overlay above it and the taps, and the state's
// handlers of those taps.

#include "screens/game/game_play_screen.h"

#include "platform/clock.h"
#include "platform/env.h"
#include "providers/auth_provider.h"
#include "providers/provider_scope.h"
#include "screens/game/canvas/game_canvas_view.h"
#include "screens/game/canvas/style.h"
#include "widgets/no_internet_overlay.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

using gameplay::CanvasAction;

} // namespace

// ---- state: the page's taps ----

void GamePlayScreenState::onBackdropTap()
{
    resetInactivityTimer();
    if (!m_betMenuOpen && !m_autoSpinMenuOpen && !m_noFundsNoticeVisible && !m_topMenuOpen && !m_leftSidebarOpen)
        return;
    safeSetState([this] {
        m_betMenuOpen = false;
        m_autoSpinMenuOpen = false;
        m_noFundsNoticeVisible = false;
        m_topMenuOpen = false;
        m_leftSidebarOpen = false;
    });
}

void GamePlayScreenState::onMenuButtonTap()
{
    if (m_isSpinning)
        return;
    resetInactivityTimer();
    playActionSound(m_game.menuBtnSoundUrl());
    safeSetState([this] {
        m_topMenuOpen = !m_topMenuOpen;
        m_betMenuOpen = false;
        m_autoSpinMenuOpen = false;
        m_leftSidebarOpen = false;
    });
    updateMenuPositions();
}

void GamePlayScreenState::onCoinValueTap()
{
    playActionSound(m_game.menuBtnSoundUrl());
    safeSetState([this] {
        m_betMenuOpen = !m_betMenuOpen;
        m_autoSpinMenuOpen = false;
    });
    updateMenuPositions();
}

void GamePlayScreenState::onSpinButtonTap()
{
    if (m_isFreeSpinMode)
        return;
    if (m_isAutoSpin) {
        // Stops auto-spin even while the reels turn.
        stopAutoSpin();
        return;
    }
    if (m_isSpinning)
        return;
    playActionSound(m_game.spinBtnSoundUrl());
    spin();
}

void GamePlayScreenState::onSpinButtonLongPress()
{
    if (m_isSpinning || m_isFreeSpinMode)
        return;
    resetInactivityTimer();
    playActionSound(m_game.menuBtnSoundUrl());
    safeSetState([this] {
        m_autoSpinMenuOpen = !m_autoSpinMenuOpen;
        m_betMenuOpen = false;
    });
    updateMenuPositions();
}

bool GamePlayScreenState::onExitHotSpotTap()
{
    if (m_isSpinning)
        return false;
    playActionSound(m_game.menuBtnSoundUrl());
    return true;
}

// ---- the page ----

void GamePlayScreen::setUpCanvas()
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_canvas = std::make_unique<gameplay::GameCanvasView>(*m_state, *this);
    connect(m_state, &GamePlayScreenState::changed, this, &GamePlayScreen::onStateChanged);
    // A reel tick repaints only what the grid may touch.
    connect(m_state, &GamePlayScreenState::reelTickChanged, this, &GamePlayScreen::requestGridRepaint);
    connect(&m_canvas->grid(), &ReelGridView::changed, this, &GamePlayScreen::requestGridRepaint);
    connect(&m_canvas->layerPlayers(), &AnimationPlayerRegistry::changed, this, &GamePlayScreen::onStateChanged);
    if (ProviderScope::current())
        connect(&provider<AuthProvider>(), &AuthProvider::changed, this, &GamePlayScreen::onStateChanged);
    setUpMenuLayers();
    setUpModalLayers();
    setUpOverlayLayer();
}

void GamePlayScreen::onStateChanged()
{
    syncLayers();
    // A change the bars and the background do not show (a count-up, a win highlight) repaints
    // only what the grid may touch.
    if (m_canvas->layersStale())
        update();
    else
        update(gridBox().toAlignedRect());
}

void GamePlayScreen::requestGridRepaint()
{
    // The area is worked out once a frame, at its first request, and asked for directly (a
    // queued call would post an event every reel tick); the paint clears the flag, and whatever
    // a later change of the same frame reaches beyond that area the paint finds and asks for.
    if (m_gridRepaintAsked || !isVisible())
        return;
    const QRect area = gridBox().toAlignedRect().intersected(rect());
    if (area.isEmpty())
        return;
    m_gridRepaintAsked = true;
    update(area);
}

void GamePlayScreen::syncLayers()
{
    syncMenuLayers();
    syncModalLayers();
    syncOverlayLayer();
    syncOfflineOverlay();
}

void GamePlayScreen::syncOfflineOverlay()
{
    const bool wanted = m_state->offlineHold() && !m_state->isDisposed();
    if (wanted == !m_offlineOverlay.isNull())
        return;
    if (!wanted) {
        delete m_offlineOverlay.data();
        return;
    }
    m_offlineOverlay = new NoInternetOverlay(this);
    m_offlineOverlay->setGeometry(rect());
    m_offlineOverlay->show();
    m_offlineOverlay->raise();
}

QRectF GamePlayScreen::gridBox() const
{
    return m_canvas->gridBoxOnPage();
}

void GamePlayScreen::paintEvent(QPaintEvent* event)
{
    // A grid of the wrong shape is replaced before the first cell is drawn.
    m_gridRepaintAsked = false;
    if (!gameplay::gridMatchesShape(m_state->grid(), gameplay::gridShape(m_state->game())))
        m_state->initGrid();
    QPainter painter(this);
    m_canvas->paint(painter, event->rect());
    recordButtonRegions();
    // Win animations or badges that appeared with this paint may reach past what it exposed.
    const QRect reach = m_canvas->paintedGridOnPage().toAlignedRect().intersected(rect());
    const QRegion missed = QRegion(reach).subtracted(event->region());
    if (!missed.isEmpty())
        update(missed);
}

void GamePlayScreen::recordButtonRegions()
{
    setRegion(GamePlayScreenState::kBetButtonKey, m_canvas->betButtonOnPage());
    setRegion(GamePlayScreenState::kSpinButtonKey, m_canvas->spinButtonOnPage());
}

void GamePlayScreen::resizeEvent(QResizeEvent* event)
{
    Page::resizeEvent(event);
    // A desktop window resizes: the menus follow their buttons to where the new size puts them,
    // so the canvas is laid out now rather than at the next paint.
    m_canvas->hitMap();
    recordButtonRegions();
    m_state->updateMenuPositions();
    syncLayers();
    if (m_offlineOverlay)
        m_offlineOverlay->setGeometry(rect());
}

void GamePlayScreen::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        Page::mousePressEvent(event);
        return;
    }
    const std::optional<gameplay::HitRegion> hit = m_canvas->hitMap().hitAt(event->position());
    m_pressedAction = hit ? int(hit->action) : -1;
    m_longPressDone = false;
    if (m_longPressTimer)
        m_longPressTimer->stop();
    if (hit && hit->takesLongPress)
        m_longPressTimer = platform::Env::get().clock().singleShot(this, canvas_style::kSpinLongPressMs,
                                                                   [this] { onLongPress(); });
}

void GamePlayScreen::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        Page::mouseReleaseEvent(event);
        return;
    }
    if (m_longPressTimer)
        m_longPressTimer->stop();
    const int pressed = m_pressedAction;
    m_pressedAction = -1;
    if (m_longPressDone)
        return;
    const std::optional<gameplay::HitRegion> hit = m_canvas->hitMap().hitAt(event->position());
    const int released = hit ? int(hit->action) : -1;
    // A press that slides off its control is no tap.
    if (released != pressed)
        return;
    runTap(released);
}

void GamePlayScreen::onLongPress()
{
    if (m_pressedAction != int(CanvasAction::Spin))
        return;
    m_longPressDone = true;
    m_state->onSpinButtonLongPress();
}

void GamePlayScreen::runTap(int action)
{
    if (action < 0) {
        m_state->onBackdropTap();
        return;
    }
    switch (CanvasAction(action)) {
    case CanvasAction::ExitHotSpot:
        if (m_state->onExitHotSpotTap())
            Q_EMIT exitRequested();
        break;
    case CanvasAction::MenuButton:
        m_state->onMenuButtonTap();
        break;
    case CanvasAction::BetDown:
        m_state->decreaseBet();
        break;
    case CanvasAction::BetUp:
        m_state->increaseBet();
        break;
    case CanvasAction::CoinValue:
        m_state->onCoinValueTap();
        break;
    case CanvasAction::MaxBet:
        m_state->setMaxBet();
        break;
    case CanvasAction::Spin:
        m_state->onSpinButtonTap();
        break;
    case CanvasAction::TopMenuPaytable:
        m_state->onPaytableEntryTap();
        break;
    case CanvasAction::TopMenuSettings:
        m_state->onSettingsEntryTap();
        break;
    }
}
