#pragma once

#include "shell/dialog_host.h"

#include <QPointer>
#include <QWidget>

class LandingScreen;
class PaintedButton;
class QLineEdit;

// The sign-in and registration dialog of the landing screen. Its fields and remember-me choice
// belong to the landing screen; the dialog shows them for one opening, always starting in
// sign-in mode, and hands its submits to the landing screen.
class LoginRegisterDialog final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginRegisterDialog)
public:
    enum class Mode { SignIn, Registration };

    LoginRegisterDialog(LandingScreen* landing, int width, QWidget* parent = nullptr);
    ~LoginRegisterDialog() override;

    void setHandle(const DialogHandle& handle) { m_handle = handle; }
    bool isShownOpen() const { return m_handle.isOpen(); }
    void close() const { m_handle.close(); }

    Mode mode() const { return m_mode; }
    QString title() const;
    // The error line's text; empty while none shows.
    QString errorText() const;
    // Where the error text is drawn, wrapped over as many lines as it needs, or as fit above the
    // buttons within the window; empty without one.
    QRectF errorRect() const;

    QLineEdit* usernameField() const { return m_username; }
    QLineEdit* passwordField() const { return m_password; }
    QLineEdit* confirmField() const { return m_confirm; }
    PaintedButton* closeButton() const { return m_close; }
    PaintedButton* rememberToggle() const { return m_remember; }
    PaintedButton* leftButton() const { return m_left; }
    PaintedButton* rightButton() const { return m_right; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF panel() const;
    // The mode's height, or more for an error that needs it.
    int panelHeight() const;
    void setMode(Mode mode);
    // Shows the landing screen's fields and the sign-in state; rebuilds the labels.
    void refresh();
    void layOut();
    // Sized for the mode and the error, within the window and centred in it.
    void fitToContent();
    QLineEdit* inputField(bool obscure);

    QPointer<LandingScreen> m_landing;
    DialogHandle m_handle;
    Mode m_mode = Mode::SignIn;
    int m_width;
    QLineEdit* m_username;
    QLineEdit* m_password;
    QLineEdit* m_confirm;
    PaintedButton* m_close;
    PaintedButton* m_remember;
    PaintedButton* m_forgot;
    PaintedButton* m_left;
    PaintedButton* m_right;
};
