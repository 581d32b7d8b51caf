#include "colour_page.h"
#include "widget_fixture.h"

#include "shell/navigator.h"
#include "shell/page.h"
#include "widgets/bouncing_arrow.h"
#include "widgets/custom_home_widgets.h"
#include "widgets/widget_style.h"
#include "widgets/widget_underlay.h"

#include <QPainter>
#include <QTest>

using namespace widget_fixture;

namespace {

bool near(double a, double b)
{
    return std::abs(a - b) < 0.01;
}

// A widget painting one colour, or a picture of red left and blue right halves.
class Painted final : public QWidget {
public:
    explicit Painted(QColor fill, QWidget* parent = nullptr) : QWidget(parent), fill(fill) {}
    QColor fill;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter painter(this);
        if (fill.isValid()) {
            painter.fillRect(rect(), fill);
            return;
        }
        painter.fillRect(QRect(0, 0, width() / 2, height()), Qt::red);
        painter.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), Qt::blue);
    }
};

// Counts the paint events of the widgets it watches.
struct PaintCount final : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

// The hall's arrangement: a marquee filling a box of black at 54 % over a page's picture.
struct MarqueeStage {
    explicit MarqueeStage(bool opaque)
    {
        page.resize(200, 40);
        box->setGeometry(10, 10, 80, 20);
        marquee->setGeometry(box->rect());
        if (opaque)
            marquee->setUnderlay([this](QPainter& p) { renderUnderlay(p, *marquee, page); });
        page.show();
    }
    Painted page{QColor()};
    Painted* box = new Painted(QColor::fromRgba(0x8A000000), &page);
    MarqueeText* marquee = new MarqueeText(QStringLiteral("https://velmora.example.com"),
                                           TextStyle{10, QFont::Bold, Qt::yellow}, box);
};

// A blue page coming in over a red one under the cloud curtain, on a 1000 x 600 window.
struct CurtainStage {
    CurtainStage()
    {
        window.resize(1000, 600);
        navigator->setGeometry(window.rect());
        window.show();
        navigator->push(new ColourPage(Qt::red));
        navigator->push(new ColourPage(Qt::blue), CloudCurtainTransition::route());
    }
    QColor pixel(int x, int y) { return QColor(window.grab().toImage().pixel(x, y)); }

    TestEnv env;
    QWidget window;
    Navigator* navigator = new Navigator(&window);
};

} // namespace

