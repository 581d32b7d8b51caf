#pragma once

#include "services/message_service.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
namespace platform {
class AnimController;
class Timer;
} // namespace platform

// The support chat page: the bubbles, reloaded from the backend every 4 s while the dialog is
// shown, and the line to send a new message. One reload runs at a time; a reload that was
// already on its way when the player sent a message is dropped for the one that follows the send.
class ChatView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChatView)
public:
    // isShown tells whether the dialog is still shown.
    ChatView(std::function<bool()> isShown, QWidget* parent = nullptr);
    ~ChatView() override;

    // The first build of the page: one load now, then the periodic reload.
    void start();
    void stop();
    bool isStarted() const { return m_started; }
    bool isReloading() const { return m_loading; }

    const QList<ChatEntry>& entries() const { return m_entries; }
    QLineEdit* input() const { return m_input; }
    QPushButton* sendButton() const { return m_send; }
    QScrollArea* list() const { return m_list; }

    // One bubble: the time above, the text beside its round icon.
    QWidget* buildChatBubble(const ChatEntry& entry, QWidget* parent) const;

Q_SIGNALS:
    // The list was replaced by the backend's.
    void reloaded();

private:
    void loadChatFromServer();
    QCoro::Task<> runLoad();
    QCoro::Task<> sendChatMessage();
    void setEntries(QList<ChatEntry> entries);
    void scrollToEndSoon();

    std::function<bool()> m_isShown;
    QList<ChatEntry> m_entries;
    QScrollArea* m_list;
    QWidget* m_bubbles;
    QVBoxLayout* m_bubbleColumn;
    QLineEdit* m_input;
    QPushButton* m_photo;
    QPushButton* m_send;
    QPointer<platform::Timer> m_reloadTimer;
    platform::AnimController* m_glide;
    int m_glideFrom = 0;
    bool m_started = false;
    bool m_loading = false;
    // A send happened while a load was on its way: that answer is older than the send.
    bool m_reloadAgain = false;
};

// The mail page: the player's notices, asked for again at every build of the page. Once the
// first answer is shown, a player may be reading it: later requests keep it in view while they
// run, and only a different answer replaces the cards, at the same scroll offset.
class MailView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailView)
public:
    explicit MailView(std::function<bool()> isShown, QWidget* parent = nullptr);
    ~MailView() override;

    void reload();
    bool isLoading() const { return m_loading; }
    const QList<MailMessage>& mail() const { return m_mail; }

private:
    QCoro::Task<> runFetch();
    void showMail(QList<MailMessage> mail);

    std::function<bool()> m_isShown;
    QList<MailMessage> m_mail;
    QStackedLayout* m_pages;
    QWidget* m_spinnerPage;
    QWidget* m_emptyPage;
    QScrollArea* m_listPage;
    // Kept for the page's life, so that its scroll area keeps the offset when the cards change.
    QWidget* m_cards;
    QVBoxLayout* m_cardColumn;
    bool m_loading = false;
    bool m_answered = false;
};
