/*
 * Builds the multiplier badges drawn over wild cells and resolves each badge's picture.
 * multiplierBadges walks every cell of the shape, keeps those that shouldShowWildMultiplier
 * accepts, and records each one's cell box, text, text sizes and a key that carries the cell and
 * the spin session. A found picture adds a scale and a centred, shifted picture box.
 * unresolvedPicture tries symbol sources in a fixed order, choosing by multiplier with
 * pickMultiplierImageUrl, and resolveWildMultiplierUrl passes the result through cells.fixUrl when
 * that is set.
 */
#include "screens/game/canvas/multiplier_badges.h"

#include "screens/game/canvas/cell_style.h"
#include "screens/game/round/game_texts.h"
#include "screens/game/round/win_records.h"
#include "utils/json_read.h"

#include <algorithm>

namespace gameplay {

namespace {

using json_read::Json;

QString pictureOf(const Json& map, int multiplier)
{
    // For example, multiplier 3 reads the key "multiplierImage3x".
    const std::string key = "multiplierImage" + std::to_string(multiplier) + "x";
    return json_read::textForm(json_read::present(map, key));
}

QString nameOf(const Json& symbol)
{
    return json_read::textForm(json_read::present(symbol, "name"));
}

// The symbol's value, else the game's, else fallback; each as a real number.
double placement(const SymbolEntry& symbol, const Json& raw, const char* key, double fallback)
{
    // The symbol's own value wins only when it reads as a real number; otherwise the game map's
    // value is used, or the fallback.
    if (const std::optional<double> own = json_read::toReal(json_read::present(symbol, key)))
        return *own;
    return json_read::real(json_read::present(raw, key), fallback);
}

QString unresolvedPicture(const SymbolEntry& cell, int n, const ReelCellsInput& cells,
                          const ReelOverlayInput& overlays)
{
    // The order of sources is: the cell's symbol, the cached symbol of the same lower-cased name,
    // the matching game symbols, the wild game symbols, and finally the raw game map.
    QString picture = pickMultiplierImageUrl(cell, n);
    if (!picture.isEmpty())
        return picture;
    const QString name = nameOf(cell).toLower();
    // The cache lookup is skipped when no cachedSymbol function is set.
    if (overlays.cachedSymbol) {
        if (const std::optional<SymbolEntry> cached = overlays.cachedSymbol(name)) {
            picture = pickMultiplierImageUrl(*cached, n);
            if (!picture.isEmpty())
                return picture;
        }
    }
    // When the name is empty, every object symbol is tried until one has a picture. When there is
    // a name, only the first symbol with that name is checked.
    for (const SymbolEntry& symbol : cells.gameSymbols) {
        if (!symbol.is_object())
            continue;
        const SymbolEntry completed = overlays.completed(symbol);
        if (!name.isEmpty() && nameOf(completed).toLower() != name)
            continue;
        picture = pickMultiplierImageUrl(completed, n);
        // The symbol of that name ends this step, with or without a picture.
        if (!picture.isEmpty() || !name.isEmpty())
            break;
    }
    if (!picture.isEmpty())
        return picture;
    // This step ignores names and takes the first wild symbol that has a picture.
    for (const SymbolEntry& symbol : cells.gameSymbols) {
        if (!symbol.is_object() || !symbolFlag(symbol, "isWild"))
            continue;
        picture = pickMultiplierImageUrl(overlays.completed(symbol), n);
        if (!picture.isEmpty())
            return picture;
    }
    return pickMultiplierImageUrl(overlays.rawConfig, n);
}

} // namespace

QString pickMultiplierImageUrl(const nlohmann::json& symbol, int n)
{
    // For example, n 4 tries only 3 then 2, and n 7 tries 5, then 3, then 2; n below 2 never has a
    // picture.
    if (n < 2)
        return {};
    QList<int> order;
    if (n >= 5)
        order = {5, 3, 2};
    else if (n >= 3)
        order = {3, 2};
    else
        order = {2};
    for (int candidate : order) {
        const QString picture = pictureOf(symbol, candidate);
        if (!picture.isEmpty())
            return picture;
    }
    return {};
}

QString resolveWildMultiplierUrl(const SymbolEntry& completedCell, int n, const ReelCellsInput& cells,
                                 const ReelOverlayInput& overlays)
{
    const QString picture = unresolvedPicture(completedCell, n, cells, overlays);
    // fixUrl is applied whenever it is set, even to an empty result.
    return cells.fixUrl ? cells.fixUrl(picture) : picture;
}

double multiplierBadgeScale(const SymbolEntry& symbol, const nlohmann::json& rawConfig)
{
    const double percent = placement(symbol, rawConfig, "multiplierOverlayScale", cell_style::kBadgeScalePercent);
    // The percent is divided down to a factor and then held between kBadgeScaleMin and
    // kBadgeScaleMax.
    return std::clamp(percent / cell_style::kPercent, cell_style::kBadgeScaleMin, cell_style::kBadgeScaleMax);
}

bool showsMultiplierBadges(const ReelCellsInput& cells)
{
    // A multiplier of 1 or less anywhere never turns badges on by itself.
    return cells.wildMultiplierMode
        && std::any_of(cells.wildMultipliers.cbegin(), cells.wildMultipliers.cend(), [](int m) { return m > 1; });
}

QList<MultiplierBadge> multiplierBadges(const ReelCellsInput& cells, const ReelOverlayInput& overlays,
                                        const QSizeF& gridSize)
{
    QList<MultiplierBadge> badges;
    if (!cells.wildMultiplierMode)
        return badges;
    // Each cell gets an equal share of the grid box, so the badges are in grid-box units.
    const double w = gridSize.width() / cells.shape.reels;
    const double h = gridSize.height() / cells.shape.rows;
    const bool hasWins = !cells.winPositions.isEmpty();
    for (int c = 0; c < cells.shape.reels; ++c) {
        for (int r = 0; r < cells.shape.rows; ++r) {
            const QString key = cellKey(c, r);
            if (!shouldShowWildMultiplier(key, cells.wildMultipliers, cells.wildMultiplierMode,
                                          cells.isFreeSpinMode, hasWins))
                continue;
            // Positions beyond the grid's actual columns or rows become an empty cell before being
            // completed.
            const SymbolCell cell = c < cells.grid.size() && r < cells.grid.at(c).size() ? cells.grid.at(c).at(r)
                                                                                         : std::nullopt;
            const SymbolEntry symbol = overlays.completed(cell);
            MultiplierBadge badge;
            // A cell with no stored multiplier counts as 1.
            badge.multiplier = cells.wildMultipliers.value(key, 1);
            badge.cell = QRectF(c * w, r * h, w, h);
            badge.text = QString::number(badge.multiplier) + game_texts::kMultiplierSuffix;
            badge.textSize = h * cell_style::kTextBadgeSize;
            badge.fallbackTextSize = h * cell_style::kFallbackBadgeSize;
            badge.picture = resolveWildMultiplierUrl(symbol, badge.multiplier, cells, overlays);
            // The session suffix makes the keys differ from one spin session to the next. The two
            // prefixes keep text and picture badges of the same cell apart.
            const QString session = u'_' + QString::number(overlays.spinSessionId);
            if (badge.picture.isEmpty()) {
                badge.key = game_texts::kMultiplierTextBadgeKey + key + session;
            } else {
                badge.key = game_texts::kMultiplierPictureBadgeKey + key + session;
                badge.scale = multiplierBadgeScale(symbol, overlays.rawConfig);
                // For example, scale 1.7 on a 100 × 80 cell gives a 170 × 136 box, whose top-left
                // is the cell centre minus (85, 68), plus the configured shift.
                const QSizeF size(badge.scale * w, badge.scale * h);
                const QPointF shift(placement(symbol, overlays.rawConfig, "multiplierOverlayOffsetX", 0.0),
                                    placement(symbol, overlays.rawConfig, "multiplierOverlayOffsetY", 0.0));
                badge.pictureBox =
                    QRectF(badge.cell.center() - QPointF(size.width() / 2, size.height() / 2) + shift, size);
            }
            badges.append(badge);
        }
    }
    return badges;
}

} // namespace gameplay
