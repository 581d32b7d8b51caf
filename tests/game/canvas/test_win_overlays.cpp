/*
 * Tests the functions that lay out overlays on the reel grid. These cover tall full-body
 * animations with their frames and hidden rows, per-cell normal-win animations, wild multiplier
 * badges with picture choice and size, and the multiplier pop curve with its per-key clock. Each
 * test builds a ReelCellsInput from the cells fixture, with one string per column and four rows,
 * so kGridSize gives cells of 100 x 100. It takes a baseline ReelOverlayInput from
 * overlaysInput(), changes a few fields or rawConfig keys, and compares the result as compact text
 * or exact values. Data-driven slots pair a _data table with a slot that fetches its columns.
 */
#include "cells_fixture.h"

#include "screens/game/canvas/multiplier_badges.h"
#include "screens/game/canvas/wild_multiplier_pop.h"
#include "screens/game/canvas/win_overlays.h"

#include <QTest>

using namespace gameplay;

namespace {

// Cells of 100 x 100 grid units.
const QSizeF kGridSize(500, 400);

// Baseline overlay input shared by the tests. The game id "g" shows up inside every expected key,
// as in win_anim_overlay_g_1-3. The normal-win address holds two frames joined by '|'. Tests copy
// it and change only what they check.
ReelOverlayInput overlaysInput()
{
    ReelOverlayInput overlays;
    overlays.gameId = QStringLiteral("g");
    overlays.normalWinAnimUrl = QStringLiteral("http://m/nw_0.png|http://m/nw_1.png");
    overlays.normalWinAnimVisible = true;
    return overlays;
}

QString rectText(const QRectF& rect)
{
    // QString::arg(double) keeps its default shortest form, so whole values print as "100" and
    // fractions as "1.5", which the expected strings rely on.
    return QStringLiteral("%1,%2,%3,%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// "key@x,y,w,h" per view.
QString viewsText(const QList<WinOverlayView>& views)
{
    // Keys and boxes of all views, in the order the layout function returned them, so the
    // comparisons also check order.
    QStringList texts;
    for (const WinOverlayView& view : views)
        texts.append(view.key + u'@' + rectText(view.box));
    return texts.join(u' ');
}

// Column 1 of a free-spin grid with specials given as "row:kind" ("tall" names a tall animation,
// "winOnly" only its win animation) and winning rows marked "x".
ReelCellsInput columnWithSpecials(const QString& specials, const QString& wins)
{
    // Each string is one column of four rows; column 1 is the one this helper fills with specials.
    ReelCellsInput input = cellsInput({"a b c d", "e f g h", "a b c d", "a b c d", "a b c d"});
    input.isFreeSpinMode = true;
    // Each entry is "row:kind": the text before the colon gives the row, and the ending picks the
    // kind.
    for (const QString& special : specials.split(u' ', Qt::SkipEmptyParts)) {
        const int row = special.section(u':', 0, 0).toInt();
        SymbolEntry& cell = cellAt(input, 1, row);
        if (special.endsWith(u"tall")) {
            // A special three rows tall, set up by the fixture.
            makeSpecial(cell, 3);
        } else {
            // The flag is text, not a boolean, and only a win animation is named, so there is no
            // tall animation to draw.
            cell["isSpecial"] = "true";
            cell["fullBodyNormalWinAnimUrl"] = "http://m/win.png";
        }
        // The cells' own horizontal scales (100, 110, 120, 130 for rows 0 to 3) differ from the
        // 150 and 200 set in rawConfig by fullBodySearch. The expected widths therefore show which
        // source was used.
        cell["fullBodyScaleX"] = 100 + 10 * row;
    }
    QStringList positions;
    // One character per row; 'x' marks a win, so "x--x" gives positions 1-0 and 1-3.
    for (int row = 0; row < wins.size(); ++row) {
        if (wins.at(row) == u'x')
            positions << QStringLiteral("1-%1").arg(row);
    }
    // All marked positions form a single win line.
    input.winPositions = {positions};
    return input;
}

} // namespace

// Runs each overlay layout function on small hand-made grids and checks keys, boxes, scales,
// shifts, timings and the pop curve.
class TestWinOverlays final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fullBodySearch_data();
    void fullBodySearch();
    void fullBodyLayers();
    void fullBodyOnlyInFreeSpins();
    void normalWinPositions();
    void normalWinTuning();
    void pickPicture_data();
    void pickPicture();
    void badgeScale_data();
    void badgeScale();
    void pictureResolution_data();
    void pictureResolution();
    void badgesOnlyInMultiplierMode();
    void pop_data();
    void pop();
    void popClock();
};

// The hidden column has one character per row, 'h' for a row hidden under the tall animation and
// '.' for a shown row. normalWins lists the normal-win keys that are still drawn.
void TestWinOverlays::fullBodySearch_data()
{
    QTest::addColumn<QString>("specials");
    QTest::addColumn<QString>("wins");
    QTest::addColumn<QString>("hidden");
    QTest::addColumn<QString>("views"); // tall animation and frame of column 1, key row's scale
    QTest::addColumn<QString>("normalWins");

    // The tall animation starts at the top row, three rows tall; row 0's keys apply. Row 3 is
    // not covered and keeps its normal-win animation.
    QTest::newRow("special at row 0")
        << "0:tall" << "x--x" << "hhh." << "fullbody_overlay_g_1_0@100,0,100,300 queen_frame_g_1_0@100,0,100,300 1.5"
        << "win_anim_overlay_g_1-3";
    // Anchored at row 3, its start moved back to row 1; row 2's keys apply.
    QTest::newRow("special at row 3") << "3:tall" << "---x" << ".hhh"
                                      << "fullbody_overlay_g_1_3@100,100,100,300 queen_frame_g_1_3@100,100,100,300 2"
                                      << "";
    // The first special decides, with the mean of the winning rows inside its own span: rows 0
    // to 2 over the first special (its configuration), the second special left as it is.
    QTest::newRow("two specials, wins at rows 0 and 3")
        << "0:tall 3:tall" << "x--x" << "hhh."
        << "fullbody_overlay_g_1_0@100,0,100,300 queen_frame_g_1_0@100,0,100,300 1.5" << "";
    // Only row 1 lies inside the first special's rows 0 to 2, so the mean is 1 and the keys end in
    // _1_1. Row 3 is covered by the second special and gets no normal-win animation.
    QTest::newRow("two specials, wins at rows 1 and 3")
        << "0:tall 3:tall" << "-x-x" << "hhh."
        << "fullbody_overlay_g_1_1@100,0,100,300 queen_frame_g_1_1@100,0,100,300 1.5" << "";
    // The first winning special names no tall animation: nothing is drawn and nothing hides,
    // though a later special has one.
    QTest::newRow("win animation only")
        << "0:winOnly 3:tall" << "x--x" << "...." << "" << "win_anim_overlay_g_1-0";
    // The only win, at row 3, is outside the special's rows 0 to 2. So no tall animation is drawn,
    // and row 3 gets an ordinary normal-win animation.
    QTest::newRow("special without a win") << "0:tall" << "---x" << "...." << "" << "win_anim_overlay_g_1-3";
}

void TestWinOverlays::fullBodySearch()
{
    QFETCH(QString, specials);
    QFETCH(QString, wins);
    QFETCH(QString, hidden);
    QFETCH(QString, views);
    QFETCH(QString, normalWins);

    ReelCellsInput input = columnWithSpecials(specials, wins);
    ReelOverlayInput overlays = overlaysInput();
    // One scale is a number and one is text, so both forms are read: 150 gives 1.5 and "200" gives
    // 2.
    overlays.rawConfig = parseJson(R"({"fullBodyCell1_0ScaleX": 150, "fullBodyCell1_2ScaleX": "200"})");
    QCOMPARE(hiddenRows(input, 1), hidden);
    const QList<WinOverlayView> bodies = fullBodyOverlays(input, overlays, kGridSize);
    QString text = viewsText(bodies);
    // The first view's horizontal scale is appended so the table can check which key row's
    // configuration applied.
    if (!bodies.isEmpty())
        text += u' ' + QString::number(bodies.first().axisScale.width());
    QCOMPARE(text, views);
    QStringList normal;
    for (const WinOverlayView& view : normalWinOverlays(input, overlays, kGridSize))
        normal << view.key;
    QCOMPARE(normal.join(u' '), normalWins);
}

void TestWinOverlays::fullBodyLayers()
{
    // The special 'q' sits at column 2, row 1, and the win line runs across row 1 of columns 1 to
    // 3.
    ReelCellsInput input = cellsInput({"a b c d", "a b c d", "a q c d", "a b c d", "a b c d"});
    input.isFreeSpinMode = true;
    SymbolEntry& special = cellAt(input, 2, 1);
    makeSpecial(special, 3);
    special["fullBodyFreeSpinNormalWinAnimUrl"] = "http://m/fs_0.png|http://m/fs_1.png";
    special["fullBodyFreeSpinNormalWinScaleX"] = "200";
    special["fullBodyFreeSpinNormalWinOffsetY"] = 4;
    special["fullBodyOffsetX"] = "6";
    special["fullBodyScaleY"] = 0;
    special["fullBodyDuration"] = "90";
    special["fullBodyDelay"] = 300;
    special["fullBodyWidth"] = 150;
    input.winPositions = {{"1-1", "2-1", "3-1"}};
    ReelOverlayInput overlays = overlaysInput();
    overlays.normalWinAnimOffsetX = 3;
    // Numeric text is read for the column shift too; the per-cell key of the key row wins over
    // the column key, axis by axis.
    overlays.rawConfig = parseJson(R"({"fullBodyCol2OffsetX": "10", "fullBodyCol2OffsetY": 99,
                                       "fullBodyCell2_0OffsetY": 7, "fullBodyHeight": 250,
                                       "queenFrameUrl": "http://m/frame.png", "normalWinCell2_0ScaleY": 120})");
    // The completed special is what counts.
    overlays.enrich = [](const nlohmann::json& cell) {
        SymbolEntry completed = cell;
        if (completed.contains("fullBodyAnimUrl"))
            completed["fullBodyOffsetY"] = -2;
        return completed;
    };

