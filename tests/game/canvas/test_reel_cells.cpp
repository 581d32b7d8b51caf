/*
 * Checks how a reel-grid frame is planned before painting: the layer and order of each cell, the
 * background behind a symbol, which rows a special's full-body cover hides, which content and
 * opacity a cell shows, and how win-line keys are read. Each slot builds its own ReelCellsInput
 * from the fixture's cellsInput, which takes five column strings of space-separated symbols. The
 * slot then changes only the fields under test and compares a short text rendering of the result,
 * so a failure prints the whole decision at once. No state is shared between slots.
 */
#include "cells_fixture.h"

#include "screens/game/round/full_body_cover.h"

#include <QTest>

using namespace gameplay;

namespace {

// "key:z" per record in drawing order.
QString orderText(const QList<CellRecord>& records)
{
    // Records become "column-row:z" in the order buildCellRecords returned them, so one comparison
    // checks both each cell's layer and the sort. For example, the scatter at column 3, row 3
    // prints as "3-3:40".
    QStringList texts;
    for (const CellRecord& record : records)
        texts.append(cellKey(record.column, record.row) + u':' + QString::number(record.z));
    return texts.join(u' ');
}

// One flag per character, true only for 'x'; "-x-x" marks rows 1 and 3 as winning. Any other
// character counts as not winning.
QList<bool> rowsOf(const QString& pattern)
{
    QList<bool> rows;
    for (QChar c : pattern)
        rows.append(c == u'x');
    return rows;
}

} // namespace

// Each *_data slot adds rows that QTest feeds, one run per row, to the slot of the same name
// without the suffix.
class TestReelCells final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void drawingOrder();
    void gridOfAnotherShapeDrawsNothing();
    void shortColumnGivesFewerCells();
    void background_data();
    void background();
    void coveredRows_data();
    void coveredRows();
    void freeSpinHiding();
    void curtainWhileReelsSpin();
    void winPositionCell_data();
    void winPositionCell();
    void winShownAndPulse_data();
    void winShownAndPulse();
    void content_data();
    void content();
    void scatterBody();
};

void TestReelCells::drawingOrder()
{
    ReelCellsInput input = cellsInput({"a b c d", "e f g h", "i w! k l", "w! n o s*", "p q r t"});
    // The special at 4-2 wins nothing, yet it still takes the top layer (70).
    makeSpecial(cellAt(input, 4, 2), 3);
    input.winPositions = {{"1-0", "0-3"}, {"2-1"}};
    input.wildMultipliers = {{"2-1", 3}};
    // Won cells (50) over the scatter (40) and the plain wild (30); the multiplied wild (60) over
    // the won cells; the special (70) last although it did not win. Ties keep column-major order.
    QCOMPARE(orderText(buildCellRecords(input)),
             QStringLiteral("0-0:10 0-1:10 0-2:10 1-1:10 1-2:10 1-3:10 2-0:10 2-2:10 2-3:10 3-1:10 3-2:10 "
                            "4-0:10 4-1:10 4-3:10 3-0:30 3-3:40 0-3:50 1-0:50 2-1:60 4-2:70"));
}

void TestReelCells::gridOfAnotherShapeDrawsNothing()
{
    // Six columns instead of five yield no records at all, not the first five columns; a cleared
    // grid does the same.
    ReelCellsInput input = cellsInput({"a b c d", "a b c d", "a b c d", "a b c d", "a b c d", "a b c d"});
    QVERIFY(buildCellRecords(input).isEmpty());
    input.grid.clear();
    QVERIFY(buildCellRecords(input).isEmpty());
}

void TestReelCells::shortColumnGivesFewerCells()
{
    // 4 + 3 + 4 (the fifth symbol dropped) + 4 + 4 = 19 records.
    const ReelCellsInput input = cellsInput({"a b c d", "a b c", "a b c d e", "a b c d", "a b c d"});
    // Column 1 holds three symbols; column 2's fifth is past the game's four rows.
    QCOMPARE(buildCellRecords(input).size(), 19);
}

