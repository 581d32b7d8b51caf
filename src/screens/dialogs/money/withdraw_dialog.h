#pragma once

#include "screens/dialogs/money/payment_methods.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class BusyButton;
class DialogFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class UserModel;

// The withdrawal to the account bound to the user: an amount by typing, slider or maximum,
// checked against the minimum and the shown balance.
class WithdrawDialog final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WithdrawDialog)
public:
    explicit WithdrawDialog(DialogFrame* frame);
    ~WithdrawDialog() override;

    static WithdrawDialog* open(QWidget* context);

    // ---- rules ----
    // The first failed check's message, in the dialog's order, or nothing.
    static std::optional<QString> checkWithdraw(double amount, double balance, const QString& boundAccountNumber);
    // The bound bank's id, else the first allowed method's, else "kpay".
    static QString methodId(const QString& boundBank, const QList<PaymentMethod>& allowed);
    // The bank row's text, or nothing when no account number is bound.
    static std::optional<QString> bankRowText(const QString& boundBank, const QString& boundAccountNumber);
    // The maximum button's text: the balance floored, so it never exceeds the balance.
    static QString maximumText(double balance);
    // The slider's end: the balance floored, at least 1.
    static int sliderMaximum(double balance);

    DialogFrame* frame() const { return m_frame; }
    bool isSubmitting() const { return m_submitting; }
    QLineEdit* amountInput() const { return m_amount; }
    QSlider* slider() const { return m_slider; }
    QLabel* bankRow() const { return m_bank; }
    QLabel* amountShown() const { return m_shown; }
    QPushButton* maximumButton() const { return m_maximum; }
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* recordButton() const { return m_record; }
    QPushButton* bindButton() const { return m_bind; }
    BusyButton* sendButton() const { return m_send; }

private:
    QWidget* buildClosed();
    QWidget* buildContent();
    QWidget* buildAmountPanel(QWidget* parent);
    QWidget* rowBox(const QString& label, QWidget* value, QWidget* parent);
    QCoro::Task<> submitWithdraw();
    void setMaximum();
    void onSliderMoved(int value);
    void redraw();

    DialogFrame* m_frame;
    QList<PaymentMethod> m_allowed;
    bool m_submitting = false;
    bool m_syncing = false;
    QLineEdit* m_amount = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_bank = nullptr;
    QLabel* m_shown = nullptr;
    QPushButton* m_maximum = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_record = nullptr;
    QPushButton* m_bind = nullptr;
    BusyButton* m_send;
};
