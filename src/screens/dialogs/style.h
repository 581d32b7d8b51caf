#pragma once

#include <QMargins>
#include <QRgb>
#include <QString>

// The shared frame of the hall's account, wallet and service dialogs.
namespace dialog_style {

inline constexpr QRgb kYellowAccent = 0xFFFFFF00;
inline constexpr QRgb kOrangeAccent = 0xFFFFAB40;
inline constexpr QRgb kYellowAccentHalf = 0x80FFFF00; // at 50 %
inline constexpr QRgb kWhite = 0xFFFFFFFF;
inline constexpr QRgb kWhite54 = 0x8AFFFFFF;
inline constexpr QRgb kWhite70 = 0xB3FFFFFF;
inline constexpr QRgb kNoticeRed = 0xFFE53935;

inline constexpr QRgb kBarrier = 0xB3000000; // black at 70 %
inline constexpr int kCornerRadius = 12;
// Room around the dialog for the close button and the roof, which reach outside its edges.
inline constexpr int kOverhang = 32;

// Close button: a red circle with a yellow ring and a white cross.
inline constexpr QRgb kCloseFill = 0xFFCC0000;
inline constexpr double kCloseBorder = 2.5;
inline constexpr int kCloseMargin = 4;
inline constexpr int kCloseIcon = 24;

// Title plate at the top edge.
inline constexpr QRgb kTitleFill = 0xFFB30000;
inline constexpr int kTitleSize = 16;
inline constexpr int kTitlePaddingH = 28;
inline constexpr int kTitlePaddingV = 6;

// Drawn background when the picture is missing.
inline constexpr QRgb kFallbackFill = 0xFF8B0000;
inline constexpr double kFallbackBorder = 2.5;
inline constexpr QMargins kFallbackInset(10, 25, 10, 10);
inline constexpr QRgb kFallbackShadow = 0xDE000000; // black at 87 %
inline constexpr int kFallbackShadowBlur = 10;
inline constexpr int kFallbackShadowOffsetY = 5;
inline constexpr int kRoofHeight = 75;
inline constexpr int kRoofOutside = 10;
inline constexpr int kRoofAbove = 15;

// Numeric input.
inline constexpr int kInputHeight = 44;
inline constexpr QRgb kInputFill = 0xFF1A1A1A;
inline constexpr double kInputBorder = 1.2;
inline constexpr int kInputPaddingH = 8;
inline constexpr int kInputPaddingV = 10;
inline constexpr int kInputHintSize = 12;
inline constexpr int kInputTextSize = 13;

inline const QString kDefaultBackground = QStringLiteral("assets/images/dialog_bg.png");
inline const QString kServiceBackground = QStringLiteral("assets/images/service_dialog_bg.png");

} // namespace dialog_style