void TestReelCells::background_data()
{
    // Worked rows: with no scale key the background takes 1.15. An axis key overrides
    // symbolBgScale, so "150" gives 1.5 across, but the unreadable "big" falls back to 1.15 rather
    // than to the common 200. Names match regardless of case, or by the game symbol's image equal
    // to the cell's imageUrl. Packaged paths and data URIs give no background. In the factors row,
    // symbolSize 200 gives 2, and the cell's scaleY "50" halves it to 1 down, while scaleX true is
    // ignored. A celebrated third scatter takes 1.15 × 1.12 = 1.288 and the layout shift (7, -5).
    QTest::addColumn<QByteArray>("gameSymbol");
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<bool>("spinning");
    QTest::addColumn<int>("scatterCount");
    QTest::addColumn<int>("symbolSize");
    QTest::addColumn<QString>("expected"); // "address sx sy dx dy", or "none"

    QTest::newRow("common scale 120")
        << QByteArray(R"({"name": "Lion", "symbolBgUrl": "http://m/bg.png", "symbolBgScale": 120})")
        << QByteArray(R"({"name": "lion"})") << false << 0 << 100 << "http://m/bg.png 1.2 1.2 0 0";
    QTest::newRow("no scale key")
        << QByteArray(R"({"name": "lion", "symbolBgUrl": "http://m/bg.png", "symbolBgOffsetX": "6"})")
        << QByteArray(R"({"name": "lion"})") << false << 0 << 100 << "http://m/bg.png 1.15 1.15 6 0";
    QTest::newRow("axis keys, text and number")
        << QByteArray(R"({"name": "lion", "symbolBgUrl": "http://m/bg.png", "symbolBgScale": 200,
                          "symbolBgScaleX": "150", "symbolBgScaleY": "big"})")
        << QByteArray(R"({"name": "lion"})") << false << 0 << 100 << "http://m/bg.png 1.5 1.15 0 0";
    QTest::newRow("matched by picture")
        << QByteArray(R"({"name": "Leo", "image": "http://m/lion.png", "symbolBgUrl": "http://m/bg.png"})")
        << QByteArray(R"({"name": "other", "imageUrl": "http://m/lion.png"})") << false << 0 << 100
        << "http://m/bg.png 1.15 1.15 0 0";
    QTest::newRow("packaged path") << QByteArray(R"({"name": "lion", "symbolBgUrl": "assets/bg.png"})")
                                   << QByteArray(R"({"name": "lion"})") << false << 0 << 100 << "none";
    QTest::newRow("data uri") << QByteArray(R"({"name": "lion", "symbolBgUrl": "data:image/png;base64,AAAA"})")
                              << QByteArray(R"({"name": "lion"})") << false << 0 << 100 << "none";
    QTest::newRow("own address and scale, game offsets kept")
        << QByteArray(R"({"name": "lion", "symbolBgOffsetY": -3})")
        << QByteArray(R"({"name": "lion", "symbolBgUrl": "http://m/own.png", "symbolBgScaleX": 80})") << false << 0
        << 100 << "http://m/own.png 0.8 1.15 0 -3";
    QTest::newRow("symbol and game factors")
        << QByteArray(R"({"name": "lion", "symbolBgUrl": "http://m/bg.png", "symbolBgScale": 100})")
        << QByteArray(R"({"name": "lion", "scaleY": "50", "scaleX": true})") << false << 0 << 200
        << "http://m/bg.png 2 1 0 0";
    QTest::newRow("third scatter, column stopped")
        << QByteArray(R"({"name": "coin", "isScatter": true, "symbolBgUrl": "http://m/glow.png"})")
        << QByteArray(R"({"name": "coin", "isScatter": "true"})") << false << 3 << 100
        << "http://m/glow.png 1.288 1.288 7 -5";
    QTest::newRow("third scatter, column spinning")
        << QByteArray(R"({"name": "coin", "isScatter": true, "symbolBgUrl": "http://m/glow.png"})")
        << QByteArray(R"({"name": "coin", "isScatter": true})") << true << 3 << 100 << "none";
    QTest::newRow("second scatter, nothing celebrated")
        << QByteArray(R"({"name": "coin", "isScatter": true, "symbolBgUrl": "http://m/glow.png"})")
        << QByteArray(R"({"name": "coin", "isScatter": true})") << false << 2 << 100 << "none";
}

void TestReelCells::background()
{
    QFETCH(QByteArray, gameSymbol);
    QFETCH(QByteArray, cell);
    QFETCH(bool, spinning);
    QFETCH(int, scatterCount);
    QFETCH(int, symbolSize);
    QFETCH(QString, expected);

    ReelCellsInput input = cellsInput({"a b c d", "a b c d", "a b c d", "a b c d", "a b c d"});
    input.gameSymbols = symbolsFrom("[" + gameSymbol + "]");
    // The vertical game scale below 1 counts as 100 %.
    input.layout = {symbolSize, 100, 0, 7, -5};
    // The row's cell replaces grid[1][2], so the grid and the record passed below hold the same
    // symbol.
    input.grid[1][2] = parseJson(cell);
    // reelSpinning is indexed by column; only column 1 matters for this cell.
    input.reelSpinning[1] = spinning;
    input.landedScatterCells = {"1-2"};
    // The scatter rows need all three: the cell listed as landed, its column stopped, and a count
    // of three. Two scatters celebrate nothing.
    input.scatterCount = scatterCount;
    const std::optional<CellBackground> background = cellBackground(input, {1, 2, 10, input.grid[1][2]});
    // The 'g' format drops trailing zeros, so a scale of 2.0 reads "2" in the expected text.
    const QString text = background ? QStringLiteral("%1 %2 %3 %4 %5")
                                          .arg(background->address)
                                          .arg(background->scale.width())
                                          .arg(background->scale.height())
                                          .arg(background->shift.x())
                                          .arg(background->shift.y())
                                    : QStringLiteral("none");
    QCOMPARE(text, expected);
}

void TestReelCells::coveredRows_data()
{
    // Worked rows: a special at row 1 with span 3 and wins on rows 1 and 3 has anchor (1 + 3) / 2
    // = 2, so it starts at 1. Anchor 3 would start at 2 and run past row 3, so it is pushed back
    // to 1. Anchor 0 would start at -1 and is clamped to 0. Rows 0 and 1 average 0.5, which rounds
    // to 1. In the two-special row, the span-1 special at row 0 misses row 3, so the second
    // special decides.
    QTest::addColumn<QList<int>>("specialRows");
    QTest::addColumn<QList<int>>("spans");
    QTest::addColumn<QString>("wins"); // one character per row of the column, "x" a winning row
    QTest::addColumn<QString>("expected"); // "special start count anchor", or "none"

    QTest::newRow("mean of the winning rows") << QList<int>{1} << QList<int>{3} << "-x-x" << "1 1 3 2";
    QTest::newRow("pushed back inside the column") << QList<int>{3} << QList<int>{3} << "---x" << "3 1 3 3";
    QTest::newRow("top row, start below zero") << QList<int>{0} << QList<int>{3} << "x---" << "0 0 3 0";
    QTest::newRow("half rounds up") << QList<int>{0} << QList<int>{3} << "xx--" << "0 0 3 1";
    QTest::newRow("win outside the span") << QList<int>{0} << QList<int>{2} << "--x-" << "none";
    QTest::newRow("first special taking part decides")
        << QList<int>{0, 2} << QList<int>{1, 2} << "---x" << "2 2 2 3";
    QTest::newRow("earlier special wins over a later one")
        << QList<int>{0, 3} << QList<int>{3, 3} << "x--x" << "0 0 3 0";
    QTest::newRow("span longer than the column") << QList<int>{1} << QList<int>{6} << "--x-" << "1 0 4 2";
    QTest::newRow("no win") << QList<int>{1} << QList<int>{3} << "----" << "none";
}

void TestReelCells::coveredRows()
{
    QFETCH(QList<int>, specialRows);
    QFETCH(QList<int>, spans);
    QFETCH(QString, wins);
    QFETCH(QString, expected);

    QList<ColumnSpecial> specials;
    for (int i = 0; i < specialRows.size(); ++i)
        specials.append({specialRows[i], spans[i]});
    const std::optional<CoveredRows> cover = fullBodyCoveredRows(specials, rowsOf(wins));
    const QString text = cover ? QStringLiteral("%1 %2 %3 %4")
                                     .arg(cover->specialRow)
                                     .arg(cover->start)
                                     .arg(cover->count)
                                     .arg(cover->anchor)
                               : QStringLiteral("none");
    QCOMPARE(text, expected);
}

void TestReelCells::freeSpinHiding()
{
    // Column 1's "q" at row 1 is made the special; the two win lines give column 1 winning rows 1
    // and 3.
    ReelCellsInput input = cellsInput({"a b c d", "a q c d", "a b c d", "a b c d", "a b c d"});
    makeSpecial(cellAt(input, 1, 1), 3);
    input.winPositions = {{"0-1", "1-1"}, {"1-3", "2-3"}};

    // Outside free spins nothing hides.
    QCOMPARE(hiddenRows(input, 1), QStringLiteral("...."));

    input.isFreeSpinMode = true;
    // The special hides itself; its span is centred on rows 1 and 3 and takes rows 1 to 3.
    QCOMPARE(hiddenRows(input, 1), QStringLiteral(".hhh"));
    QCOMPARE(hiddenRows(input, 0), QStringLiteral("...."));

    // At the bottom: anchored on its only winning row, pushed back to rows 1 to 3.
    input.grid[1] = gridOf({"a b c q"}).at(0);
    makeSpecial(cellAt(input, 1, 3), 3);
    input.winPositions = {{"1-3"}};
    QCOMPARE(hiddenRows(input, 1), QStringLiteral(".hhh"));

    // A special whose span wins nothing hides nothing.
    input.winPositions = {{"0-0", "2-0"}};
    QCOMPARE(hiddenRows(input, 1), QStringLiteral("...."));
}

void TestReelCells::curtainWhileReelsSpin()
{
    // No win lines are set; only column 4, not the special's column, is still spinning.
    ReelCellsInput input = cellsInput({"a b c d", "a q c d", "a b c d", "a b c d", "a b c d"});
    makeSpecial(cellAt(input, 1, 1), 3);
    input.isFreeSpinMode = true;
    input.reelSpinning[4] = true;
    // z 70 is the special's layer, as in drawingOrder.
    const SymbolCellPlan special = planSymbolCell(input, {1, 1, 70, input.grid[1][1]}, std::nullopt);
    QVERIFY(special.hidden);
    QVERIFY(special.curtain);
    const SymbolCellPlan plain = planSymbolCell(input, {1, 2, 10, input.grid[1][2]}, std::nullopt);
    QVERIFY(!plain.hidden);
    QVERIFY(!plain.curtain);

    input.isFreeSpinMode = false;
    // Outside free spins the same special gets no curtain.
    QVERIFY(!planSymbolCell(input, {1, 1, 70, input.grid[1][1]}, std::nullopt).curtain);
}

void TestReelCells::winPositionCell_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<bool>("listed");

    // Positions are read as two integers, so "03-1" names cell 3-1. A third part, a missing '-' or
    // letters name no cell.
    QTest::newRow("cell key") << "3-1" << true;
    QTest::newRow("leading zero") << "03-1" << true;
    QTest::newRow("three parts") << "3-1-0" << false;
    QTest::newRow("no separator") << "31" << false;
    QTest::newRow("letters") << "a-b" << false;
}

void TestReelCells::winPositionCell()
{
    QFETCH(QString, position);
    QFETCH(bool, listed);
    ReelCellsInput input = cellsInput({"a b c d", "a b c d", "a b c d", "a b c d", "a b c d"});
    // "9-0" names a column past the five, so this line lists only the row's position.
    input.winPositions = {{"9-0", position}};
    QCOMPARE(input.inAnyWinLine(3, 1), listed);
    // A text naming no cell in the grid lights nothing, not cell 0-0.
    QVERIFY(!input.inAnyWinLine(0, 0));
}

void TestReelCells::winShownAndPulse_data()
{
    // Worked rows: a won cell dims to 0.2 while the pulse is at or below 0.5 and shows at 1 above
    // it. Highlight -1 pulses every line. Index 0 is the line holding 1-2; another index, or one
    // past the two lines, leaves it at full opacity. A spinning column or a scatter never dims.
    QTest::addColumn<QString>("cell"); // gridOf notation; "~" marks a symbol with an animation
    QTest::addColumn<int>("highlighted");
    QTest::addColumn<bool>("spinning");
    QTest::addColumn<double>("pulse");
    QTest::addColumn<QString>("expected"); // content kind and opacity

    QTest::newRow("all lit, pulse high") << "lion" << -1 << false << 0.8 << "image 1";
    QTest::newRow("all lit, pulse low") << "lion" << -1 << false << 0.3 << "image 0.2";
    QTest::newRow("pulse at one half is low") << "lion" << -1 << false << 0.5 << "image 0.2";
    QTest::newRow("its line highlighted") << "lion" << 0 << false << 0.3 << "image 0.2";
    QTest::newRow("another line highlighted") << "lion" << 1 << false << 0.3 << "image 1";
    QTest::newRow("index past the list") << "lion" << 5 << false << 0.3 << "image 1";
    QTest::newRow("column still spinning") << "lion" << -1 << true << 0.3 << "image 1";
    QTest::newRow("animated, another line highlighted") << "lion~" << 1 << false << 0.3 << "animation 1";
    QTest::newRow("scatter never pulses") << "coin*" << -1 << false << 0.3 << "image 1";
    QTest::newRow("animated scatter shows its picture") << "coin*~" << -1 << false << 0.3 << "image 1";
}

void TestReelCells::winShownAndPulse()
{
    QFETCH(QString, cell);
    QFETCH(int, highlighted);
    QFETCH(bool, spinning);
    QFETCH(double, pulse);
    QFETCH(QString, expected);

    // The '~' is stripped before the grid is built; the rest, such as "coin*", stays gridOf
    // notation.
    const bool animated = cell.endsWith(u'~');
    if (animated)
        cell.chop(1);
    ReelCellsInput input = cellsInput({"a b c d", "a b " + cell + " d", "a b c d", "a b c d", "a b c d"});
    cellAt(input, 1, 2)["image"] = "http://m/sym.png";
    if (animated)
        cellAt(input, 1, 2)["animUrl"] = "http://m/a0.png|http://m/a1.png";
    input.winPositions = {{"0-2", "1-2"}, {"3-0", "4-0"}};
    input.highlightedWinIndex = highlighted;
    input.reelSpinning[1] = spinning;
    input.winPulse = pulse;
    // z 50 is the won-cell layer from drawingOrder.
    const SymbolCellPlan plan = planSymbolCell(input, {1, 2, 50, input.grid[1][2]}, std::nullopt);
    const QString kind = plan.content == SymbolCellPlan::Content::WinAnimation ? QStringLiteral("animation")
                                                                               : QStringLiteral("image");
    QCOMPARE(kind + u' ' + QString::number(plan.opacity), expected);
}

void TestReelCells::content_data()
{
    // Keys read img_net_<column>_<row>, img_mem_<column>_<row> and
    // anim_player_<column>_<row>_<frames>. A blank image falls through to imageUrl. A won,
    // animated cell with an embedded picture shows the animation alone, while a network picture
    // stays under it. " MOON " is trimmed and matched without regard to case, skipping "moon" with
    // its empty image for "Moon". With no image, the first animation frame is used. A packaged
    // path gives the glyph.
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<bool>("won");
    QTest::addColumn<QString>("expected"); // kind, picture, picture key, animation key

    const QByteArray uri = "data:image/png;base64,iVBO";
    QTest::newRow("network picture") << QByteArray(R"({"name": "lion", "image": "http://m/l.png"})") << false
                                     << "net http://m/l.png img_net_1_2 -";
    QTest::newRow("imageUrl when image is blank")
        << QByteArray(R"({"name": "lion", "image": " ", "imageUrl": "http://m/u.png"})") << false
        << "net http://m/u.png img_net_1_2 -";
    QTest::newRow("embedded picture") << QByteArray(R"({"name": "lion", "image": ")" + uri + R"("})") << false
                                      << "mem " + QString::fromLatin1(uri) + " img_mem_1_2 -";
    QTest::newRow("won, animated, embedded picture: animation alone")
        << QByteArray(R"({"name": "lion", "image": ")" + uri + R"(", "animUrl": "http://m/a0.png|http://m/a1.png"})")
        << true << "anim - - anim_player_1_2_http://m/a0.png|http://m/a1.png";
    QTest::newRow("won, animated, network picture under it")
        << QByteArray(R"({"name": "lion", "image": "http://m/l.png", "animUrl": "http://m/a.png"})") << true
        << "anim http://m/l.png img_net_1_2 anim_player_1_2_http://m/a.png";
    QTest::newRow("borrowed from the same name") << QByteArray(R"({"name": " MOON "})") << false
                                                 << "net http://m/moon.png img_net_1_2 -";
    QTest::newRow("first frame of its animation")
        << QByteArray(R"({"name": "ghost", "animUrl": "http://m/g0.png|http://m/g1.png"})") << false
        << "net http://m/g0.png img_net_1_2 -";
    QTest::newRow("no picture at all") << QByteArray(R"({"name": "ghost"})") << false << "glyph - - -";
    QTest::newRow("packaged picture") << QByteArray(R"({"name": "ghost", "image": "assets/x.png"})") << false
                                      << "glyph - - -";
}

void TestReelCells::content()
{
    QFETCH(QByteArray, cell);
    QFETCH(bool, won);
    QFETCH(QString, expected);

    ReelCellsInput input = cellsInput({"a b c d", "a b c d", "a b c d", "a b c d", "a b c d"});
    // effectiveSymbols is a callable that returns the symbol list when asked, not a list itself.
    input.effectiveSymbols = [] {
        return symbolsFrom(R"([{"name": "sun"}, {"name": "moon", "image": ""},
                               {"name": "Moon", "image": "http://m/moon.png"}])");
    };
    input.grid[1][2] = parseJson(cell);
    if (won)
        input.winPositions = {{"1-2"}};
    const SymbolCellPlan plan = planSymbolCell(input, {1, 2, 10, input.grid[1][2]}, std::nullopt);
    // Indexed by int(plan.content), so this array must follow the order of
    // SymbolCellPlan::Content; a reordered enum would mislabel every row.
    static const char* const kinds[] = {"glyph", "anim", "net", "mem"};
    auto orDash = [](const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; };
    QCOMPARE(QStringLiteral("%1 %2 %3 %4")
                 .arg(QString::fromLatin1(kinds[int(plan.content)]), orDash(plan.image), orDash(plan.imageKey),
                      orDash(plan.animationKey)),
             expected);
}

void TestReelCells::scatterBody()
{
    ReelCellsInput input = cellsInput({"a b c d", "a coin* c d", "a b c d", "a b c d", "a b c d"});
    // Fields as background() uses them: symbol size 150 gives 1.5, horizontal game scale 80 gives
    // 0.8, vertical 100 gives 1, and the shift is (4, 2).
    input.layout = {150, 80, 100, 4, 2};
    cellAt(input, 1, 1)["scaleX"] = 50;
    const CellRecord scatter{1, 1, 40, input.grid[1][1]};
    SymbolCellPlan plan = planSymbolCell(input, scatter, std::nullopt);
    QCOMPARE(int(plan.body), int(SymbolCellPlan::Body::Scatter));
    // Across: 0.8 × 1.5 × the cell's scaleX of 0.5 × the scatter factor 1.12; down: 1.5 × 1.12.
    QCOMPARE(plan.scale, QSizeF(0.8 * 1.5 * 0.5 * 1.12, 1.5 * 1.12));
    QCOMPARE(plan.shift, QPointF(4, 2));

    // Landed, but spinning only once the scatters are lit.
    input.landedScatterCells = {"1-1"};
    QCOMPARE(int(planSymbolCell(input, scatter, std::nullopt).body), int(SymbolCellPlan::Body::Scatter));
    // Only the celebrating flag, on top of the landed key, turns the body into CelebratedScatter.
    input.scatterCelebrating = true;
    QCOMPARE(int(planSymbolCell(input, scatter, std::nullopt).body), int(SymbolCellPlan::Body::CelebratedScatter));

    const SymbolCellPlan plain = planSymbolCell(input, {1, 0, 10, input.grid[1][0]}, std::nullopt);
    // A plain cell has neither the 1.12 scatter factor nor the scatter's own scaleX.
    QCOMPARE(plain.scale, QSizeF(0.8 * 1.5, 1.5));
}

int runReelCellsTests(int argc, char** argv)
{
    // QTest::qExec runs every slot with the given command line and returns the number of failures,
    // which becomes the exit status.
    TestReelCells test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_reel_cells.moc"
