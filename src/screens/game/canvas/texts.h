#pragma once

#include <QString>

// The texts the game screen's canvas and bars show.
namespace canvas_texts {

inline const QString kFreeSpinsTitle = QStringLiteral("FREE SPINS");
// " kyat", after the credit in Myanmar mode.
inline const QString kKyatUnit = QStringLiteral(" ကျပ်");
inline const QString kDollar = QStringLiteral("$");
inline const QString kMyanmarZero = QStringLiteral("၀");
inline const QString kWesternZero = QStringLiteral("$0");

// "total bet"
inline const QString kTotalBet = QStringLiteral("စုစုပေါင်းလောင်းကြေး");
inline const QString kTimes = QStringLiteral(" x ");
inline const QString kCoinSuffix = QStringLiteral("C");
inline const QString kMinus = QStringLiteral("−");
inline const QString kPlus = QStringLiteral("+");

// "free spins", "ready"
inline const QString kFreeSpinsMM = QStringLiteral("အခမဲ့လှည့်ခွင့်");
inline const QString kReady = QStringLiteral("အသင့်ဖြစ်ပါပြီ");

// "maximum" over "bet"
inline const QString kMaxBetTop = QStringLiteral("အများဆုံး");
inline const QString kMaxBetBottom = QStringLiteral("လောင်းကြေး");

inline const QString kFreeSpin = QStringLiteral("FREE SPIN");
// "stop", "spin"
inline const QString kStop = QStringLiteral("ရပ်မည်");
inline const QString kSpin = QStringLiteral("လှည့်ပါ");
inline const QString kLeftOpen = QStringLiteral("(");
inline const QString kLeftClose = QStringLiteral(" LEFT)");
inline const QString kAuto = QStringLiteral("AUTO ");
inline const QString kEndless = QStringLiteral("∞");
inline const QString kHoldForAuto = QStringLiteral("Hold for Auto");
inline const QString kSpinFallback = QStringLiteral("SPIN");

// "you do not have enough coins"
inline const QString kNoFunds = QStringLiteral("သင့်တွင် အကြွေစေ့မလုံလောက်ပါ");

// Overlay keys and types.
inline const QString kAwardKey = QStringLiteral("fs_award_");
inline const QString kBigWinKey = QStringLiteral("big_win_");
inline const QString kSummaryKey = QStringLiteral("fs_summary_");
inline const QString kSummaryScatterKey = QStringLiteral("fs_summary_scatter_");
inline const QString kScatterType = QStringLiteral("scatter");
inline const QString kSummaryType = QStringLiteral("freeSpinSummary");
inline const QString kSuperWinType = QStringLiteral("superWin");
inline const QString kMegaWinType = QStringLiteral("megaWin");

// A text colour setting that names a picture to fill the amount with begins with one of these.
inline const QString kHttpPrefix = QStringLiteral("http");
inline const QString kSitePathPrefix = QStringLiteral("/");
inline const QString kEmbeddedPicturePrefix = QStringLiteral("data:image");

} // namespace canvas_texts
