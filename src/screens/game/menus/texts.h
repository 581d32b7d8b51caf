#pragma once

#include <QString>

// The texts of the game screen's menus and side panel.
namespace menu_texts {

// The auto-spin menu's labels.
inline const QString kEndless = QStringLiteral("∞");
inline const QString kEndlessFast = QStringLiteral("∞ + FAST");

// "payout table", "settings"
inline const QString kPaytableEntry = QStringLiteral("ငွေပေးချေမှု");
inline const QString kSettingsEntry = QStringLiteral("အသုံးပြုပြင်ဆင်ရန်အချက်များ");

// "playing with the main account", "playing with the Free Game account"
inline const QString kMainWalletNotice = QStringLiteral("မူလငွေစာရင်းဖြင့် ကစားပါမည်");
inline const QString kFreeWalletNotice = QStringLiteral("Free Game ငွေစာရင်းဖြင့် ကစားပါမည်");

} // namespace menu_texts
