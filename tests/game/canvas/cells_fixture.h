#pragma once

#include "game/round/round_fixture.h"
#include "screens/game/canvas/reel_cells.h"

#include "test_pictures.h"

#include <QColor>
#include <QImage>

// A 5 x 4 snapshot of the reel cells' inputs on grid (gridOf notation), every reel stopped.
inline gameplay::ReelCellsInput cellsInput(const QStringList& columns)
{
    gameplay::ReelCellsInput input;
    input.shape = {5, 4};
    input.grid = gridOf(columns);
    input.reelSpinning = QList<bool>(5, false);
    return input;
}

inline SymbolEntry& cellAt(gameplay::ReelCellsInput& input, int column, int row)
{
    return input.grid[column][row].modify();
}

// A full-body special spanning span rows.
inline void makeSpecial(SymbolEntry& cell, int span)
{
    cell["isSpecial"] = true;
    cell["fullBodyAnimUrl"] = "http://media/queen_0.png|http://media/queen_1.png";
    cell["fullBodyRowCount"] = std::to_string(span);
}

// One character per row of column: "h" for a cell that hides, "." for one that shows.
inline QString hiddenRows(const gameplay::ReelCellsInput& input, int column)
{
    const std::optional<gameplay::CoveredRows> cover = gameplay::columnCover(input, column);
    QString rows;
    for (int row = 0; row < input.grid.at(column).size(); ++row)
        rows += gameplay::planSymbolCell(input, {column, row, 0, input.grid[column][row]}, cover).hidden ? u'h' : u'.';
    return rows;
}

inline QString pngDataUri(QColor colour, QSize size = {40, 40})
{
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(test_pictures::pngBytes(size, colour).toBase64());
}
