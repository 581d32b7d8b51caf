#pragma once

#include <QString>
#include <QStringList>

// The game screen's own texts and the fixed markers its rules look for.
namespace game_texts {
// Myanmar digits 0 to 9, for games whose money is shown that way.
inline const QStringList kMyanmarDigits = {
    QStringLiteral("၀"), QStringLiteral("၁"), QStringLiteral("၂"), QStringLiteral("၃"), QStringLiteral("၄"),
    QStringLiteral("၅"), QStringLiteral("၆"), QStringLiteral("၇"), QStringLiteral("၈"), QStringLiteral("၉")};
// Sample credit used when a game names none; it has no Myanmar digit.
inline const QString kDefaultDummyCredit = QStringLiteral("100000");

// Media addresses: an upload reference names a file after this marker.
inline const QString kUploadMarker = QStringLiteral("play-audio?f=");
inline const QString kUploadsPath = QStringLiteral("/api/uploads/");
inline const QString kDataImagePrefix = QStringLiteral("data:image");

// A reel cell without a symbol or without a picture shows the slot-machine sign.
inline const QString kSlotMachineGlyph = QStringLiteral("🎰");
// Frame animations and pictures of the reel cells, by position.
inline const QString kCellAnimationKey = QStringLiteral("anim_player_");
inline const QString kCellNetworkImageKey = QStringLiteral("img_net_");
inline const QString kCellMemoryImageKey = QStringLiteral("img_mem_");
inline const QString kCellBackgroundKey = QStringLiteral("img_bg_");
inline const QString kCellCurtainKey = QStringLiteral("curtain_");
inline const QString kHttpPrefix = QStringLiteral("http");
// The win animations over the reels and the multiplier badges, by game, cell or column.
inline const QString kNormalWinOverlayKey = QStringLiteral("win_anim_overlay_");
inline const QString kFullBodyOverlayKey = QStringLiteral("fullbody_overlay_");
inline const QString kFullBodyFrameKey = QStringLiteral("queen_frame_");
inline const QString kFullBodyFreeSpinWinKey = QStringLiteral("fsnwfb_");
inline const QString kMultiplierPictureBadgeKey = QStringLiteral("wild_mult_pop_");
inline const QString kMultiplierTextBadgeKey = QStringLiteral("wild_mult_txt_");
// A multiplier badge's text follows the multiplier.
inline const QString kMultiplierSuffix = QStringLiteral("x");
} // namespace game_texts
