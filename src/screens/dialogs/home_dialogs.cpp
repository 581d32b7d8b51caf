/*
 * Entry points the home screen calls to open each dialog, to log out and to show the deposit
 * result. Most openers play the click sound first. Dialogs and sounds reach shared state through
 * provider<>(), so a ProviderScope must be alive whenever any of these run.
 */
#include "screens/dialogs/home_dialogs.h"

#include "platform/clock.h"
#include "platform/env.h"
#include "providers/auth_provider.h"
#include "providers/game_provider.h"
#include "providers/provider_scope.h"
#include "screens/dialogs/money/bind_bank_dialog.h"
#include "screens/dialogs/money/deposit_dialog.h"
#include "screens/dialogs/money/deposit_result.h"
#include "screens/dialogs/money/style.h"
#include "screens/dialogs/money/texts.h"
#include "screens/dialogs/money/widgets.h"
#include "screens/dialogs/money/withdraw_dialog.h"
#include "screens/dialogs/money/withdraw_record_dialog.h"
#include "screens/dialogs/service/profile_dialog.h"
#include "screens/dialogs/service/service_dialog.h"
#include "screens/dialogs/service/settings_dialog.h"
#include "screens/dialogs/service/vip_dialog.h"
#include "shell/dialog_host.h"
#include "shell/landing_route.h"
#include "shell/navigator.h"
#include "shell/page.h"
#include "shell/shell_style.h"
#include "shell/wrapped_text.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// A linear search over the game's asset pairs: the first matching name wins, and an unknown key
// gives an empty string.
QString assetEntry(const QString& key)
{
    for (const auto& [name, value] : provider<GameProvider>().assets()) {
        if (name == key)
            return value;
    }
    return {};
}

} // namespace

// The context is unused; the sound comes from the shared game state.
void HomeDialogs::playSound(QWidget* /*context*/)
{
    provider<GameProvider>().playClickSound();
}

void HomeDialogs::showDepositDialog(QWidget* context)
{
    playSound(context);
    DepositDialog::open(context);
}

void HomeDialogs::showWithdrawDialog(QWidget* context)
{
    playSound(context);
    WithdrawDialog::open(context);
}

void HomeDialogs::showWithdrawRecordDialog(QWidget* context)
{
    playSound(context);
    WithdrawRecordDialog::open(context);
}

void HomeDialogs::showBindBankCardDialog(QWidget* context)
{
    playSound(context);
    BindBankDialog::open(context);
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
    // No click sound here, unlike the other openers.
    AvatarDialog::open(context);
}

QCoro::Task<> HomeDialogs::handleLogout(QWidget* context)
{
    playSound(context);
    // Guards the opener across the await, since the screen may be gone by the time logout
    // finishes.
    QPointer<QWidget> opener(context);
    // The sign-in state clears the user whatever the stores answer, so the player always gets out.
    co_await provider<AuthProvider>().logout();
    // The music stops even when the opener is gone.
    provider<GameProvider>().stopBgm();
    if (!opener)
        co_return;
    Navigator* navigator = Navigator::of(opener);
    // Finds the page that holds the opener, starting with the opener itself, then walking up
    // through its parents.
    Page* page = qobject_cast<Page*>(opener) ? qobject_cast<Page*>(opener) : nullptr;
    for (QWidget* w = opener; w && !page; w = w->parentWidget())
        page = qobject_cast<Page*>(w);
    // Navigation happens only when there is a navigator and the opener's page, if any, is still
    // current, so a logout finishing after the player moved on leaves the stack alone.
    if (!navigator || (page && navigator->current() != page))
        co_return;
    // A null landing page leaves navigation as it is.
    if (Page* landing = landing_route::make())
        navigator->resetTo(landing, Transition::standard());
}

void HomeDialogs::showDepositResultAnim(QWidget* context, bool approved, const QString& message)
{
    using namespace money_style;
    // The animation key depends on the outcome; when that asset yields no frames, only a coloured
    // message is shown instead of the popup.
    const QStringList frames =
        deposit_result::framesOf(assetEntry(approved ? money_texts::kSuccessAnimKey : money_texts::kFailAnimKey));
    if (frames.isEmpty()) {
        money_widgets::showMessage(context, message,
                                   QColor::fromRgba(approved ? kMessageSuccess : kMessageFailure));
        return;
    }
    DialogHost* host = context ? DialogHost::of(context) : nullptr;
    // Without a host nothing is shown, not even the message.
    if (!host)
        return;
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("depositResult"));
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kResultGap);
    column->addWidget(new FrameAnimator(frames, kResultFrameSize, content), 0, Qt::AlignHCenter);
    WrappedText* text =
        money_widgets::wrappedText(message, approved ? kResultGreen : kResultRed, 18, true, content);
    text->setObjectName(QStringLiteral("resultMessage"));
    // A black, zero-offset shadow with blur 4 outlines the text so it reads against the barrier.
    auto* glow = new QGraphicsDropShadowEffect(text);
    glow->setColor(Qt::black);
    glow->setBlurRadius(4);
    glow->setOffset(0, 0);
    text->setGraphicsEffect(glow);
    column->addWidget(text);
    // The width is the frame size plus 200, so the message wraps wider than the animation;
    // adjustSize then settles the height.
    content->setFixedWidth(kResultFrameSize + 200);
    content->adjustSize();

    DialogOptions options;
    options.barrierColor = QColor::fromRgba(kResultBarrier);
    options.barrierDismissible = true;
    const DialogHandle handle = host->open(content, options);
    // Closes only this dialog, and only while it is open; the timer dies with the content.
    platform::Env::get().clock().singleShot(content, deposit_result::closeDelayMs(frames.size()), [handle] {
        if (handle.isOpen())
            handle.close();
    });
}
