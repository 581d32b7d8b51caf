#pragma once

#include <QList>

#include <optional>

// The rows of one reel column that a full-body special's tall animation takes over. Computed
// once per column and shared by everything that must agree on it: the cells that hide under the
// animation, the animation itself and the normal-win cells it replaces.
namespace gameplay {

// A full-body special of a column: its row, the rows it spans and whether it names a tall
// animation (a special naming only its win animations takes part in the search but draws nothing).
struct ColumnSpecial {
    int row = 0;
    int span = 3;
    bool hasTallAnimation = true;
};

// Rows start .. start + count - 1 of the column, taken over for the special at specialRow.
struct CoveredRows {
    int specialRow = 0;
    int start = 0;
    int count = 0;
    // The winning row (or the middle of the winning rows) the range is centred on.
    int anchor = 0;

    bool contains(int row) const { return row >= start && row < start + count; }
    bool operator==(const CoveredRows&) const = default;
};

// The first special (in row order) whose span, cut at the column's end, holds a winning row
// decides. Its range is centred on the winning rows inside its span (the one row, else the middle
// of the first and last rounded half up), pushed back inside the column. Nothing when no special
// takes part in a win, or when the one that decides has no tall animation (nothing would be drawn
// over the rows, so none of them may hide).
std::optional<CoveredRows> fullBodyCoveredRows(const QList<ColumnSpecial>& specials,
                                               const QList<bool>& winningRows);

} // namespace gameplay