    // Three layers over the special: the free-spin win animation over its own cell (200,100), then
    // the tall body and the frame. The body and frame are 150 wide from fullBodyWidth, centred on
    // the column (250 - 75 = 175), and 250 high from the game's fullBodyHeight.
    const QList<WinOverlayView> views = fullBodyOverlays(input, overlays, kGridSize);
    QCOMPARE(viewsText(views), QStringLiteral("fsnwfb_g_2_1@200,100,100,100 fullbody_overlay_g_2_1@175,0,150,250 "
                                              "queen_frame_g_2_1@175,0,150,250"));
    const WinOverlayView& win = views.at(0);
    QCOMPARE(win.address, QStringLiteral("http://m/fs_0.png|http://m/fs_1.png"));
    // The text "200" gives 2 across; the cell's fullBodyScaleY of 0 comes out as 1.
    QCOMPARE(win.axisScale, QSizeF(2, 1));
    QCOMPARE(int(win.pivot), int(WinOverlayView::Pivot::TopCentre));
    // 10 across from the column key, and 7 down from the cell key 2_0 instead of the column's 99.
    // The free-spin win offset adds 4, giving 11.
    QCOMPARE(win.shift, QPointF(10, 11));
    // Scaled about its top centre: it widens both ways and grows downwards only.
    QCOMPARE(win.drawnBounds(), QRectF(160, 111, 200, 100));

