/*
 * Drives a full game screen at 1280 x 720 through each overlay, then renders the page's top
 * overlay layer alone onto transparent images and counts or samples their pixels. Each Room builds
 * a one-game hall from keys() plus a test's extra JSON, and its fake HTTP routes serve plain
 * coloured pictures, so any colour found in a shot can be traced back to a setting. A test
 * triggers an overlay through GamePlayScreenState, advances the fake clock and then takes
 * layerShot(), so any pictures requested by the first paint are in place for the second.
 */
#include "overlays_fixture.h"

#include "game/canvas/game_view_fixture.h"

#include "screens/game/canvas/game_canvas_view.h"
#include "screens/game/canvas/image_fill_text.h"
#include "screens/game/canvas/page_overlay_layer.h"

#include "test_pictures.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace overlays_fixture;

namespace {

// Clear frames: only the veil and the amount show. The site is the backend's address without "/api".
const QByteArray kClear = R"("http://127.0.0.1:8787/anim/clear.png")";

// The award's frame: a green picture of the overlay box's shape.
const QByteArray kGreenAward = R"("scatterAnimUrl":"http://127.0.0.1:8787/anim/green.png")";

// Adds a test's extra settings after the fixed ones, where the big-win, mega-win and summary
// frames all name the clear picture; the comma is added only when extra is not empty, so an empty
// extra still gives valid JSON members.
QByteArray keys(const QByteArray& extra)
{
    return R"("reelCount":5,"rowCount":3,"symbols":[{"name":"lion"},{"name":"buffalo"}],)"
           R"("bigWinAnimUrl":)" + kClear + R"(,"megaWinAnimUrl":)" + kClear +
           R"(,"freeSpinSummaryAnimUrl":)" + kClear + (extra.isEmpty() ? QByteArray() : "," + extra);
}

void servePictures(FakeHttpClient& http)
{
    // Every picture URL named by keys(), kGreenAward or a fill setting gets a reply; the blue fill
    // is what lets an image-filled amount be counted with isBlue.
    http.setRoute("GET", QStringLiteral("/anim/clear.png"),
                  test_pictures::pictureReply(QSize(100, 43), Qt::transparent, 20));
    http.setRoute("GET", QStringLiteral("/anim/green.png"), test_pictures::pictureReply(QSize(1000, 428), Qt::green, 20));
    http.setRoute("GET", QStringLiteral("/media/fill.png"), test_pictures::pictureReply(QSize(40, 10), Qt::blue, 100));
}

struct Room {
    // Builds a GameViewRoom from a hall list holding only game g1, opened at index 0 on a 1280 x
    // 720 screen, with the user JSON passed through as given and servePictures as its route setup.
    explicit Room(const QByteArray& extra, const QByteArray& user = QByteArray())
        : room(QByteArray("[" + HallFixture::game("g1", keys(extra)) + "]"), 0, QSize(1280, 720), user,
               servePictures)
    {
    }
    gameplay::PageOverlayLayer& layer() const
    {
        // Looks the layer up among the screen's descendants on every call and dereferences the
        // result, so each test relies on the screen having built one.
        return *room.screen->findChild<gameplay::PageOverlayLayer*>();
    }
    // The layer alone over transparency, after a first paint has asked for its pictures.
    QImage layerShot()
    {
        render();
        room.clock().advance(150);
        return render();
    }
    QImage render() const
    {
        // Premultiplied ARGB cleared to transparent, so every pixel comes from the layer, and
        // alpha values such as the veil's 153 can be compared directly.
        QImage image(layer().size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Empty render flags leave out the widget's background and its children, so only the
        // layer's own painting lands in the image.
        layer().render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    }
    GamePlayScreenState& state() const { return room.state(); }

    GameViewRoom room;
};

// At 1280 x 720 the overlay box is drawn 1.28 page pixels per unit about the page centre; the
// amount's column sits 80 units (102.4 px) under it by default.
const QRect kAmountArea(340, 362, 600, 200);

// Accepts nearly opaque pixels with red above 120 whose channels differ by less than 8, so
// grey-to-white text passes while the green amount and the half-transparent veil do not.
bool isWhiteLine(QRgb p)
{
    return qAlpha(p) > 235 && qRed(p) > 120 && std::abs(qRed(p) - qGreen(p)) < 8 && std::abs(qGreen(p) - qBlue(p)) < 8;
}

// The rows of the summary's amount (in green) and of the bet line under it.
struct Bands {
    std::pair<int, int> amount;
    std::pair<int, int> line;
};

// Each call builds a fresh room whose summary text is green, moved by offset units and scaled by
// percent. The amount is searched for in the column x 440 to 839, and the line only below the
// amount's last row, so green text is never taken for the line. Returns nullopt when either band
// is missing.
std::optional<Bands> summaryBands(int offset, int percent)
{
    Room room(R"("freeSpinSummaryTextColor":"#00FF00","freeSpinSummaryTextOffsetY":)" + QByteArray::number(offset) +
              R"(,"freeSpinSummaryTextScale":)" + QByteArray::number(percent));
    room.state().showFreeSpinSummary(500, 160);
    room.room.clock().advance(3100);
    const QImage shot = room.layerShot();
    const QRect column(440, 0, 400, 720);
    const std::optional<std::pair<int, int>> amount = rowsWith(shot, column, isGreen);
    const std::optional<std::pair<int, int>> line =
        amount ? rowsWith(shot, QRect(440, amount->second + 1, 400, 720), isWhiteLine) : std::nullopt;
    return amount && line ? std::optional<Bands>(Bands{*amount, *line}) : std::nullopt;
}

int heightOf(const std::pair<int, int>& band)
{
    return band.second - band.first;
}

} // namespace

// The page's top layer: the overlays' content as drawn, the layer's place and cost, taps through it.
class TestOverlayLayer final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aSitePathFillsTheBigWinAmountWithThePictureOnTheSite()
    {
        // The leading space checks that the setting is trimmed; because it starts with "/", the
        // picture is fetched from the backend's site and fills the amount.
        Room room(R"("bigWinTextColor":" /media/fill.png")");
        room.state().triggerBigWin(480, 80);
        room.room.clock().advance(2600);
        QVERIFY(room.layer().isVisible());
        // Taken only for its first paint, which is what requests the fill picture; the shot itself
        // is not examined.
        const QImage shot = room.layerShot();
        const QList<platform::HttpRequest> asked = room.room.hall.env.http().requestsTo(QStringLiteral("/media/fill.png"));
        // Only one request, even though the layer painted twice, and its URL is the path resolved
        // against the site.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().url.toString(), QStringLiteral("http://127.0.0.1:8787/media/fill.png"));
        // More clock time passes before the checked render, so the fetched fill is in use when the
        // amount is drawn.
        room.room.clock().advance(100);
        const QImage filled = room.render();
        // Over 500 blue pixels and no gold ones mean the picture replaced the colour fill instead
        // of falling back to gold.
        QVERIFY(countIn(filled, kAmountArea, isBlue) > 500);
        QCOMPARE(countIn(filled, kAmountArea, isGold), 0);
        Q_UNUSED(shot);
    }

