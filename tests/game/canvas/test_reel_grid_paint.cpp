#include "cells_fixture.h"

#include "screens/game/canvas/reel_grid_view.h"
#include "screens/game/canvas/reel_overlay_input.h"
#include "test_env.h"
#include "test_pictures.h"
#include "widgets/animation_player.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace gameplay;

namespace {

// Cells of 100 x 100 canvas units, the grid box at (100, 14) of a 700 x 428 canvas.
const QRectF kGridBox(100, 14, 500, 400);

QImage paintGrid(ReelGridView& view, const ReelCellsInput& input)
{
    QImage image(700, 428, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.paint(painter, kGridBox, input);
    return image;
}

QImage paintGrid(ReelGridView& view, const ReelCellsInput& input, const ReelOverlayInput& overlays, qint64 nowMs)
{
    QImage image(700, 428, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.paint(painter, kGridBox, input, overlays, nowMs);
    return image;
}

QPoint centreOf(int column, int row)
{
    return ReelGridView::cellRect(kGridBox, {5, 4}, column, row).center().toPoint();
}

bool isColour(QRgb pixel, QColor expected)
{
    const QColor got = QColor::fromRgba(pixel);
    return qAbs(got.red() - expected.red()) < 8 && qAbs(got.green() - expected.green()) < 8
        && qAbs(got.blue() - expected.blue()) < 8 && got.alpha() > 245;
}

int paintedPixels(const QImage& image, const QRect& region)
{
    int count = 0;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    return count;
}

// Every cell holds a symbol with an embedded picture of colour; column-row keys in others get
// their own colours.
ReelCellsInput colouredInput(const QString& fill, const QHash<QString, QString>& others = {})
{
    ReelCellsInput input = cellsInput({"a a a a", "a a a a", "a a a a", "a a a a", "a a a a"});
    for (int c = 0; c < 5; ++c) {
        for (int r = 0; r < 4; ++r)
            cellAt(input, c, r)["image"] = others.value(cellKey(c, r), fill).toStdString();
    }
    return input;
}

} // namespace

class TestReelGridPaint final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_env.emplace(); }
    void cleanup() { m_env.reset(); }

    void embeddedPictureFillsItsCell();
    void emptyCellShowsTheGlyph();
    void pulseDimsTheShownWin();
    void wonCellIsDrawnOverItsNeighbour();
    void hiddenCellsLeaveTheirPlaceEmpty();
    void networkPictureArrivesLater();
    void backgroundLiesUnderTheSymbol();
    void celebratedScatterTurnsWithItsGlow();
    void normalWinAnimationCoversItsCell();
    void tallAnimationOverTheHiddenRows();
    void multiplierBadgesPopOverTheWilds();

private:
    std::optional<TestEnv> m_env;
};

void TestReelGridPaint::embeddedPictureFillsItsCell()
{
    ReelGridView view;
    const QImage image = paintGrid(view, colouredInput(pngDataUri(Qt::red), {{"2-1", pngDataUri(Qt::blue)}}));
    QVERIFY(isColour(image.pixel(centreOf(0, 0)), Qt::red));
    QVERIFY(isColour(image.pixel(centreOf(2, 1)), Qt::blue));
    // Nothing is drawn outside the grid box at the default symbol size.
    QCOMPARE(qAlpha(image.pixel(95, 200)), 0);
}

void TestReelGridPaint::emptyCellShowsTheGlyph()
{
    ReelCellsInput input = colouredInput(pngDataUri(Qt::red));
    input.grid[3][2] = std::nullopt;
    cellAt(input, 1, 1)["image"] = "data:image/png;base64,@@not-base64@@";
    ReelGridView view;
    const QImage image = paintGrid(view, input);
    const QRect empty = ReelGridView::cellRect(kGridBox, {5, 4}, 3, 2).toRect().adjusted(1, 1, -1, -1);
    // The glyph paints the middle of the cell only.
    QVERIFY(paintedPixels(image, empty) > 200);
    QVERIFY(paintedPixels(image, empty) < empty.width() * empty.height() / 2);
    // An undecodable embedded picture leaves its cell empty.
    const QRect broken = ReelGridView::cellRect(kGridBox, {5, 4}, 1, 1).toRect().adjusted(1, 1, -1, -1);
    QCOMPARE(paintedPixels(image, broken), 0);
}

