#include "screens/home_dialogs.h"

#include "providers/game_provider.h"
#include "providers/provider_scope.h"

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
}

void HomeDialogs::showSettingsMenu(QWidget* context)
{
    playSound(context);
}

void HomeDialogs::showProfileDialog(QWidget* context)
{
    playSound(context);
}

void HomeDialogs::showVipDemoDialog(QWidget* context)
{
    playSound(context);
}

void HomeDialogs::showDepositResultAnim(QWidget* /*context*/, bool /*approved*/, const QString& /*message*/)
{
}
