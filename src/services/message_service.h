#pragma once

#include "services/api_client.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

// One bubble of the support chat.
struct ChatEntry {
    QString text;
    QString time;
    bool isUser = false;

    bool operator==(const ChatEntry&) const = default;
};

// One notice of the player's mail box.
struct MailMessage {
    QString title;
    QString date;
    QString body;

    bool operator==(const MailMessage&) const = default;
};

// How a feedback post ended, as the form reports it.
enum class FeedbackOutcome { Sent, Refused, NoReply };

// The support desk's requests: the chat, the mail box and the feedback form. The chat and mail
// carry the bearer token when one is stored, the feedback never does. Every request is bounded,
// so a hung backend never leaves one waiting for ever.
class MessageService final {
public:
    MessageService() = delete;

    static constexpr int kTimeoutMs = 15'000;

    // The chat as the backend holds it (greeting first), or nothing when it could not be read.
    static QCoro::Task<std::optional<QList<ChatEntry>>> loadChat();
    // The reply is not examined.
    static QCoro::Task<> sendChat(QString text);
    // The mail list, empty when the backend answers another status or "success"; nothing when
    // the request failed (no reply, an unreadable body), which is logged.
    static QCoro::Task<std::optional<QList<MailMessage>>> fetchMail();
    static QCoro::Task<FeedbackOutcome> postFeedback(QString userId, QString message, QString contactName,
                                                     QString contactPhone);

    // ---- rules ----

    static ChatEntry greeting();
    // "HH:mm" of a date-time text: its UTC clock when it names a zone or offset, else its own.
    static std::optional<QString> clockOf(const QString& dateTime);
    static QString clockOf(const QDateTime& local);
    // The greeting, then the backend's items from the last to the first; now stands in for a
    // missing or unreadable creation time.
    static QList<ChatEntry> chatEntriesFrom(const nlohmann::json& data, const QDateTime& now);
    static QList<MailMessage> mailFrom(const nlohmann::json& data);
    static FeedbackOutcome feedbackOutcome(const ApiResponse& response);
};
