#pragma once

#include <QString>
#include <QStringList>

// Texts of the splash, the landing screen with its dialogs, and the post-login loading screen.
namespace landing_texts {

// Splash status line.
inline const QString kSplashReady = QStringLiteral("အသင့်ဖြစ်ပါပြီ...");
inline const QString kSplashConnecting = QStringLiteral("ဆာဗာသို့ချိတ်ဆက်နေပါသည်...");
// Loading screen status line.
inline const QString kLoadingFetching = QStringLiteral("ဂိမ်းအချက်အလက်များရယူနေပါသည်...");

// Landing screen.
inline const QString kVersionLabel = QStringLiteral("v1.0.100");
inline const QString kPasswordSignIn = QStringLiteral("စကားဝှက်ဖြင့် Login");
inline const QString kQuickEntry = QStringLiteral("အမြန်ဝင်ပါ ။");
inline const QString kViberLabel = QStringLiteral("Viber");
inline const QString kTelegramLabel = QStringLiteral("Telegram");

// Warning (exit) dialog.
inline const QString kWarningTitle = QStringLiteral("ချက်ချင်း သတိပေးခြင်း");
inline const QString kExitMessage =
    QStringLiteral("ချစ်ခင်ပါသောလူကြီးမင်း၊ ဂိမ်းမှအနားယူတော့မည်ဆိုလျှင်\nသေချာပါတယ် ကိုနှိပ်ပေးပါ။");
inline const QString kConfirm = QStringLiteral("သေချာပါတယ်");
inline const QString kCancel = QStringLiteral("ပယ်ဖျက်ပါ");

// Internet error dialog.
inline const QString kInternetTitle = QStringLiteral("အင်တာနက် ပြတ်တောက်နေပါသည်");
inline const QString kInternetMessage =
    QStringLiteral("ကျေးဇူးပြု၍ အင်တာနက်ချိတ်ဆက်မှုကို\nပြန်လည်စစ်ဆေးပေးပါ။");
inline const QString kOk = QStringLiteral("အိုကေ");

// Sign-in and registration dialog.
inline const QString kSignInTitle = QStringLiteral("ဝင်ရောက်သည်");
inline const QString kRegisterTitle = QStringLiteral("အကောင့်မှတ်ပုံတင်ပါ");
inline const QString kUsernameLabel = QStringLiteral("အကောင့်နာမည်");
inline const QString kUsernameHintSignIn = QStringLiteral("4 မှ 12 ဂဏန်းများ");
inline const QString kUsernameHintRegister = QStringLiteral("4 မှ 12 အက္ခရာများနှင့်ဂဏန်းများ");
inline const QString kPasswordLabel = QStringLiteral("စကားဝှက်");
inline const QString kPasswordHintSignIn = QStringLiteral("8 မှ 16 ဂဏန်းများ");
inline const QString kPasswordHintRegister = QStringLiteral("8 မှ 16 အက္ခရာများနှင့်ဂဏန်းများ");
inline const QString kConfirmPasswordLabel = QStringLiteral("အတည်ပြုစကားဝှက်");
inline const QString kConfirmPasswordHint = QStringLiteral("8 မှ 16 အက္ခရာများနှင့်ဂဏန်းများ");
inline const QString kRememberMe = QStringLiteral("စကားဝှက်ကိုမှတ်ထားပါ");
inline const QString kForgotPassword = QStringLiteral("စကားဝှက်မေ့နေသလား");
inline const QString kToRegistration = QStringLiteral("အကောင့်မှတ်ပုံတင်ပါ");
inline const QString kBack = QStringLiteral("နောက်သို့");
inline const QString kEnterGame = QStringLiteral("ဂိမ်းထဲသို့ဝင်ပါ");
inline const QString kRegisterConfirm = QStringLiteral("သေချာပါတယ်");
inline const QString kLoading = QStringLiteral("Loading...");
inline const QString kPasswordsDiffer = QStringLiteral("စကားဝှက်နှစ်ခု မတူညီပါ");
inline const QChar kObscureChar = QChar(0x2022);

// A sign-in failure whose text holds one of these opens the internet dialog (case-sensitive).
inline const QStringList kInternetWords = {QStringLiteral("အင်တာနက်"), QStringLiteral("ချိတ်ဆက်မှု"),
                                           QStringLiteral("Internet")};

// Debug log prefixes of the contact links.
inline const QString kCouldNotLaunchLog = QStringLiteral("Could not launch ");
inline const QString kLaunchErrorLog = QStringLiteral("Launch Error: ");

} // namespace landing_texts

// Preferences of the sign-in dialog: only the remembered account name, never a password.
namespace landing_prefs {
inline const QString kRememberMe = QStringLiteral("remember_me");
inline const QString kSavedUsername = QStringLiteral("saved_username");
} // namespace landing_prefs
