#pragma once

#include <QRgb>

// Durations, periods and sizes of the game screen's engine, in milliseconds and logical pixels.
namespace game_play_style {

// Start sequence, counted from the first frame.
inline constexpr int kAudioStartMs = 100;
inline constexpr int kFontAndHeartbeatStartMs = 250;
inline constexpr int kMenusOpenMs = 500;

inline constexpr int kHeartbeatPeriodMs = 30'000;
// Pending free spins wait this long after the audio start-up before the connectivity question.
inline constexpr int kFreeSpinResumeDelayMs = 1'500;

inline constexpr int kInactivityExitMs = 180'000;
inline constexpr int kConnectivityPollMs = 3'000;
inline constexpr int kResumedFreeSpinDelayMs = 800;

// Reel shuffle periods.
inline constexpr int kShuffleNormalMs = 52;
inline constexpr int kShuffleFastMs = 40;
inline constexpr int kShuffleTurboMs = 18;

// Animation controllers.
inline constexpr int kWinAnimationMs = 500;
inline constexpr int kWinPulseMs = 1'200;
inline constexpr int kScatterSpinMs = 1'200;
inline constexpr int kOverlayFadeForwardMs = 3'500;
inline constexpr int kOverlayFadeReverseMs = 300;

inline constexpr int kSfxPoolSize = 15;

inline constexpr QRgb kDarkFallback = 0xFF2B0000;
inline constexpr QRgb kCellFrame = 0x66FFD700;
inline constexpr QRgb kCellText = 0xFFFFE8A3;
inline constexpr QRgb kEmptyCellText = 0x80FFFFFF;
inline constexpr int kCellTextSize = 13;

} // namespace game_play_style
