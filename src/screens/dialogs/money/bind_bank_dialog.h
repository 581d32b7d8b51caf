/*
 * Declares the bind-account widget, which lives in a DialogFrame's content area and is opened
 * through open. The accessors expose its step, selection, saving flag and child widgets without
 * changing them.
 */
#pragma once

#include "screens/dialogs/money/payment_methods.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

class BusyButton;
class DialogFrame;
class QLineEdit;
class QPushButton;
class QStackedLayout;

// Binds a withdrawal account to the user in two steps: holder name and number, then the kind of
// account among the methods allowed for withdrawal.
class BindBankDialog final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BindBankDialog)
public:
    explicit BindBankDialog(DialogFrame* frame);
    ~BindBankDialog() override;

    static BindBankDialog* open(QWidget* context);

    DialogFrame* frame() const { return m_frame; }
    int step() const { return m_step; }
    const QString& selectedBank() const { return m_selected; }
    bool isSaving() const { return m_saving; }
    QLineEdit* nameInput() const { return m_name; }
    QLineEdit* numberInput() const { return m_number; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* backButton() const { return m_back; }
    BusyButton* saveButton() const { return m_save; }
    const QList<QPushButton*>& tiles() const { return m_tiles; }
    // The tile marked as selected, or -1.
    int markedTile() const;

private:
    QWidget* buildStep1();
    QWidget* buildStep2();
    void handleNextStep();
    QCoro::Task<> handleBind();
    void redraw();

    // The frame that hosts this dialog; handleBind closes it after a successful bind.
    DialogFrame* m_frame;
    QList<PaymentMethod> m_allowed;
    // The chosen method's id, compared with PaymentMethod::id in markedTile; it may be empty.
    QString m_selected;
    // 1 shows the name and number page, 2 shows the method tiles.
    int m_step = 1;
    // True while a bind request is pending; further Save clicks are ignored.
    bool m_saving = false;
    QStackedLayout* m_steps = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_number = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_back = nullptr;
    BusyButton* m_save = nullptr;
    QList<QPushButton*> m_tiles;
};
