#pragma once

#include "screens/game/round/full_body_cover.h"
#include "screens/game/round/reel_fill.h"
#include "screens/game/round/spin_reply.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class GamePlayScreenState;

// What the reel cells draw and in which order, decided from a snapshot of the screen state: the
// cells' drawing priorities, their backgrounds, each symbol's content, hiding, pulse and body.
namespace gameplay {

// The game's symbol size and shift in its cell. Each scale below 1 counts as 100 %.
struct SymbolLayout {
    int symbolSize = 100;
    int symbolScaleX = 100;
    int symbolScaleY = 100;
    int symbolOffsetX = 0;
    int symbolOffsetY = 0;

    double size() const;
    double scaleX() const;
    double scaleY() const;
};

struct CurtainLayout {
    QString address; // resolved
    int scale = 100;
    int offsetX = 0;
    int offsetY = 0;
};

// The screen state the reel cells read, taken once per paint.
struct ReelCellsInput {
    GridShape shape;
    ReelGrid grid;
    QList<bool> reelSpinning;
    // Each win's "positions", in the win list's order.
    QList<QStringList> winPositions;
    int highlightedWinIndex = -1;
    QMap<QString, int> wildMultipliers;
    QSet<QString> landedScatterCells;
    bool scatterHighlight = false;
    bool scatterCelebrating = false;
    int scatterCount = 0;
    bool isFreeSpinMode = false;
    // The multiplier round's badges are up: no win animation is drawn over the reels.
    bool wildMultiplierMode = false;
    // The win pulse's and the celebration spin's controller values, 0 to 1.
    double winPulse = 0.0;
    double scatterSpin = 0.0;
    SymbolList gameSymbols;
    SymbolLayout layout;
    CurtainLayout curtain;
    // The game screen's media resolver.
    std::function<QString(const QString&)> fixUrl;
    // The symbols a picture-less cell borrows its picture from (asked at most once per paint).
    std::function<SymbolList()> effectiveSymbols;
    // An embedded picture's bytes through the screen's decoded-bytes cache.
    std::function<std::optional<QByteArray>(const QString&)> embeddedBytes;

    static ReelCellsInput of(GamePlayScreenState& state, const GridShape& shape);

    bool columnSpinning(int column) const;
    bool anyReelSpinning() const;
    // Some win lists the cell (whether its column spins or not). A position counts only when both
    // its parts are integers inside the grid (cellInGrid), the same rule everywhere.
    bool inAnyWinLine(int column, int row) const;
    // Stopped column and on a win line.
    bool inAnyWin(int column, int row) const;
    // On the highlighted win line, or on any when all wins are lit.
    bool inShownWin(int column, int row) const;
    // Landed this round while the scatters are lit or celebrated.
    bool celebratedScatterCell(const QString& key) const;
};

// A symbol flag: true or the text "true".
bool symbolFlag(const SymbolEntry& symbol, const char* key);
// Special and naming a tall animation.
bool isFullBodySpecial(const SymbolEntry& symbol);
// Special and naming any of its tall, win or free-spin win animations: the specials a column's
// full-body search looks at.
bool namesFullBodyAnimation(const SymbolEntry& symbol);
// "fullBodyRowCount" as integer text, 3 when absent or not an integer.
int fullBodySpan(const SymbolEntry& symbol);
// The rows of column that a winning full-body special takes over (only in stopped columns): the
// first special in row order naming any full-body animation whose span holds a winning row
// decides; nothing when that one names no tall animation. The cells that hide, the tall animation
// and the normal-win cells it replaces all use this one range.
std::optional<CoveredRows> columnCover(const ReelCellsInput& input, int column);

struct CellRecord {
    int column = 0;
    int row = 0;
    int z = 0;
    SymbolCell symbol;
};
int cellZ(const ReelCellsInput& input, int column, int row, const SymbolCell& symbol);
// The grid's cells in drawing order (z ascending, column-major within equal z); empty for a grid
// of another reel count.
QList<CellRecord> buildCellRecords(const ReelCellsInput& input);

// A background picture behind a symbol: stretched into the cell, scaled about its centre, shifted.
struct CellBackground {
    QString address;
    QSizeF scale;
    QPointF shift;
};
std::optional<CellBackground> cellBackground(const ReelCellsInput& input, const CellRecord& record);

// What one symbol cell shows.
struct SymbolCellPlan {
    enum class Content { Glyph, WinAnimation, NetworkImage, MemoryImage };
    enum class Body { Plain, Scatter, CelebratedScatter };

    Content content = Content::Glyph;
    // The picture: a network address, a "data:image" value, or the static layer under a win
    // animation (only a network address there).
    QString image;
    QString animation; // resolved
    QString animationKey;
    QString imageKey;
    // Hidden under a curtain or a tall animation: nothing of the symbol is drawn.
    bool hidden = false;
    bool curtain = false;
    double opacity = 1.0;
    Body body = Body::Plain;
    QSizeF scale{1.0, 1.0};
    QPointF shift;
};
SymbolCellPlan planSymbolCell(const ReelCellsInput& input, const CellRecord& record,
                              const std::optional<CoveredRows>& cover);

// The symbol's own picture address (resolved), borrowed from a same-named game symbol or taken
// from its animation's first frame when it has none.
QString symbolImageSource(const ReelCellsInput& input, const SymbolEntry& symbol);

} // namespace gameplay