class TestHomeWidgets final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roofOutlineHasItsKeyPoints()
    {
        const QSizeF size(600, 90);
        QCOMPARE(TempleRoofPainter::outlineStart(size), QPointF(0, 90));
        const auto segments = TempleRoofPainter::outlineSegments(size);
        QCOMPARE(segments.size(), 6);
        const QList<QPointF> ends{{60, 75}, {90, 10}, {510, 10}, {540, 75}, {600, 90}, {0, 90}};
        const QList<bool> curves{true, false, true, false, true, false};
        for (int i = 0; i < segments.size(); ++i) {
            QCOMPARE(segments[i].end, ends[i]);
            QCOMPARE(segments[i].curve, curves[i]);
        }
        QCOMPARE(segments[0].control, QPointF(30, 75));
        QCOMPARE(segments[2].control, QPointF(300, -10));
        QCOMPARE(segments[4].control, QPointF(570, 75));
        // The ridge bulges above the canvas; the feet stand on its bottom corners.
        const QPainterPath path = TempleRoofPainter::outline(size);
        QCOMPARE(path.boundingRect().bottom(), 90.0);
        QVERIFY(path.contains(QPointF(300, 5)));
        QVERIFY(!path.contains(QPointF(30, 40)));
    }

    void roofHasSevenRibs()
    {
        const auto ribs = TempleRoofPainter::ribs(QSizeF(600, 90));
        QCOMPARE(ribs.size(), 7);
        for (int i = 0; i < ribs.size(); ++i)
            QCOMPARE(ribs[i], QLineF(120 + 60 * i, 15, 120 + 60 * i, 75));
    }

    void roofPaintsItsFillInsideAndNothingBesideTheFeet()
    {
        QImage image(640, 140, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(20, 20);
        TempleRoofPainter::paint(painter, QSizeF(600, 90));
        painter.end();
        QCOMPARE(QColor(image.pixel(20 + 270, 20 + 50)), QColor::fromRgba(kRoofFill));
        // Above the canvas, inside the ridge's bulge.
        QVERIFY(qAlpha(image.pixel(20 + 300, 20 + 2)) > 0);
        QCOMPARE(qAlpha(image.pixel(20 + 30, 20 + 20)), 0);
    }

    void curtainPositions_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<bool>("clouds");
        QTest::addColumn<bool>("page");
        QTest::addColumn<double>("upperX");
        QTest::addColumn<double>("upperY");
        QTest::addColumn<double>("lowerX");
        QTest::addColumn<double>("lowerBottom");
        // The live pages, hidden behind the other page's picture (no input), on the way in and back.
        QTest::addColumn<bool>("hiddenIn");
        QTest::addColumn<bool>("hiddenBack");
        // A 1000 x 600 screen.
        QTest::newRow("start") << 0.0 << false << false << -1300.0 << 0.0 << -1000.0 << 610.0 << true
                               << false;
        QTest::newRow("closing from the left")
            << 0.25 << true << false << -650.0 << 15.0 << -500.0 << 595.0 << true << false;
        QTest::newRow("closed") << 0.5 << true << true << 0.0 << 0.0 << 0.0 << 610.0 << false << true;
        QTest::newRow("opening to the right")
            << 0.75 << true << true << 650.0 << 15.0 << 500.0 << 595.0 << false << true;
        QTest::newRow("end") << 1.0 << false << true << 1300.0 << 0.0 << 1000.0 << 610.0 << false << true;
    }
    void curtainPositions()
    {
        QFETCH(double, v);
        QFETCH(bool, clouds);
        QFETCH(bool, page);
        QFETCH(double, upperX);
        QFETCH(double, upperY);
        QFETCH(double, lowerX);
        QFETCH(double, lowerBottom);
        QFETCH(bool, hiddenIn);
        QFETCH(bool, hiddenBack);
        const auto at = CloudCurtainTransition::layout(v, QSizeF(1000, 600));
        QCOMPARE(at.cloudsShown, clouds);
        QCOMPARE(at.pageShown, page);
        QVERIFY2(near(at.upperCloud.left(), upperX), qPrintable(QString::number(at.upperCloud.left())));
        QVERIFY2(near(at.upperCloud.top(), upperY), qPrintable(QString::number(at.upperCloud.top())));
        QVERIFY2(near(at.lowerCloud.left(), lowerX), qPrintable(QString::number(at.lowerCloud.left())));
        QVERIFY2(near(at.lowerCloud.bottom(), lowerBottom),
                 qPrintable(QString::number(at.lowerCloud.bottom())));
        QCOMPARE(at.upperCloud.size(), QSizeF(1000, 360));
        QCOMPARE(at.lowerCloud.size(), QSizeF(1000, 390));
        TestEnv env;
        const CloudCurtainTransition curtain;
        QCOMPARE(curtain.hidesLivePages(v, false), hiddenIn);
        QCOMPARE(curtain.hidesLivePages(v, true), hiddenBack);
    }

    void curtainRouteRunsBothWaysOverTheLivePages()
    {
        const Transition route = CloudCurtainTransition::route();
        QCOMPARE(route.durationMs(false), 1400);
        QCOMPARE(route.durationMs(true), 1400);
        QVERIFY(!route.isOpaque());

        CurtainStage stage;
        TestEnv& env = stage.env;
        Navigator* navigator = stage.navigator;
        const auto pixel = [&stage](int x, int y) { return stage.pixel(x, y); };

        // A quarter in: the clouds cover the left, the old page shows on the right.
        env.clock().advance(350);
        QCOMPARE(pixel(950, 300), QColor(Qt::red));
        QVERIFY(pixel(100, 300) != QColor(Qt::red));
        // Three quarters: the clouds leave to the right over the new page.
        env.clock().advance(700);
        QCOMPARE(pixel(100, 300), QColor(Qt::blue));
        QVERIFY(pixel(950, 300) != QColor(Qt::blue));
        env.clock().advance(400);
        QVERIFY(!navigator->isTransitioning());
        QCOMPARE(pixel(500, 300), QColor(Qt::blue));

        // Back: the clouds come from the right over the leaving page and leave to the left.
        navigator->pop();
        env.clock().advance(350);
        QCOMPARE(pixel(100, 300), QColor(Qt::blue));
        QVERIFY(pixel(950, 300) != QColor(Qt::blue));
        env.clock().advance(700);
        QCOMPARE(pixel(950, 300), QColor(Qt::red));
        QVERIFY(pixel(100, 300) != QColor(Qt::red));
        env.clock().advance(400);
        QCOMPARE(pixel(500, 300), QColor(Qt::red));
    }

    // A room tapped as the clouds leave: the seat screen fades in from the picture the player
    // saw, clouds and all.
    void aPagePushedWhileTheCloudsLeaveFadesInFromThem()
    {
        CurtainStage stage;
        stage.env.clock().advance(1050);
        const QImage seen = stage.window.grab().toImage();
        QVERIFY(QColor(seen.pixel(950, 300)) != QColor(Qt::blue));
        stage.navigator->push(new ColourPage(Qt::green), Transition::fade(500));
        QCOMPARE(stage.window.grab().toImage(), seen);
    }

    void marqueeRepeatsItsTextThreeTimes()
    {
        QCOMPARE(MarqueeText::content(QStringLiteral("ab")), QStringLiteral("ab        ab        ab"));
    }

    void marqueeMovesOneAndAHalfEveryTickAndJumpsBackAtTheEnd()
    {
        TestEnv env;
        const TextStyle style{10, QFont::Bold, QColor::fromRgba(kYellowAccent)};
        const QString text = QStringLiteral("https://velmora.example.com");
        MarqueeText marquee(text, style);
        const double line = QFontMetricsF(style.font()).horizontalAdvance(MarqueeText::content(text));
        marquee.resize(static_cast<int>(std::ceil(line)) - 4, 20);
        marquee.show();
        QVERIFY(!marquee.isScrolling());
        marquee.grab();
        QVERIFY(marquee.isScrolling());
        const double end = marquee.maxOffset();
        QVERIFY(end > 3 && end <= 4);

        // Each tick starts a 50 ms move of 1.5 from where the last one ended; a move past the end
        // stops there, and the tick after it jumps back to 0.
        const QList<std::pair<int, double>> steps{
            {50, 0}, {50, 1.5}, {25, 2.25}, {25, 3}, {49, end - 0.02 * (end - 3)},
            {1, 0},  {50, 0},   {50, 1.5}};
        int at = 0;
        for (const auto& [ms, offset] : steps) {
            env.clock().advance(ms);
            at += ms;
            QVERIFY2(
                near(marquee.offset(), offset),
                qPrintable(
                    QStringLiteral("at %1 ms: %2, expected %3").arg(at).arg(marquee.offset()).arg(offset)));
        }
    }

    // The line is rendered once and moved: a later frame is the earlier one shifted by the
    // distance scrolled, and a new text is drawn anew.
    void marqueeShowsItsLineShiftedByTheOffset()
    {
        TestEnv env;
        MarqueeText marquee(QStringLiteral("https://velmora.example.com"),
                            TextStyle{10, QFont::Bold, Qt::yellow});
        marquee.resize(60, 20);
        marquee.show();
        marquee.grab();
        env.clock().advance(50);
        QCOMPARE(marquee.offset(), 0.0);
        const QImage before = marquee.grab().toImage();
        env.clock().advance(200);
        QCOMPARE(marquee.offset(), 6.0);
        const QImage after = marquee.grab().toImage();
        QVERIFY(before != after);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x + 6 < 60; ++x)
                QCOMPARE(after.pixel(x, y), before.pixel(x + 6, y));

        marquee.setText(QStringLiteral("xyz"));
        QVERIFY(marquee.grab().toImage() != after);
    }

    // Over its underlay the marquee draws, frame by frame, what Qt composed when it was
    // see-through, and repaints nothing beneath it.
    void opaqueMarqueeLooksAsTheSeeThroughOne()
    {
        TestEnv env;
        MarqueeStage seeThrough(false);
        MarqueeStage opaque(true);
        seeThrough.page.grab();
        opaque.page.grab();
        for (const int ms : {0, 75, 25, 40, 60}) {
            env.clock().advance(ms);
            QCOMPARE(opaque.page.grab().toImage(), seeThrough.page.grab().toImage());
        }
        QCOMPARE(opaque.marquee->offset(), 4.5);
        // Beneath the text: the red half under the box's black at 54 %.
        QCOMPARE(QColor(opaque.page.grab().toImage().pixel(11, 29)), QColor(117, 0, 0));

        QCoreApplication::processEvents();
        const int pagePaints = opaque.page.paints;
        const int boxPaints = opaque.box->paints;
        env.clock().advance(500);
        QCoreApplication::processEvents();
        QCOMPARE(opaque.page.paints, pagePaints);
        QCOMPARE(opaque.box->paints, boxPaints);
        QVERIFY(seeThrough.page.paints > pagePaints);
    }

    // The underlay is painted again when what lies beneath changes or the marquee moves over
    // another part of it, and only then.
    void marqueeUnderlayFollowsWhatLiesBeneath()
    {
        TestEnv env;
        MarqueeStage stage(true);
        const auto beneath = [&stage] { return QColor(stage.marquee->grab().toImage().pixel(1, 19)); };
        QCOMPARE(beneath(), QColor(117, 0, 0));

        stage.page.fill = Qt::green;
        stage.page.update();
        QCOMPARE(beneath(), QColor(117, 0, 0));
        stage.marquee->invalidateUnderlay();
        QCOMPARE(beneath(), QColor(0, 117, 0));

        stage.page.fill = QColor();
        stage.box->move(110, 10);
        QCOMPARE(beneath(), QColor(0, 0, 117));
    }

    // The marquee wakes to repaint when its line reaches another whole pixel: 1.5 px every 50 ms
    // is 15 frames in 500 ms.
    void marqueeRepaintsOncePerPixelMoved()
    {
        TestEnv env;
        MarqueeStage stage(true);
        stage.page.grab();
        env.clock().advance(50);
        QCoreApplication::processEvents();
        PaintCount frames;
        stage.marquee->installEventFilter(&frames);
        for (int ms = 0; ms < 500; ms += 5) {
            env.clock().advance(5);
            QCoreApplication::processEvents();
        }
        QCOMPARE(stage.marquee->offset(), 15.0);
        QCOMPARE(frames.count, 15);
    }

    // The arrow bobs while it is shown; under a covering page (hidden) it holds still, and it
    // starts again from the top when shown again.
    void arrowBobsOnlyWhileShown()
    {
        TestEnv env;
        QWidget page;
        auto* arrow = new BouncingArrow(&page);
        page.show();
        QCOMPARE(arrow->shift(), -10.0);
        env.clock().advance(300);
        const double moved = arrow->shift();
        QVERIFY(moved > -9.0);
        page.hide();
        env.clock().advance(300);
        QCOMPARE(arrow->shift(), moved);
        page.show();
        QCOMPARE(arrow->shift(), -10.0);
        env.clock().advance(300);
        QVERIFY(arrow->shift() > -9.0);
    }

    void shortMarqueeNeverMoves()
    {
        TestEnv env;
        MarqueeText marquee(QStringLiteral("ab"), TextStyle{10, QFont::Bold, Qt::yellow});
        marquee.resize(400, 20);
        marquee.show();
        marquee.grab();
        QCOMPARE(marquee.maxOffset(), 0.0);
        for (int tick = 0; tick < 5; ++tick) {
            env.clock().advance(50);
            QCOMPARE(marquee.offset(), 0.0);
        }
        // A new text keeps the offset where it is.
        marquee.setText(QStringLiteral("cd"));
        QCOMPARE(marquee.offset(), 0.0);
    }
};

QTEST_MAIN(TestHomeWidgets)
#include "test_home_widgets.moc"
