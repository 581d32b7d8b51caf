#pragma once

#include <QString>

namespace game_card_texts {
inline const QString kHot = QStringLiteral("HOT");
inline const QString kNew = QStringLiteral("NEW");
inline const QString kSlotEmoji = QStringLiteral("🎰");
inline const QString kControllerEmoji = QStringLiteral("🎮");
} // namespace game_card_texts
