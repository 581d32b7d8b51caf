// The game screen's modals: the paytable, the sound settings and the exit dialog, and the state's
// handlers of their taps.

#include "screens/game/game_play_screen.h"

#include "screens/game/canvas/layout.h"
#include "screens/game/modals/exit_dialog.h"
#include "screens/game/modals/paytable_modal.h"
#include "screens/game/modals/settings_modal.h"

// ---- state: the modals' taps ----

void GamePlayScreenState::closePaytable()
{
    // The flag change goes through safeSetState, so it is dropped once the state is no longer
    // alive. The modal itself hides on the next syncModalLayers, which compares this flag with its
    // visibility.
    playActionSound(m_game.menuBtnSoundUrl());
    safeSetState([this] { m_paytableOpen = false; });
}

void GamePlayScreenState::closeSettings()
{
    playActionSound(m_game.menuBtnSoundUrl());
    safeSetState([this] { m_settingsOpen = false; });
}

// The arrow only gets its click sound here and changes no state.
void GamePlayScreenState::onPaytableArrowTap()
{
    playActionSound(m_game.menuBtnSoundUrl());
}

void GamePlayScreenState::showExitConfirmationDialog()
{
    if (!isAlive())
        return;
    // The dialog's callback may run after the page has gone. The guarded copy turns that case into
    // a no-op instead of a call on a destroyed screen.
    const QPointer<GamePlayScreen> screen = m_screen;
    auto* dialog = new gameplay::ExitDialog([screen] {
        if (screen)
            screen->closeGameRoute();
    });
    gameplay::ExitDialog::open(m_screen, dialog);
}

// ---- the page ----

namespace {

// The settings panel's picture: the settings picture, else the rules picture.
QString settingsPanelPicture(const GameModel& game)
{
    // Emptiness is judged after fixUrl, so a settings address that fixUrl reduces to empty also
    // falls back to the rules picture.
    const QString settings = GamePlayScreenState::fixUrl(game.settingsBgUrl());
    return settings.isEmpty() ? GamePlayScreenState::fixUrl(game.rulesUrl()) : settings;
}

gameplay::SettingsModal::Model settingsModel(const GamePlayScreenState& state)
{
    // The model holds the panel picture, its scale as a factor, and music-on and effects-on. The
    // last two are the inverse of the state's two mute flags.
    return {settingsPanelPicture(state.game()), gameplay::percentFactor(state.game().settingsBgScale()),
            !state.isBgmMuted(), !state.isSfxMuted()};
}

} // namespace

void GamePlayScreen::setUpModalLayers()
{
    m_paytableModal = new gameplay::PaytableModal(this);
    m_paytableModal->hide();
    // Both modals send their backdrop taps to the same state handler.
    connect(m_paytableModal, &gameplay::PaytableModal::backdropTapped, m_state, &GamePlayScreenState::onBackdropTap);
    connect(m_paytableModal, &gameplay::PaytableModal::arrowTapped, m_state, &GamePlayScreenState::onPaytableArrowTap);
    connect(m_paytableModal, &gameplay::PaytableModal::backTapped, m_state, &GamePlayScreenState::closePaytable);

    m_settingsModal = new gameplay::SettingsModal(this);
    m_settingsModal->hide();
    connect(m_settingsModal, &gameplay::SettingsModal::backdropTapped, m_state, &GamePlayScreenState::onBackdropTap);
    connect(m_settingsModal, &gameplay::SettingsModal::closeTapped, m_state, &GamePlayScreenState::closeSettings);
    // The switches play no click sound.
    connect(m_settingsModal, &gameplay::SettingsModal::musicSwitchTapped, m_state, &GamePlayScreenState::toggleBgm);
    connect(m_settingsModal, &gameplay::SettingsModal::effectsSwitchTapped, m_state, &GamePlayScreenState::toggleSfx);

    // The exit request only opens the confirmation. The route closes through the dialog's
    // callback.
    connect(this, &GamePlayScreen::exitRequested, m_state, &GamePlayScreenState::showExitConfirmationDialog);
}

void GamePlayScreen::syncModalLayers()
{
    // A disposed state hides both modals, whatever their open flags say.
    const bool alive = !m_state->isDisposed();
    if (m_paytableModal) {
        const bool wanted = alive && m_state->paytableOpen();
        const double scale = gameplay::percentFactor(m_state->game().paytableScale());
        // Hidden and wanted opens the modal with pages built from the fixed paytable address.
        // Already shown and wanted only refreshes the scale, so pages are built once per opening.
        // Shown and no longer wanted hides the modal and discards it.
        if (wanted && m_paytableModal->isHidden()) {
            m_paytableModal->open(gameplay::PaytableModal::pagesOf(GamePlayScreenState::fixUrl(m_state->game().paytableUrl())),
                                  scale);
            m_paytableModal->show();
        } else if (wanted) {
            m_paytableModal->refresh(scale);
        } else if (!m_paytableModal->isHidden()) {
            m_paytableModal->hide();
            m_paytableModal->discard();
        }
        // The geometry is set on every sync, hidden or not, so a reopened modal already covers the
        // whole page.
        m_paytableModal->setGeometry(rect());
    }
    if (m_settingsModal) {
        const bool wanted = alive && m_state->settingsOpen();
        if (wanted && m_settingsModal->isHidden()) {
            m_settingsModal->open(settingsModel(*m_state));
            m_settingsModal->show();
        } else if (wanted) {
            m_settingsModal->refresh(settingsModel(*m_state));
        } else if (!m_settingsModal->isHidden()) {
            // Unlike the paytable, the settings modal is only hidden. The next opening builds a
            // fresh model through open.
            m_settingsModal->hide();
        }
        m_settingsModal->setGeometry(rect());
    }
}
