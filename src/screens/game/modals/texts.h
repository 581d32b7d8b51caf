#pragma once

#include <QString>

// The texts of the game screen's settings and paytable modals and its exit dialog.
namespace modal_texts {

inline const QString kSettingsTitle = QStringLiteral("Menu Settings");
// "background music", "sound effects"
inline const QString kMusicLabel = QStringLiteral("နောက်ခံတေးဂီတ");
inline const QString kEffectsLabel = QStringLiteral("အထူးပြုလုပ်ချက်အသံ");
inline const QString kSwitchOn = QStringLiteral("ON");
inline const QString kSwitchOff = QStringLiteral("OFF");

// "no picture has been added", "no picture", "back to the game"
inline const QString kNoPages = QStringLiteral("ပုံ မထည့်သွင်းထားပါ");
inline const QString kMissingPage = QStringLiteral("ပုံမရှိပါ");
inline const QString kBackToGame = QStringLiteral("ဂိမ်းသို့ပြန်သွားပါ");

// "notice", "do you want to leave the game?", "I'm sure", "cancel"
inline const QString kExitTitle = QStringLiteral("ချက်ချင်း သတိပေးခြင်း");
inline const QString kExitQuestion = QStringLiteral("ဂိမ်းမှထွက်လိုပါသလား။");
inline const QString kExitConfirm = QStringLiteral("သေချာပါတယ်");
inline const QString kExitCancel = QStringLiteral("ပယ်ဖျက်ပါ");

} // namespace modal_texts
