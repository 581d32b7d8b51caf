#pragma once

#include <QString>

// The sign-in area's own texts, shared by the services, the sign-in state and their tests.
namespace auth_texts {
// Failure texts of the account requests when the reply carries no "message".
inline const QString kLoginFailed = QStringLiteral("Login failed");
inline const QString kRegistrationFailed = QStringLiteral("Registration failed");
inline const QString kGuestLoginFailed = QStringLiteral("Guest Login failed");
inline const QString kSessionExpired = QStringLiteral("Session expired");
inline const QString kServerError = QStringLiteral("Server error");
// A sign-in accepted after a logout began; never shown, as the sign-in state drops such replies.
inline const QString kSignedOutMeanwhile = QStringLiteral("Signed out while signing in");
inline const QString kBindBankFailed = QStringLiteral("ဘဏ်အကောင့် ချိတ်ဆက်ခြင်း မအောင်မြင်ပါ");
// Account binding answers with these instead of failing.
inline const QString kNoToken = QStringLiteral("No token");
inline const QString kUnknownError = QStringLiteral("Unknown Error");
inline const QString kConnectionError = QStringLiteral("Connection Error");
// The guest path never shows the backend's text: a slow connection while resuming the stored
// sign-in, or a poor line for everything else.
inline const QString kGuestSlowConnection = QStringLiteral("အင်တာနက် ချိတ်ဆက်မှု နှေးကွေးနေပါသည်။ ပြန်လည်ကြိုးစားပါ။");
inline const QString kGuestPoorLine = QStringLiteral("အင်တာနက် လိုင်းမကောင်းပါ။");
// Removed wherever it occurs in a failure text before the text is shown.
inline const QString kExceptionMarker = QStringLiteral("Exception: ");
// A secure store that refuses to read the machine's guest token.
} // namespace auth_texts

// Preferences of the sign-in state.
namespace auth_prefs {
// Followed by the account id: the avatar chosen on this machine for that account.
inline const QString kLocalAvatarPrefix = QStringLiteral("local_avatar_");
// Stored when no avatar could be picked: the shown avatar is left as it is.
inline const QString kDefaultAvatar = QStringLiteral("default");
} // namespace auth_prefs
