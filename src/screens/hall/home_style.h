#pragma once

#include <QRgb>

// Sizes, colours and durations of the hall screens, in logical pixels and milliseconds.
namespace home_style {
inline constexpr QRgb kFallbackBackground = 0xFF2B0000;
// The palette's yellow (borders, the badge's number); the marquee uses the brighter yellow accent.
inline constexpr QRgb kYellow = 0xFFFFEB3B;
inline constexpr QRgb kYellowAccent = 0xFFFFFF00;
inline constexpr int kBackgroundDecodeWidth = 800;

// Vertical bands: the painted top bar, the lobby between it and the bottom band.
inline constexpr int kTopBarHeight = 50;
inline constexpr int kTopBarCellMargin = 8;
inline constexpr int kContentTop = 75;
inline constexpr int kContentBottom = 86;
// Top bar cell weights, left to right; they add up to 100.
inline constexpr int kCellWeights[] = {13, 7, 17, 3, 13, 2, 13, 4, 7, 14, 7};
inline constexpr int kBalanceInset = 36;
inline constexpr int kWithdrawCellInset = 20;
inline constexpr QRgb kBalanceGold = 0xFFFFD700;
inline constexpr int kBalanceSize = 16;
inline constexpr int kTopUpSize = 13;
inline constexpr int kCopySiteSize = 10;
inline constexpr int kAvatarSize = 34;
inline constexpr double kAvatarBorder = 1.5;
inline constexpr int kAccountIconSize = 30;
inline constexpr int kGearSize = 22;

// Site marquee: its right edge this fraction of the width from the right.
inline constexpr double kMarqueeRightFraction = 0.1;
inline constexpr int kMarqueeWidth = 180;
inline constexpr int kMarqueeHeight = 20;
inline constexpr int kMarqueeTextSize = 10;
inline constexpr QRgb kMarqueeBox = 0x8A000000;

// Bottom band buttons: left edge (px or fraction of the width) and bottom edge.
inline constexpr int kServiceLeft = 15;
inline constexpr int kServiceBottom = 10;
inline constexpr int kServiceSize = 70;
inline constexpr int kBadgeLeft = 105;
inline constexpr int kBadgeBottom = 24;
inline constexpr double kWithdrawLeftFraction = 0.35;
inline constexpr int kWithdrawBottom = 6;
inline constexpr int kWithdrawSize = 60;
inline constexpr int kWithdrawDiscSize = 50;
inline constexpr int kWithdrawCoinSize = 32;
inline constexpr int kWithdrawCoinIconSize = 30;
inline constexpr double kBindLeftFraction = 0.455;
inline constexpr int kBindBottom = 15;
inline constexpr double kVipLeftFraction = 0.55;
inline constexpr int kVipBottom = 10;
inline constexpr int kPictureButtonSize = 80;
inline constexpr int kDepositRight = 15;
inline constexpr int kDepositBottom = 10;
inline constexpr int kDepositSize = 82;
inline constexpr double kDepositRingInset = 4.5;

// Balance badge.
inline constexpr int kBadgeIconSize = 26;
inline constexpr int kBadgeGap = 8;
inline constexpr int kBadgeNumberSize = 16;
inline constexpr int kBadgeSwapMs = 3000;
inline constexpr int kBadgeTransitionMs = 600;
inline constexpr QRgb kBadgeNumber = kYellow;
inline constexpr QRgb kBadgeBox = 0x66000000;
inline constexpr QRgb kBadgeBorder = (kYellow & 0x00FFFFFF) | 0x4D000000; // at 30 %
inline constexpr QRgb kBadgeGlow = 0xFFFF1744;

inline constexpr QRgb kLinkCopiedBackground = 0xFF00E676;
inline constexpr QRgb kNoRoomsBackground = 0xFFFF5252;

// Game lobby.
inline constexpr int kCardHeightInset = 32;
inline constexpr double kCardAspect = 0.68;
inline constexpr int kCardMinWidth = 130;
inline constexpr double kCardMaxWidthFraction = 0.19;
inline constexpr int kStripEndSpace = 10;
inline constexpr int kStripBottomSpace = 8;
inline constexpr int kCardGap = 10;
inline constexpr int kScrollAnimMs = 350;
// A drag past an end moves the strip by this fraction of the pull; it springs back when released.
inline constexpr double kOverscrollResistance = 0.5;
inline constexpr int kBounceBackMs = 400;
inline constexpr int kNoGamesSize = 18;
inline constexpr int kNoGamesGap = 20;
inline constexpr QRgb kSpinnerAmber = 0xFFFFC107;

// Guest binding dialog.
inline constexpr int kBindPanelWidth = 650;
inline constexpr int kBindPaddingH = 120;
inline constexpr int kBindPaddingV = 40;
inline constexpr int kBindTitleSize = 18;
inline constexpr int kBindFieldHintSize = 13;
inline constexpr QRgb kBindFieldFill = 0x42000000; // black at 26 %
inline constexpr QRgb kBindHint = 0x8AFFFFFF;      // white at 54 %
inline constexpr QRgb kBindConfirmBlue = 0xFF2196F3;
inline constexpr int kBindNameMin = 4;
inline constexpr int kBindNameMax = 12;
inline constexpr int kBindPasswordMin = 8;
inline constexpr int kBindPasswordMax = 16;
} // namespace home_style
