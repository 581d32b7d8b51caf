/*
 * Fixed texts of the support desk: a greeting with the time shown beside it, a title used when a
 * mail has none, and the prefix put before mail fetch errors.
 */
#pragma once

#include <QString>

// The support desk's fixed texts.
namespace message_texts {
inline const QString kGreeting = QStringLiteral("မင်္ဂလာပါရှင်။ ဘာများကူညီပေးရမလဲရှင်။");
inline const QString kGreetingTime = QStringLiteral("07:39:19");
inline const QString kMailTitleFallback = QStringLiteral("အသိပေးချက်");
inline const QString kMailFetchErrorPrefix = QStringLiteral("Mail Fetch Error: ");
} // namespace message_texts
