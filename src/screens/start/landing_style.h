/*
 * Holds the constants shared by the splash, landing, dialog and loading screens, grouped by use.
 * Colours are QRgb values in 0xAARRGGBB order, and every Ms constant is a duration in
 * milliseconds.
 */
#pragma once

#include <QRgb>

// Sizes, colours and durations of the splash, the landing screen, its dialogs and the loading screen.
namespace landing_style {

// Colours.
inline constexpr QRgb kBlack = 0xFF000000;
inline constexpr QRgb kWhite = 0xFFFFFFFF;
// The alpha byte 0xB3 is 179 of 255, about 70 %. The other suffixed colours follow the same rule:
// 0x8A is about 54 %, 0xDD about 87 % and 0x73 about 45 %.
inline constexpr QRgb kWhite70 = 0xB3FFFFFF;
inline constexpr QRgb kWhite54 = 0x8AFFFFFF;
inline constexpr QRgb kBlack87 = 0xDD000000;
inline constexpr QRgb kBlack45 = 0x73000000;
inline constexpr QRgb kYellowAccent = 0xFFFFFF00;
inline constexpr QRgb kBlue = 0xFF2196F3;
inline constexpr QRgb kGreen = 0xFF4CAF50;

// Timing.
inline constexpr int kSplashBarMs = 1200;
inline constexpr int kSplashMinimumMs = 500;
// What the splash's first frame does not show starts once it is painted, or after this much when
// the window is never painted (hidden, minimised).
inline constexpr int kSplashUnpaintedStartMs = 100;
inline constexpr int kSplashFadeMs = 350;
inline constexpr int kLoadingBarMs = 4000;
inline constexpr int kLoadingMinimumMs = 4000;
inline constexpr int kLoadingMinimumStepMs = 50;
inline constexpr int kLoadingListTries = 40;
inline constexpr int kLoadingListStepMs = 200;
inline constexpr int kLoadingContentDelayMs = 80;
inline constexpr int kLoadingContentFadeMs = 500;
inline constexpr int kHomeFadeMs = 500;
// How long message-bar texts stay up, such as sign-in failures and the password mismatch.
inline constexpr int kMessageMs = 4000;

// Shared layout of the splash and loading screens.
inline constexpr double kLogoWidthFraction = 0.55;
// The landing screen reuses these two fractions for its logo, capping the width at
// kLandingLogoMaxWidth; the top fraction is the share of the page height above the logo.
inline constexpr double kLogoTopFraction = 0.08;
inline constexpr int kBottomBlockBelow = 5;
inline constexpr int kSplashStatusGap = 10;
inline constexpr int kLoadingStatusGap = 12;
inline constexpr int kStatusTextSize = 14;

// Landing screen.
inline constexpr int kLandingLogoMaxWidth = 450;
// The left edge of the side squares. Each button widget is centred on a kSideButtonSize column
// starting here, whatever its label width.
inline constexpr int kSideColumnLeft = 45;
inline constexpr int kSideColumnTop = 35;
inline constexpr int kSideGap = 16;
inline constexpr int kSideButtonSize = 55;
inline constexpr int kSideIconSize = 30;
inline constexpr int kSideLabelGap = 6;
inline constexpr int kSideLabelSize = 12;
// The number of glow layers. Together with the spread, the glow reaches 9 px out, inside the 10 px
// side margin, and each layer gets kSideGlowOpacity / (blur + 1) of alpha.
inline constexpr int kSideGlowBlur = 8;
inline constexpr int kSideGlowSpread = 1;
inline constexpr double kSideGlowOpacity = 0.6;
// The drop shadow's layers, shifted down by kSideShadowOffsetY, so it reaches 6 px below the
// square.
inline constexpr int kSideShadowBlur = 4;
inline constexpr int kSideShadowOffsetY = 2;
// The first entry starts each side button's diagonal gradient; the second ends it and tints the
// glow and the label.
inline constexpr QRgb kExitColours[2] = {0xFFFF4081, 0xFFD81B60};
inline constexpr QRgb kViberColours[2] = {0xFFE040FB, 0xFF8E24AA};
inline constexpr QRgb kTelegramColours[2] = {0xFF42A5F5, 0xFF1976D2};

// The gap from the page bottom to the quick button; the password button stacks above the quick
// button with kBottomButtonsGap between them.
inline constexpr int kBottomBlockBelowLanding = 30;
inline constexpr int kBottomButtonsGap = 12;
inline constexpr double kPasswordButtonWidthFraction = 0.85;
inline constexpr int kPasswordButtonMaxWidth = 300;
inline constexpr int kPasswordButtonHeight = 50;
inline constexpr QRgb kPasswordButtonBorder = 0xFF3E2723;
// The box is inset by half this width, so the centred border stroke stays inside the button.
inline constexpr double kPasswordButtonBorderWidth = 2.5;
// Three stops, placed at 0, 0.5 and 1 from top to bottom.
inline constexpr QRgb kPasswordButtonGradient[3] = {0xFFFF5722, 0xFFE64A19, 0xFFBF360C};
inline constexpr int kPadlockBlockWidth = 54;
inline constexpr int kPadlockIconSize = 26;
inline constexpr int kPasswordButtonTextSize = 16;
inline constexpr double kQuickButtonWidthFraction = 0.65;
inline constexpr int kQuickButtonMaxWidth = 220;
inline constexpr int kQuickButtonHeight = 44;
inline constexpr QRgb kQuickButtonGradient[3] = {0xFF8D6E63, 0xFF5D4037, 0xFF3E2723};
inline constexpr int kQuickButtonTextSize = 15;
inline constexpr int kSpinnerSize = 20;
inline constexpr double kSpinnerStroke = 2.5;
// One spinner period, passed to the animation controller that drives the guest-login arc.
inline constexpr int kSpinnerTurnMs = 1000;

inline constexpr int kVersionLeft = 24;
// The distance from the bottom edge to the lowest point of the version text, measured below its
// baseline by the font descent.
inline constexpr int kVersionBottom = 16;
inline constexpr int kVersionTextSize = 16;

// Dialogs of the landing screen.
inline constexpr QRgb kDialogBarrier = 0x8A000000; // black at 54 %
// The opening animation, passed to every landing dialog through DialogOptions.
inline constexpr int kDialogOpeningMs = 200;
// The window-width fraction for the exit and internet dialogs, passed with kWarningMaxWidth to the
// panel width helper.
inline constexpr double kWarningWidthFraction = 0.9;
inline constexpr int kWarningMaxWidth = 480;
inline constexpr int kWarningHeight = 280;
inline constexpr int kWarningBodyTop = 90;
inline constexpr int kDialogBodyBottom = 20;
inline constexpr int kWideDialog = 400;
inline constexpr int kWideBodyInset = 75;
inline constexpr int kNarrowBodyInset = 45;
inline constexpr int kTitlePlateTop = 25;
inline constexpr QRgb kTitlePlateGradient[2] = {0xFFFF0000, 0xFF990000};
inline constexpr int kTitleTextSize = 18;
inline constexpr int kInternetTitleTextSize = 16;
inline constexpr int kTitlePlatePaddingX = 28;
inline constexpr int kTitlePlatePaddingY = 6;
inline constexpr int kMessageTextSize = 16;
inline constexpr double kMessageLineHeight = 1.5;
inline constexpr int kDialogButtonHeight = 44;
inline constexpr int kDialogButtonGap = 15;
inline constexpr int kDialogButtonTextSize = 15;
// Used for the confirm and OK buttons; the exit dialog's cancel button uses kCancelColour.
inline constexpr QRgb kConfirmColour = 0xFF006400;
inline constexpr QRgb kCancelColour = 0xFFCC0000;
// Drawn background when the dialog picture fails: panel and roof of the warning dialogs.
inline constexpr QRgb kWarningFallbackPanel = 0xFF7A0000;
inline constexpr int kWarningFallbackInsetX = 20;
inline constexpr int kFallbackPanelTop = 35;
inline constexpr int kWarningRoofHeight = 70;
inline constexpr int kFallbackRoofAbovePanel = 10;
// Room around a panel for the children that reach beyond it (the close button).
inline constexpr int kPanelOverflow = 12;

// Sign-in and registration dialog.
inline constexpr double kSignInWidthFraction = 0.95;
// Caps the sign-in dialog width, which is otherwise kSignInWidthFraction of the window width.
inline constexpr int kSignInMaxWidth = 520;
inline constexpr int kSignInHeight = 360;
inline constexpr int kRegisterHeight = 380;
inline constexpr int kSignInBodyTop = 85;
inline constexpr int kCloseButtonTop = 15;
inline constexpr int kCloseButtonBeyond = 5;
inline constexpr int kCloseButtonSize = 36;
inline constexpr int kCloseIconSize = 24;
inline constexpr QRgb kCloseButtonColour = 0xFFCC0000;
inline constexpr QRgb kSignInFallbackPanel = 0xFF8B0000;
inline constexpr int kSignInFallbackInsetX = 10;
inline constexpr int kSignInRoofHeight = 75;
inline constexpr int kInputRowHeight = 44;
inline constexpr int kInputRowGap = 12;
inline constexpr QRgb kInputRowFill = 0xFF5A0000;
inline constexpr int kInputLabelWidth = 120;
inline constexpr int kInputLabelWidthNarrow = 95;
inline constexpr QRgb kInputLabelFill = 0xFF3E0000;
inline constexpr int kInputLabelTextSize = 13;
inline constexpr int kInputHintTextSize = 12;
inline constexpr int kInputTextSize = 14;
inline constexpr int kOptionsRowGap = 12;
inline constexpr int kCheckBoxSize = 20;
inline constexpr int kCheckMarkSize = 16;
inline constexpr int kQuestionCircleSize = 18;
inline constexpr int kQuestionMarkSize = 12;
inline constexpr int kOptionGap = 4;
inline constexpr int kOptionTextSize = 11;
inline constexpr int kErrorTextSize = 13;
inline constexpr int kErrorGap = 5;
inline constexpr double kOutlineWidth = 1.5;
inline constexpr int kSignInButtonTextSize = 14;

} // namespace landing_style
