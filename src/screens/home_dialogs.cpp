/*
 * Opens the hall's dialogs, most of them after the game provider's click sound, and signs the
 * player out back to the landing screen. playSound ignores its context.
 */
#include "screens/home_dialogs.h"

#include "providers/game_provider.h"
#include "providers/provider_scope.h"
#include "providers/auth_provider.h"
#include "screens/landing_screen.h"
#include "screens/profile_dialog.h"
#include "screens/service_dialog.h"
#include "screens/settings_dialog.h"
#include "screens/vip_dialog.h"
#include "shell/navigator.h"
#include "shell/page.h"

#include <QPointer>

void HomeDialogs::playSound(QWidget* /*context*/)
{
    provider<GameProvider>().playClickSound();
}

void HomeDialogs::showDepositDialog(QWidget* context)
{
    playSound(context);
}

void HomeDialogs::showWithdrawDialog(QWidget* context)
{
    playSound(context);
}

void HomeDialogs::showCustomerServiceDialog(QWidget* context)
{
    playSound(context);
    ServiceDialog::open(context);
}

void HomeDialogs::showSettingsMenu(QWidget* context)
{
    playSound(context);
    SettingsDialog::open(context);
}

void HomeDialogs::showProfileDialog(QWidget* context)
{
    playSound(context);
    ProfileDialog::open(context);
}

void HomeDialogs::showVipDemoDialog(QWidget* context)
{
    playSound(context);
    VipDialog::open(context);
}

void HomeDialogs::showAvatarSelectionDialog(QWidget* context)
{
    AvatarDialog::open(context);
}

QCoro::Task<> HomeDialogs::handleLogout(QWidget* context)
{
    playSound(context);
    // Held as a QPointer because the opener may be destroyed while the logout is awaited.
    QPointer<QWidget> opener(context);
    // The sign-in state clears the user whatever the stores answer, so the player always gets out.
    co_await provider<AuthProvider>().logout();
    // The music stops even when the opener is already gone.
    provider<GameProvider>().stopBgm();
    if (!opener)
        co_return;
    Navigator* navigator = Navigator::of(opener);
    Page* page = qobject_cast<Page*>(opener) ? qobject_cast<Page*>(opener) : nullptr;
    // Walks up from the opener, starting with the opener itself, to the nearest Page.
    for (QWidget* w = opener; w && !page; w = w->parentWidget())
        page = qobject_cast<Page*>(w);
    // Resets only when a navigator exists and either no page encloses the opener or that page is
    // still the navigator's current one. A logout that finishes after the player has moved on
    // therefore does not replace the newer screen.
    if (!navigator || (page && navigator->current() != page))
        co_return;
    navigator->resetTo(new LandingScreen, Transition::standard());
}

void HomeDialogs::showDepositResultAnim(QWidget* /*context*/, bool /*approved*/, const QString& /*message*/)
{
}
