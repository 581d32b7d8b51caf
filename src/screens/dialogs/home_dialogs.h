#pragma once

#include <QString>

#include <QCoro/QCoroTask>

class QWidget;

// The hall's account, wallet and service dialogs, each opened over the caller's screen in the
// shared DialogFrame. Every opening plays the hall's click sound first. These entry points are
// the one way screens open the dialogs.
class HomeDialogs final {
public:
    HomeDialogs() = delete;

    // The hall's click sound, honouring its mute flag.
    static void playSound(QWidget* context);

    static void showDepositDialog(QWidget* context);
    static void showWithdrawDialog(QWidget* context);
    static void showWithdrawRecordDialog(QWidget* context);
    static void showBindBankCardDialog(QWidget* context);
    static void showCustomerServiceDialog(QWidget* context);
    static void showSettingsMenu(QWidget* context);
    static void showProfileDialog(QWidget* context);
    static void showVipDemoDialog(QWidget* context);
    static void showAvatarSelectionDialog(QWidget* context);
    // Signs out, stops the hall music and leaves a landing screen as the only page.
    static QCoro::Task<> handleLogout(QWidget* context);
    // The approved or rejected deposit's animation with its message, closing itself after a few
    // seconds; a snack bar when the backend configures no animation. Returns at once.
    static void showDepositResultAnim(QWidget* context, bool approved, const QString& message);
};
