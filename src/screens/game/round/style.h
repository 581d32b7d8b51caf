#pragma once

// Durations of the spin round, from its start to the next spin, in milliseconds.
namespace round_style {
// Round start and request.
inline constexpr int kWatchdogMs = 18'000;
inline constexpr int kSpinCallBoundMs = 25'000;
inline constexpr int kNoFundsNoticeMs = 2'000;
inline constexpr int kShufflePeriodMs = 52;
inline constexpr int kFastShufflePeriodMs = 40;
inline constexpr int kTurboShufflePeriodMs = 18;

// Landing.
inline constexpr int kLandingGapMs = 140;
inline constexpr int kFastLandingGapMs = 90;
inline constexpr int kSuspenseLandingGapMs = 280;
inline constexpr int kFastSuspenseLandingGapMs = 220;
inline constexpr int kLandingBrakeMs = 55;
inline constexpr int kFastLandingBrakeMs = 35;
// Rows a column scrolls before it may stop, as a multiple of the row count.
inline constexpr int kLandingScrollRowsFactor = 2;
inline constexpr int kSuspenseScrollRowsFactor = 3;
inline constexpr int kTickWaitLimitMs = 12'000;
inline constexpr int kTickWaitPollMs = 10;
inline constexpr int kScatterSoundSpacingMs = 60;

// Wins.
inline constexpr int kWinCycleFirstStepMs = 2'000;
inline constexpr int kWinCyclePeriodMs = 1'500;
inline constexpr int kMultiplierPopsMs = 2'800;
inline constexpr int kPlainWinHoldMs = 1'500;
inline constexpr int kFastPlainWinHoldMs = 900;
inline constexpr int kMultiplierPlainWinHoldMs = 1'200;
inline constexpr int kBigWinAfterMs = 200;
inline constexpr int kJackpotWithoutAnimationMs = 400;

// Free spins.
inline constexpr int kAwardCelebrationMs = 2'500;
inline constexpr int kAwardOverlayMs = 4'000;
inline constexpr int kAfterNewAwardMs = 1'500;

// Overlays.
inline constexpr int kOverlayFadeInMs = 3'500;
inline constexpr int kOverlayFadeOutMs = 300;
inline constexpr int kDefaultCountUpMs = 2'500;
inline constexpr int kCountUpTickMs = 30;
// The count-up asks for a redraw on every third tick (and on the last).
inline constexpr int kCountUpRedrawEvery = 3;
inline constexpr int kBigWinCountStartMs = 50;
inline constexpr int kBigWinHoldMs = 2'000;
inline constexpr int kSummaryCountStartMs = 500;
inline constexpr int kSummaryHoldMs = 4'000;

// Scheduling.
inline constexpr int kFreeSpinNextMs = 80;
inline constexpr int kFreeSpinAfterCelebrationMs = 2'000;
inline constexpr int kAutoSpinNextMs = 100;
inline constexpr int kRetryAfterFailureMs = 1'500;
inline constexpr int kAutoSpinFailureLimit = 3;
} // namespace round_style
