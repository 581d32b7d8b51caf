#pragma once

#include <QRgb>
#include <QSize>

// Root window. The minimum keeps every screen's size limits from inverting.
inline constexpr QSize kDefaultWindowSize(1280, 720);
inline constexpr QSize kMinimumWindowSize(960, 540);
// On quit, how long the seat leaves may take to be answered before the process ends.
inline constexpr int kQuitSeatLeaveWaitMs = 1500;

// Pages.
inline constexpr int kStandardTransitionMs = 300;

// A second tap this soon after the first is a double tap's, whatever the platform's own
// double-click interval when that is shorter: the double-click time of the desktops the client
// is built for.
inline constexpr int kDoubleTapMs = 500;

// Dialogs.
inline constexpr QRgb kDefaultBarrier = 0x8A000000; // black at 54 %

// Message bar: on screen for 4 s, the theme's inverse surface pair unless the caller picks a colour.
inline constexpr int kMessageDurationMs = 4000;
inline constexpr QRgb kMessageDefaultBackground = 0xFFFFFFFF;
inline constexpr QRgb kMessageText = 0xFF1A1F3A;
inline constexpr int kMessageTextSize = 14;
inline constexpr int kMessagePaddingHorizontal = 16;
inline constexpr int kMessagePaddingVertical = 14;
inline constexpr int kMessageMinHeight = 48;
// Message backgrounds the screens choose from.
inline constexpr QRgb kMessageSuccess = 0xFF00E676; // bright green
inline constexpr QRgb kMessageFailure = 0xFFFF5252; // light red
inline constexpr QRgb kMessageStandardGreen = 0xFF4CAF50;
inline constexpr QRgb kMessageStandardRed = 0xFFF44336;

// Centred toasts: their top edge lies this far above the middle of the window.
inline constexpr int kToastTopAboveCentre = 20;

// Card elevation drawn as one soft shadow.
inline constexpr int kCardShadowBlur = 16;
inline constexpr int kCardShadowOffsetY = 4;
inline constexpr QRgb kCardShadow = 0x66000000;
