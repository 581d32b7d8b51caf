#pragma once

#include <QRgb>

// Colours, sizes and durations of the game screen's settings and paytable modals and its exit
// dialog, in page units (window pixels) and milliseconds.
namespace modal_style {

inline constexpr QRgb kWhite = 0xFFFFFFFF;
inline constexpr QRgb kBlack = 0xFF000000;
inline constexpr QRgb kGold = 0xFFFFD700;
inline constexpr QRgb kDarkRed = 0xFF5D0000;
inline constexpr QRgb kTextShadow = 0x8A000000;
inline constexpr int kGlowBlur = 15;
inline constexpr int kGlowSpread = 5;

// ---- settings ----

inline constexpr QRgb kSettingsSurround = 0xD9000000; // black at 85 %
inline constexpr int kPanelRadius = 20;

// The picture panel.
inline constexpr double kPicturePanelWidth = 0.55;
inline constexpr double kPicturePanelHeight = 0.7;
inline constexpr QRgb kPicturePanelFill = kDarkRed;
inline constexpr double kPicturePanelBorder = 3;
inline constexpr QRgb kPicturePanelGlow = kBlack;
inline constexpr int kPictureCloseInset = 10;
inline constexpr int kPictureCloseIcon = 30;
inline constexpr int kPictureClosePadding = 4;
inline constexpr QRgb kPictureCloseCircle = 0x8A000000; // black at 54 %
inline constexpr int kPictureRowsExtraTop = 40;

// The built-in panel.
inline constexpr int kBuiltInPanelWidth = 400;
inline constexpr int kBuiltInPanelPadding = 20;
inline constexpr QRgb kBuiltInPanelTop = 0xFF1A1F3A;
inline constexpr QRgb kBuiltInPanelBottom = 0xFF0A0E21;
inline constexpr QRgb kBuiltInPanelBorderColour = 0xFF4CAF50;
inline constexpr double kBuiltInPanelBorder = 2;
inline constexpr QRgb kBuiltInPanelGlow = 0xDE000000; // black at 87 %
inline constexpr int kTitleSize = 22;
inline constexpr int kBuiltInCloseIcon = 28;
inline constexpr int kTitleGap = 10;
inline constexpr QRgb kDivider = 0x3DFFFFFF; // white at 24 %
inline constexpr double kDividerHeight = 1;
inline constexpr int kDividerGap = 20;
inline constexpr int kBottomGap = 10;

// Rows and switches.
inline constexpr int kRowGap = 20;
inline constexpr int kRowInset = 50;
inline constexpr int kLabelSize = 18;
// Room kept between a label and its switch; a longer label is drawn smaller.
inline constexpr int kLabelGap = 8;
inline constexpr int kSwitchWidth = 90;
inline constexpr int kSwitchHeight = 34;
inline constexpr QRgb kSwitchTrack = 0xFF1A0000;
inline constexpr double kSwitchTrackBorder = 1;
inline constexpr int kKnobWidth = 38;
inline constexpr int kKnobHeight = 28;
inline constexpr int kKnobTop = 2;
inline constexpr int kKnobLeftOff = 2;
inline constexpr int kKnobLeftOn = 48;
inline constexpr QRgb kKnobUpper = 0xFF00E5FF;
inline constexpr QRgb kKnobLower = 0xFF008B8B;
inline constexpr QRgb kKnobBorder = 0x8AFFFFFF; // white at 54 %
inline constexpr int kKnobTextSize = 13;
inline constexpr int kKnobSlideMs = 200;

// ---- paytable ----

inline constexpr QRgb kPaytableSurround = 0xE6000000; // black at 90 %
inline constexpr QRgb kNoPagesText = 0x8AFFFFFF;      // white at 54 %
inline constexpr int kNoPagesTextSize = 16;
inline constexpr int kMissingPageTextSize = 16;
inline constexpr int kNavRowBottom = 20;
inline constexpr int kNavGap = 15;
inline constexpr int kPageSlideMs = 300;
// Wheel zoom of a page: one notch multiplies by the step, within the limits.
inline constexpr double kMinZoom = 1.0;
inline constexpr double kMaxZoom = 4.0;
inline constexpr double kZoomStep = 1.2;
// A press that moves farther than this is a drag, not a tap.
inline constexpr double kDragThreshold = 4;

// The gold buttons: back and the two arrows.
inline constexpr QRgb kGoldTop = 0xFFFFE082;
inline constexpr QRgb kGoldMiddle = 0xFFFFB300;
inline constexpr QRgb kGoldBottom = 0xFFF57F17;
inline constexpr QRgb kGoldBorder = kDarkRed;
inline constexpr double kGoldBorderWidth = 2;
inline constexpr int kGoldRadius = 12;
inline constexpr QRgb kGoldShadow = 0x99000000;
inline constexpr QRgb kGoldInk = 0xFF3E2723;
inline constexpr QRgb kGoldInkLight = 0x99FFFFFF;
inline constexpr int kBackTextSize = 16;
inline constexpr int kBackPaddingH = 20;
inline constexpr int kBackPaddingV = 10;
inline constexpr int kArrowSize = 44;
inline constexpr int kArrowIcon = 32;
inline constexpr int kArrowNudge = 2;

// ---- exit dialog ----

inline constexpr QRgb kExitBarrier = 0xCC000000; // black at 80 %
inline constexpr double kExitWidthFactor = 0.95;
inline constexpr int kExitMaxWidth = 700;
inline constexpr int kExitHeight = 420;
// The roof reaches this far beyond the box's left, top and right edges.
inline constexpr int kExitOverhang = 15;
inline constexpr int kExitRoofHeight = 90;
inline constexpr QRgb kExitFallbackFill = 0xFF7A0000;
inline constexpr double kExitFallbackBorder = 3;
inline constexpr int kExitFallbackInsetX = 10;
inline constexpr int kExitFallbackInsetTop = 40;
inline constexpr int kExitRadius = 15;
inline constexpr QRgb kExitShadow = 0xDE000000;
inline constexpr int kExitTitleTop = 30;
inline constexpr int kExitTitleSize = 26;
inline constexpr int kExitTitlePaddingH = 60;
inline constexpr int kExitTitlePaddingV = 16;
inline constexpr QRgb kExitTitleTopColour = 0xFFFF0000;
inline constexpr QRgb kExitTitleBottomColour = 0xFF990000;
inline constexpr double kExitTitleBorder = 3;
inline constexpr int kExitTitleRadius = 12;
inline constexpr int kExitContentTop = 140;
inline constexpr int kExitContentInset = 40;
inline constexpr int kExitQuestionSize = 28;
inline constexpr int kExitButtonHeight = 60;
inline constexpr int kExitButtonGap = 30;
inline constexpr int kExitButtonTextSize = 20;
inline constexpr int kExitButtonRadius = 12;
inline constexpr QRgb kConfirmTop = 0xFF00E676;
inline constexpr QRgb kConfirmBottom = 0xFF00C853;
inline constexpr QRgb kCancelFill = 0xFFCC0000;

} // namespace modal_style