    // The body uses the same column and cell shift (10, 7), plus the cell's "6" across and the -2
    // that enrich adds down. That gives (16, 5).
    const WinOverlayView& body = views.at(1);
    QCOMPARE(body.address, win.address);
    QCOMPARE(body.axisScale, QSizeF(1, 1));
    QCOMPARE(body.shift, QPointF(16, 5));
    QCOMPARE(body.frameDurationMs, std::optional<int>(90));
    QCOMPARE(body.startDelayMs, std::optional<int>(300));

    const WinOverlayView& frame = views.at(2);
    QCOMPARE(frame.address, QStringLiteral("http://m/frame.png"));
    // The frame takes the game's normal-win tuning: normalWinCell2_0ScaleY 120 gives 1.2 high, and
    // normalWinAnimOffsetX gives the 3 across.
    QCOMPARE(frame.axisScale, QSizeF(1, 1.2));
    QCOMPARE(frame.shift, QPointF(3, 0));
    QVERIFY(!frame.frameDurationMs);

    // Without a free-spin win animation the tall one plays its own address, with the default
    // timing; without a frame address nothing is laid over it.
    special.erase("fullBodyFreeSpinNormalWinAnimUrl");
    special.erase("fullBodyDuration");
    // An unreadable delay gives the 0 checked below.
    special["fullBodyDelay"] = "soon";
    overlays.rawConfig.erase("queenFrameUrl");
    overlays.normalWinAnimUrl.clear();
    const QList<WinOverlayView> plain = fullBodyOverlays(input, overlays, kGridSize);
    QCOMPARE(viewsText(plain), QStringLiteral("fullbody_overlay_g_2_1@175,0,150,250"));
    // The address comes from the fixture's special, since no free-spin win animation is left; 120
    // ms per frame is the default duration.
    QCOMPARE(plain.at(0).address, QStringLiteral("http://media/queen_0.png|http://media/queen_1.png"));
    QCOMPARE(plain.at(0).frameDurationMs, std::optional<int>(120));
    QCOMPARE(plain.at(0).startDelayMs, std::optional<int>(0));
}

