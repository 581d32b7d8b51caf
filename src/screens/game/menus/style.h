#pragma once

#include <QRgb>

// Colours, sizes and timings of the game screen's menus and side panel. The bet and auto-spin
// menus and the side panel are sized in page units (widget pixels); the top menu lives inside the
// design canvas and is sized in design units.
namespace menu_style {

inline constexpr QRgb kGold = 0xFFFFD700;
inline constexpr QRgb kWhite = 0xFFFFFFFF;
// White at 24 %: the line under an entry.
inline constexpr QRgb kEntryLine = 0x3DFFFFFF;
inline constexpr double kEntryLineWidth = 1;

// What the three menus share: the gold border and the dark shadow under the panel.
inline constexpr double kMenuBorder = 1.5;
inline constexpr double kMenuRadius = 8;
inline constexpr QRgb kMenuShadow = 0x8A000000; // black at 54 %
inline constexpr double kMenuShadowBlur = 6;
inline constexpr double kMenuShadowOffsetY = 2;
// Room around a panel widget's panel for its shadow, page units.
inline constexpr int kShadowMargin = 10;
// The faint shadow under an entry's text.
inline constexpr QRgb kTextShadow = 0x4D000000; // black at 30 %
inline constexpr double kTextShadowOffset = 1;

// Bet menu.
inline constexpr double kBetMenuWidth = 55;
inline constexpr double kBetMenuInset = 4;
inline constexpr QRgb kBetMenuFill = 0xDE000000; // black at 87 %
inline constexpr double kBetEntryHeight = 35;
inline constexpr double kBetEntryGap = 4;
inline constexpr double kBetEntryBorder = 1;
inline constexpr double kBetEntryRadius = 6;
inline constexpr QRgb kBetEntryTop = 0xFFFFB300;
inline constexpr QRgb kBetEntryBottom = 0xFFFF6F00;
inline constexpr int kBetEntryTextSize = 15;
// Where the bet menu stands while its anchor is not yet known: this share of the page width.
inline constexpr double kBetMenuFallbackShare = 0.45;

// Auto-spin menu.
inline constexpr double kAutoSpinMenuWidth = 120;
inline constexpr double kAutoSpinInsetX = 4;
inline constexpr double kAutoSpinInsetY = 8;
inline constexpr QRgb kAutoSpinFill = 0xF26B0000; // 0xFF6B0000 at 95 %
inline constexpr double kAutoSpinTextPadding = 10;
inline constexpr double kAutoSpinEntryGap = 2;
inline constexpr int kAutoSpinTextSize = 16;
// The auto-spin menu's right edge from the page's right edge while its anchor is not yet known.
inline constexpr double kAutoSpinFallbackRightMargin = 6;

// Top menu (design units), hanging under the menu button.
inline constexpr double kTopMenuWidth = 170;
inline constexpr double kTopMenuGap = 8;
inline constexpr QRgb kTopMenuFill = 0xF25D0000; // 0xFF5D0000 at 95 %
inline constexpr QRgb kTopMenuText = 0xFFFFE082;
inline constexpr int kPaytableEntrySize = 14;
inline constexpr int kSettingsEntrySize = 12;
inline constexpr double kTopMenuEntryPaddingY = 12;
inline constexpr double kSettingsEntryPaddingX = 4;
inline constexpr double kPointerSize = 12;
inline constexpr QRgb kPointerFill = 0xFF5D0000;
inline constexpr double kPointerAbove = 7;
inline constexpr double kPointerRightInset = 25;

// Side panel (page units).
inline constexpr double kSidePanelWidth = 60;
inline constexpr double kSidePanelPaddingY = 15;
inline constexpr QRgb kSidePanelFill = 0xF20A192F; // 0xFF0A192F at 95 %
inline constexpr QRgb kSidePanelBorder = 0x99FFD700; // gold at 60 %
inline constexpr double kSidePanelBorderWidth = 1.5;
inline constexpr double kSidePanelRadius = 12;
inline constexpr QRgb kSidePanelShadow = 0xB3000000; // black at 70 %
inline constexpr double kSidePanelShadowBlur = 4;
inline constexpr double kSidebarButtonGap = 20;
inline constexpr int kSidebarSlideMs = 300;

inline constexpr double kTabWidth = 36;
inline constexpr double kTabHeight = 70;
inline constexpr QRgb kTabFill = 0xD90A192F; // 0xFF0A192F at 85 %
inline constexpr double kTabBoxWidth = 24;
inline constexpr double kTabBoxHeight = 34;
inline constexpr double kTabBoxBorder = 1.5;
inline constexpr double kTabBoxRadius = 6;
inline constexpr QRgb kTabBoxTop = 0xFFD32F2F;
inline constexpr QRgb kTabBoxBottom = 0xFF8B0000;
inline constexpr double kTabArrowSize = 20;

// The panel's round buttons.
inline constexpr double kSidebarButtonSize = 42;
inline constexpr double kSidebarIconSize = 24;
inline constexpr double kActiveFillOpacity = 0.3;
inline constexpr double kActiveBorder = 2.5;
inline constexpr double kGlowOpacity = 0.5;
inline constexpr double kGlowBlur = 8;
inline constexpr double kGlowSpread = 2;
inline constexpr QRgb kInactiveFill = 0x73000000; // black at 45 %
inline constexpr double kInactiveBorderOpacity = 0.8;
inline constexpr double kInactiveBorder = 1.5;
inline constexpr QRgb kServiceAccent = 0xFF2196F3;    // blue
inline constexpr QRgb kMainWalletAccent = 0xFFFFEB3B; // yellow
inline constexpr QRgb kFreeWalletAccent = 0xFF9C27B0; // purple

// The wallet notices: white bold text on green or purple, for 4 s.
inline constexpr QRgb kMainWalletNotice = 0xFF4CAF50;
inline constexpr QRgb kFreeWalletNotice = 0xFF9C27B0;
inline constexpr int kWalletNoticeMs = 4000;

} // namespace menu_style
