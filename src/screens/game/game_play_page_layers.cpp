// The layer above the menus and modals that shows the award, big-win and summary overlays and the
// no-funds notice; it takes no input.

#include "screens/game/canvas/page_overlay_layer.h"
#include "screens/game/game_play_screen.h"
#include "widgets/no_internet_overlay.h"

void GamePlayScreen::setUpOverlayLayer()
{
    m_overlayLayer = new gameplay::PageOverlayLayer(*m_state, this);
}

void GamePlayScreen::syncOverlayLayer()
{
    if (!m_overlayLayer)
        return;
    const bool wasVisible = m_overlayLayer->isVisible();
    m_overlayLayer->sync(rect());
    // Shown again: above every layer made since, under the offline overlay.
    if (m_overlayLayer->isVisible() && !wasVisible) {
        if (m_offlineOverlay)
            m_overlayLayer->stackUnder(m_offlineOverlay);
        else
            m_overlayLayer->raise();
    }
}