void TestWinOverlays::fullBodyOnlyInFreeSpins()
{
    // A three-tall special at column 1, row 1, on a winning line across row 1.
    ReelCellsInput input = cellsInput({"a b c d", "a q c d", "a b c d", "a b c d", "a b c d"});
    makeSpecial(cellAt(input, 1, 1), 3);
    input.winPositions = {{"0-1", "1-1", "2-1"}};
    ReelOverlayInput overlays = overlaysInput();
    QVERIFY(!showsFullBodyOverlays(input));
    // Outside free spins the special gets its normal-win animation like any winning cell.
    QStringList keys;
    for (const WinOverlayView& view : normalWinOverlays(input, overlays, kGridSize))
        keys << view.key;
    QCOMPARE(keys.join(u' '), QStringLiteral("win_anim_overlay_g_0-1 win_anim_overlay_g_1-1 win_anim_overlay_g_2-1"));

    input.isFreeSpinMode = true;
    QVERIFY(showsFullBodyOverlays(input));
    // In free spins a special at row 1 hides rows 0 to 2, the same span that fullBodyLayers draws
    // from y 0.
    QCOMPARE(hiddenRows(input, 1), QStringLiteral("hhh."));
    // While the multiplier badges are up nothing is drawn over the reels, and nothing hides.
    input.wildMultiplierMode = true;
    QVERIFY(!showsFullBodyOverlays(input));
    QVERIFY(!showsNormalWinOverlays(input, overlays));
    QCOMPARE(hiddenRows(input, 1), QStringLiteral("...."));
    input.wildMultiplierMode = false;
    input.winPositions.clear();
    // Without any win there is nothing to celebrate, even in free spins.
    QVERIFY(!showsFullBodyOverlays(input));
}

