#pragma once

#include "screens/dialogs/money/payment_methods.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

class BusyButton;
class DialogFrame;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;

// The two-step top-up: pick a deposit account and an amount, then type the transfer's last five
// characters. The request's transaction id is tracked until the backend decides it.
class DepositDialog final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DepositDialog)
public:
    explicit DepositDialog(DialogFrame* frame);
    ~DepositDialog() override;

    // Opens the dialog over context's window; null when there is no window to open it in.
    static DepositDialog* open(QWidget* context);

    // ---- rules ----
    static const QList<int>& depositAmounts();
    // 2000 gives "2K"; below 1000 the amount itself.
    static QString chipLabel(int amount);

    DialogFrame* frame() const { return m_frame; }
    int step() const { return m_step; }
    int selectedAccount() const { return m_selected; }
    bool isSubmitting() const { return m_submitting; }
    QLineEdit* amountInput() const { return m_amount; }
    QLineEdit* transferInput() const { return m_transfer; }
    const QList<QPushButton*>& accountTiles() const { return m_tiles; }
    const QList<QPushButton*>& chips() const { return m_chips; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* backButton() const { return m_back; }
    BusyButton* confirmButton() const { return m_confirm; }
    QPushButton* copyButton() const { return m_copy; }
    QString accountNameText() const;
    QString accountNumberText() const;

private:
    QWidget* buildStep1();
    QWidget* buildStep2();
    QWidget* buildNoAccounts();
    void selectAccount(int index);
    void goToStep2();
    void goToStep1();
    void copyAccountNumber();
    QCoro::Task<> confirmDeposit();
    void setSubmitting(bool submitting);
    void redraw();
    PaymentMethod selectedMethod() const;
    std::optional<QString> selectedField(const char* key) const;

    DialogFrame* m_frame;
    QList<nlohmann::json> m_accounts;
    int m_selected = 0;
    int m_step = 1;
    bool m_submitting = false;
    QStackedLayout* m_steps = nullptr;
    QLineEdit* m_amount = nullptr;
    QLineEdit* m_transfer = nullptr;
    QList<QPushButton*> m_tiles;
    QList<QPushButton*> m_chips;
    QPushButton* m_next = nullptr;
    QPushButton* m_back = nullptr;
    BusyButton* m_confirm = nullptr;
    QPushButton* m_copy = nullptr;
    QLabel* m_header = nullptr;
    QWidget* m_headerIcon = nullptr;
    QLabel* m_methodName = nullptr;
    QLabel* m_accountName = nullptr;
    QLabel* m_accountNumber = nullptr;
};
