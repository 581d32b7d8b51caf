/*
 * Sends the support desk's requests and turns their replies into what the screens show. Each
 * request goes through sendAs, which awaits the headers of the given variant and sends with the
 * shared kTimeoutMs. List replies pass through listOf, which tells a failed request, an
 * unsuccessful reply and a usable list apart. chatEntriesFrom and mailFrom map the list's records
 * to chat bubbles and mail items, and feedbackOutcome maps the feedback post's status.
 */
#include "services/message_service.h"

#include "platform/log.h"
#include "services/message_texts.h"
#include "utils/json_read.h"

namespace {

// The method and path are literals, so that no caller builds a temporary in an awaited call.
QCoro::Task<ApiResponse> sendAs(HeaderVariant variant, const char* method, const char* path,
                                std::optional<nlohmann::ordered_json> body)
{
    // Headers are awaited first; method and path are then copied into owned values that the
    // awaited send takes by move.
    platform::HttpHeaders headers = co_await ApiClient::headers(variant);
    QByteArray verb(method);
    QString route = QString::fromLatin1(path);
    ApiResponse response = co_await ApiClient::send(std::move(verb), std::move(route), std::move(headers),
                                                    std::move(body), MessageService::kTimeoutMs);
    co_return ApiResponse(response);
}

// "data" of a successful reply as a list; nothing when the reply is not one.
std::optional<nlohmann::json> listOf(const ApiResponse& response, QString* why)
{
    // why is written on each failure, so it must not be null.
    if (response.failed()) {
        *why = response.error;
        return std::nullopt;
    }
    // A reply without status 200 or success is no error: why is emptied so callers can tell it
    // from a failed request.
    if (!response.succeeded(200)) {
        why->clear();
        return std::nullopt;
    }
    const nlohmann::json* data = json_read::present(response.body, "data");
    // A successful reply without "data" counts as an empty list.
    if (!data)
        return nlohmann::json::array();
    if (!data->is_array()) {
        *why = QStringLiteral("data is not a list");
        return std::nullopt;
    }
    return *data;
}

} // namespace

ChatEntry MessageService::greeting()
{
    return {message_texts::kGreeting, message_texts::kGreetingTime, false};
}

QString MessageService::clockOf(const QDateTime& local)
{
    // E.g. five past nine in the evening gives "21:05".
    return local.time().toString(QStringLiteral("HH:mm"));
}

std::optional<QString> MessageService::clockOf(const QString& dateTime)
{
    // Surrounding spaces are trimmed, and a text Qt cannot read as ISO with milliseconds gives
    // nothing. E.g. a time part "T14:30:00+02:00" gives "12:30", a bare "T14:30:00" gives "14:30".
    const QDateTime parsed = QDateTime::fromString(dateTime.trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    // A written zone or offset is shown as UTC; a bare time as it stands.
    return clockOf(parsed.timeSpec() == Qt::LocalTime ? parsed : parsed.toUTC());
}

QList<ChatEntry> MessageService::chatEntriesFrom(const nlohmann::json& data, const QDateTime& now)
{
    QList<ChatEntry> entries{greeting()};
    if (!data.is_array())
        return entries;
    // Items are walked from last to first; each gives the user's message, then the backend's
    // reply, skipping empty texts and non-map items.
    for (auto it = data.rbegin(); it != data.rend(); ++it) {
        if (!it->is_object())
            continue;
        // A missing or unreadable creation time shows now's clock.
        const QString created = clockOf(json_read::text(*it, "createdAt")).value_or(clockOf(now));
        const QString message = json_read::text(*it, "message");
        if (!message.isEmpty())
            entries.append({message, created, true});
        const QString reply = json_read::text(*it, "reply");
        if (!reply.isEmpty())
            entries.append({reply, clockOf(json_read::text(*it, "updatedAt")).value_or(created), false});
    }
    return entries;
}

QList<MailMessage> MessageService::mailFrom(const nlohmann::json& data)
{
    QList<MailMessage> mail;
    if (!data.is_array())
        return mail;
    for (const nlohmann::json& item : data) {
        // An item that is no record has nothing to show.
        if (!item.is_object())
            continue;
        // A missing title shows the fallback text.
        mail.append({json_read::text(item, "title", message_texts::kMailTitleFallback),
                     json_read::text(item, "date"), json_read::text(item, "body")});
    }
    return mail;
}

FeedbackOutcome MessageService::feedbackOutcome(const ApiResponse& response)
{
    // A post that got no reply was not delivered.
    if (response.status == 0)
        return FeedbackOutcome::NoReply;
    // Only 200 and 201 count as sent; any other status that got a reply is refused.
    return response.status == 200 || response.status == 201 ? FeedbackOutcome::Sent
                                                            : FeedbackOutcome::Refused;
}

QCoro::Task<std::optional<QList<ChatEntry>>> MessageService::loadChat()
{
    const ApiResponse response = co_await sendAs(HeaderVariant::Game, "GET", "/message/my", std::nullopt);
    QString why;
    const std::optional<nlohmann::json> data = listOf(response, &why);
    // Any failure gives nothing, and why is not logged here.
    if (!data)
        co_return std::nullopt;
    // The current time is taken as the chat is built and stands in for unreadable creation times.
    co_return chatEntriesFrom(*data, QDateTime::currentDateTime());
}

QCoro::Task<> MessageService::sendChat(QString text)
{
    nlohmann::ordered_json body{{"message", text.toStdString()}};
    co_await sendAs(HeaderVariant::Game, "POST", "/message", std::move(body));
}

QCoro::Task<std::optional<QList<MailMessage>>> MessageService::fetchMail()
{
    const ApiResponse response = co_await sendAs(HeaderVariant::Game, "GET", "/user/messages", std::nullopt);
    QString why;
    const std::optional<nlohmann::json> data = listOf(response, &why);
    if (data)
        co_return mailFrom(*data);
    // An empty why means a non-200 or unsuccessful reply, which shows as an empty box without a
    // log entry.
    if (why.isEmpty())
        co_return QList<MailMessage>();
    platform::logDebug(message_texts::kMailFetchErrorPrefix + why);
    co_return std::nullopt;
}

QCoro::Task<FeedbackOutcome> MessageService::postFeedback(QString userId, QString message,
                                                          QString contactName, QString contactPhone)
{
    // The image field is always sent, as an empty string.
    nlohmann::ordered_json body{{"userId", userId.toStdString()},
                                {"message", message.toStdString()},
                                {"contactName", contactName.toStdString()},
                                {"contactPhone", contactPhone.toStdString()},
                                {"image", ""}};
    // The backend files an authorised post as a chat message of that account: feedback goes
    // without the token.
    const ApiResponse response = co_await sendAs(HeaderVariant::Plain, "POST", "/message", std::move(body));
    co_return feedbackOutcome(response);
}