void TestWinOverlays::normalWinPositions()
{
    // 's*' at column 3, row 2 is the scatter, so 3-2 wins but gets no animation.
    ReelCellsInput input = cellsInput({"a b c d", "a b c d", "a b c d", "a b s* d", "a b c d"});
    // 1-2 on three lines; a third part, no separator, letters and a cell outside the grid name
    // nothing; the scatter gets none.
    input.winPositions = {{"1-2", "2-2", "3-2"}, {"1-2", "0-0", "4-1-0", "40"}, {"1-2", "a-b", "9-0", "01-2"}};
    const ReelOverlayInput overlays = overlaysInput();
    // 1-2 appears on all three lines but is drawn once, at its first place in the order. Each box
    // is one cell.
    QCOMPARE(viewsText(normalWinOverlays(input, overlays, kGridSize)),
             QStringLiteral("win_anim_overlay_g_1-2@100,200,100,100 win_anim_overlay_g_2-2@200,200,100,100 "
                            "win_anim_overlay_g_0-0@0,0,100,100"));

    ReelOverlayInput hidden = overlays;
    hidden.normalWinAnimVisible = false;
    // With visibility off, no view is laid out at all.
    QVERIFY(normalWinOverlays(input, hidden, kGridSize).isEmpty());
    QVERIFY(!showsNormalWinOverlays(input, hidden));
    ReelOverlayInput unnamed = overlays;
    unnamed.normalWinAnimUrl.clear();
    // An empty animation address also turns the overlays off.
    QVERIFY(!showsNormalWinOverlays(input, unnamed));
}

void TestWinOverlays::normalWinTuning()
{
    ReelCellsInput input = cellsInput({"a b c d", "a b c d", "a b c d", "a b c d", "a b c d"});
    input.winPositions = {{"1-2", "2-2"}};
    // Rooted addresses get the site prefixed, so the game's "/media/nw.png" becomes a full
    // address.
    input.fixUrl = [](const QString& value) { return value.startsWith(u'/') ? QStringLiteral("http://site") + value : value; };
    ReelOverlayInput overlays = overlaysInput();
    overlays.normalWinAnimUrl = QStringLiteral("/media/nw.png");
    overlays.normalWinAnimScale = 80;
    overlays.normalWinAnimScaleY = 0;
    overlays.normalWinAnimOffsetX = 3;
    overlays.normalWinAnimOffsetY = 5;
    overlays.rawConfig = parseJson(R"({"normalWinCell2_2Scale": "0", "normalWinCell2_2ScaleX": 150,
                                       "normalWinCell2_2OffsetY": "-4", "normalWinCell2_2OffsetX": "left"})");
    const QList<WinOverlayView> views = normalWinOverlays(input, overlays, kGridSize);
    QCOMPARE(views.size(), 2);
    QCOMPARE(views.at(0).address, QStringLiteral("http://site/media/nw.png"));
    // The game's values, its vertical scale below 1 counting as 100 %.
    QCOMPARE(views.at(0).axisScale, QSizeF(1, 1));
    QCOMPARE(views.at(0).scale, 0.8);
    QCOMPARE(views.at(0).shift, QPointF(3, 5));
    // Cell 1-2 at (100,200) is shifted by (3,5) to (103,205), then shrunk to 80 % about its centre
    // (153,255). That gives an 80 x 80 box at (113,215).
    QCOMPARE(views.at(0).drawnBounds(), QRectF(113, 215, 80, 80));
    // The cell's keys; a scale below 1 counts as 100 %, an unreadable shift takes the game's.
    QCOMPARE(views.at(1).axisScale, QSizeF(1.5, 1));
    QCOMPARE(views.at(1).scale, 1.0);
    QCOMPARE(views.at(1).shift, QPointF(3, -4));
    // Cell 2-2 at (200,200) is shifted by (3,-4) to (203,196), then widened 1.5 times about its
    // centre x of 253. That gives a width of 150 starting at 178, with the height unchanged.
    QCOMPARE(views.at(1).drawnBounds(), QRectF(178, 196, 150, 100));
}

void TestWinOverlays::pickPicture_data()
{
    // Each digit of "configured" is a multiplier that has a picture.
    QTest::addColumn<QString>("configured"); // the multipliers with a picture
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<QString>("expected");

    // Every expected value matches the largest configured multiplier among 2, 3 and 5 that is not
    // above the one asked for. With none at or below it, no picture is picked.
    QTest::newRow("1: none") << "235" << 1 << "";
    QTest::newRow("2") << "235" << 2 << "2x";
    QTest::newRow("2 with only the 3x picture") << "3" << 2 << "";
    QTest::newRow("3 with only the 2x picture") << "2" << 3 << "2x";
    QTest::newRow("4 with only the 2x picture") << "2" << 4 << "2x";
    QTest::newRow("4") << "23" << 4 << "3x";
    QTest::newRow("5") << "235" << 5 << "5x";
    QTest::newRow("5 without the 5x picture") << "23" << 5 << "3x";
    QTest::newRow("7 with only the 2x picture") << "2" << 7 << "2x";
    QTest::newRow("5 with no picture") << "" << 5 << "";
}

