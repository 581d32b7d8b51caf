/*
 * Holds every text the development backend sends, as compile-time constants grouped by topic:
 * English failures of the transport and protocol, then Burmese lines for accounts, the wallet,
 * games and seats, chat answers and mailbox letters. Each member is a static constexpr pointer to
 * a string literal, which makes it implicitly inline, so it needs no definition elsewhere and
 * every use shares the one literal. The struct has no state and no behaviour; callers pick a
 * member by name and send its text.
 */
#pragma once

// Every text the development backend sends. The Burmese ones reach the player (snack bars and
// dialog lines of the client); several repeat the client's own check texts on purpose, so a
// refusal reads the same whichever side made it.
struct DevTexts final {

    // The English group covers failures of the request itself rather than of game or wallet rules.
    // It is plain ASCII, so it reads the same whether a caller treats the bytes as UTF-8 or
    // Latin-1.
    static constexpr const char* kSessionExpired = "Session expired";
    static constexpr const char* kNotFound = "Not found";
    static constexpr const char* kMethodNotAllowed = "Method not allowed";
    static constexpr const char* kInvalidRequest = "Invalid request";
    static constexpr const char* kServerError = "Server error";
    static constexpr const char* kBodyTooLarge = "Request too large";
    static constexpr const char* kHeadersTooLarge = "Request headers too large";
    static constexpr const char* kLengthRequired = "Content-Length required";
    // A write that the database refused; nothing of the request was kept.
    static constexpr const char* kStorageUnavailable = "Service unavailable, please try again";

    // Accounts
    static constexpr const char* kNameAndPasswordRequired = "အကောင့်နာမည်နှင့် စကားဝှက် ထည့်ပါ";
    // The non-ASCII literals keep their exact bytes only when the compiler reads the source and
    // emits string literals as UTF-8. A different source or execution character set would change
    // what the client receives.
    static constexpr const char* kNameTaken = "ဤအကောင့်နာမည်ကို အသုံးပြုပြီးဖြစ်ပါသည်";
    // The bounds 4 and 12 are written into the text itself and do not follow any check. If a limit
    // changes, this line must be edited along with it, and the same goes for 8 and 16 in the next
    // line.
    static constexpr const char* kBindNameLength = "အကောင့်နာမည် 4 မှ 12 လုံးအကြားရှိရမည်";
    static constexpr const char* kBindPasswordLength = "စကားဝှက် 8 မှ 16 လုံးအကြားရှိရမည်";
    static constexpr const char* kBadName = "အကောင့်နာမည် မမှန်ကန်ပါ";
    static constexpr const char* kAlreadyBound = "ဤအကောင့်ကို ချည်နှောင်ပြီးဖြစ်ပါသည်";

    // Wallet
    static constexpr const char* kEnterAmount = "ပမာဏ ထည့်ပါ";
    static constexpr const char* kAmountTooLarge = "ပမာဏ များလွန်းပါသည်";
    // The minimum amount is spelled out in Myanmar digits inside the text. A changed withdrawal
    // limit needs this string and the matching chat and mail texts edited by hand.
    static constexpr const char* kWithdrawMinimum = "အနည်းဆုံး ၁၀၀၀၀ ကျပ် ထုတ်ယူနိုင်ပါသည်";
    static constexpr const char* kNotEnoughPoints = "Point မလုံလောက်ပါ";
    static constexpr const char* kBindBankFirst = "ကျေးဇူးပြု၍ ဘဏ်ကတ်ချိတ်ဆက်ပါ";
    static constexpr const char* kWithdrawTargetMismatch = "ချိတ်ဆက်ထားသော ဘဏ်အကောင့်နှင့် မကိုက်ညီပါ";
    static constexpr const char* kBadPaymentMethod = "ငွေပေးချေမှုနည်းလမ်း မမှန်ကန်ပါ";
    static constexpr const char* kBadTransferNote = "လုပ်ငန်းစဉ်နံပါတ် မမှန်ကန်ပါ";
    static constexpr const char* kDepositReceived = "ငွေသွင်းတောင်းဆိုမှု လက်ခံရရှိပါပြီ";
    static constexpr const char* kWithdrawReceived = "ငွေထုတ်တောင်းဆိုမှု လက်ခံရရှိပါပြီ";
    static constexpr const char* kChooseBank = "ကျေးဇူးပြု၍ ဘဏ်တစ်ခုရွေးချယ်ပါ";
    static constexpr const char* kEnterNameAndNumber = "အမည်နှင့် အကောင့်နံပါတ် ထည့်သွင်းပါ";
    static constexpr const char* kBankFieldTooLong = "အမည် သို့မဟုတ် အကောင့်နံပါတ် ရှည်လွန်းပါသည်";
    static constexpr const char* kBankBound = "ဘဏ်အကောင့် ချိတ်ဆက်ခြင်း အောင်မြင်ပါသည်";

    // Games and seats
    static constexpr const char* kGameNotFound = "ဂိမ်းကို ရှာမတွေ့ပါ";
    static constexpr const char* kGameClosed = "ဤဂိမ်းကို ခေတ္တပိတ်ထားပါသည်";
    static constexpr const char* kBadBet = "လောင်းကြေး မမှန်ကန်ပါ";
    static constexpr const char* kSeatTaken = "ဤခုံတွင် ကစားသူရှိနေပါသည်";

