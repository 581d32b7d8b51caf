/*
 * Walks a column's full-body specials in the order given and turns the first one whose span holds
 * a winning row into a row range kept inside the column.
 */
#include "screens/game/round/full_body_cover.h"

#include <algorithm>
#include <cmath>

namespace gameplay {

std::optional<CoveredRows> fullBodyCoveredRows(const QList<ColumnSpecial>& specials,
                                               const QList<bool>& winningRows)
{
    const int length = static_cast<int>(winningRows.size());
    for (const ColumnSpecial& special : specials) {
        // A special that starts outside the column or has no span is skipped.
        if (special.row < 0 || special.row >= length || special.span < 1)
            continue;
        const int end = std::min(length, special.row + special.span);
        int first = -1;
        int last = -1;
        for (int row = special.row; row < end; ++row) {
            if (!winningRows.at(row))
                continue;
            if (first < 0)
                first = row;
            last = row;
        }
        if (first < 0)
            continue;
        if (!special.hasTallAnimation)
            return std::nullopt;
        // For example, with length 5, a special at row 2 with span 3, and winning rows 3 and 4,
        // the anchor is lround(3.5), which is 4. The start becomes 3 and is pushed back to 2,
        // covering rows 2 to 4.
        const int anchor = static_cast<int>(std::lround((first + last) / 2.0));
        const int count = std::min(special.span, length);
        int start = anchor - special.span / 2;
        if (start + count > length)
            start = length - count;
        // Since count never exceeds the column, this keeps start at 0 when the span is longer than
        // the column.
        start = std::max(start, 0);
        return CoveredRows{special.row, start, count, anchor};
    }
    return std::nullopt;
}

} // namespace gameplay
