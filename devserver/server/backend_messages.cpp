/*
 * Handles the support routes: posting a message, listing an account's chat, and listing its mail.
 * A post with an Authorization header becomes a ChatItem on the caller's account. That item
 * carries a canned answer picked by keyword and the time the answer falls due, and resolveDue is
 * then called with the current time. A post without the header becomes a feedback record on the
 * backend and touches no account. Every read goes through caller, and a null result turns into
 * 401.
 */
#include "server/backend.h"

#include "core/devserver_texts.h"
#include "core/wallet_rules.h"

using nlohmann::json;

namespace {
// Messages and feedback fields are cut to this many characters. A 5000-character message is stored
// as its first 2000.
constexpr int kMaxText = 2000;
// Delay before the canned answer is due, outside test mode. A message posted at t ms gets
// replyAtMs t + 3000.
constexpr std::int64_t kReplyDelayMs = 3000;

// The support desk's automatic first answer, chosen by what the message is about.
const char* answerFor(const QString& message)
{
    // Matching runs on the lower-cased text, so the English keywords match in any case. The groups
    // are tried in order and the first match wins, so "withdraw my deposit" gets the withdraw
    // answer.
    const QString text = message.toLower();
    auto mentions = [&](std::initializer_list<const char*> words) {
        for (const char* word : words) {
            if (text.contains(QString::fromUtf8(word)))
                return true;
        }
        return false;
    };
    if (mentions({"ငွေထုတ်", "withdraw", "ထုတ်"}))
        return DevTexts::kChatWithdrawAnswer;
    if (mentions({"ငွေသွင်း", "deposit", "သွင်း", "topup", "top up"}))
        return DevTexts::kChatDepositAnswer;
    if (mentions({"free", "spin", "scatter", "wild", "ဖရီး"}))
        return DevTexts::kChatFreeSpinAnswer;
    if (mentions({"စကားဝှက်", "password", "အကောင့်", "account", "guest"}))
        return DevTexts::kChatAccountAnswer;
    return DevTexts::kChatDefaultAnswer;
}
} // namespace

BackendReply Backend::postMessage(const ApiRequest& request)
{
    const json body = bodyOf(request);
    // Trimming happens before the length cut, so leading spaces do not use up the 2000 characters.
    // A message of only spaces ends up empty and is refused below.
    const QString message = WalletRules::text(body, "message").trimmed().left(kMaxText);
    // The contract tells the two posts apart by the Authorization header alone: with one it is a
    // chat message of that account, without one anonymous feedback.
    const bool isFeedback = !request.authorization;
    // caller is asked only when a header is present. A header that names no live session yields
    // 401 and never falls back to feedback.
    Account* account = isFeedback ? nullptr : caller(request);
    if (!isFeedback && !account)
        return BackendReply::failure(401, DevTexts::kSessionExpired);
    // This check comes after the session check, so an expired session with an empty message is
    // told 401, not 400.
    if (message.isEmpty())
        return BackendReply::failure(400, DevTexts::kInvalidRequest);
    if (isFeedback) {
        // "userId" is only what the form claims; it is never shown in anyone's chat or mail.
        m_feedback.push_back(
            {{"message", message.toStdString()},
             {"claimedUserId", WalletRules::text(body, "userId").left(64).toStdString()},
             {"contactName", WalletRules::text(body, "contactName").left(kMaxText).toStdString()},
             {"contactPhone", WalletRules::text(body, "contactPhone").left(kMaxText).toStdString()},
             {"createdAt", isoUtc(now()).toStdString()}});
        return BackendReply::json(201, {{"success", true}});
    }
    ChatItem item;
    item.id = m_accounts.newId("m");
    item.message = message;
    item.createdAtMs = now();
    item.updatedAtMs = item.createdAtMs;
    // The answer is chosen now from the text of the message and kept in pendingReply together with
    // its due time. In test mode replyAtMs equals createdAtMs, so it is already due when
    // resolveDue runs just below.
    item.pendingReply = QString::fromUtf8(answerFor(message));
    item.replyAtMs = item.createdAtMs + (m_options.testMode ? 0 : kReplyDelayMs);
    account->chat.push_back(item);
    resolveDue(*account, now());
    return BackendReply::json(201, {{"success", true}});
}

BackendReply Backend::myMessages(const ApiRequest& request)
{
    Account* account = caller(request);
    if (!account)
        return BackendReply::failure(401, DevTexts::kSessionExpired);
    json list = json::array();
    // Chat is appended in posting order and walked in reverse, so the newest message comes first.
    for (auto it = account->chat.rbegin(); it != account->chat.rend(); ++it) {
        list.push_back({{"_id", it->id.toStdString()},
                        {"message", it->message.toStdString()},
                        {"reply", it->reply.toStdString()},
                        {"createdAt", isoUtc(it->createdAtMs).toStdString()},
                        {"updatedAt", isoUtc(it->updatedAtMs).toStdString()}});
    }
    return BackendReply::json(200, {{"success", true}, {"data", list}});
}

BackendReply Backend::mail(const ApiRequest& request)
{
    Account* account = caller(request);
    if (!account)
        return BackendReply::failure(401, DevTexts::kSessionExpired);
    json list = json::array();
    // Mail is listed in stored order, unlike chat and transactions, which are listed newest first.
    for (const MailItem& item : account->mail) {
        list.push_back({{"title", item.title.toStdString()},
                        {"date", item.date.toStdString()},
                        {"body", item.body.toStdString()}});
    }
    return BackendReply::json(200, {{"success", true}, {"data", list}});
}
