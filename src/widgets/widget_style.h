/*
 * Compile-time style values read by the shared widgets, grouped by the component that uses them.
 * Colours are QRgb values with alpha in the top byte; the rest are plain numbers. Being inline
 * constexpr, each has a single definition however many files include this header, and changing one
 * rebuilds every file that reads it.
 */
#pragma once

#include <QRgb>

// The material palette's yellow accent, the frames' outline colour.
inline constexpr QRgb kYellowAccent = 0xFFFFFF00;

// The centred message of the room list and the seat screen: red accent text.
inline constexpr QRgb kCenterMessageColour = 0xFFFF5252;
inline constexpr int kCenterMessageSize = 20;

// Frame animations and picture views.
inline constexpr int kDefaultFrameDurationMs = 120;
inline constexpr int kAnimationDecodeWidth = 400;
inline constexpr int kSafeImageDecodeWidth = 400;
inline constexpr double kSafeImageHeight = 270;
// SmartImage::plan multiplies a known display width by this and truncates, so a picture shown 300
// wide is decoded at 750 px.
inline constexpr double kSmartImageDecodeFactor = 2.5;
// SmartImage::plan uses this when its fields give no width.
inline constexpr int kSmartImageDefaultDecodeWidth = 900;
// CachedNetworkImage fades in only network pictures over this time; packaged pictures and the
// empty box get 0.
inline constexpr int kCachedImageFadeMs = 500;

// Marquee.
inline constexpr int kMarqueeTickMs = 50;
inline constexpr double kMarqueeStep = 1.5;
inline constexpr int kMarqueeGapSpaces = 8;

// Temple roof.
inline constexpr QRgb kRoofFill = 0xFF006400;
inline constexpr QRgb kRoofShadow = 0xDE000000; // black at 87 %
inline constexpr double kRoofShadowElevation = 8;
inline constexpr double kRoofStrokeWidth = 2.5;
inline constexpr double kRibWidth = 1.5;
inline constexpr double kRibOpacity = 0.5;

// Cloud curtain.
inline constexpr int kCloudCurtainMs = 1400;
inline constexpr double kUpperCloudHeight = 0.6;
inline constexpr double kLowerCloudHeight = 0.65;
inline constexpr double kUpperCloudTravel = 1.3;
inline constexpr double kCloudLift = 60;
inline constexpr double kLowerCloudSink = 10;
inline constexpr QRgb kMissingCloud = 0x8A000000; // black at 54 %

// Offline overlay.
inline constexpr QRgb kOverlayBarrier = 0xD9000000; // black at 85 %
inline constexpr double kOverlayBoxMaxWidth = 700;
inline constexpr double kOverlayBoxWidthFactor = 0.95;
inline constexpr double kOverlayBoxHeight = 350;
inline constexpr double kOverlayRadius = 20;
inline constexpr QRgb kOverlayFallbackFill = 0xFF7A0000;
inline constexpr double kOverlayBorder = 3;
inline constexpr QRgb kOverlayShadow = 0xDE000000;
inline constexpr double kOverlayShadowBlur = 15;
inline constexpr double kOverlayShadowOffsetY = 8;
inline constexpr double kOverlayRoofOverhang = 15;
inline constexpr double kOverlayRoofHeight = 90;
inline constexpr double kTitlePlateTop = 30;
inline constexpr int kTitleSize = 24;
inline constexpr double kTitlePaddingX = 40;
inline constexpr double kTitlePaddingY = 12;
inline constexpr QRgb kTitleTop = 0xFFFF0000;
inline constexpr QRgb kTitleBottom = 0xFF990000;
inline constexpr double kTitleBorder = 2;
inline constexpr double kTitleRadius = 10;
inline constexpr QRgb kTitleShadow = 0x8A000000; // black at 54 %
inline constexpr double kTitleShadowOffsetY = 3;
inline constexpr double kTitleShadowBlur = 6;
inline constexpr double kTextGlowBlur = 3;
inline constexpr double kContentInset = 30;
inline constexpr double kContentTop = 120;
inline constexpr double kWifiIconSize = 50;
inline constexpr double kIconGap = 15;
inline constexpr int kMessageSize = 20;
inline constexpr double kMessageLineHeight = 1.6;
inline constexpr double kButtonWidth = 180;
inline constexpr double kButtonHeight = 55;
inline constexpr double kButtonRadius = 12;
inline constexpr QRgb kButtonTop = 0xFF00E676;
inline constexpr QRgb kButtonBottom = 0xFF00C853;
inline constexpr double kButtonBorder = 2.5;
inline constexpr QRgb kButtonShadow = 0x73000000; // black at 45 %
inline constexpr double kButtonShadowOffsetY = 3;
inline constexpr double kButtonShadowBlur = 4;
inline constexpr int kButtonTextSize = 18;
inline constexpr QRgb kButtonTextGlow = 0x8A000000;
inline constexpr double kButtonTextGlowBlur = 2;

// The loading bar of the splash, loading and transition screens.
namespace loading_bar_style {
inline constexpr double kWidthFraction = 0.45;
inline constexpr int kHeight = 50;
inline constexpr int kInsetX = 12;
inline constexpr int kInsetY = 10;
inline constexpr int kLabelSize = 26;
inline constexpr double kLabelSpacing = 1.5;
inline constexpr int kLabelAbove = 26;
inline constexpr int kLabelShadowBlur = 4;
inline constexpr int kLabelShadowOffset = 2;
inline constexpr QRgb kLabelColour = 0xFFFFFFFF;
inline constexpr QRgb kLabelShadow = 0xDD000000; // black at 87 %
// Follows the bar's whole percentage.
inline constexpr char kPercentSign[] = "%";
} // namespace loading_bar_style