void TestWinOverlays::pickPicture()
{
    QFETCH(QString, configured);
    QFETCH(int, multiplier);
    QFETCH(QString, expected);
    // The base symbol always has an empty 5x entry, so rows without '5' check that an empty
    // address does not count as a picture.
    SymbolEntry symbol = parseJson(R"({"name": "wild", "multiplierImage5x": ""})");
    for (QChar m : configured)
        symbol["multiplierImage" + std::string(1, char(m.toLatin1())) + "x"] = std::string(1, char(m.toLatin1())) + "x";
    QCOMPARE(pickMultiplierImageUrl(symbol, multiplier), expected);
}

void TestWinOverlays::badgeScale_data()
{
    QTest::addColumn<QByteArray>("symbol");
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<double>("cells");

    // 10 % and 1000 % come out at 0.2 and 4 cells, the ends of the range the layout allows.
    // Without any value the badge is 1.7 cells.
    QTest::newRow("10 %") << QByteArray(R"({"multiplierOverlayScale": 10})") << QByteArray("{}") << 0.2;
    QTest::newRow("1000 %") << QByteArray(R"({"multiplierOverlayScale": 1000})") << QByteArray("{}") << 4.0;
    QTest::newRow("absent") << QByteArray("{}") << QByteArray("{}") << 1.7;
    QTest::newRow("the game's, as text") << QByteArray("{}") << QByteArray(R"({"multiplierOverlayScale": "50"})")
                                         << 0.5;
    // The symbol's unreadable "big" gives way to the game's 200, which is 2 cells.
    QTest::newRow("unreadable symbol value, the game's")
        << QByteArray(R"({"multiplierOverlayScale": "big"})") << QByteArray(R"({"multiplierOverlayScale": 200})") << 2.0;
}

void TestWinOverlays::badgeScale()
{
    QFETCH(QByteArray, symbol);
    QFETCH(QByteArray, raw);
    QFETCH(double, cells);
    // 'w!' marks a wild at column 1, row 2, with multiplier 2 and a 2x picture.
    ReelCellsInput input = cellsInput({"a b c d", "a b w! d", "a b c d", "a b c d", "a b c d"});
    SymbolEntry& wild = cellAt(input, 1, 2);
    wild.update(parseJson(symbol));
    wild["multiplierImage2x"] = "http://m/x2.png";
    input.wildMultipliers = {{"1-2", 2}};
    ReelOverlayInput overlays = overlaysInput();
    input.wildMultiplierMode = true;
    overlays.rawConfig = parseJson(raw);
    const QList<MultiplierBadge> badges = multiplierBadges(input, overlays, kGridSize);
    QCOMPARE(badges.size(), 1);
    // A box of that many cells each way, centred on the wild's cell.
    QCOMPARE(badges.at(0).pictureBox.size(), QSizeF(cells * 100, cells * 100));
    // The centre of column 1, row 2 is (150, 250).
    QCOMPARE(badges.at(0).pictureBox.center(), QPointF(150, 250));
}

