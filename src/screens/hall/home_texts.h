/*
 * Keeps the hall's visible strings as inline QString constants, shared by the home screen, the
 * game lobby and the guest binding dialog, so every file that includes the header sees one copy.
 */
#pragma once

#include <QString>

// The hall's own texts: the home screen, the game lobby and the guest binding dialog.
namespace home_texts {
// Drawn twice: shrunk into top bar cell 5, and under the plus sign on the deposit button.
inline const QString kTopUp = QStringLiteral("ဖြည့်ပါ");
inline const QString kCopySite = QStringLiteral("တရားဝင်ဆိုက်ကူးပါ");
// Painted in cell 10 in the balance's gold font, as fixed text rather than a live amount.
inline const QString kWithdrawCell = QStringLiteral("0");
inline const QString kLinkPrefix = QStringLiteral("Link - ");
inline const QString kLinkCopied = QStringLiteral("Link ကို Copy ကူးယူပြီးပါပြီ");
inline const QString kBindButton = QStringLiteral("အကောင့်ချည်မည်");
inline const QString kVipLine1 = QStringLiteral("VIP");
inline const QString kVipLine2 = QStringLiteral("Image");
// The service fallback stacks these two lines in one label sized to the wider of them.
inline const QString kServiceHours = QStringLiteral("၂၄ နာရီ");
inline const QString kService = QStringLiteral("ဝန်ဆောင်မှု");
inline const QString kWithdrawal = QStringLiteral("ထုတ်ယူခြင်း");
inline const QString kPlus = QStringLiteral("+");

// Game lobby.
inline const QString kNoGames = QStringLiteral("ဂိမ်းများ မရှိသေးပါ");
inline const QString kRefresh = QStringLiteral("Refresh");
inline const QString kNoRooms = QStringLiteral("ဤဂိမ်းအတွက် အခန်းများ ဖွင့်မထားသေးပါ။");

// Guest account binding.
inline const QString kBindTitle = QStringLiteral("အကောင့်အားချည်နှောင်သည်");
// The counts in these hints match kBindNameMin..kBindNameMax and
// kBindPasswordMin..kBindPasswordMax in home_style, so change them together.
inline const QString kNameHint = QStringLiteral("အကောင့်နာမည် (4-12 chars)");
inline const QString kPasswordHint = QStringLiteral("အကောင့်စကားဝှက် (8-16 chars)");
inline const QString kConfirmHint = QStringLiteral("စကားဝှက်အတည်ပြုခြင်း");
inline const QString kCancel = QStringLiteral("ပယ်ဖျက်မည်");
inline const QString kConfirm = QStringLiteral("သေချာပါတယ်");
inline const QString kNameLength = QStringLiteral("အကောင့်နာမည် 4 မှ 12 လုံးအကြားရှိရမည်");
inline const QString kPasswordLength = QStringLiteral("စကားဝှက် 8 မှ 16 လုံးအကြားရှိရမည်");
inline const QString kPasswordsDiffer = QStringLiteral("စကားဝှက်များ မတူညီပါ");
inline const QString kBindSucceeded = QStringLiteral("ချည်နှောင်ခြင်း အောင်မြင်ပါသည်!");
} // namespace home_texts
