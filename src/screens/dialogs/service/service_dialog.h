#pragma once

#include "shell/dialog_host.h"
#include "shell/page.h"

#include <QList>
#include <QWidget>

#include <QCoro/QCoroTask>

class BusySpinner;
class ChatView;
class MailView;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedLayout;

// The customer-service dialog's content: the tab column and the selected tab's page (questions,
// chat, feedback, mail). It lives as long as the dialog is shown; the chat starts with it.
class ServiceDialog final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServiceDialog)
public:
    enum Tab { Questions = 0, Chat = 1, Feedback = 2, Mail = 3 };

    // screenWidth picks the tab titles' size.
    ServiceDialog(int screenWidth, QWidget* parent = nullptr);
    ~ServiceDialog() override;

    // Opens the dialog over context's window and starts its chat.
    static DialogHandle open(QWidget* context);

    // The dialog this content is shown in; the chat reloads and the feedback ends with it.
    void attach(const DialogHandle& handle);

    int selectedTab() const { return m_selected; }
    void selectTab(int tab);
    bool isSubmitting() const { return m_submitting; }

    const QList<QPushButton*>& tabButtons() const { return m_tabs; }
    QPushButton* contactOnlineButton() const { return m_contactOnline; }
    QPlainTextEdit* feedbackInput() const { return m_feedback; }
    QLineEdit* contactNameInput() const { return m_contactName; }
    QLineEdit* contactInput() const { return m_contact; }
    QPushButton* submitButton() const { return m_submit; }
    ChatView* chat() const { return m_chat; }
    MailView* mail() const { return m_mail; }

    static int tabTitleSize(int screenWidth);

private:
    QWidget* buildQuestionsPage();
    QWidget* buildFeedbackPage();
    void styleTabs();
    void setSubmitting(bool submitting);
    bool isShown() const { return m_handle.isOpen(); }
    QCoro::Task<> submitFeedback();

    DialogHandle m_handle;
    int m_titleSize;
    int m_selected = Chat;
    QList<QPushButton*> m_tabs;
    QStackedLayout* m_pages;
    QPushButton* m_contactOnline = nullptr;
    QPlainTextEdit* m_feedback = nullptr;
    QLineEdit* m_contactName = nullptr;
    QLineEdit* m_contact = nullptr;
    QPushButton* m_submit = nullptr;
    BusySpinner* m_submitSpinner = nullptr;
    ChatView* m_chat;
    MailView* m_mail;
    bool m_submitting = false;
};
