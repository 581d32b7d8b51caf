#pragma once

#include <QString>

// The game screen engine's own texts and debug-log prefixes.
namespace game_play_texts {
// The bottom bar's line while nothing happens ("waiting for prizes").
inline const QString kWaitingForPrizes = QStringLiteral("ဆုငွေများကိုစောင့်မျှော်နေပါသည်");
// The family the game's own font is registered under.
inline const QString kCustomFontFamily = QStringLiteral("CustomGameFont");

inline const QString kBigWinType = QStringLiteral("bigWin");

inline const QString kAudioCreationErrorLog = QStringLiteral("Audio player creation error: ");
} // namespace game_play_texts
