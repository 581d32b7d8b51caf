/*
 * Checks the canvas layout functions against hand-computed numbers. It covers fitting the 1000 x
 * 428 design canvas into a page, the percent rule with its fallback, the grid box, the content and
 * reel-group transforms, the top and bottom bar boxes and the overlay entrance curves. Each _data
 * slot feeds rows to its test, which fetches them and compares within 1e-6 through the near
 * overloads. Games come from gameFrom with a fragment of layout keys, and an empty fragment leaves
 * every value at its default.
 */
#include "game_view_fixture.h"

#include "screens/game/canvas/layout.h"

#include <QTest>

#include <memory>

using namespace gameplay;

namespace {

// Tolerance of 1e-6 absorbs floating-point rounding in values such as 1080 - 428 * 1.92. The point
// overload applies it to each coordinate, and the rectangle overload applies it to the top-left
// and bottom-right corners.
bool near(double a, double b)
{
    return std::abs(a - b) < 1e-6;
}

bool near(const QPointF& a, const QPointF& b)
{
    return near(a.x(), b.x()) && near(a.y(), b.y());
}

bool near(const QRectF& a, const QRectF& b)
{
    return near(a.topLeft(), b.topLeft()) && near(a.bottomRight(), b.bottomRight());
}

} // namespace

