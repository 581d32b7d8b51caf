/*
 * User-facing strings and a few keys for the money dialogs, grouped by dialog. Each inline
 * variable gives one shared QString for the whole program rather than a copy per translation unit.
 * The dialogs refer to them only by constant name, so changing a wording touches no code.
 */
#pragma once

#include <QString>

// What the deposit, withdraw, withdraw record, bind-bank and deposit result dialogs say.
namespace money_texts {

// Deposit.
inline const QString kDepositTitle = QStringLiteral("ဖြည့်ပါ");
inline const QString kTransferTitle = QStringLiteral("ငွေလွှဲအချက်အလက်");
inline const QString kNoDepositAccounts = QStringLiteral("ငွေဖြည့်သွင်းရန် ဘဏ်အကောင့်များ မရှိသေးပါ။");
inline const QString kTopUpTo = QStringLiteral(" သို့ ငွေဖြည့်ပါ");
inline const QString kAmountHint = QStringLiteral("ပမာဏထည့်ပါ");
inline const QString kThatsRight = QStringLiteral("သေချာပါတယ်");
inline const QString kEnterAmount = QStringLiteral("ပမာဏ ထည့်ပါ");
inline const QString kTransferInstruction =
    QStringLiteral("အောက်ပါအကောင့်သို့ ငွေလွှဲပြီးနောက် လုပ်ငန်းစဉ်အမှတ် ၅ လုံးကို ထည့်သွင်းပေးပါ။");
inline const QString kCopy = QStringLiteral("Copy");
inline const QString kCopied = QStringLiteral("အကောင့်နံပါတ် Copy ကူးယူပြီးပါပြီ");
inline const QString kTransferHint = QStringLiteral("လုပ်ငန်းစဉ် နောက် ၅လုံး ထည့်ပါ");
inline const QString kBack = QStringLiteral("နောက်သို့");
inline const QString kConfirm = QStringLiteral("အတည်ပြုပါ");
inline const QString kTransferTooShort = QStringLiteral("လုပ်ငန်းစဉ် နောက် ၅လုံး အနည်းဆုံး ထည့်ပါ");
// Ends in a space, so text appended to it stays separated.
inline const QString kNotePrefix = QStringLiteral("Trx: ");
inline const QString kDepositSent =
    QStringLiteral("✅ ငွေသွင်းတောင်းဆိုမှု ပို့ပြီးပါပြီ! Admin အတည်ပြု/ငြင်းပယ်ပြီးမှ အသိပေးပါမည်");
// The withdraw dialog shows this when a failed request brings no error text from the wallet
// provider.
inline const QString kFailed = QStringLiteral("မအောင်မြင်ပါ");
inline const QString kMissingField = QStringLiteral("-");

// Withdraw.
inline const QString kWithdrawTitle = QStringLiteral("ထုတ်ယူခြင်း");
// Shown as the whole withdraw page when the server allows none of the built-in methods.
inline const QString kWithdrawClosed = QStringLiteral("ငွေထုတ်ယူရန် စနစ်များ ခေတ္တပိတ်ထားပါသည်။");
// Label of the single tab button; clicking it only plays the tap sound.
inline const QString kBankCardTab = QStringLiteral("ဘဏ်ကတ်");
inline const QString kMoneyLabel = QStringLiteral("ငွေ");
// kRecordTitle holds the same text, so the record button and the record dialog's title match.
inline const QString kWithdrawRecordButton = QStringLiteral("ငွေထုတ်မှတ်တမ်း");
inline const QString kBankLabel = QStringLiteral("ဘဏ်");
// Bank-row text, drawn dimmed and not bold, while no account number is bound.
inline const QString kNoBoundAccount = QStringLiteral("အကောင့်အမည်နှင့်အမှတ်မရှိပါ");
inline const QString kBindBankButton = QStringLiteral("ဘဏ်ကတ်ချိတ်ဆက်ခြင်း");
// kWithdrawNotice1 and kWithdrawNotice2 are joined with a line break into one centred notice.
inline const QString kWithdrawNotice1 = QStringLiteral("10000 ကျပ်မှစ၍ငွေထုတ်ယူနိုင်ပြီး အနည်းဆုံးလက်ကျန်ငွေ 1000");
inline const QString kWithdrawNotice2 = QStringLiteral("ကျပ် ထားရှိရမည်။");
inline const QString kWithdrawAmountHeading = QStringLiteral("ငွေထုတ်ပမာဏ");
// Label of the button that fills the amount with the balance rounded down.
inline const QString kMaximum = QStringLiteral("အကြီးဆုံး");
// Also the busy send button's stored text, put back each time it stops being busy.
inline const QString kSend = QStringLiteral("လွှဲမည်");
// checkWithdraw's message for a positive amount below kMinimumWithdraw.
inline const QString kBelowMinimum = QStringLiteral("အနည်းဆုံး ၁၀၀၀၀ ကျပ် ထုတ်ယူနိုင်ပါသည်");
// checkWithdraw's message when the amount exceeds the balance.
inline const QString kNotEnoughPoints = QStringLiteral("Point မလုံလောက်ပါ");
// checkWithdraw's message when no account number is bound; this check runs last.
inline const QString kPleaseBind = QStringLiteral("ကျေးဇူးပြု၍ ဘဏ်ကတ်ချိတ်ဆက်ပါ");
// Shown on the window's message bar after the frame has closed.
inline const QString kWithdrawSent = QStringLiteral("✅ ငွေထုတ်တောင်းဆိုမှု ပို့ပြီးပါပြီ!");
// Spaces on both sides; placed between the bank's name and the account number in the bank row.
inline const QString kBoundSeparator = QStringLiteral(" : ");
// Last fallback of WithdrawDialog::methodId, used with no bound bank and no allowed methods; it
// equals the first table row's id.
inline const QString kDefaultMethodId = QStringLiteral("kpay");

// Withdraw record.
inline const QString kRecordTitle = QStringLiteral("ငွေထုတ်မှတ်တမ်း");
inline const QString kHeadTime = QStringLiteral("အချိန်");
inline const QString kHeadCode = QStringLiteral("ငွေလွှဲကုဒ်နံပါတ်");
inline const QString kHeadAmount = QStringLiteral("ငွေပမာဏ");
inline const QString kHeadTransfer = QStringLiteral("ငွေလွှဲထုတ်ယူခြင်း");
inline const QString kHeadStatus = QStringLiteral("အခြေအနေ");
inline const QString kHeadOperation = QStringLiteral("လည်ပတ်");
inline const QString kNoRecords = QStringLiteral("မှတ်တမ်း မရှိသေးပါ");
inline const QString kRecordsPerDay = QStringLiteral("တစ်နေ့မှာလျှင်မှတ်တမ်း ၅ ခုအထိ");
inline const QString kNextPage = QStringLiteral("နောက်စာမျက်နှာ");
inline const QString kPreviousPage = QStringLiteral("ရှေ့စာမျက်နှာ");

// Bind bank account.
inline const QString kBindBankTitle = QStringLiteral("ဘဏ်ကတ်နှင့် ချိတ်ဆက်ပါ");
inline const QString kNameLabel = QStringLiteral("နာမည်");
inline const QString kAccountNameHint = QStringLiteral("အကောင့်နာမည်ဖြည့်ပါ");
inline const QString kAccountLabel = QStringLiteral("ဘဏ်ကတ်အကောင့်");
inline const QString kAccountNumberHint = QStringLiteral("ကျေးဇူးပြု၍အကောင့်နံပါတ်ပေးပါ");
inline const QString kDataCardNotice = QStringLiteral(
    "ကျေးဇူးပြု၍ ဒေတာကတ်ကိုသုံးပါ။ ခလုတ်အကတ်မသုံးပါနှင့်။ ခလုတ်အကတ်သည်ပုံမှန်ငွေလက်ခံနိုင်ခြင်းမရှိပါ");
inline const QString kNextStep = QStringLiteral("နောက်တဆင့်");
inline const QString kEnterNameAndNumber = QStringLiteral("အမည်နှင့် အကောင့်နံပါတ် ထည့်သွင်းပါ");
inline const QString kChooseBankKind = QStringLiteral("ကျေးဇူးပြု၍ ဘဏ်အမျိုးအစားကို ရွေးချယ်ပါ");
inline const QString kNoAllowedBanks = QStringLiteral("Admin မှ ခွင့်ပြုထားသော ဘဏ်များ မရှိသေးပါ။");
inline const QString kSave = QStringLiteral("သိမ်းမည်");
inline const QString kChooseBank = QStringLiteral("ကျေးဇူးပြု၍ ဘဏ်တစ်ခုရွေးချယ်ပါ");
inline const QString kBindSucceeded = QStringLiteral("ဘဏ်အကောင့် ချိတ်ဆက်ခြင်း အောင်မြင်ပါသည်");
inline const QString kBindFailed = QStringLiteral("ချိတ်ဆက်ခြင်း မအောင်မြင်ပါ");

// Deposit result.
inline const QString kDepositApproved = QStringLiteral("✅ ငွေသွင်း အောင်မြင်ပါပြီ!");
inline const QString kDepositRejected = QStringLiteral("❌ ငွေသွင်းတောင်းဆိုမှု ငြင်းပယ်ခံရပါသည်");
// Camel-case identifiers rather than display text.
inline const QString kSuccessAnimKey = QStringLiteral("depositSuccessAnimUrl");
inline const QString kFailAnimKey = QStringLiteral("depositFailAnimUrl");
// Ends in a space, so the error text appended after it stays separated.
inline const QString kPollErrorLog = QStringLiteral("Deposit poll error: ");

} // namespace money_texts
