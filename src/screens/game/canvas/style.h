#pragma once

#include "screens/game/game_play_style.h"

#include <QRgb>

// Colours, sizes and timings of the game screen's painted canvas and its bars, in design units of
// the 1000 x 428 canvas unless a name says page units.
namespace canvas_style {

// Palette names used by the bars.
inline constexpr QRgb kGreenAccent = 0xFF69F0AE;
inline constexpr QRgb kBlack54 = 0x8A000000;
inline constexpr QRgb kGold = 0xFFFFD700;
inline constexpr QRgb kWhite = 0xFFFFFFFF;

// Page background.
inline constexpr QRgb kPageBlack = 0xFF000000;
inline constexpr QRgb kGradientCentre = 0xFF8B0000;
inline constexpr QRgb kGradientEdge = 0xFF2B0000;
// The screen's dark fallback box where the background picture fails.
inline constexpr QRgb kFailedBackground = game_play_style::kDarkFallback;
inline constexpr double kGradientRadiusFactor = 1.5;

// Grid box top as a share of the canvas height.
inline constexpr double kGridTopShare = 0.14;
inline constexpr double kDefaultGridWidth = 0.82;
inline constexpr double kDefaultGridHeight = 0.74;

// Exit hot spot, page units from the fitted canvas's top-left corner.
inline constexpr double kExitHotSpotInset = 10;
inline constexpr double kExitHotSpotWidth = 70;
inline constexpr double kExitHotSpotHeight = 60;

// Top bar band.
inline constexpr QRgb kBandTop = 0xFF7A0000;
inline constexpr QRgb kBandBottom = 0xFF330000;
inline constexpr double kBandLine = 2;

// Top bar box.
inline constexpr double kTopBarMinWidth = 200;
inline constexpr double kTopBarBaseWidth = 650;
inline constexpr double kTopBarBaseLeft = 175;
inline constexpr double kTopBarTopShare = -0.08;
inline constexpr double kTopBarMinHeight = 50;
inline constexpr double kReadoutInset = 50;
inline constexpr int kCreditShare = 3;
inline constexpr int kBetShare = 2;
inline constexpr int kWinShare = 2;
inline constexpr int kReadoutTitleSize = 14;
inline constexpr double kReadoutTitleSpacing = 1.5;
inline constexpr double kReadoutTitleLineHeight = 1.1;
inline constexpr double kReadoutGap = 2;
inline constexpr int kReadoutValueSize = 22;
inline constexpr double kReadoutShadowOffset = 1.5;

// Coin icon.
inline constexpr double kCoinSize = 18;
inline constexpr QRgb kCoinLight = 0xFFFFF59D;
inline constexpr QRgb kCoinDark = 0xFFFFB300;
inline constexpr QRgb kCoinBorder = 0xFF8D6E63;
inline constexpr double kCoinBorderWidth = 1.5;
inline constexpr double kCoinHole = 6;
inline constexpr QRgb kCoinHoleColour = 0xFF4E342E;
inline constexpr double kCoinGap = 6;

// Menu button: its top-right corner.
inline constexpr double kMenuButtonRight = 985;
inline constexpr double kMenuButtonTop = 10;
inline constexpr double kMenuButtonWidth = 60;
inline constexpr double kMenuButtonHeight = 50;

// Bottom bar.
inline constexpr double kBarHeight = 65;
inline constexpr QRgb kBarFill = 0xFF121212;
inline constexpr QRgb kBarBorder = 0xFFD32F2F;
inline constexpr double kBarBorderWidth = 3;
inline constexpr double kRowInsetX = 10;
inline constexpr double kRowInsetY = 4;
inline constexpr double kSlotGap = 8;
inline constexpr int kBetControlParts = 4;
inline constexpr int kInfoParts = 3;
inline constexpr int kButtonPairParts = 3;
inline constexpr double kButtonPairGap = 6;

// Bet control.
inline constexpr QRgb kBetButtonColour = 0xFF00E676;
inline constexpr QRgb kBarTextColour = 0xFFFFD700;
inline constexpr double kStepButtonSize = 35;
inline constexpr double kControlRadius = 6;
inline constexpr double kStepButtonBorder = 1;
inline constexpr double kCoinButtonBorder = 1.5;
inline constexpr double kBetItemGap = 4;
inline constexpr double kTotalColumnInset = 2;
inline constexpr double kSignSize = 24;
inline constexpr int kTotalLabelSize = 10;
inline constexpr int kTotalValueSize = 20;
inline constexpr double kTotalValueLineHeight = 1.1;
inline constexpr int kFormulaSize = 8;
inline constexpr double kFormulaOpacity = 0.54;
inline constexpr int kCoinValueSize = 10;
inline constexpr double kLockedOpacity = 0.5;
inline constexpr QRgb kSmallShadow = 0x8A000000; // black at 54 %
inline constexpr double kSmallShadowOffset = 2;

// Info box.
inline constexpr double kInfoHeight = 46;
inline constexpr QRgb kInfoFill = 0xFF120000;
inline constexpr double kInfoBorder = 1.5;
inline constexpr double kInfoGlowBlur = 10;
inline constexpr int kStatusSize = 9;
inline constexpr double kStatusInset = 4;
inline constexpr double kInfoLineGap = 1;
inline constexpr int kInfoWinSize = 20;
inline constexpr QRgb kInfoWinGlow = 0xFFFF0000;
inline constexpr double kInfoWinGlowBlur = 4;
// The glow is the win drawn again this far to each side, above and below.
inline constexpr double kInfoWinGlowSpread = 1;
inline constexpr QRgb kInfoLabelColour = 0xFFD84315;
inline constexpr int kInfoLabelSize = 12;

// Max-bet and spin buttons.
inline constexpr QRgb kMaxBetColour = 0xFFFFB300;
inline constexpr double kDefaultMaxBetHeight = 40;
inline constexpr double kMaxBetBorderOpacity = 0.54;
inline constexpr int kMaxBetTextSize = 9;
inline constexpr double kMaxBetLineHeight = 1.1;
inline constexpr QRgb kSpinFill = 0xFF00E676;
inline constexpr QRgb kSpinAutoBorder = 0xFFFF0000;
inline constexpr double kSpinBorder = 1.5;
inline constexpr double kSpinRadius = 8;
inline constexpr double kDefaultSpinHeight = 44;
inline constexpr int kSpinFirstSize = 18;
inline constexpr int kSpinSecondSize = 8;
inline constexpr double kSpinBusyOpacity = 0.5;
inline constexpr int kSpinLongPressMs = 500;

// The award, big-win and summary overlays.
inline constexpr double kOverlayBoxWidth = 800;
inline constexpr double kOverlayBoxHeight = 342.4;
inline constexpr QRgb kBigWinVeil = 0x99000000;  // black at 60 %
inline constexpr QRgb kSummaryVeil = 0xD9000000; // black at 85 %
inline constexpr double kOverlayFadeShare = 0.1;
inline constexpr double kOverlayGrowShare = 0.2;
inline constexpr double kOverlayStartScale = 0.5;
inline constexpr double kBackOvershoot = 1.70158;
// The amount view: two copies of the text (an outline under a fill with two shadows), its line
// box padded above and below; box units.
inline constexpr int kAmountSize = 96;
inline constexpr double kAmountLineHeight = 1.4;
// Shares of the font size: 4.8 and 14.4 at size 96.
inline constexpr double kAmountPadTopShare = 0.05;
inline constexpr double kAmountPadBottomShare = 0.15;
inline constexpr QRgb kScatterAmountColour = 0xFFFFFFFF;
inline constexpr double kScatterAmountOutline = 3;
inline constexpr QRgb kScatterOutline = 0xFF5C2000;
inline constexpr double kScatterDropOffset = 5;
inline constexpr double kScatterDropBlur = 15;
inline constexpr QRgb kScatterGlow = 0xFFFF9800; // orange
inline constexpr double kScatterGlowBlur = 25;
inline constexpr double kAmountOutline = 2;
inline constexpr QRgb kAmountOutlineColour = 0xFF000000;
inline constexpr double kAmountDropOffset = 4;
inline constexpr double kAmountDropBlur = 10;
inline constexpr QRgb kAmountGlow = 0xFFF44336; // red
inline constexpr double kAmountGlowBlur = 25;
inline constexpr QRgb kAmountDrop = 0xFF000000;
// The picture-filled amount: plain gold until its picture arrives, then the picture through the
// letters and nothing around them.
inline constexpr QRgb kImageFillWaiting = kGold;
// The summary's bet line under the amount.
inline constexpr int kBetLineSize = 28;
inline constexpr double kBetLineOpacity = 0.7;
inline constexpr double kBetLineGap = 8;
inline constexpr double kBetLineShadowBlur = 6;
// Rendered amounts kept (the count-up changes the text); the pixel density of their blurred
// shadows (pixels per unit: soft enough to be scaled up) and the finest density of the
// picture-filled letters.
inline constexpr int kAmountCacheSize = 8;
inline constexpr double kShadowDensity = 0.5;
inline constexpr double kMaxTextDensity = 4;

// No-funds notice, page units.
inline constexpr QRgb kNoticeFill = 0xCC000000; // black at 80 %
inline constexpr double kNoticeRadius = 15;
inline constexpr double kNoticeBorder = 1.5;
inline constexpr double kNoticeMarginX = 40;
inline constexpr double kNoticeMarginY = 20;
inline constexpr int kNoticeTextSize = 22;

} // namespace canvas_style
