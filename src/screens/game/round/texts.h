#pragma once

#include <QString>

// The spin round's own texts: status lines, failure texts, debug-log prefixes and the fixed words
// its rules compare with.
namespace round_texts {
// Status lines.
inline const QString kNoFunds = QStringLiteral("သင့်တွင် အကြွေစေ့မလုံလောက်ပါ");
inline const QString kPlayingFreeSpins = QStringLiteral("Free Spin ကစားနေပါသည်...");
inline const QString kGoodLuck = QStringLiteral("ကံကောင်းပါစေ...");
inline const QString kServerSlow = QStringLiteral("ဆာဗာနှေးနေပါသည် — ခဏစောင့်ပြီး ထပ်ကြိုးစားပါ");
inline const QString kErrorOccurred = QStringLiteral("အမှားအယွင်းဖြစ်ပေါ်နေပါသည်");
inline const QString kTotalWinnings = QStringLiteral("စုစုပေါင်း အနိုင်ရရှိခြင်း");
inline const QString kTryAgain = QStringLiteral("နောက်တစ်ကြိမ် ကံစမ်းပါ");
inline const QString kWaitingForPrizes = QStringLiteral("ဆုငွေများကိုစောင့်မျှော်နေပါသည်");
inline const QString kFreeSpinSummaryStatus = QStringLiteral("FREE SPIN အနိုင်ရငွေ စုစုပေါင်း");
// Follows the number of free spins won during free spins.
inline const QString kRetriggeredSuffix = QStringLiteral(" FREE SPINS RETRIGGERED!");

// Failures of a reply the round cannot use.
inline const QString kInvalidGridData = QStringLiteral("Invalid Grid Data");
inline const QString kWildMultipliersNotAMap = QStringLiteral("Spin reply \"wildMultipliers\" is not a map");
inline const QString kGridColumnNotAList = QStringLiteral("Spin reply grid column is not a list");

// Debug-log lines and prefixes.
inline const QString kSpinErrorLog = QStringLiteral("Spin Error: ");
inline const QString kWatchdogLog = QStringLiteral("Spin watchdog: aborting spin session");
// Followed by the column, kTickWaitTarget and the target, kTickWaitGot and the count reached.
inline const QString kTickWaitTimeoutLog = QStringLiteral("Reel tick wait timeout col=");
inline const QString kTickWaitTarget = QStringLiteral(" target=");
inline const QString kTickWaitGot = QStringLiteral(" got=");

// Big-win overlay kinds.
inline const QString kBigWin = QStringLiteral("bigWin");
inline const QString kMegaWin = QStringLiteral("megaWin");
inline const QString kSuperWin = QStringLiteral("superWin");
} // namespace round_texts