void TestWinOverlays::pictureResolution_data()
{
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<bool>("cached");
    QTest::addColumn<QByteArray>("symbols");
    QTest::addColumn<QString>("expected");

    // wild2's isWild is text, and it comes before wild3, so it is the first wild with a picture.
    // Only lion, which is not a wild, has a 2x picture.
    const QByteArray withWilds = R"([{"name": "lion", "multiplierImage2x": "/lion2.png"},
                                     {"name": "wild", "isWild": true},
                                     {"name": "wild2", "isWild": "true", "multiplierImage3x": "/w3.png"},
                                     {"name": "wild3", "isWild": true, "multiplierImage2x": "/w2.png"}])";
    // The lookup order is the cell's own picture, then the cache by name, then the game symbol of
    // that name, then the first wild with a picture, then the raw game map. The requested
    // multiplier is 5, so the 2x and 3x pictures are reached as fallbacks.
    QTest::newRow("the cell's own") << QByteArray(R"({"name": "wild", "multiplierImage2x": "/own.png"})") << true
                                    << withWilds << "http://site/own.png";
    QTest::newRow("the cached symbol of its name") << QByteArray(R"({"name": "Wild"})") << true << withWilds
                                                   << "http://site/cached.png";
    // The game symbol of its name has none: the first wild with a picture, in order.
    QTest::newRow("first configured wild's") << QByteArray(R"({"name": "Wild"})") << false << withWilds
                                             << "http://site/w3.png";
    QTest::newRow("the game symbol of its name")
        << QByteArray(R"({"name": "wild3"})") << false << withWilds << "http://site/w2.png";
    // Without a name every symbol is looked at, wild or not.
    QTest::newRow("no name: every symbol") << QByteArray(R"({"isWild": true})") << false << withWilds
                                           << "http://site/lion2.png";
    // No symbol has any picture, so the game map's multiplierImage5x is used.
    QTest::newRow("the raw game map's") << QByteArray(R"({"name": "wild"})") << false
                                        << QByteArray(R"([{"name": "wild", "isWild": true}])") << "http://site/raw.png";
}

void TestWinOverlays::pictureResolution()
{
    QFETCH(QByteArray, cell);
    QFETCH(bool, cached);
    QFETCH(QByteArray, symbols);
    QFETCH(QString, expected);
    ReelCellsInput input = cellsInput({"a b c d", "a b c d", "a b c d", "a b c d", "a b c d"});
    input.gameSymbols = symbolsFrom(symbols);
    input.fixUrl = [](const QString& value) { return value.startsWith(u'/') ? QStringLiteral("http://site") + value : value; };
    ReelOverlayInput overlays = overlaysInput();
    overlays.rawConfig = parseJson(R"({"multiplierImage5x": "/raw.png"})");
    overlays.cachedSymbol = [cached](const QString& name) -> std::optional<SymbolEntry> {
        // The cache is looked up by the lower-cased name, not trimmed.
        if (!cached || name != u"wild")
            return std::nullopt;
        return parseJson(R"({"name": "wild", "multiplierImage3x": "/cached.png"})");
    };
    // Multiplier 5 is always requested, and fixUrl turns each rooted path into a site address.
    QCOMPARE(resolveWildMultiplierUrl(parseJson(cell), 5, input, overlays), expected);
}

void TestWinOverlays::badgesOnlyInMultiplierMode()
{
    // Three wilds: (1,1) with multiplier 3 and a 3x picture, (2,2) with multiplier 2 and no
    // picture, and (0,3) with multiplier 1.
    ReelCellsInput input = cellsInput({"a b c d", "a w! c d", "a b w! d", "w! b c d", "a b c d"});
    cellAt(input, 1, 1)["multiplierImage3x"] = "http://m/x3.png";
    input.wildMultipliers = {{"1-1", 3}, {"2-2", 2}, {"0-3", 1}};
    input.isFreeSpinMode = true;
    input.winPositions = {{"0-3", "1-1", "2-2"}};
    ReelOverlayInput overlays = overlaysInput();
    // The session id ends each badge key as _7.
    overlays.spinSessionId = 7;
    // Free spins with multipliers and wins, but not in multiplier mode: no badge.
    QVERIFY(!showsMultiplierBadges(input));
    QVERIFY(multiplierBadges(input, overlays, kGridSize).isEmpty());

    input.wildMultiplierMode = true;
    QVERIFY(showsMultiplierBadges(input));
    const QList<MultiplierBadge> badges = multiplierBadges(input, overlays, kGridSize);
    QStringList texts;
    for (const MultiplierBadge& badge : badges)
        texts << badge.key + u' ' + badge.text + u' ' + badge.picture + u' ' + QString::number(badge.textSize);
    // The multiplier-1 wild gets none; a wild without a picture gets a text badge.
    QCOMPARE(texts, QStringList({"wild_mult_pop_1-1_7 3x http://m/x3.png 58", "wild_mult_txt_2-2_7 2x  58"}));
    QCOMPARE(badges.at(0).fallbackTextSize, 55.0);
    QCOMPARE(rectText(badges.at(1).cell), QStringLiteral("200,200,100,100"));

    input.wildMultipliers = {{"0-3", 1}};
    // A grid whose only wild has multiplier 1 shows no badges, even in multiplier mode.
    QVERIFY(!showsMultiplierBadges(input));
}

