#pragma once

#include <QString>
#include <QStringList>

// Texts of the customer-service, settings, profile, avatar and VIP dialogs.
namespace service_texts {
// Customer service.
inline const QString kServiceTitle = QStringLiteral("ဖောက်သည် ဝန်ဆောင်မှုကိုဆက်သွယ်ပါ");
inline const QStringList kTabTitles = {QStringLiteral("အမေးများသောမေးခွန်းများ"),
                                       QStringLiteral("အွန်လိုင်းဝန်ဆောင်မှုစင်တာ"),
                                       QStringLiteral("အကြံပြုချက်များကိုတင်ပြပါ"), QStringLiteral("မေးလ်")};
inline const QStringList kFaqLines = {QStringLiteral("ဗမာငွေ ကစားယူရန်ပမာဏသည်"),
                                      QStringLiteral("လူကြီးမင်း၏အကောင့်ထဲမှငွေ"),
                                      QStringLiteral("ထုတ်ယူပါက အနည်းဆုံး"),
                                      QStringLiteral("လက်ကျန်ငွေ ၁၀၀၀ကျပ်ချန်ပြီး"),
                                      QStringLiteral("၁၀၀၀၀ကျပ်မှစတင်၍ ငွေထုတ်ယူ"),
                                      QStringLiteral("နိုင်ပါတယ်ရှင် (ဥပမာ -"),
                                      QStringLiteral("၁၁၀၀၀ကျပ်ရှိလျှင် ၁၀၀၀ ချန်ပြီး"),
                                      QStringLiteral("၁၀၀၀၀ကျပ် ထုတ်ယူနိုင်ပါတယ်"),
                                      QStringLiteral("ရှင်) အဆင်မပြေမှုများရှိပါက"),
                                      QStringLiteral("၂၄နာရီဝန်ဆောင်မှုပေးသော"),
                                      QStringLiteral("Customer Service သို့ အချိန်မရွေး"),
                                      QStringLiteral("ဆက်သွယ်မေးမြန်းနိုင်ပါတယ်ရှင်"),
                                      QStringLiteral("အားပေးမှုကိုအထူးကျေးဇူးတင်ပါ"),
                                      QStringLiteral("တယ်ရှင်")};
inline const QString kContactOnline = QStringLiteral("အွန်လိုင်းဝန်ဆောင်မှုနှင့် ဆက်သွယ်ပါ");
inline const QString kFeedbackPrompt = QStringLiteral("လူကြီးမင်း၏အကြံပြုချက်များကို ရေးသားပေးပါ (စကားလုံး ၂၀၀အထိ)");
inline const QString kFeedbackHint = QStringLiteral("ရေးသားရန်...");
inline const QString kPhotoUpload = QStringLiteral("ဓာတ်ပုံတင်ခြင်း  ");
inline const QString kAddPhoto = QStringLiteral("ဓာတ်ပုံထည့်ရန်");
inline const QString kActualName = QStringLiteral("နာမည်အမှန်");
inline const QString kContact = QStringLiteral("ဆက်သွယ်ရန်");
inline const QString kSubmit = QStringLiteral("တင်ပေးပါ");
inline const QString kFeedbackEmpty = QStringLiteral("အကြံပြုချက်များကို ရေးသားပေးပါ");
inline const QString kFeedbackSent = QStringLiteral("အောင်မြင်စွာ တင်သွင်းပြီးပါပြီ");
inline const QString kFeedbackFailed = QStringLiteral("အမှားအယွင်းဖြစ်ပေါ်နေပါသည်");
// Chat and mail.
inline const QString kChatHint = QStringLiteral("ဤနေရာမှာမေးခွန်းများကိုရေးထည့်ပေးပါ..");
inline const QString kChatPhoto = QStringLiteral("ဓာတ်ပုံ");
inline const QString kChatSend = QStringLiteral("ပို့ပါ");
inline const QString kMailEmpty = QStringLiteral("စာတိုက်ပုံးလွတ်နေပါသည်");
// Settings.
inline const QString kSettingsTitle = QStringLiteral("ဖွဲ့စည်းပုံ");
inline const QString kMusic = QStringLiteral("တေးသံသီချင်း");
inline const QString kSound = QStringLiteral("တေးသံ");
inline const QString kEffects = QStringLiteral("အထူးသက်ရောက်မှု");
inline const QString kNotices = QStringLiteral("ကြော်ငြာချက်");
inline const QString kOn = QStringLiteral("ON");
inline const QString kOff = QStringLiteral("OFF");
inline const QString kVersion = QStringLiteral("v1.0.100");
// Profile and avatar.
inline const QString kProfileTitle = QStringLiteral("ကိုယ်ပိုင်သတင်းအချက်အလက်များ");
inline const QString kChangeAvatar = QStringLiteral("သင်၏ပရိုဖိုင်ကိုပြောင်းလဲရန်");
inline const QString kNameLabel = QStringLiteral("အမည်");
inline const QString kIdLabel = QStringLiteral("ID");
inline const QString kAccountLabel = QStringLiteral("အကောင့်နာမည်");
inline const QString kAccountPlaceholder = QStringLiteral("Unbound**");
inline const QString kNameCopied = QStringLiteral("အမည်ကို Copy ကူးယူပြီးပါပြီ");
inline const QString kIdCopied = QStringLiteral("ID ကို Copy ကူးယူပြီးပါပြီ");
inline const QString kAccountCopied = QStringLiteral("အကောင့်နာမည်ကို Copy ကူးယူပြီးပါပြီ");
inline const QString kVipBenefits = QStringLiteral("VIP အကျိုးကျေးဇူးများ");
inline const QString kLogout = QStringLiteral("ဂိမ်းကနေထွက်ပါ");
inline const QString kAvatarTitle = QStringLiteral("PROFILE အရွေးချယ်ရန်");
inline const QString kNoAvatars = QStringLiteral("Admin မှ ပုံများ ထည့်သွင်းထားခြင်း မရှိသေးပါ");
// VIP.
inline const QString kVipLevel = QStringLiteral("VIP 1");
inline const QString kVipNext = QStringLiteral("VIP 2");
inline const QString kVipSubtitle = QStringLiteral("ပိုမိုကောင်းမွန်သော အကျိုးခံစားခွင့်များ");
inline const QString kVipExp = QStringLiteral("350 / 1000 EXP");
inline const QStringList kVipBenefitRows = {QStringLiteral("ငွေထုတ်ယူမှု ပိုမိုမြန်ဆန်ခြင်း"),
                                            QStringLiteral("နေ့စဉ် အခမဲ့ Bonus (Coming Soon)"),
                                            QStringLiteral("VIP သီးသန့် Customer Service")};
inline const QString kVipUpgrade = QStringLiteral("အဆင့်မြှင့်တင်မှု မကြာမီလာမည်");
} // namespace service_texts
