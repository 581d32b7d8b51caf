#pragma once

#include <QRgb>

// Sizes, factors and colours of the reel cells: symbol backgrounds, scatter bodies, the win
// pulse, the celebration spin and the fallback glyph.
namespace cell_style {

// Drawing priorities of the cells, lowest first.
inline constexpr int kZPlain = 10;
inline constexpr int kZWild = 30;
inline constexpr int kZScatter = 40;
inline constexpr int kZWin = 50;
inline constexpr int kZMultipliedWild = 60;
inline constexpr int kZFullBody = 70;

// A symbol background's scale when neither the game nor the symbol gives one.
inline constexpr double kBackgroundScale = 1.15;
// Scatters are drawn larger than other symbols, celebrated ones with their background too.
inline constexpr double kScatterScale = 1.12;
// How far a scatter's body may reach beyond its cell, in cells.
inline constexpr double kScatterReach = 1.5;
inline constexpr double kCelebratedScatterReach = 1.6;

inline constexpr int kDefaultFullBodySpan = 3;

// The win pulse: full opacity in the upper half of the pulse, faint in the lower.
inline constexpr double kPulseThreshold = 0.5;
inline constexpr double kPulseOn = 1.0;
inline constexpr double kPulseOff = 0.2;

// The celebration spin: perspective of the turn and the amber glow around the box.
inline constexpr double kSpinPerspective = 0.0008;
inline constexpr QRgb kGlowAmber = 0xFFFFC107;
inline constexpr double kGlowBaseOpacity = 0.4;
inline constexpr double kGlowSwing = 0.3;
inline constexpr double kGlowBlur = 10.0;
inline constexpr double kGlowSpread = 1.0;
inline constexpr double kGlowRadius = 8.0;

// The fallback glyph, as a share of the cell's smaller side.
inline constexpr double kGlyphSize = 0.42;
inline constexpr QRgb kGlyphColour = 0xFFFFE8A3;

inline constexpr int kEmbeddedImagesKept = 20;

// ---- the win animations over the reels ----

// Tuning values are percentages.
inline constexpr double kPercent = 100.0;
inline constexpr int kFullBodyFrameMs = 120;
inline constexpr int kFullBodyDelayMs = 0;

// ---- the wild multiplier badges ----

inline constexpr double kBadgeScalePercent = 170.0;
inline constexpr double kBadgeScaleMin = 0.2;
inline constexpr double kBadgeScaleMax = 4.0;
inline constexpr QRgb kBadgeGold = 0xFFFFD700;
inline constexpr QRgb kBadgeShadow = 0xFF000000;
inline constexpr QRgb kBadgeAccent = 0xFFFF5252;
inline constexpr double kBadgeShadowOffset = 2.0;
inline constexpr double kBadgeShadowBlur = 8.0;
// The text badge and the text a failed picture badge shows, as shares of the cell height.
inline constexpr double kTextBadgeSize = 0.58;
inline constexpr double kTextBadgeAccentBlur = 12.0;
inline constexpr double kFallbackBadgeSize = 0.55;
inline constexpr double kFallbackBadgeAccentBlur = 10.0;

// The badge's pop: scale up past full size and back, a drop and a bounce, a fade in.
inline constexpr int kPopMs = 1500;
inline constexpr int kPopGrowMs = 450;   // 30 %
inline constexpr int kPopSettleMs = 750; // then 20 % more
inline constexpr int kPopFadeMs = 300;   // 20 %
inline constexpr double kPopScaleFrom = 0.3;
inline constexpr double kPopScalePeak = 1.2;
inline constexpr double kPopShiftFrom = 20.0;
inline constexpr double kPopShiftPeak = -10.0;
// The most the scale reaches on its way up (the ease-out-back overshoot), for the repaint area.
inline constexpr double kPopScaleMost = 1.3;
// Repaints while a pop moves.
inline constexpr int kPopFrameMs = 16;

} // namespace cell_style