void TestWinOverlays::pop_data()
{
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("shift");
    QTest::addColumn<double>("opacity");

    // Opacity rises from 0 to 1 by 300 ms. The scale starts at 0.3, overshoots past 1.2, and
    // settles at 1 by 750 ms. The vertical shift goes from 20 down to -10 at 450 ms and back to 0
    // at 750 ms, then stays put.
    QTest::newRow("start") << 0 << 0.3 << 20.0 << 0.0;
    QTest::newRow("150 ms") << 150 << 1.1647 << 5.3495 << 0.5;
    QTest::newRow("300 ms, past full size") << 300 << 1.2773 << -5.3151 << 1.0;
    QTest::newRow("450 ms") << 450 << 1.2 << -10.0 << 1.0;
    QTest::newRow("600 ms, bouncing") << 600 << 1.1369 << -2.3438 << 1.0;
    QTest::newRow("700 ms") << 700 << 1.0521 << -0.6076 << 1.0;
    QTest::newRow("750 ms") << 750 << 1.0 << 0.0 << 1.0;
    QTest::newRow("1200 ms") << 1200 << 1.0 << 0.0 << 1.0;
    QTest::newRow("long after") << 60000 << 1.0 << 0.0 << 1.0;
}

void TestWinOverlays::pop()
{
    QFETCH(int, elapsed);
    QFETCH(double, scale);
    QFETCH(double, shift);
    QFETCH(double, opacity);
    const WildMultiplierPop pop = WildMultiplierPop::at(elapsed);
    // The tolerances allow for the four-decimal table values; a failure prints the actual number.
    QVERIFY2(qAbs(pop.scale - scale) < 2e-3, qPrintable(QString::number(pop.scale)));
    QVERIFY2(qAbs(pop.shiftY - shift) < 2e-2, qPrintable(QString::number(pop.shiftY)));
    QVERIFY2(qAbs(pop.opacity - opacity) < 1e-3, qPrintable(QString::number(pop.opacity)));
}

void TestWinOverlays::popClock()
{
    WildMultiplierPops pops;
    // The first time a key is asked for, its clock starts at that time and 0 is returned.
    QCOMPARE(pops.elapsed(QStringLiteral("a"), 1000), qint64(0));
    // sweep() drops keys not asked for since the previous sweep; "a" was asked for, so it stays.
    pops.sweep();
    // Kept across repaints with the same key.
    QCOMPARE(pops.elapsed(QStringLiteral("a"), 1400), qint64(400));
    QCOMPARE(pops.elapsed(QStringLiteral("b"), 1400), qint64(0));
    QVERIFY(pops.anyRunning(1400));
    pops.sweep();
    // "a" alone is painted: "b" goes, and comes back afresh.
    QCOMPARE(pops.elapsed(QStringLiteral("a"), 1800), qint64(800));
    pops.sweep();
    // "a" is 800 ms old, past the 750 ms at which pop_data shows the pop settled, and "b" was
    // swept. So nothing is running and one key is left.
    QVERIFY(!pops.anyRunning(1800));
    QCOMPARE(pops.size(), 1);
    // A swept key starts again from 0.
    QCOMPARE(pops.elapsed(QStringLiteral("b"), 1900), qint64(0));
}

int runWinOverlayTests(int argc, char** argv)
{
    // Runs every slot of the class with the given command-line arguments and returns QTest's
    // result code.
    TestWinOverlays test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_win_overlays.moc"