    void anUnparseableMegaColourIsGoldWithABlackOutlineAndARedGlow()
    {
        // "goldish" is neither a colour nor a picture, so the mega amount falls back to gold; with
        // 960 and 80 triggerBigWin reports megaWin, as the next check confirms.
        Room room(R"("megaWinTextColor":"goldish")");
        room.state().triggerBigWin(960, 80);
        room.room.clock().advance(2600);
        QCOMPARE(room.state().bigWinType(), QStringLiteral("megaWin"));
        const QImage shot = room.layerShot();
        QVERIFY(countIn(shot, kAmountArea, isGold) > 1000);
        const std::optional<std::pair<int, int>> rows = rowsWith(shot, kAmountArea, isGold);
        QVERIFY(rows);
        // Walks the middle row of the gold band from the area's left edge to the first gold pixel,
        // which is the left edge of the fill.
        const int middle = (rows->first + rows->second) / 2;
        int edge = kAmountArea.left();
        while (edge < kAmountArea.right() && !isGold(shot.pixel(edge, middle)))
            ++edge;
        QVERIFY(edge < kAmountArea.right());
        // The outline just outside the fill: dark, opaque (the glow lies over it).
        bool outlined = false;
        // Any of the three pixels just left of the fill that is opaque and low in green and blue
        // counts as outline; red up to 160 is allowed because the glow is painted over it.
        for (int x = edge - 3; x < edge; ++x) {
            const QRgb p = shot.pixel(x, middle);
            outlined |= qAlpha(p) > 250 && qRed(p) < 160 && qGreen(p) < 60 && qBlue(p) < 60;
        }
        QVERIFY(outlined);
        // Further out the red glow over the veil; far away the veil alone.
        const QRgb glow = shot.pixel(edge - 12, middle);
        QVERIFY2(qRed(glow) > 30 && qRed(glow) > 3 * qGreen(glow) && qRed(glow) > 3 * qBlue(glow),
                 qPrintable(QString::number(glow, 16)));
        // At x 20, far from the text, only the veil is left: alpha 153 is 60 % of 255, with no
        // red.
        const QRgb veil = shot.pixel(20, middle);
        QCOMPARE(qAlpha(veil), 153);
        QVERIFY(qRed(veil) < 3);
    }

