/*
 * Compile-time ARGB colours, pixel sizes and millisecond times for the money dialogs, turned into
 * style sheets through the hex and rgba helpers and read directly by their layouts.
 */
#pragma once

#include <QRgb>

// Colours, sizes and times of the money dialogs.
namespace money_style {

// Background of each labelled row box in the withdraw dialog.
inline constexpr QRgb kPanelFill = 0xFF3A0000;
// Background of the withdraw amount panel.
inline constexpr QRgb kDeepFill = 0xFF1A0000;
// Gold pair: a selected method tile and the withdraw tab button.
inline constexpr QRgb kGoldTop = 0xFFFFD700;
inline constexpr QRgb kGoldBottom = 0xFFFFB300;
// Dark-red pair: an unselected method tile.
inline constexpr QRgb kDarkRedTop = 0xFF4A0000;
inline constexpr QRgb kDarkRedBottom = 0xFF2A0000;
inline constexpr QRgb kChipTop = 0xFF39FF14;
inline constexpr QRgb kChipBottom = 0xFF00C853;
// Send button fill; kLightGreen is its border.
inline constexpr QRgb kGreenTop = 0xFF00E676;
inline constexpr QRgb kGreenBottom = 0xFF00C853;
inline constexpr QRgb kLightGreen = 0xFFB9F6CA;
inline constexpr QRgb kBackRed = 0xFFCC0000;
// Passed as top, bottom and border at once, which gives flat purple buttons.
inline constexpr QRgb kPurple = 0xFF7B1FA2;
inline constexpr QRgb kCopyBlue = 0xFF1E88E5;
// Slider groove behind the handle and the filled part.
inline constexpr QRgb kSliderInactive = 0xFF3A0000;
inline constexpr QRgb kHeaderTop = 0xFFD32F2F;
inline constexpr QRgb kHeaderBottom = 0xFFB71C1C;
inline constexpr QRgb kResultGreen = 0xFFB9F6CA;
inline constexpr QRgb kResultRed = 0xFFFF8A80;
inline constexpr QRgb kResultBarrier = 0xD9000000; // black at 85 %

// Payment-method tiles; the padding lies inside the 1.5 px border.
inline constexpr int kTileBorder = 2;
// methodTile uses border plus padding, 2 + 6 = 8 px, as the tile's left and right margins.
inline constexpr int kTilePadding = 6;
inline constexpr int kTileNameSize = 12;

// Deposit.
inline constexpr int kAccountListWidth = 120; // at least; wider when a name needs it
inline constexpr int kAccountListGap = 8;
inline constexpr int kChipColumns = 4;
inline constexpr int kStep1ButtonWidth = 160;
inline constexpr int kStep1ButtonHeight = 42;
inline constexpr int kStep1ButtonGap = 32;
inline constexpr int kStep2ButtonHeight = 48;
inline constexpr int kTransferLength = 5;

// Withdraw.
inline constexpr double kMinimumWithdraw = 10000;
inline constexpr int kTabColumnWidth = 140;
// Shared by the row boxes and the record and bind buttons beside them, so each row lines up.
inline constexpr int kRowHeight = 42;
inline constexpr int kLabelCellWidth = 70;
inline constexpr int kSendWidth = 160;
inline constexpr int kSendHeight = 45;
// Space handed to the frame's bottom bar together with the send button.
inline constexpr int kSendGap = 10;
// Side of the coin image beside the shown amount.
inline constexpr int kCoinSize = 35;

// Bind bank.
inline constexpr int kBindLabelWidth = 100; // at least; as wide as the wider label
inline constexpr int kBindInputHeight = 40;
inline constexpr int kTileGridHeight = 140;
inline constexpr double kTileAspect = 3.5; // width to height
inline constexpr int kTileGap = 10;
inline constexpr int kTileIconSize = 20;
inline constexpr int kTileIconGap = 8;

// Deposit result.
inline constexpr int kResultFrameSize = 220;
// Period of the frame animator's clock.
inline constexpr int kResultFrameMs = 350;
inline constexpr int kResultSingleCloseMs = 3000;
// Twice kResultFrameMs, so closeDelayMs budgets two full passes over the frames.
inline constexpr int kResultPerFrameMs = 700;
inline constexpr int kResultExtraMs = 1200;
inline constexpr int kResultGap = 14;

// Home poll.
inline constexpr int kPollPeriodMs = 8000;

} // namespace money_style
