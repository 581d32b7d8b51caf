#pragma once

#include "shell/dialog_host.h"
#include "shell/page.h"
#include "widgets/picture_slot.h"

#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class BusySpinner;
class QLineEdit;
class QPushButton;

// Gives a guest account a name and password, then has the sign-in state re-check the account.
// Modal; only the cancel button or a successful binding closes it. No control plays a click.
class BindAccountDialog final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BindAccountDialog)
public:
    explicit BindAccountDialog(QWidget* parent = nullptr);
    ~BindAccountDialog() override;

    // Opens the dialog over context's window.
    static DialogHandle open(QWidget* context);

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* passwordField() const { return m_password; }
    QLineEdit* confirmField() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* confirmButton() const { return m_submit; }
    bool isBinding() const { return m_binding; }

    // ---- rules ----

    // The first failed check's message, or nothing when the texts may be sent. The name is
    // judged trimmed; the password as typed, as sign-in sends it. Lengths count UTF-16 units.
    static std::optional<QString> checkInput(const QString& name, const QString& password,
                                             const QString& confirm);
    // One input field of the dialog.
    static QLineEdit* buildTextField(const QString& hint, bool hidden = false, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setBinding(bool binding);
    QCoro::Task<> confirm();

    QLineEdit* m_name;
    QLineEdit* m_password;
    QLineEdit* m_confirm;
    QWidget* m_buttons;
    QPushButton* m_cancel;
    QPushButton* m_submit;
    BusySpinner* m_spinner;
    PictureSlot m_background;
    DialogHandle m_handle;
    bool m_binding = false;
};
