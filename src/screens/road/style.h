/*
 * Compile-time constants for the road screens: pixel sizes and insets, durations in milliseconds,
 * counts, and colours as QRgb values in ARGB order. The room list reads its band, arrow, back
 * button, paging, lock and fade values from here. The painting helpers read the arrow gold and the
 * yellow accent.
 */
#pragma once

#include <QRgb>

// Sizes, timings and colours of the room list, the seat screen and the game transition.
namespace road_style {
// Room list.
inline constexpr int kRoomsPerPage = 5;
// This is how long navigateToSeat ignores further taps after pushing a seat screen.
inline constexpr int kRoomNavigationLockMs = 800;
// These fade durations are passed to the seat screen's push transition, one for going forward and
// one for the return.
inline constexpr int kSeatFadeMs = 500;
inline constexpr int kSeatReturnFadeMs = 300;
inline constexpr int kWheelPageMs = 350;
inline constexpr int kArrowPageMs = 400;
// The room band spans the window minus these top and bottom margins, and its height clamps at 0 on
// short windows.
inline constexpr int kRoomBandTop = 75;
inline constexpr int kRoomBandBottom = 86;
inline constexpr int kRoomArrowSize = 70;
inline constexpr int kRoomArrowInset = 5;
inline constexpr int kRoomBackSize = 50;
inline constexpr int kRoomBackLeft = 15;
inline constexpr int kRoomBackTop = 55;
// This is the gap between a room card's bottom and the band's bottom edge.
inline constexpr int kRoomCardBelow = 8;
// An alpha byte of FF makes these colours opaque. The room list paints them as its radial backdrop
// while its background picture needs a fallback.
inline constexpr QRgb kRoomFallbackCentre = 0xFF8B0000;
inline constexpr QRgb kRoomFallbackEdge = 0xFF2B0000;

// Seat screen.
inline constexpr int kSeatsPerPage = 4;
inline constexpr int kTapLockMs = 1000;
inline constexpr int kConnectivityPollMs = 3000;
inline constexpr int kCenterMessageMs = 1500;
inline constexpr int kSeatBackSize = 75;
inline constexpr int kSeatArrowSize = 80;
inline constexpr int kSeatArrowInset = 10;
inline constexpr int kRowLeft = 80;
inline constexpr int kRowTop = 50;
inline constexpr int kRowRight = 80;
inline constexpr int kRowBottom = 30;
inline constexpr int kCardMarginSide = 40;
inline constexpr int kCardMarginTop = 45;
inline constexpr int kCardMarginBottom = 150;
inline constexpr int kSeatAreaWidth = 180;
inline constexpr int kSeatAreaHeight = 370;
inline constexpr int kChairWidth = 145;
inline constexpr int kChairHeight = 155;
inline constexpr int kChairBottom = 55;
inline constexpr int kAvatarHeight = 270;
inline constexpr int kArrowBottom = 185;
inline constexpr int kBounceMs = 600;
inline constexpr int kBounceRange = 10;
inline constexpr QRgb kSeatFallbackCentre = 0xFF4A0072;
inline constexpr QRgb kSeatFallbackEdge = 0xFF1A0033;
inline constexpr QRgb kYellowAccent = 0xFFFFFF00;
inline constexpr QRgb kOrangeAccent = 0xFFFFAB40;
inline constexpr QRgb kPurpleAccent = 0xFFE040FB;
inline constexpr QRgb kSelectorTop = 0xFF6A1B9A;
inline constexpr QRgb kSelectorBottom = 0xFF4A148C;
inline constexpr QRgb kGold = 0xFFFFD700;
inline constexpr QRgb kMenuBackground = 0xFF2A0000;
// These colours form the left-to-right gradient of the side arrow disc that is drawn when its
// picture is missing.
inline constexpr QRgb kArrowGoldFrom = 0xFFFFD54F;
inline constexpr QRgb kArrowGoldTo = 0xFFFF8F00;

// Game transition.
inline constexpr int kTimerDurationMs = 2800;
inline constexpr int kMinLoadingMs = 2500;
inline constexpr int kBatchSize = 5;
inline constexpr int kPictureLimitMs = 5000;
inline constexpr int kSafetyLimitMs = 60'000;
inline constexpr int kCacheMaxCount = 1000;
inline constexpr qint64 kCacheMaxBytes = 314'572'800;
inline constexpr int kGameFadeInMs = 650;
inline constexpr int kGameFadeOutMs = 300;
} // namespace road_style
