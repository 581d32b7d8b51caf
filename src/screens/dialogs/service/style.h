#pragma once

#include <QRgb>

// Sizes, colours and durations of the customer-service, settings, profile, avatar and VIP
// dialogs, in logical pixels and milliseconds.
namespace service_style {
inline constexpr QRgb kYellowAccent = 0xFFFFFF00;
inline constexpr QRgb kOrangeAccent = 0xFFFFAB40;
inline constexpr QRgb kRedAccent = 0xFFFF5252;
inline constexpr QRgb kPlate = 0xFFB30000;
inline constexpr QRgb kPanelRed = 0xFF3A0000;
inline constexpr QRgb kFieldFill = 0xFF1A0000;
inline constexpr QRgb kTabIdle = 0xFF5A0000;
inline constexpr QRgb kGold = 0xFFFFD700;
inline constexpr QRgb kGoldDeep = 0xFFFFB300;
inline constexpr QRgb kSuccessGreen = 0xFF4CAF50;
inline constexpr QRgb kFailureRed = 0xFFF44336;

// Customer service.
inline constexpr int kTabsWeight = 3;
inline constexpr int kPageWeight = 7;
inline constexpr int kTabsGap = 15;
inline constexpr int kPageMargin = 12;
inline constexpr int kWideScreen = 400;
inline constexpr int kTabTitleWide = 11;
inline constexpr int kTabTitleNarrow = 9;
inline constexpr int kChatTab = 1;
inline constexpr int kFieldRowHeight = 35;
inline constexpr int kLabelWidth = 80; // at least; as wide as the wider label

// Chat.
inline constexpr int kReloadMs = 4'000;
inline constexpr int kScrollDelayMs = 100;
inline constexpr int kScrollGlideMs = 300;
inline constexpr int kChatInputHeight = 42;
inline constexpr int kBubbleIcon = 32;
inline constexpr int kBubbleGap = 8;
inline constexpr int kBubbleBelow = 12;
inline constexpr int kBubbleTextSize = 13;
inline constexpr double kBubbleLineHeight = 1.4;
inline constexpr int kBubblePadding = 10;
inline constexpr int kBubbleBorder = 1;
inline constexpr int kBubbleRadius = 10;
inline constexpr QRgb kBubbleFill = 0xCC3A0000;         // at 80 %
inline constexpr QRgb kBubbleBorderColour = 0x80FF5252; // red accent at 50 %

// Mail and the questions page.
inline constexpr double kMailLineHeight = 1.5;
inline constexpr double kFaqLineHeight = 1.5;

// Settings.
inline constexpr int kSettingsWidth = 450;
inline constexpr int kSettingsHeight = 350;
inline constexpr int kPillWidth = 75;
inline constexpr int kPillHeight = 32;
inline constexpr int kKnobSlideMs = 200;

// Profile.
inline constexpr double kProfileWidth = 0.82;
inline constexpr double kProfileHeight = 0.78;
inline constexpr int kProfileMinWidth = 320;
inline constexpr int kProfileMaxWidth = 720;
inline constexpr int kProfileMinHeight = 380;
inline constexpr int kProfileMaxHeight = 500;
inline constexpr int kAvatarBox = 120;
inline constexpr int kRowHeight = 36;
inline constexpr int kInfoLabelWidth = 120;
inline constexpr int kIdShown = 8;
inline constexpr int kToastMs = 2'000;

// Avatar grid.
inline constexpr double kAvatarDialogFraction = 0.8;
inline constexpr int kAvatarMinWidth = 320;
inline constexpr int kAvatarMaxWidth = 600;
inline constexpr int kAvatarMinHeight = 380;
inline constexpr int kAvatarMaxHeight = 500;
inline constexpr int kAvatarColumns = 4;
inline constexpr int kAvatarSpacing = 10;
// The close button stands 5 above the top edge and 10 beyond the right edge; the widget is
// larger than the panel by the overhang on every side to hold it.
inline constexpr int kAvatarCloseTop = -5;
inline constexpr int kAvatarCloseRight = -10;
inline constexpr int kAvatarOverhang = 10;

// VIP.
inline constexpr double kVipWidthFraction = 0.85;
inline constexpr int kVipMaxWidth = 450;
inline constexpr int kVipHeight = 420;
inline constexpr int kVipProgressPercent = 35;
inline constexpr QRgb kVipBarrier = 0xCC000000;
inline constexpr int kDialogOpeningMs = 200;
} // namespace service_style