void TestReelGridPaint::pulseDimsTheShownWin()
{
    ReelCellsInput input = colouredInput(pngDataUri(Qt::red));
    input.winPositions = {{"1-1", "2-1"}};
    input.winPulse = 0.3;
    ReelGridView view;
    QImage image = paintGrid(view, input);
    // One fifth of full opacity.
    QVERIFY(qAbs(qAlpha(image.pixel(centreOf(1, 1))) - 51) <= 2);
    QCOMPARE(qAlpha(image.pixel(centreOf(0, 1))), 255);
    input.winPulse = 0.9;
    image = paintGrid(view, input);
    QCOMPARE(qAlpha(image.pixel(centreOf(1, 1))), 255);
}

void TestReelGridPaint::wonCellIsDrawnOverItsNeighbour()
{
    ReelCellsInput input = colouredInput(pngDataUri(Qt::red), {{"1-1", pngDataUri(Qt::green)}});
    input.layout.symbolSize = 130;
    ReelGridView view;
    // Column-major order: cell 2-1 comes later and covers 1-1's overflow.
    QImage image = paintGrid(view, input);
    const int overlapX = int(ReelGridView::cellRect(kGridBox, {5, 4}, 2, 1).left()) + 5;
    QVERIFY(isColour(image.pixel(overlapX, centreOf(1, 1).y()), Qt::red));
    input.winPositions = {{"1-1"}};
    input.winPulse = 1.0;
    image = paintGrid(view, input);
    QVERIFY(isColour(image.pixel(overlapX, centreOf(1, 1).y()), Qt::green));
}

void TestReelGridPaint::hiddenCellsLeaveTheirPlaceEmpty()
{
    ReelCellsInput input = colouredInput(pngDataUri(Qt::red));
    makeSpecial(cellAt(input, 2, 0), 3);
    input.winPositions = {{"1-1", "2-1", "3-1"}};
    input.isFreeSpinMode = true;
    ReelGridView view;
    const QImage image = paintGrid(view, input);
    for (int row = 0; row < 3; ++row)
        QCOMPARE(qAlpha(image.pixel(centreOf(2, row))), 0);
    QVERIFY(isColour(image.pixel(centreOf(2, 3)), Qt::red));
}

void TestReelGridPaint::networkPictureArrivesLater()
{
    m_env->http().setRoute("GET", "http://media.test/lion.png", test_pictures::pictureReply({60, 60}, Qt::blue, 50));
    ReelCellsInput input = colouredInput(pngDataUri(Qt::red), {{"4-3", "http://media.test/lion.png"}});
    ReelGridView view;
    QSignalSpy changed(&view, &ReelGridView::changed);
    QImage image = paintGrid(view, input);
    QCOMPARE(qAlpha(image.pixel(centreOf(4, 3))), 0);
    m_env->clock().advance(100);
    QVERIFY(changed.count() >= 1);
    image = paintGrid(view, input);
    QVERIFY(isColour(image.pixel(centreOf(4, 3)), Qt::blue));
}

