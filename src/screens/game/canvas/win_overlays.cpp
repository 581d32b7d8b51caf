/*
 * Builds the WinOverlayView records for the win animations drawn over the reel grid, from the cell
 * input, the overlay input and the raw JSON config. Values come from layered JSON lookups: a
 * per-cell tuning key first, then a column key or the overlay input's game-wide value. Percentages
 * are divided by the percent constant to become factors. normalWinOverlays walks the win positions
 * and handles each distinct cell once. fullBodyOverlays walks the columns and, for each column
 * whose covering special names a tall animation, emits an optional free-spin win view, the body
 * view and an optional frame view. WinOverlayView::transform turns box, scales, pivot and shift
 * into the drawn placement.
 */
#include "screens/game/canvas/win_overlays.h"

#include "screens/game/canvas/cell_style.h"
#include "screens/game/round/game_texts.h"
#include "utils/json_read.h"

#include <QSet>

namespace gameplay {

namespace {

using json_read::Json;

std::optional<double> parsed(const Json& map, const QString& key)
{
    // Gives nullopt when the key is absent or toReal yields no number.
    return json_read::toReal(json_read::present(map, key.toStdString()));
}

double parsedOr(const Json& map, const QString& key, double fallback)
{
    return parsed(map, key).value_or(fallback);
}

// A percentage below 1 means "not set": full size.
double wholeWhenBelowOne(double percent)
{
    return percent < 1 ? cell_style::kPercent : percent;
}

QString text(const Json& map, const char* key)
{
    return json_read::textForm(json_read::present(map, key));
}

std::optional<int> integerText(const Json& map, const char* key)
{
    const Json* value = json_read::present(map, key);
    // A missing key gives nullopt without any parsing.
    return value ? json_read::parseWhole(json_read::textForm(value)) : std::nullopt;
}

QString cellPart(int column, int row)
{
    return QString::number(column) + u'_' + QString::number(row);
}

QString resolved(const ReelCellsInput& cells, const QString& value)
{
    return cells.fixUrl ? cells.fixUrl(value) : value;
}

QSizeF cellSize(const ReelCellsInput& cells, const QSizeF& gridSize)
{
    return {gridSize.width() / cells.shape.reels, gridSize.height() / cells.shape.rows};
}

QRectF cellBox(const QSizeF& cell, int column, int row)
{
    return QRectF(QPointF(column * cell.width(), row * cell.height()), cell);
}

const SymbolCell* gridCell(const ReelCellsInput& cells, int column, int row)
{
    // Bounds are checked against the grid's actual column and row sizes, not the shape.
    if (column < 0 || column >= cells.grid.size() || row < 0 || row >= cells.grid.at(column).size())
        return nullptr;
    const SymbolCell& cell = cells.grid.at(column).at(row);
    // Empty entries and non-object entries count as no cell.
    return cell && cell->is_object() ? &cell : nullptr;
}

// The shift of a column's full-body views: the per-cell key, else the column key, else none. A
// number or numeric text; a value of another kind counts as absent.
QPointF columnShift(const Json& raw, int column, int keyRow)
{
    const QString cell = QStringLiteral("fullBodyCell") + cellPart(column, keyRow);
    const QString col = QStringLiteral("fullBodyCol") + QString::number(column);
    auto axis = [&](const char* name) {
        // A per-cell value wins even when it is 0. For column 2 with key row 0, the lookup is
        // "fullBodyCell2_0OffsetX", then "fullBodyCol2OffsetX", then 0.
        return parsed(raw, cell + QLatin1String(name)).value_or(parsedOr(raw, col + QLatin1String(name), 0.0));
    };
    return {axis("OffsetX"), axis("OffsetY")};
}

// The special's own full-body scale: parsed, 100 when absent; 0 or less counts as 100.
double specialScale(const Json& special, const char* key)
{
    const double value = parsedOr(special, key, cell_style::kPercent);
    return value <= 0 ? cell_style::kPercent : value;
}

double tallScale(const Json& raw, const Json& special, const QString& cellKey, const char* specialKey)
{
    const std::optional<double> value = parsed(raw, cellKey);
    // A per-cell scale is used only when it is positive; otherwise the special's own scale
    // applies.
    return value && *value > 0 ? *value : specialScale(special, specialKey);
}

// A size: the special's, else the game's, when above 0; else fallback.
double tallSize(const Json& raw, const Json& special, const char* key, double fallback)
{
    const double own = parsedOr(special, key, 0.0);
    if (own > 0)
        return own;
    const double game = parsedOr(raw, key, 0.0);
    return game > 0 ? game : fallback;
}

} // namespace

QTransform WinOverlayView::transform() const
{
    // TopCentre pivots on the midpoint of the top edge, so scaling leaves the top edge in place
    // apart from the shift.
    const QPointF pivotPoint = pivot == Pivot::Centre ? box.center() : QPointF(box.center().x(), box.top());
    QTransform t;
    // Applied to a point p, the steps give pivot + shift + (p - pivot) × axisScale × scale. With a
    // centre pivot at (50, 50), axisScale (2, 1), scale 1 and no shift, (60, 50) maps to (70, 50).
    t.translate(pivotPoint.x() + shift.x(), pivotPoint.y() + shift.y());
    t.scale(axisScale.width() * scale, axisScale.height() * scale);
    t.translate(-pivotPoint.x(), -pivotPoint.y());
    return t;
}

QRectF WinOverlayView::drawnBounds() const
{
    return transform().mapRect(box);
}

bool showsNormalWinOverlays(const ReelCellsInput& cells, const ReelOverlayInput& overlays)
{
    // The builder does not look at wildMultiplierMode; this condition is what suppresses the list
    // in that mode.
    return overlays.normalWinAnimVisible && !cells.wildMultiplierMode && !overlays.normalWinAnimUrl.isEmpty();
}

bool showsFullBodyOverlays(const ReelCellsInput& cells)
{
    return cells.isFreeSpinMode && !cells.winPositions.isEmpty() && !cells.wildMultiplierMode;
}

int fullBodyKeyRow(int anchor, int rows)
{
    // Rows 3: anchor 0 gives key row 0, and anchors 1 and 2 give 1. Rows 4: anchors 0 and 1 give
    // 0, and anchors 2 and 3 give 2.
    return anchor < rows / 2 ? 0 : rows / 2;
}

QList<WinOverlayView> normalWinOverlays(const ReelCellsInput& cells, const ReelOverlayInput& overlays,
                                        const QSizeF& gridSize)
{
    QList<WinOverlayView> views;
    if (!overlays.normalWinAnimVisible || overlays.normalWinAnimUrl.isEmpty() || cells.winPositions.isEmpty())
        return views;
    const QSizeF cell = cellSize(cells, gridSize);
    const QString address = resolved(cells, overlays.normalWinAnimUrl);
    const Json& raw = overlays.rawConfig;
    // Deduplicates across all win lines by cell key, so a cell that wins on several lines gets one
    // view.
    QSet<QString> handled;
    // Each column's cover is computed once and cached, including a nullopt result.
    QHash<int, std::optional<CoveredRows>> covers;
    for (const QStringList& positions : cells.winPositions) {
        for (const QString& position : positions) {
            // Unreadable positions and those outside the grid name no cell (the reel cells' rule).
            const std::optional<std::pair<int, int>> at = cellInGrid(position, cells.shape);
            if (!at)
                continue;
            const auto [c, r] = *at;
            const QString key = cellKey(c, r);
            if (handled.contains(key))
                continue;
            handled.insert(key);
            const SymbolCell* symbol = gridCell(cells, c, r);
            // Scatter cells never get a normal-win view.
            if (symbol && symbolFlag(**symbol, "isScatter"))
                continue;
            if (cells.isFreeSpinMode) {
                // In free spins, full-body specials and the rows their tall animation covers are
                // left to fullBodyOverlays.
                if (symbol && isFullBodySpecial(**symbol))
                    continue;
                if (!covers.contains(c))
                    covers.insert(c, columnCover(cells, c));
                const std::optional<CoveredRows>& cover = covers.value(c);
                if (cover && cover->contains(r))
                    continue;
            }
            const QString tuning = QStringLiteral("normalWinCell") + cellPart(c, r);
            WinOverlayView view;
            // The key holds the game id and the raw position text.
            view.key = game_texts::kNormalWinOverlayKey + overlays.gameId + u'_' + position;
            view.address = address;
            view.box = cellBox(cell, c, r);
            // Each factor is the per-cell tuning value, else the game-wide one; values below 1
            // count as full size, so 0 becomes kPercent and thus 1.0.
            view.axisScale = QSizeF(
                wholeWhenBelowOne(parsedOr(raw, tuning + QLatin1String("ScaleX"), overlays.normalWinAnimScaleX)) / cell_style::kPercent,
                wholeWhenBelowOne(parsedOr(raw, tuning + QLatin1String("ScaleY"), overlays.normalWinAnimScaleY)) / cell_style::kPercent);
            view.scale = wholeWhenBelowOne(parsedOr(raw, tuning + QLatin1String("Scale"), overlays.normalWinAnimScale)) / cell_style::kPercent;
            // Offsets are taken as given, not as percentages.
            view.shift = QPointF(parsedOr(raw, tuning + QLatin1String("OffsetX"), overlays.normalWinAnimOffsetX),
                                 parsedOr(raw, tuning + QLatin1String("OffsetY"), overlays.normalWinAnimOffsetY));
            views.append(view);
        }
    }
    return views;
}

QList<WinOverlayView> fullBodyOverlays(const ReelCellsInput& cells, const ReelOverlayInput& overlays,
                                       const QSizeF& gridSize)
{
    QList<WinOverlayView> views;
    if (cells.winPositions.isEmpty() || cells.grid.isEmpty())
        return views;
    const QSizeF cell = cellSize(cells, gridSize);
    const Json& raw = overlays.rawConfig;
    const int rows = cells.shape.rows;
    // Bounded by both the shape and the grid size, so a short grid is never overrun.
    for (int c = 0; c < cells.shape.reels && c < cells.grid.size(); ++c) {
        const std::optional<CoveredRows> cover = columnCover(cells, c);
        // The special sits at cover->specialRow; columns with no cover or no object there are
        // skipped.
        const SymbolCell* cellSymbol = cover ? gridCell(cells, c, cover->specialRow) : nullptr;
        if (!cellSymbol)
            continue;
        const SymbolEntry special = overlays.completed(*cellSymbol);
        const QString tall = text(special, "fullBodyAnimUrl");
        if (tall.isEmpty())
            continue;
        const int d = cover->anchor;
        const int k = fullBodyKeyRow(d, rows);
        // The three views of a column share this suffix and differ only by their key prefix.
        const QString suffix = overlays.gameId + u'_' + QString::number(c) + u'_' + QString::number(d);
        const QPointF shift = columnShift(raw, c, k);
        const QString freeSpinWin = text(special, "fullBodyFreeSpinNormalWinAnimUrl");

        if (!freeSpinWin.isEmpty()) {
            WinOverlayView win;
            win.key = game_texts::kFullBodyFreeSpinWinKey + suffix;
            win.address = resolved(cells, freeSpinWin);
            win.box = cellBox(cell, c, d);
            // These scales skip wholeWhenBelowOne; an absent key gives kPercent, so a factor of
            // 1.0. The view pivots on the top centre of the anchor cell.
            win.axisScale = QSizeF(parsedOr(special, "fullBodyFreeSpinNormalWinScaleX", cell_style::kPercent),
                                   parsedOr(special, "fullBodyFreeSpinNormalWinScaleY", cell_style::kPercent))
                / cell_style::kPercent;
            win.pivot = WinOverlayView::Pivot::TopCentre;
            win.shift = shift + QPointF(parsedOr(special, "fullBodyFreeSpinNormalWinOffsetX", 0.0),
                                        parsedOr(special, "fullBodyFreeSpinNormalWinOffsetY", 0.0));
            views.append(win);
        }

        const QString cellKeys = QStringLiteral("fullBodyCell") + cellPart(c, k);
        WinOverlayView body;
        body.key = game_texts::kFullBodyOverlayKey + suffix;
        // When a free-spin win animation is named, the body also uses that address instead of the
        // tall one.
        body.address = resolved(cells, freeSpinWin.isEmpty() ? tall : freeSpinWin);
        const double width = tallSize(raw, special, "fullBodyWidth", cell.width());
        const double height = tallSize(raw, special, "fullBodyHeight", cover->count * cell.height());
        // The box is centred on the column and starts at the first covered row. Width defaults to
        // one cell and height to the covered rows. With cells of 100×80, column 1, start 1 and
        // count 2, it is (100, 80, 100, 160).
        body.box = QRectF(c * cell.width() + cell.width() / 2 - width / 2, cover->start * cell.height(), width, height);
        body.axisScale = QSizeF(tallScale(raw, special, cellKeys + QLatin1String("ScaleX"), "fullBodyScaleX"),
                                tallScale(raw, special, cellKeys + QLatin1String("ScaleY"), "fullBodyScaleY"))
            / cell_style::kPercent;
        body.shift = shift + QPointF(parsedOr(special, "fullBodyOffsetX", 0.0), parsedOr(special, "fullBodyOffsetY", 0.0));
        // Duration and delay are parsed as whole numbers from text, with style defaults when
        // absent or unreadable.
        body.frameDurationMs = integerText(special, "fullBodyDuration").value_or(cell_style::kFullBodyFrameMs);
        body.startDelayMs = integerText(special, "fullBodyDelay").value_or(cell_style::kFullBodyDelayMs);
        views.append(body);

        // The frame uses queenFrameUrl, else the normal-win address; when both are empty only the
        // frame is skipped, because the body is already appended.
        QString frame = text(raw, "queenFrameUrl");
        if (frame.isEmpty())
            frame = overlays.normalWinAnimUrl;
        if (frame.isEmpty())
            continue;
        const QString frameKeys = QStringLiteral("normalWinCell") + cellPart(c, k);
        WinOverlayView over;
        over.key = game_texts::kFullBodyFrameKey + suffix;
        over.address = resolved(cells, frame);
        over.box = body.box;
        // The frame takes the normal-win per-cell tuning at the key row, with game-wide fallbacks;
        // scale stays 1.
        over.axisScale =
            QSizeF(wholeWhenBelowOne(parsedOr(raw, frameKeys + QLatin1String("ScaleX"), overlays.normalWinAnimScaleX)),
                   wholeWhenBelowOne(parsedOr(raw, frameKeys + QLatin1String("ScaleY"), overlays.normalWinAnimScaleY)))
            / cell_style::kPercent;
        over.shift = QPointF(parsedOr(raw, frameKeys + QLatin1String("OffsetX"), overlays.normalWinAnimOffsetX),
                             parsedOr(raw, frameKeys + QLatin1String("OffsetY"), overlays.normalWinAnimOffsetY));
        views.append(over);
    }
    return views;
}

} // namespace gameplay