    // Customer service: automatic answers to chat messages, chosen by keyword.
    static constexpr const char* kChatDepositAnswer =
        "ငွေသွင်းရန် ငွေသွင်းခလုတ်ကိုနှိပ်ပြီး ပြထားသော အကောင့်သို့ ငွေလွှဲပါ။ လုပ်ငန်းစဉ်နံပါတ် နောက်ဆုံး ၅ လုံးကို "
        "ထည့်ပေးပါ။ Admin အတည်ပြုပြီးပါက Point ထည့်ပေးပါမည်ရှင်။";
    // Each long answer is split into adjacent literals that the compiler joins into one string.
    // The join adds no space or newline, so any space needed at a break must sit inside one of the
    // pieces.
    static constexpr const char* kChatWithdrawAnswer =
        "ငွေထုတ်ရန် ဘဏ်အကောင့် ချိတ်ဆက်ထားရပါမည်။ ၁၀၀၀၀ ကျပ်မှ စတင်ထုတ်ယူနိုင်ပြီး လက်ကျန်ငွေ ၁၀၀၀ ကျပ် "
        "ချန်ထားပေးပါရှင်။";
    static constexpr const char* kChatFreeSpinAnswer =
        "Scatter ၃ ခုနှင့်အထက် ပေါ်ပါက Free Spin ရရှိပါမည်။ Free Spin အတွင်း Wild များတွင် ၂ဆ၊ ၃ဆ၊ ၅ဆ "
        "အဆများ ပါဝင်ပါသည်ရှင်။";
    static constexpr const char* kChatAccountAnswer =
        "ဧည့်သည်အကောင့်ကို အကောင့်ချည်နှောင်ခြင်းဖြင့် အကောင့်နာမည်နှင့် စကားဝှက် သတ်မှတ်နိုင်ပါသည်ရှင်။";
    static constexpr const char* kChatDefaultAnswer =
        "ဆက်သွယ်ပေးသည့်အတွက် ကျေးဇူးတင်ပါသည်။ ဝန်ဆောင်မှုကိုယ်စားလှယ်မှ မကြာမီ ပြန်လည်ဖြေကြားပေးပါမည်ရှင်။";

    // Mail every account finds in its box.
    static constexpr const char* kMailWelcomeTitle = "ကြိုဆိုပါသည်";
    // The mail constants come in title and body pairs that share a topic name. Adding a letter
    // means adding both halves.
    static constexpr const char* kMailWelcomeBody =
        "ကစားခန်းမမှ နွေးထွေးစွာ ကြိုဆိုပါသည်။ ဂိမ်းတစ်ခုကိုရွေးပြီး အခန်းနှင့် စက်ကို ရွေးချယ်ကာ ကံစမ်းနိုင်ပါပြီ။ "
        "အကူအညီလိုပါက Customer Service သို့ အချိန်မရွေး ဆက်သွယ်ပါရှင်။";
    static constexpr const char* kMailDepositTitle = "ငွေသွင်းခြင်း လမ်းညွှန်";
    static constexpr const char* kMailDepositBody =
        "ငွေသွင်းခလုတ်မှ ငွေလက်ခံအကောင့်ကို ရွေးပြီး ငွေလွှဲပါ။ လုပ်ငန်းစဉ်နံပါတ် နောက်ဆုံး ၅ လုံးကို ထည့်ပြီး "
        "တောင်းဆိုမှု ပို့ပါ။ Admin အတည်ပြုပြီးသည်နှင့် Point များ ရောက်ရှိပါမည်။";
    static constexpr const char* kMailWithdrawTitle = "ငွေထုတ်ယူခြင်း စည်းကမ်းများ";
    static constexpr const char* kMailWithdrawBody =
        "ငွေမထုတ်မီ ဘဏ်အကောင့် ချိတ်ဆက်ပါ။ တစ်ကြိမ်လျှင် အနည်းဆုံး ၁၀၀၀၀ ကျပ် ထုတ်ယူနိုင်ပြီး လက်ကျန်ငွေ ၁၀၀၀ "
        "ကျပ် ချန်ထားပေးပါ။ (ဥပမာ - ၁၁၀၀၀ ကျပ်ရှိလျှင် ၁၀၀၀၀ ကျပ် ထုတ်ယူနိုင်ပါသည်)";
    static constexpr const char* kMailFreeSpinTitle = "Free Spin နှင့် Wild အဆများ";
    // This letter quotes free-spin counts as fixed text, so it does not follow any change to the
    // award table.
    static constexpr const char* kMailFreeSpinBody =
        "Scatter ၃ ခု ပေါ်လျှင် Free Spin ၈ ကြိမ်၊ ၄ ခု ပေါ်လျှင် ၁၂ ကြိမ်၊ ၅ ခု ပေါ်လျှင် ၁၅ ကြိမ် ရရှိပါမည်။ "
        "Free Spin အတွင်း Wild တိုင်းတွင် အဆများ ပါဝင်ပြီး Scatter ၂ ခုဖြင့်ပင် ထပ်မံရရှိနိုင်ပါသည်။";
};
