#pragma once

#include <memory>

#include "shell/dialog_host.h"
#include "shell/page.h"

#include "widgets/picture_slot.h"

#include <QCoro/QCoroTask>

#include <functional>

class LoginRegisterDialog;
class CachedNetworkImage;
class PaintedButton;
namespace platform {
class AnimController;
}

// What the sign-in dialog's fields hold; kept by the landing screen so that closing the dialog
// clears nothing.
struct SignInFields {
    QString username;
    QString password;
    QString confirmPassword;
    bool rememberMe = true;
};

// The landing screen with its sign-in, guest and exit choices. The exit and sign-in dialogs share
// one open flag; the internet dialog has its own and may open over the sign-in dialog.
class LandingScreen final : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LandingScreen)
public:
    explicit LandingScreen(QWidget* parent = nullptr);
    ~LandingScreen() override;

    bool isDialogOpen() const { return m_isDialogOpen; }
    bool isInternetDialogOpen() const { return m_isInternetDialogOpen; }
    bool isGuestLoading() const { return m_isGuestLoading; }
    // A sign-in of any kind is running (from before its connectivity check to its end).
    bool isSignInInFlight() const { return m_signInInFlight; }
    SignInFields& fields() { return m_fields; }

    PaintedButton* exitButton() const { return m_exitButton; }
    PaintedButton* viberButton() const { return m_viberButton; }
    PaintedButton* telegramButton() const { return m_telegramButton; }
    PaintedButton* passwordButton() const { return m_passwordButton; }
    PaintedButton* quickEntryButton() const { return m_quickButton; }

    void showExitDialog();
    void showInternetErrorDialog();
    QCoro::Task<> showLoginRegisterDialog();
    QCoro::Task<> handleGuestLogin();
    // The connectivity check before a sign-in: false, with the internet dialog shown, when offline.
    QCoro::Task<bool> confirmOnline();
    void launchUrl(const QString& link);
    // Restores the remembered choice and account name; clears the password.
    void loadSavedCredentials();
    QCoro::Task<> submitSignIn(QPointer<LoginRegisterDialog> dialog);
    QCoro::Task<> submitRegistration(QPointer<LoginRegisterDialog> dialog);
    // The application's lifecycle; only a return to the foreground acts.
    void didChangeAppLifecycleState(Qt::ApplicationState state);

    void playClickSound();

    // A sign-in failure text that names the internet or the connection.
    static bool isInternetFailure(const QString& text);

protected:
    void onShown() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showTempleDialog(std::function<void()> confirm);
    // A dialog button's action: the click, closing the dialog, then what the button is for.
    std::function<void()> clickAndClose(std::shared_ptr<DialogHandle> handle, std::function<void()> then = {});
    DialogHandle openDialog(QWidget* content, const std::function<void()>& onClosed);
    void routeSignInFailure(const QString& text);
    void replaceWithLoadingScreen();
    // Writes the remembered account name after a successful password sign-in.
    void rememberAccount(const QString& username);
    void layOutControls();
    void applyLinks();

    bool m_isDialogOpen = false;
    bool m_isInternetDialogOpen = false;
    bool m_isGuestLoading = false;
    // Set before the connectivity check of any sign-in, so a second tap cannot start another.
    bool m_signInInFlight = false;
    // The sign-in dialog is waiting for its connectivity answer.
    bool m_dialogOpening = false;
    Qt::ApplicationState m_appState = Qt::ApplicationActive;
    SignInFields m_fields;
    QString m_viberLink;
    QString m_telegramLink;
    PictureSlot m_background;
    // Over the background, under every control; it takes no taps.
    CachedNetworkImage* m_logo;
    PaintedButton* m_exitButton;
    PaintedButton* m_viberButton;
    PaintedButton* m_telegramButton;
    PaintedButton* m_passwordButton;
    PaintedButton* m_quickButton;
    platform::AnimController* m_spinner;
};