// The canvas fitted into the page, its transforms, the grid box and the boxes of the bars.
class TestCanvasLayout final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fitsTheCanvasIntoThePage_data()
    {
        QTest::addColumn<QSizeF>("page");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("letterboxX");
        QTest::addColumn<double>("letterboxY");
        QTest::addColumn<QPointF>("exitSpot");
        // For 1920 x 1080 the scale is min(1920/1000, 1080/428) = 1.92. The canvas is then 821.76
        // high, and the 258.24 left over splits into 129.12 above and 129.12 below. The exit spot
        // sits 10 units in from the letterbox corner.
        QTest::newRow("1920 x 1080") << QSizeF(1920, 1080) << 1.92 << 0.0 << 129.12 << QPointF(10, 139.12);
        QTest::newRow("1280 x 720") << QSizeF(1280, 720) << 1.28 << 0.0 << 86.08 << QPointF(10, 96.08);
        QTest::newRow("exact canvas") << QSizeF(1000, 428) << 1.0 << 0.0 << 0.0 << QPointF(10, 10);
        QTest::newRow("wide: letterbox at the sides") << QSizeF(2000, 428) << 1.0 << 500.0 << 0.0
                                                      << QPointF(510, 10);
        // The width limits the scale to 0.5, the canvas is 214 high, and (1000 - 214) / 2 = 393.
        QTest::newRow("tall and narrow") << QSizeF(500, 1000) << 0.5 << 0.0 << 393.0 << QPointF(10, 403);
    }
    void fitsTheCanvasIntoThePage()
    {
        QFETCH(QSizeF, page);
        QFETCH(double, scale);
        QFETCH(double, letterboxX);
        QFETCH(double, letterboxY);
        QFETCH(QPointF, exitSpot);
        const CanvasFit fit = fitCanvas(page);
        QVERIFY(near(fit.scale, scale));
        QVERIFY(near(fit.letterboxX, letterboxX));
        QVERIFY(near(fit.letterboxY, letterboxY));
        // The hot spot stays 70 x 60 at every page size, so its size does not follow the fit's
        // scale.
        QVERIFY(near(exitHotSpot(fit), QRectF(exitSpot, QSizeF(70, 60))));
        QVERIFY(near(fit.toPage().map(QPointF(1000, 428)), QPointF(letterboxX + 1000 * scale, letterboxY + 428 * scale)));
    }

    void percentRuleGivesTheFallbackBelowOne_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<double>("fallback");
        QTest::addColumn<double>("factor");
        // A percent of 1 or more becomes percent / 100; anything below 1 gives the fallback, as
        // the 0 and -20 rows show.
        QTest::newRow("100") << 100 << 1.0 << 1.0;
        QTest::newRow("150") << 150 << 1.0 << 1.5;
        QTest::newRow("1 is a value") << 1 << 0.82 << 0.01;
        QTest::newRow("0 falls back") << 0 << 0.82 << 0.82;
        QTest::newRow("negative falls back") << -20 << 1.0 << 1.0;
    }
    void percentRuleGivesTheFallbackBelowOne()
    {
        QFETCH(int, percent);
        QFETCH(double, fallback);
        QFETCH(double, factor);
        QVERIFY(near(percentFactor(percent, fallback), factor));
    }

    void defaultsGiveIdentityTransformsAndTheDefaultGridBox()
    {
        const GameModel game = gameFrom({});
        QVERIFY(canvasContentTransform(game).isIdentity());
        QVERIFY(reelGroupTransform(game).isIdentity());
        // The default box is 820 wide, centred on the 1000-unit canvas: (1000 - 820) / 2 = 90.
        // Zero grid sizes fall back to this same box.
        QVERIFY(near(gridBox(game), QRectF(90, 59.92, 820, 316.72)));
        QVERIFY(near(gridBox(gameFrom(R"("gridWidth":0,"gridHeight":0)")), QRectF(90, 59.92, 820, 316.72)));
        // gridWidth 50 gives 500 units, half the canvas width, centred at 250 and moved 10 left to
        // 240. The y offset adds 5 to 59.92, and the height keeps its default.
        QVERIFY(near(gridBox(gameFrom(R"("gridWidth":50,"gridOffsetX":-10,"gridOffsetY":5)")),
                     QRectF(240, 64.92, 500, 316.72)));
    }

    void transformsFollowTheLayoutValues_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<bool>("reelGroup");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPointF>("landsAt");
        // The reel group widens by 2 % and moves 10 units left.
        QTest::newRow("stretch left 20") << QByteArray(R"("globalStretchLeft":20)") << true << QPointF(0, 214)
                                         << QPointF(-20, 214);
        // Half scale about the canvas middle at 214 takes y 0 to 107, and the offset 7 gives 114.
        // x 500 lies on the centre line and stays.
        QTest::newRow("group scale and shift") << QByteArray(R"("globalScaleY":50,"globalOffsetY":7)") << true
                                               << QPointF(500, 0) << QPointF(500, 114);
        QTest::newRow("canvas uniform scale about the centre")
            << QByteArray(R"("globalUiScale":50)") << false << QPointF(0, 0) << QPointF(250, 107);
        // The right edge at 1000 lands 53 units further right, combining the stretch about the
        // centre with the 3-unit offset.
        QTest::newRow("canvas stretch and shift") << QByteArray(R"("globalUiStretchX":50,"globalUiOffsetX":3)")
                                                  << false << QPointF(1000, 214) << QPointF(1053, 214);
        // A zero scale does not collapse the point. The point 100 units right of the centre lands
        // 200 right, matching globalUiWidth 200.
        QTest::newRow("canvas scale 0 falls back") << QByteArray(R"("globalUiScaleX":0,"globalUiWidth":200)")
                                                   << false << QPointF(600, 214) << QPointF(700, 214);
    }
    void transformsFollowTheLayoutValues()
    {
        QFETCH(QByteArray, keys);
        QFETCH(bool, reelGroup);
        QFETCH(QPointF, point);
        QFETCH(QPointF, landsAt);
        const GameModel game = gameFrom(keys);
        const QTransform t = reelGroup ? reelGroupTransform(game) : canvasContentTransform(game);
        // On failure the message prints where the point actually landed.
        QVERIFY2(near(t.map(point), landsAt), qPrintable(QStringLiteral("%1, %2").arg(t.map(point).x()).arg(t.map(point).y())));
    }

    void topBarBoxKeepsItsLimits_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<double>("aspect");
        QTest::addColumn<QRectF>("box");
        // The bar is 650 wide and centred, so (1000 - 650) / 2 = 175. An aspect of 0 means the
        // picture is unknown, and the height stays 50.
        QTest::newRow("defaults, picture unknown") << QByteArray() << 0.0 << QRectF(175, -34.24, 650, 50);
        // Aspect 6.5 makes the height 650 / 6.5 = 100. Aspect 20 would give 32.5, so the next row
        // shows 50 acting as a floor.
        QTest::newRow("picture aspect gives the height") << QByteArray() << 6.5 << QRectF(175, -34.24, 650, 100);
        QTest::newRow("a flat picture keeps 50") << QByteArray() << 20.0 << QRectF(175, -34.24, 650, 50);
        // Pulling the right edge 600 in would leave 50 units, so the width is held at 200 from the
        // unchanged left edge.
        QTest::newRow("right edge -600: at least 200") << QByteArray(R"("topBarEdgeRightAdjust":-600)") << 0.0
                                                       << QRectF(175, -34.24, 200, 50);
        // The stretch widens 650 to 700 with the centre kept at 500, which puts the left edge at
        // 150.
        QTest::newRow("stretch 25 stays centred") << QByteArray(R"("topBarStretchX":25)") << 0.0
                                                  << QRectF(150, -34.24, 700, 50);
        QTest::newRow("offsets") << QByteArray(R"("topBarOffsetX":5,"topBarOffsetY":4)") << 0.0
                                 << QRectF(180, -30.24, 650, 50);
    }
    void topBarBoxKeepsItsLimits()
    {
        QFETCH(QByteArray, keys);
        QFETCH(double, aspect);
        QFETCH(QRectF, box);
        const TopBarLayout layout = topBarLayout(gameFrom(keys), aspect);
        QVERIFY(near(layout.box, box));
        // Credit, bet and win share the inset width 3 : 2 : 2.
        QVERIFY(near(layout.credit.width() / layout.bet.width(), 1.5));
        // The win read-out ends 50 units inside the box's right edge.
        QVERIFY(near(layout.win.right(), box.right() - 50));
    }

    void bottomBarSlotsAndMasterScale()
    {
        const BottomBarLayout layout = bottomBarLayout(gameFrom({}));
        // The four slot widths add to 958. The spin slot ends at 990, and its button fills the
        // slot from 801.2 to 990.
        QVERIFY(near(layout.betSlot.width(), 385.6));
        QVERIFY(near(layout.infoSlot.width(), 289.2));
        QVERIFY(near(layout.maxBetSlot.width(), 94.4));
        QVERIFY(near(layout.spinSlot.width(), 188.8));
        QVERIFY(near(layout.spinSlot.right(), 990));
        QVERIFY(near(layout.spinButton, QRectF(801.2, 373.5, 188.8, 44)));
        QVERIFY(near(layout.maxBetButton.height(), 40));
        QVERIFY(layout.barTransform.isIdentity());

        const BottomBarLayout scaled = bottomBarLayout(
            gameFrom(R"("bottomBarMasterScale":90,"bottomBarMasterScaleX":0,"bottomBarMasterScaleY":120)"));
        // With scaleX 0 the master 90 applies horizontally about x 500, taking 0 to 50. Vertically
        // the numbers match scaleY 120 growing the 65-unit bar up from 428: 428 - 78 = 350.
        QVERIFY(near(scaled.barTransform.map(QPointF(0, 363)), QPointF(50, 350)));
        // Zero heights fall back to 44 and 40. spinBtnScale 50 halves the mapped width from 188.8
        // to 94.4 while the layout box keeps its size.
        const BottomBarLayout small = bottomBarLayout(gameFrom(R"("spinBtnHeight":0,"maxBetBtnHeight":0,"spinBtnScale":50)"));
        QVERIFY(near(small.spinButton.height(), 44));
        QVERIFY(near(small.maxBetButton.height(), 40));
        QVERIFY(near(small.spinTransform.mapRect(small.spinButton).width(), 94.4));
    }

    void overlayEntranceFadesAndOvershoots()
    {
        // Opacity reaches 0.5 at 0.05 and is full by 0.5. Scale grows from 0.5 to 1 by 0.2,
        // overshooting on the way.
        QVERIFY(near(overlayOpacity(0), 0));
        QVERIFY(near(overlayOpacity(0.05), 0.5));
        QVERIFY(near(overlayOpacity(0.5), 1));
        QVERIFY(near(overlayScale(0), 0.5));
        QVERIFY(near(overlayScale(0.2), 1));
        QVERIFY(near(overlayScale(1), 1));
        // Half way through the growth it has passed full size.
        QVERIFY(overlayScale(0.14) > 1.0);
    }
};

std::unique_ptr<QObject> makeCanvasLayoutTests()
{
    return std::make_unique<TestCanvasLayout>();
}

#include "test_canvas_layout.moc"
