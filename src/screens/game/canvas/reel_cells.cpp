/*
 * Turns the screen's grid into drawing plans for the reel cells. ReelCellsInput::of snapshots the
 * state and game settings once. buildCellRecords lists each grid cell with a stacking z, sorted by
 * it. For one record, columnCover finds the rows a tall special's animation covers, cellBackground
 * picks an optional network background with its scale and shift, and planSymbolCell picks content,
 * the hidden and curtain flags, pulse opacity and scale. Symbol entries are JSON objects read
 * through json_read, and several settings fall back between the cell's own entry and the game's
 * symbol lists.
 */
#include "screens/game/canvas/reel_cells.h"

#include "screens/game/canvas/cell_style.h"
#include "screens/game/game_play_screen.h"
#include "screens/game/round/game_texts.h"
#include "utils/json_read.h"

#include <algorithm>
#include <memory>

namespace gameplay {

namespace {

// A percent value becomes a factor, with anything below 1 counting as 100: 0 gives 1.0 and 150
// gives 1.5.
double percentOrWhole(int value)
{
    return (value < 1 ? 100 : value) / 100.0;
}

// A key's value as a percentage factor: a number or numeric text over 100, else fallback.
double percentFactor(const SymbolEntry& symbol, const char* key, double fallback)
{
    // A missing key, or a value toReal cannot read, gives the fallback.
    const std::optional<double> value = json_read::toReal(json_read::present(symbol, key));
    return value ? *value / 100.0 : fallback;
}

// The first of two scale keys that holds a value, as a factor.
std::optional<double> scaleKey(const SymbolEntry& symbol, const char* axisKey, const char* commonKey)
{
    // The first key that is present decides. A per-axis key that is present but not numeric gives
    // nullopt without trying the common key. For example, symbolBgScaleX of 80 gives 0.8.
    for (const char* key : {axisKey, commonKey}) {
        if (const json_read::Json* value = json_read::present(symbol, key)) {
            const std::optional<double> percent = json_read::toReal(value);
            return percent ? std::optional<double>(*percent / 100.0) : std::nullopt;
        }
    }
    return std::nullopt;
}

double offsetKey(const SymbolEntry& symbol, const char* key)
{
    // A missing offset falls back to 0.
    return json_read::real(json_read::present(symbol, key), 0.0);
}

// A text value that is not blank, else the second key's.
QString textOrElse(const SymbolEntry& symbol, const char* key, const char* otherKey)
{
    // A blank image value defers to imageUrl.
    const json_read::Json* value = json_read::present(symbol, key);
    if (!json_read::isBlank(value))
        return json_read::textForm(value);
    return json_read::textForm(json_read::present(symbol, otherKey));
}

QString imageText(const SymbolEntry& symbol)
{
    return textOrElse(symbol, "image", "imageUrl");
}

QString nameText(const SymbolEntry& symbol)
{
    return json_read::textForm(json_read::present(symbol, "name"));
}

const SymbolEntry* matchingGameSymbol(const SymbolList& symbols, const SymbolEntry& cell)
{
    // Names match ignoring case, and images match exactly. The first object matching either way
    // wins, so an earlier image match beats a later name match.
    const QString name = nameText(cell).toLower();
    const QString image = imageText(cell);
    for (const SymbolEntry& candidate : symbols) {
        if (!candidate.is_object())
            continue;
        if (!name.isEmpty() && nameText(candidate).toLower() == name)
            return &candidate;
        if (!image.isEmpty() && imageText(candidate) == image)
            return &candidate;
    }
    return nullptr;
}

// True when any listed position maps through cellInGrid to this column and row.
bool listsCell(const QStringList& positions, const GridShape& shape, int column, int row)
{
    const std::pair<int, int> cell{column, row};
    return std::any_of(positions.cbegin(), positions.cend(),
                       [&](const QString& position) { return cellInGrid(position, shape) == cell; });
}

QString resolved(const ReelCellsInput& input, const QString& value)
{
    return input.fixUrl ? input.fixUrl(value) : value;
}

QList<bool> winningRowsOf(const ReelCellsInput& input, int column)
{
    // A column past the grid gives an empty list.
    const int length = column < input.grid.size() ? static_cast<int>(input.grid.at(column).size()) : 0;
    QList<bool> rows(length, false);
    for (int row = 0; row < length; ++row)
        rows[row] = input.inAnyWinLine(column, row);
    return rows;
}

// Hiding applies only in free-spin mode. curtain is cleared first and set only for a full-body
// special while any reel spins.
bool isHidden(const ReelCellsInput& input, const CellRecord& record, const SymbolEntry& symbol,
              const std::optional<CoveredRows>& cover, bool& curtain)
{
    curtain = false;
    if (!input.isFreeSpinMode)
        return false;
    const bool special = isFullBodySpecial(symbol);
    if (special && input.anyReelSpinning()) {
        curtain = true;
        return true;
    }
    // Once the column stops, exactly the rows the tall animation is drawn over hide (the special's
    // own row among them whenever the range reaches it); while the multiplier badges are up no
    // tall animation is drawn, so nothing hides.
    return !input.columnSpinning(record.column) && !input.wildMultiplierMode && cover && cover->contains(record.row);
}

} // namespace

// Each layout percent becomes a factor, with unset or invalid values meaning whole size.
double SymbolLayout::size() const { return percentOrWhole(symbolSize); }
double SymbolLayout::scaleX() const { return percentOrWhole(symbolScaleX); }
double SymbolLayout::scaleY() const { return percentOrWhole(symbolScaleY); }

// Copies the state into the input, except effectiveSymbols and embeddedBytes, which call back into
// state and so need it to outlive the input.
ReelCellsInput ReelCellsInput::of(GamePlayScreenState& state, const GridShape& shape)
{
    const GameModel& game = state.game();
    ReelCellsInput input;
    input.shape = shape;
    input.grid = state.grid();
    input.reelSpinning = state.reelSpinning();
    for (const WinRecord& win : state.winLines())
        input.winPositions.append(win.positions);
    input.highlightedWinIndex = state.highlightedWinIndex();
    input.wildMultipliers = state.wildMultipliers();
    input.landedScatterCells = state.landedScatterCells();
    input.scatterHighlight = state.scatterHighlight();
    input.scatterCelebrating = state.scatterCelebrating();
    input.scatterCount = state.scatterCount();
    input.isFreeSpinMode = state.isFreeSpinMode();
    input.wildMultiplierMode = state.wildMultiplierMode();
    // Without a pulse or scatter-spin controller, those values keep the input's defaults.
    if (const platform::AnimController* pulse = state.winPulseController())
        input.winPulse = pulse->value();
    if (const platform::AnimController* spin = state.scatterSpinController())
        input.scatterSpin = spin->value();
    input.gameSymbols = game.symbols();
    input.layout = {game.symbolSize(), game.symbolScaleX(), game.symbolScaleY(), game.symbolOffsetX(),
                    game.symbolOffsetY()};
    input.curtain = {GamePlayScreenState::fixUrl(game.curtainAnimUrl()), game.curtainScale(),
                     game.curtainOffsetX(), game.curtainOffsetY()};
    input.fixUrl = &GamePlayScreenState::fixUrl;
    // The effective symbol list is fetched at most once, on the first call, and the shared pointer
    // lets every copy of the input share that result.
    auto effective = std::make_shared<std::optional<SymbolList>>();
    input.effectiveSymbols = [&state, effective] {
        if (!*effective)
            *effective = state.effectiveGameSymbols();
        return **effective;
    };
    input.embeddedBytes = [&state](const QString& value) { return state.embeddedImageBytes(value); };
    return input;
}

bool ReelCellsInput::columnSpinning(int column) const
{
    // Out-of-range columns count as not spinning.
    return column >= 0 && column < reelSpinning.size() && reelSpinning.at(column);
}

bool ReelCellsInput::anyReelSpinning() const
{
    return std::any_of(reelSpinning.cbegin(), reelSpinning.cend(), [](bool spinning) { return spinning; });
}

bool ReelCellsInput::inAnyWinLine(int column, int row) const
{
    return std::any_of(winPositions.cbegin(), winPositions.cend(), [&](const QStringList& positions) {
        return listsCell(positions, shape, column, row);
    });
}

bool ReelCellsInput::inAnyWin(int column, int row) const
{
    // A win cell counts only once its column has stopped.
    return !columnSpinning(column) && inAnyWinLine(column, row);
}

bool ReelCellsInput::inShownWin(int column, int row) const
{
    // Index -1 means every win line; any other out-of-range index highlights nothing.
    if (highlightedWinIndex == -1)
        return inAnyWin(column, row);
    if (highlightedWinIndex < 0 || highlightedWinIndex >= winPositions.size())
        return false;
    return !columnSpinning(column) && listsCell(winPositions.at(highlightedWinIndex), shape, column, row);
}

bool ReelCellsInput::celebratedScatterCell(const QString& key) const
{
    // landedScatterCells holds cellKey strings.
    return (scatterHighlight || scatterCelebrating) && landedScatterCells.contains(key);
}

bool symbolFlag(const SymbolEntry& symbol, const char* key)
{
    return json_read::isTrue(json_read::member(symbol, key));
}

bool isFullBodySpecial(const SymbolEntry& symbol)
{
    // Needs the isSpecial flag and a non-empty fullBodyAnimUrl, whereas namesFullBodyAnimation
    // below accepts any of three animation keys.
    return symbolFlag(symbol, "isSpecial")
        && !json_read::textForm(json_read::present(symbol, "fullBodyAnimUrl")).isEmpty();
}

bool namesFullBodyAnimation(const SymbolEntry& symbol)
{
    if (!symbolFlag(symbol, "isSpecial"))
        return false;
    for (const char* key : {"fullBodyAnimUrl", "fullBodyNormalWinAnimUrl", "fullBodyFreeSpinNormalWinAnimUrl"}) {
        if (!json_read::textForm(json_read::present(symbol, key)).isEmpty())
            return true;
    }
    return false;
}

int fullBodySpan(const SymbolEntry& symbol)
{
    const json_read::Json* value = json_read::present(symbol, "fullBodyRowCount");
    // A missing or unparsable row count gives the default span.
    if (!value)
        return cell_style::kDefaultFullBodySpan;
    return json_read::parseWhole(json_read::textForm(value)).value_or(cell_style::kDefaultFullBodySpan);
}

std::optional<CoveredRows> columnCover(const ReelCellsInput& input, int column)
{
    // There is no cover off the grid, while the column spins, or when there are no win lines.
    if (column < 0 || column >= input.grid.size() || input.columnSpinning(column) || input.winPositions.isEmpty())
        return std::nullopt;
    QList<ColumnSpecial> specials;
    const ReelColumn& cells = input.grid.at(column);
    for (int row = 0; row < cells.size(); ++row) {
        const SymbolCell& cell = cells.at(row);
        // Each special records its row, its span and whether it has the main full-body animation.
        // fullBodyCoveredRows then decides the covered range from these and the column's winning
        // rows.
        if (cell && cell->is_object() && namesFullBodyAnimation(*cell))
            specials.append({row, fullBodySpan(*cell), isFullBodySpecial(*cell)});
    }
    if (specials.isEmpty())
        return std::nullopt;
    return fullBodyCoveredRows(specials, winningRowsOf(input, column));
}

// Later rules override earlier ones. Win, scatter or wild sets the base, then a wild whose
// multiplier is above 1 overrides it, and a full-body special overrides all, even inside a win
// line. A cell with no multiplier entry counts as 1.
int cellZ(const ReelCellsInput& input, int column, int row, const SymbolCell& symbol)
{
    const QString key = cellKey(column, row);
    const bool isMap = symbol && symbol->is_object();
    int z = cell_style::kZPlain;
    if (input.inAnyWinLine(column, row))
        z = cell_style::kZWin;
    else if (isMap && symbolFlag(*symbol, "isScatter"))
        z = cell_style::kZScatter;
    else if (isMap && symbolFlag(*symbol, "isWild"))
        z = cell_style::kZWild;
    if (isMap && symbolFlag(*symbol, "isWild") && input.wildMultipliers.value(key, 1) > 1)
        z = cell_style::kZMultipliedWild;
    if (isMap && isFullBodySpecial(*symbol))
        z = cell_style::kZFullBody;
    return z;
}

QList<CellRecord> buildCellRecords(const ReelCellsInput& input)
{
    QList<CellRecord> records;
    // A grid whose column count differs from the shape gives no records; rows beyond shape.rows or
    // the column's length are skipped.
    if (input.grid.isEmpty() || input.grid.size() != input.shape.reels)
        return records;
    for (int column = 0; column < input.shape.reels; ++column) {
        const ReelColumn& cells = input.grid.at(column);
        for (int row = 0; row < input.shape.rows && row < cells.size(); ++row)
            records.append({column, row, cellZ(input, column, row, cells.at(row)), cells.at(row)});
    }
    // stable_sort keeps column-then-row order among equal z, and records come out lowest z first.
    std::stable_sort(records.begin(), records.end(),
                     [](const CellRecord& a, const CellRecord& b) { return a.z < b.z; });
    return records;
}

std::optional<CellBackground> cellBackground(const ReelCellsInput& input, const CellRecord& record)
{
    if (!record.symbol || !record.symbol->is_object())
        return std::nullopt;
    const SymbolEntry& symbol = *record.symbol;
    QString address;
    double sx = cell_style::kBackgroundScale;
    double sy = cell_style::kBackgroundScale;
    QPointF shift;
    // The game's matching symbol supplies the address, both scales and the offsets; missing scales
    // stay kBackgroundScale.
    if (const SymbolEntry* match = matchingGameSymbol(input.gameSymbols, symbol)) {
        address = resolved(input, json_read::textForm(json_read::present(*match, "symbolBgUrl")));
        sx = scaleKey(*match, "symbolBgScaleX", "symbolBgScale").value_or(cell_style::kBackgroundScale);
        sy = scaleKey(*match, "symbolBgScaleY", "symbolBgScale").value_or(cell_style::kBackgroundScale);
        shift = {offsetKey(*match, "symbolBgOffsetX"), offsetKey(*match, "symbolBgOffsetY")};
    }
    // With no address from the match, the cell's own symbolBgUrl is tried. Its scale keys replace
    // the earlier scales only when present. The shift stays the matched symbol's, or zero.
    if (address.isEmpty()) {
        address = resolved(input, json_read::textForm(json_read::present(symbol, "symbolBgUrl")));
        if (!address.isEmpty()) {
            if (json_read::present(symbol, "symbolBgScaleX") || json_read::present(symbol, "symbolBgScale"))
                sx = scaleKey(symbol, "symbolBgScaleX", "symbolBgScale").value_or(cell_style::kBackgroundScale);
            if (json_read::present(symbol, "symbolBgScaleY") || json_read::present(symbol, "symbolBgScale"))
                sy = scaleKey(symbol, "symbolBgScaleY", "symbolBgScale").value_or(cell_style::kBackgroundScale);
        }
    }
    // Only addresses beginning with kHttpPrefix give a background, so an empty address gives none.
    if (!address.startsWith(game_texts::kHttpPrefix))
        return std::nullopt;
    const QString key = cellKey(record.column, record.row);
    bool celebrated = false;
    // A scatter shows its background only when it has landed in a stopped column and there is a
    // highlight, a celebration, or more than two scatters. For example, a scatterCount of 3 alone
    // is enough.
    if (symbolFlag(symbol, "isScatter")) {
        celebrated = !input.columnSpinning(record.column) && input.landedScatterCells.contains(key)
            && (input.scatterHighlight || input.scatterCelebrating || input.scatterCount > 2);
        if (!celebrated)
            return std::nullopt;
    }
    // Each axis multiplies the background scale, layout size, layout axis scale and the cell's own
    // percent scale: 0.9 x 1.2 x 1.0 x 1.1 gives 1.188.
    const double g = input.layout.size();
    double bx = sx * g * input.layout.scaleX() * percentFactor(symbol, "scaleX", 1.0);
    double by = sy * g * input.layout.scaleY() * percentFactor(symbol, "scaleY", 1.0);
    // Celebrated scatters also grow by kScatterScale and add the layout symbol offset to the
    // shift.
    if (celebrated) {
        bx *= cell_style::kScatterScale;
        by *= cell_style::kScatterScale;
        shift += QPointF(input.layout.symbolOffsetX, input.layout.symbolOffsetY);
    }
    return CellBackground{address, {bx, by}, shift};
}

QString symbolImageSource(const ReelCellsInput& input, const SymbolEntry& symbol)
{
    // Sources are tried in order: the cell's image, then the first same-named symbol with an image
    // (trimmed, case ignored), then the first '|'-separated part of animUrl.
    QString source = resolved(input, imageText(symbol));
    if (source.isEmpty() && symbol.is_object()) {
        const QString name = nameText(symbol).trimmed().toLower();
        // The effective list is preferred; gameSymbols is used when no callback is set.
        const SymbolList borrowed = input.effectiveSymbols ? input.effectiveSymbols() : input.gameSymbols;
        for (const SymbolEntry& candidate : borrowed) {
            if (!candidate.is_object() || nameText(candidate).trimmed().toLower() != name)
                continue;
            source = resolved(input, imageText(candidate));
            if (!source.isEmpty())
                break;
        }
    }
    const QString animation = json_read::textForm(json_read::present(symbol, "animUrl"));
    if (source.isEmpty() && !animation.isEmpty())
        source = resolved(input, animation.section(u'|', 0, 0));
    return source;
}

SymbolCellPlan planSymbolCell(const ReelCellsInput& input, const CellRecord& record,
                              const std::optional<CoveredRows>& cover)
{
    SymbolCellPlan plan;
    if (!record.symbol || !record.symbol->is_object())
        return plan;
    const SymbolEntry& symbol = *record.symbol;
    const int c = record.column;
    const int r = record.row;
    // The position part of the cache keys: column 2, row 1 gives 2_1.
    const QString position = QString::number(c) + u'_' + QString::number(r);
    const QString animation = json_read::textForm(json_read::present(symbol, "animUrl"));
    const bool scatter = symbolFlag(symbol, "isScatter");
    const bool inWin = input.inAnyWin(c, r);
    const QString source = symbolImageSource(input, symbol);

    // A non-scatter in a stopped win with an animation plays it, and any kHttpPrefix image is kept
    // alongside under the plain image key.
    if (inWin && !animation.isEmpty() && !scatter) {
        plan.content = SymbolCellPlan::Content::WinAnimation;
        plan.animation = resolved(input, animation);
        // The raw animUrl is part of the key, so a different animation gets a different key.
        plan.animationKey = game_texts::kCellAnimationKey + position + u'_' + animation;
        if (source.startsWith(game_texts::kHttpPrefix)) {
            plan.image = source;
            plan.imageKey = game_texts::kCellNetworkImageKey + position;
        }
    } else if (source.startsWith(game_texts::kHttpPrefix)) {
        plan.content = SymbolCellPlan::Content::NetworkImage;
        plan.image = source;
        plan.imageKey = game_texts::kCellNetworkImageKey + position;
    } else if (source.startsWith(game_texts::kDataImagePrefix)) {
        plan.content = SymbolCellPlan::Content::MemoryImage;
        plan.image = source;
        plan.imageKey = game_texts::kCellMemoryImageKey + position;
    }

    // Pulse opacity applies only to a visible, non-scatter win cell without an animation in the
    // shown win line; winPulse above kPulseThreshold picks kPulseOn.
    plan.hidden = isHidden(input, record, symbol, cover, plan.curtain);
    if (!plan.hidden && inWin && animation.isEmpty() && !scatter && input.inShownWin(c, r))
        plan.opacity = input.winPulse > cell_style::kPulseThreshold ? cell_style::kPulseOn : cell_style::kPulseOff;

    // The symbol scale is layout size times axis scale times the cell's own percent scale, as for
    // backgrounds but without a background scale.
    const double g = input.layout.size();
    QSizeF scale(input.layout.scaleX() * g * percentFactor(symbol, "scaleX", 1.0),
                 input.layout.scaleY() * g * percentFactor(symbol, "scaleY", 1.0));
    // Scatters grow by kScatterScale and get the celebrated body while highlighted or celebrating
    // and landed.
    if (scatter) {
        scale *= cell_style::kScatterScale;
        plan.body = input.celebratedScatterCell(cellKey(c, r)) ? SymbolCellPlan::Body::CelebratedScatter
                                                               : SymbolCellPlan::Body::Scatter;
    }
    plan.scale = scale;
    // The symbol shift is always the layout offset, unlike the background's, which adds it only
    // for celebrated scatters.
    plan.shift = QPointF(input.layout.symbolOffsetX, input.layout.symbolOffsetY);
    return plan;
}

} // namespace gameplay
