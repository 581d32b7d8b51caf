// The game screen's menus and side panel: the bet, auto-spin and top menus, the sliding side panel
// with its notice bar, and the state's handlers of their taps.

#include "screens/game/game_play_screen.h"

#include "platform/clock.h"
#include "platform/env.h"
#include "screens/dialogs/home_dialogs.h"
#include "screens/game/menus/auto_spin_menu.h"
#include "screens/game/menus/bet_menu.h"
#include "screens/game/menus/layout.h"
#include "screens/game/menus/side_panel.h"
#include "screens/game/menus/style.h"
#include "screens/game/menus/texts.h"
#include "shell/message_bar.h"

namespace {

// Connects the page's side panel, bet menu and auto-spin menu to the state and mirrors the state
// back into them. setUpMenuLayers creates the three widgets and routes their signals to the
// state's tap handlers, which play the menu sound and change the open and wallet flags through
// safeSetState; bet and auto-spin entries also re-arm the inactivity timer. syncMenuLayers reads
// the flags back: the side panel always takes the wallet choice and open state, while each menu is
// filled and placed only while open and hidden otherwise. Wallet taps post a notice when the page
// has a message bar.
void showWalletNotice(QWidget* page, const QString& text, QRgb background)
{
    if (MessageBar* bar = MessageBar::of(page))
        bar->showMessage(text, QColor::fromRgba(background), menu_style::kWalletNoticeMs, Qt::white, true);
}

} // namespace

// ---- state: the menus' and the side panel's taps ----

void GamePlayScreenState::onBetEntryTap(int coinValue)
{
    resetInactivityTimer();
    playActionSound(m_game.menuBtnSoundUrl());
    // A coin value not in m_betValues gives -1, which leaves the bet unchanged but still closes
    // the menu.
    const int index = int(m_betValues.indexOf(coinValue));
    safeSetState([this, index] {
        if (index >= 0)
            m_betIndex = index;
        m_betMenuOpen = false;
    });
}

void GamePlayScreenState::onAutoSpinEntryTap(int count)
{
    resetInactivityTimer();
    playActionSound(m_game.menuBtnSoundUrl());
    // Starting auto spins is left to startAutoSpin, with the tapped count.
    startAutoSpin(count);
}

void GamePlayScreenState::onPaytableEntryTap()
{
    playActionSound(m_game.menuBtnSoundUrl());
    safeSetState([this] {
        m_topMenuOpen = false;
        m_paytableOpen = true;
    });
}

void GamePlayScreenState::onSettingsEntryTap()
{
    playActionSound(m_game.menuBtnSoundUrl());
    safeSetState([this] {
        m_topMenuOpen = false;
        m_settingsOpen = true;
    });
}

void GamePlayScreenState::onSidebarTabTap()
{
    playActionSound(m_game.menuBtnSoundUrl());
    safeSetState([this] { m_leftSidebarOpen = !m_leftSidebarOpen; });
}

void GamePlayScreenState::onCustomerServiceTap()
{
    playActionSound(m_game.menuBtnSoundUrl());
    safeSetState([this] { m_leftSidebarOpen = false; });
    // Over the game page, which goes on running below it.
    if (m_screen && isShown())
        HomeDialogs::showCustomerServiceDialog(m_screen);
}

void GamePlayScreenState::onMainWalletTap()
{
    playActionSound(m_game.menuBtnSoundUrl());
    safeSetState([this] {
        // The wallet choice and the panel closing go in one state update; the notice follows.
        m_useFreeGameWallet = false;
        m_leftSidebarOpen = false;
    });
    showWalletNotice(m_screen, menu_texts::kMainWalletNotice, menu_style::kMainWalletNotice);
}

void GamePlayScreenState::onFreeGameWalletTap()
{
    playActionSound(m_game.menuBtnSoundUrl());
    safeSetState([this] {
        m_useFreeGameWallet = true;
        m_leftSidebarOpen = false;
    });
    showWalletNotice(m_screen, menu_texts::kFreeWalletNotice, menu_style::kFreeWalletNotice);
}

// ---- the page's menu layers ----

void GamePlayScreen::setUpMenuLayers()
{
    using gameplay::SidePanel;
    // The panel is given the environment's clock.
    m_sidePanel = new SidePanel(platform::Env::get().clock(), this);
    connect(m_sidePanel, &SidePanel::tabTapped, m_state, &GamePlayScreenState::onSidebarTabTap);
    connect(m_sidePanel, &SidePanel::surroundTapped, m_state, &GamePlayScreenState::onBackdropTap);
    // Each panel button goes to its own handler; the switch has no default, so any other Button
    // value does nothing.
    connect(m_sidePanel, &SidePanel::buttonTapped, m_state, [this](SidePanel::Button button) {
        switch (button) {
        case SidePanel::Button::CustomerService:
            m_state->onCustomerServiceTap();
            break;
        case SidePanel::Button::MainWallet:
            m_state->onMainWalletTap();
            break;
        case SidePanel::Button::FreeGameWallet:
            m_state->onFreeGameWalletTap();
            break;
        }
    });
    // Only the side panel is shown here; the menus' visibility is set by syncMenuLayers.
    m_sidePanel->show();

    m_betMenu = new gameplay::BetMenu(this);
    connect(m_betMenu, &gameplay::BetMenu::entryChosen, m_state, &GamePlayScreenState::onBetEntryTap);
    connect(m_betMenu, &gameplay::BetMenu::surroundTapped, m_state, &GamePlayScreenState::onBackdropTap);

    m_autoSpinMenu = new gameplay::AutoSpinMenu(this);
    connect(m_autoSpinMenu, &gameplay::AutoSpinMenu::entryChosen, m_state, &GamePlayScreenState::onAutoSpinEntryTap);
    connect(m_autoSpinMenu, &gameplay::AutoSpinMenu::surroundTapped, m_state, &GamePlayScreenState::onBackdropTap);
}

void GamePlayScreen::syncMenuLayers()
{
    const GamePlayScreenState& state = *m_state;
    const QSizeF page(size());
    m_sidePanel->setFreeGameWallet(state.useFreeGameWallet());
    m_sidePanel->setOpen(state.leftSidebarOpen());
    m_sidePanel->placeOn(size());

    if (state.betMenuOpen()) {
        // Entries are rebuilt on each sync while the menu is open, with state.isMM() and the
        // custom-font flag passed through.
        m_betMenu->setEntries(gameplay::betMenuEntries(state.betValues(), state.isMM()), state.customFontLoaded());
        m_betMenu->placePanel(
            gameplay::betMenuTopLeft(page, m_betMenu->panelSize(), state.betMenuLeft(), state.menuBottom()));
    }
    // Visibility follows the flag on each sync, so closing a menu in the state hides it here.
    m_betMenu->setVisible(state.betMenuOpen());

    if (state.autoSpinMenuOpen())
        m_autoSpinMenu->placePanel(gameplay::autoSpinMenuTopLeft(page, m_autoSpinMenu->panelSize(),
                                                                 state.autoSpinMenuLeft(), state.menuBottom()));
    m_autoSpinMenu->setVisible(state.autoSpinMenuOpen());
}