void TestReelGridPaint::backgroundLiesUnderTheSymbol()
{
    m_env->http().setRoute("GET", "http://media.test/bg.png", test_pictures::pictureReply({50, 50}, Qt::yellow, 10));
    ReelCellsInput input = colouredInput(pngDataUri(Qt::red));
    input.gameSymbols = symbolsFrom(R"([{"name": "a", "symbolBgUrl": "http://media.test/bg.png", "symbolBgScale": 140}])");
    ReelGridView view;
    paintGrid(view, input);
    m_env->clock().advance(50);
    const QImage image = paintGrid(view, input);
    // The left column's backgrounds reach 20 units out of the grid box; the symbols cover the rest.
    QVERIFY(isColour(image.pixel(int(kGridBox.left()) - 10, centreOf(0, 2).y()), Qt::yellow));
    QVERIFY(isColour(image.pixel(int(kGridBox.left()) + 10, centreOf(0, 2).y()), Qt::red));
    QVERIFY(isColour(image.pixel(centreOf(1, 2)), Qt::red));
}

void TestReelGridPaint::celebratedScatterTurnsWithItsGlow()
{
    ReelCellsInput input = colouredInput(pngDataUri(Qt::red));
    cellAt(input, 2, 1)["isScatter"] = true;
    input.landedScatterCells = {"2-1"};
    input.scatterHighlight = true;
    ReelGridView view;
    const QRectF cell = ReelGridView::cellRect(kGridBox, {5, 4}, 2, 1);
    // A quarter turn shows the box edge on: its sides are empty, its neighbours drawn.
    input.scatterSpin = 0.25;
    QImage image = paintGrid(view, input);
    QCOMPARE(qAlpha(image.pixel(int(cell.left()) + 20, int(cell.center().y()))), 0);
    // Facing the player, the glow shows above the box, amber, where no symbol reaches.
    cellAt(input, 2, 0)["image"] = "";
    input.grid[2][0] = std::nullopt;
    input.scatterSpin = 0.0;
    image = paintGrid(view, input);
    const QColor glow = QColor::fromRgba(image.pixel(int(cell.center().x()) + 20, int(cell.top()) - 9));
    QVERIFY2(glow.alpha() > 10, qPrintable(QString::number(glow.alpha())));
    QVERIFY(glow.red() > glow.blue());
    QVERIFY(isColour(image.pixel(int(cell.center().x()), int(cell.center().y())), Qt::red));
}

void TestReelGridPaint::normalWinAnimationCoversItsCell()
{
    m_env->http().setRoute("GET", "http://media.test/nw.png", test_pictures::pictureReply({40, 40}, Qt::green, 10));
    ReelCellsInput input = colouredInput(pngDataUri(Qt::red));
    input.winPositions = {{"1-1", "2-1"}};
    input.winPulse = 1.0;
    ReelOverlayInput overlays;
    overlays.gameId = QStringLiteral("g");
    overlays.normalWinAnimUrl = QStringLiteral("http://media.test/nw.png");
    overlays.normalWinAnimVisible = true;
    overlays.normalWinAnimScale = 150;
    ReelGridView view;
    paintGrid(view, input, overlays, 0);
    m_env->clock().advance(50);
    const QImage image = paintGrid(view, input, overlays, 50);
    // Stretched over the won cell, half as large again about its centre: it reaches over the
    // neighbour above; a cell that did not win keeps its symbol.
    QVERIFY(isColour(image.pixel(centreOf(1, 1)), Qt::green));
    QVERIFY(isColour(image.pixel(centreOf(1, 1) - QPoint(0, 70)), Qt::green));
    QVERIFY(isColour(image.pixel(centreOf(3, 1)), Qt::red));
    QCOMPARE(view.animations().size(), 2);
    // The repaint area of a reel tick reaches what the animations cover.
    QCOMPARE(view.overlayBounds(), QRectF(175, 89, 250, 150));
}

void TestReelGridPaint::tallAnimationOverTheHiddenRows()
{
    m_env->http().setRoute("GET", "http://media.test/tall_0.png", test_pictures::pictureReply({30, 90}, Qt::blue, 10));
    m_env->http().setRoute("GET", "http://media.test/tall_1.png", test_pictures::pictureReply({30, 90}, Qt::yellow, 10));
    ReelCellsInput input = colouredInput(pngDataUri(Qt::red));
    SymbolEntry& special = cellAt(input, 2, 3);
    makeSpecial(special, 3);
    special["fullBodyAnimUrl"] = "http://media.test/tall_0.png|http://media.test/tall_1.png";
    special["fullBodyDuration"] = "200";
    input.winPositions = {{"1-3", "2-3", "3-3"}};
    input.isFreeSpinMode = true;
    ReelOverlayInput overlays;
    overlays.gameId = QStringLiteral("g");
    ReelGridView view;
    paintGrid(view, input, overlays, 0);
    m_env->clock().advance(50);
    QImage image = paintGrid(view, input, overlays, 50);
    // Rows 1 to 3 of column 2 hide; the tall animation's first frame covers exactly them.
    for (int row = 1; row < 4; ++row)
        QVERIFY(isColour(image.pixel(centreOf(2, row)), Qt::blue));
    QVERIFY(isColour(image.pixel(centreOf(2, 0)), Qt::red));
    // The frames move on at the special's own pace.
    m_env->clock().advance(200);
    image = paintGrid(view, input, overlays, 250);
    QVERIFY(isColour(image.pixel(centreOf(2, 2)), Qt::yellow));
}

void TestReelGridPaint::multiplierBadgesPopOverTheWilds()
{
    m_env->http().setRoute("GET", "http://media.test/x3.png", test_pictures::pictureReply({40, 40}, Qt::blue, 10));
    ReelCellsInput input = colouredInput(pngDataUri(Qt::red));
    for (const auto& [c, r] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{0, 0}})
        cellAt(input, c, r)["isWild"] = true;
    cellAt(input, 1, 1)["multiplierImage3x"] = "http://media.test/x3.png";
    cellAt(input, 0, 0)["multiplierImage2x"] = "http://media.test/missing.png";
    cellAt(input, 1, 1)["multiplierOverlayScale"] = 60;
    input.wildMultipliers = {{"1-1", 3}, {"3-2", 5}, {"0-0", 2}};
    ReelOverlayInput overlays;
    overlays.gameId = QStringLiteral("g");
    input.wildMultiplierMode = true;
    overlays.spinSessionId = 4;
    ReelGridView view;
    QSignalSpy changed(&view, &ReelGridView::changed);
    const qint64 start = m_env->clock().now();
    QImage image = paintGrid(view, input, overlays, start);
    // Faded out at the start of the pop: the symbols show.
    QVERIFY(isColour(image.pixel(centreOf(3, 2)), Qt::red));
    QVERIFY(view.popsRunning());
    m_env->clock().advance(800);
    // The pop drove repaints while it moved, and stops once settled.
    QVERIFY(changed.count() > 20);
    QVERIFY(!view.popsRunning());
    image = paintGrid(view, input, overlays, m_env->clock().now());
    const QColor gold = QColor::fromRgba(0xFFFFD700);
    // The picture badge, 0.6 cells each way, over its wild's centre, the symbol around it.
    QVERIFY(isColour(image.pixel(centreOf(1, 1)), Qt::blue));
    QVERIFY(isColour(image.pixel(centreOf(1, 1) + QPoint(40, 0)), Qt::red));
    // The text badge: gold strokes of "5x" somewhere in the middle of its cell.
    auto goldIn = [&](QPoint centre) {
        int count = 0;
        for (int y = centre.y() - 20; y <= centre.y() + 20; ++y) {
            for (int x = centre.x() - 30; x <= centre.x() + 30; ++x)
                count += isColour(image.pixel(x, y), gold) ? 1 : 0;
        }
        return count;
    };
    QVERIFY2(goldIn(centreOf(3, 2)) > 100, qPrintable(QString::number(goldIn(centreOf(3, 2)))));
    // The picture that failed shows the text in its place.
    QVERIFY2(goldIn(centreOf(0, 0)) > 100, qPrintable(QString::number(goldIn(centreOf(0, 0)))));
    QCOMPARE(goldIn(centreOf(2, 2)), 0);

    // Out of multiplier mode the badges go, and a later spin's badges pop afresh.
    input.wildMultiplierMode = false;
    image = paintGrid(view, input, overlays, m_env->clock().now());
    QCOMPARE(goldIn(centreOf(3, 2)), 0);
    input.wildMultiplierMode = true;
    overlays.spinSessionId = 5;
    paintGrid(view, input, overlays, m_env->clock().now());
    QVERIFY(view.popsRunning());
}

int runReelGridPaintTests(int argc, char** argv)
{
    TestReelGridPaint test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_reel_grid_paint.moc"