    void anOverlayScaleThatIsNotAboveZeroDrawsAtFullSize_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("reachesTheEdge");
        // The 50 % row is the control: it shows that the edge pixel really does change with the
        // scale.
        QTest::newRow("0 counts as 1") << 0 << true;
        QTest::newRow("negative counts as 1") << -30 << true;
        QTest::newRow("100") << 100 << true;
        QTest::newRow("50") << 50 << false;
    }
    void anOverlayScaleThatIsNotAboveZeroDrawsAtFullSize()
    {
        QFETCH(int, percent);
        QFETCH(bool, reachesTheEdge);
        // The green frame lets the box's extent be read from green pixels; scatterAnimScale is
        // given here as a percentage.
        Room room(kGreenAward + R"(,"scatterAnimScale":)" + QByteArray::number(percent));
        room.state().triggerFreeSpinAward(8);
        room.room.clock().advance(1000);
        const QImage shot = room.layerShot();
        // At full size the 800-unit box spans x 128 to 1152.
        QCOMPARE(isGreen(shot.pixel(140, 360)), reachesTheEdge);
        QVERIFY(!isGreen(shot.pixel(116, 360)));
        QVERIFY(isGreen(shot.pixel(400, 300)));
    }

    void theSummarysBetLineSitsUnderTheAmountAndMovesAndScalesWithIt()
    {
        // The same summary is rendered three times: unchanged, moved 50 units down, and at double
        // text size.
        const std::optional<Bands> base = summaryBands(0, 100);
        const std::optional<Bands> moved = summaryBands(50, 100);
        const std::optional<Bands> scaled = summaryBands(0, 200);
        QVERIFY(base && moved && scaled);
        // Under the amount.
        QVERIFY(base->line.first > base->amount.second);
        // 50 units down is 64 px for both.
        QVERIFY(std::abs(moved->amount.first - base->amount.first - 64) <= 1);
        QVERIFY(std::abs(moved->line.first - base->line.first - 64) <= 1);
        // Twice the size: both twice as tall, twice as far apart.
        QVERIFY(std::abs(heightOf(scaled->amount) - 2 * heightOf(base->amount)) <= 3);
        QVERIFY(std::abs(heightOf(scaled->line) - 2 * heightOf(base->line)) <= 3);
        const int gap = base->line.first - base->amount.second;
        QVERIFY(std::abs(scaled->line.first - scaled->amount.second - 2 * gap) <= 4);
    }

    void aTapOnTheSpinButtonReachesTheCanvasThroughTheAwardOverlay()
    {
        Room room(kGreenAward);
        room.state().triggerFreeSpinAward(8);
        room.room.clock().advance(1000);
        QVERIFY(room.layer().isVisible());
        const std::optional<QRectF> spin = room.room.screen->canvas().hitMap().rectOf(gameplay::CanvasAction::Spin);
        QVERIFY(spin);
        const QPoint at = spin->center().toPoint();
        // childAt skipping the layer at the spin button's centre shows that the layer takes no hit
        // there, although it is visible above the canvas.
        QVERIFY(room.room.screen->childAt(at) != &room.layer());
        QSignalSpy spins(&room.state(), &GamePlayScreenState::spinEntered);
        QWidget* window = room.room.screen->window();
        // The click goes to the window's native handle at the mapped point, so Qt's own routing
        // picks the receiver; one spinEntered proves the canvas got it.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, room.room.screen->mapTo(window, at));
        QCOMPARE(spins.size(), 1);
    }

    void theNoFundsNoticeShowsInTheLayerWhileItLasts()
    {
        // A non-guest user with 79 points; the test expects starting an auto-spin of 10 at that
        // balance to raise the no-funds notice.
        Room room(QByteArray(), R"("points":79.0,"isGuest":false)");
        room.state().startAutoSpin(10);
        QVERIFY(room.state().noFundsNoticeVisible());
        QVERIFY(room.layer().isVisible());
        // Inside the box's 20-pixel top margin, over the centre: black at 80 %.
        const QRgb fill = room.render().pixel(640, 360 - 26);
        QCOMPARE(qAlpha(fill), 204);
        QVERIFY(qRed(fill) < 3 && qGreen(fill) < 3);
        // Once 2 s have passed the notice is gone, and the layer hides along with it.
        room.room.clock().advance(2'000);
        QVERIFY(!room.layer().isVisible());
    }

    void theLayerComesAboveLaterLayersAndGoesWhenNothingShows()
    {
        // Braces are needed because Room room(QByteArray()) would declare a function; the user
        // stays empty.
        Room room{QByteArray()};
        // A layer made after the page was set up would stack above it.
        auto* later = new QWidget(room.room.screen);
        later->setGeometry(room.room.screen->rect());
        later->show();
        QVERIFY(!room.layer().isVisible());
        // The canvas painted before any overlay, for comparison with its paint during the big win.
        QImage before(room.room.screen->size(), QImage::Format_ARGB32_Premultiplied);
        {
            QPainter painter(&before);
            room.room.screen->canvas().paint(painter, room.room.screen->rect());
        }

        room.state().triggerBigWin(480, 80);
        room.room.clock().advance(2600);
        QVERIFY(room.layer().isVisible());
        const QObjectList& stack = room.room.screen->children();
        // Later children stack above earlier ones, so a higher index means the layer was raised
        // above later.
        QVERIFY(stack.indexOf(&room.layer()) > stack.indexOf(later));
        // The canvas paints no overlay of its own.
        QImage during(room.room.screen->size(), QImage::Format_ARGB32_Premultiplied);
        {
            QPainter painter(&during);
            room.room.screen->canvas().paint(painter, room.room.screen->rect());
        }
        // (640, 460) lies in the amount area, so equal pixels mean the canvas drew nothing of the
        // big win there.
        QCOMPARE(during.pixel(640, 460), before.pixel(640, 460));

        // The held amount is rendered once, however often the frames repaint.
        room.layerShot();
        // Counted after layerShot's two paints, so the amount's first render is already included.
        const int renders = room.layer().amounts().renderCount();
        for (int i = 0; i < 5; ++i) {
            room.room.clock().advance(120);
            room.render();
        }
        QCOMPARE(room.layer().amounts().renderCount(), renders);

        // Runs the event loop until the big win ends, failing if 10 s pass first; then the layer
        // must be hidden with players() empty.
        QVERIFY(room.room.hall.env.runUntil([&] { return !room.state().bigWinVisible(); }, 10'000));
        QVERIFY(!room.layer().isVisible());
        QCOMPARE(room.layer().players().size(), 0);
    }
};

// Runs every slot of the suite with the given command line and returns QTest::qExec's result,
// which is zero when all tests pass.
int runOverlayLayerTests(int argc, char** argv)
{
    TestOverlayLayer suite;
    return QTest::qExec(&suite, argc, argv);
}

#include "test_overlay_layer.moc"
