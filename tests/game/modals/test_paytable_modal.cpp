/*
 * Tests the paytable modal inside a GameViewRoom, with its pages taken from the "|"-separated
 * paytableUrl of the game. The local helpers send synthetic wheel and drag events straight to the
 * modal with QApplication::sendEvent, bypassing the window's hit testing. The tests read the
 * pager's fractional offset and page index across clock steps, the zoom and pan of each page, and
 * the control rects. They also count menu-sound plays through plays().
 */
#include "modal_room.h"

#include "test_pictures.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <memory>

namespace {

using Control = gameplay::PaytableModal::Control;
using namespace modal_room;

// The paytable text is placed between quotes without escaping, so it must not contain a double
// quote.
QByteArray gameWithPages(const QByteArray& paytable)
{
    return R"("reelCount":5,"rowCount":3,"menuBtnSoundUrl":"/media/menu.mp3",)"
           R"("symbols":[{"name":"lion"},{"name":"buffalo"}],"paytableUrl":")" +
           paytable + "\"";
}

// Only wheelZoomsAboutThePointerAndDragPans serves these three paths. The other tests leave them
// unserved, which missingPictureShowsTheFallbackText relies on.
const QByteArray kThreePages = gameWithPages("/media/p1.png|/media/p2.png|/media/p3.png");

void servePages(FakeHttpClient& http)
{
    // Each page is a 200 by 100 picture in its own colour.
    const QColor colours[] = {QColor(0xC02020), QColor(0x20C020), QColor(0x2020C0)};
    for (int i = 0; i < 3; ++i)
        http.setRoute("GET", QStringLiteral("/media/p%1.png").arg(i + 1),
                      test_pictures::pictureReply({200, 100}, colours[i], 10));
}

void wheel(QWidget* widget, const QPointF& at, int notches)
{
    // 120 units of angle delta per notch, the usual size of one wheel step; positive values zoom
    // in, negative values zoom out. The pixel delta is left at zero.
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

void drag(QWidget* widget, const QPointF& from, const QPointF& to)
{
    QMouseEvent press(QEvent::MouseButtonPress, from, widget->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    // Four equal move steps with the left button held, the last of them landing on the release
    // point.
    for (int step = 1; step <= 4; ++step) {
        const QPointF at = from + (to - from) * (step / 4.0);
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, to, widget->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

} // namespace

// The paytable modal: paging with its wrap jumps, the page kept through rebuilds, the pages'
// zoom, and the texts without pages.
class TestPaytableModal final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void arrowsPageAndWrapWithAJump_data()
    {
        QTest::addColumn<QString>("taps");
        // After each tap: the page then shown (0 is the first) and whether it came by a jump.
        QTest::addColumn<QList<int>>("pages");
        QTest::addColumn<QList<bool>>("jumps");
        // A jump means the wrap from the last page to the first, or the reverse, which moves the
        // offset at once instead of sliding. For example, "pp" jumps from page 0 to 2 and then
        // slides to 1.
        QTest::newRow("next x3: 2, 3, then 1") << "nnn" << QList<int>{1, 2, 0} << QList<bool>{false, false, true};
        QTest::newRow("previous on 1: 3") << "p" << QList<int>{2} << QList<bool>{true};
        QTest::newRow("next, previous") << "np" << QList<int>{1, 0} << QList<bool>{false, false};
        QTest::newRow("previous on 1, previous: 3, 2") << "pp" << QList<int>{2, 1} << QList<bool>{true, false};
    }
    void arrowsPageAndWrapWithAJump()
    {
        QFETCH(QString, taps);
        QFETCH(QList<int>, pages);
        QFETCH(QList<bool>, jumps);
        GameViewRoom room(kThreePages);
        openPaytable(room);
        gameplay::PaytableModal& modal = paytable(room);
        QVERIFY(modal.isVisible());
        QCOMPARE(modal.pageCount(), 3);
        QCOMPARE(modal.pageIndex(), 0);
        const int before = plays(room);
        for (qsizetype i = 0; i < taps.size(); ++i) {
            // Right after a sliding tap, the offset must still equal its value from before the
            // tap.
            const double from = modal.pagerOffset();
            tap(modal, taps.at(i) == u'n' ? Control::Next : Control::Previous);
            QCOMPARE(modal.pagerOffset(), jumps.at(i) ? double(pages.at(i)) : from);
            // 320 is enough for any slide to finish, so the offset must then be exactly on the
            // target page.
            room.clock().advance(320);
            QCOMPARE(modal.pagerOffset(), double(pages.at(i)));
            QCOMPARE(modal.pageIndex(), pages.at(i));
        }
        // Every arrow tap played the menu sound.
        QCOMPARE(plays(room) - before, int(taps.size()));
        QVERIFY(room.state().paytableOpen());
    }

    void indexFollowsTheNearerPageMidSlide()
    {
        GameViewRoom room(kThreePages);
        openPaytable(room);
        gameplay::PaytableModal& modal = paytable(room);
        tap(modal, Control::Next);
        // At 100 into the slide the offset is still below one half, so the index stays 0.
        room.clock().advance(100);
        QCOMPARE(modal.pageIndex(), 0);
        room.clock().advance(100);
        // Past halfway: the second page is the nearer one, and the next arrow decides from it.
        QVERIFY(modal.pagerOffset() > 0.5 && modal.pagerOffset() < 1.0);
        QCOMPARE(modal.pageIndex(), 1);
        // Next is reckoned from the nearer page, 1, so it goes to 2 rather than to 1.
        tap(modal, Control::Next);
        room.clock().advance(320);
        QCOMPARE(modal.pagerOffset(), 2.0);
    }

    void pageSurvivesRebuildsAndResetsOnClose()
    {
        GameViewRoom room(kThreePages);
        GamePlayScreenState& state = room.state();
        openPaytable(room);
        gameplay::PaytableModal& modal = paytable(room);
        tap(modal, Control::Next);
        room.clock().advance(320);
        QCOMPARE(modal.pageIndex(), 1);
        // A rebuild of the screen, and a backdrop tap: the page stays, the modal too.
        state.safeSetState([] {});
        click(&modal, QPointF(30, 30));
        QVERIFY(state.paytableOpen());
        QCOMPARE(modal.pageIndex(), 1);
        tap(modal, Control::Next);
        room.clock().advance(320);
        QCOMPARE(modal.pageIndex(), 2);

        const int before = plays(room);
        // Back closes the modal before any clock step, and its sound is counted once 50 ms later.
        tap(modal, Control::Back);
        QVERIFY(!state.paytableOpen());
        QVERIFY(modal.isHidden());
        room.clock().advance(50);
        QCOMPARE(plays(room) - before, 1);
        // Reopening starts again at page 0 with a zero offset.
        openPaytable(room);
        QCOMPARE(modal.pageIndex(), 0);
        QCOMPARE(modal.pagerOffset(), 0.0);
    }

    void onePageOffersOnlyTheBackButton()
    {
        GameViewRoom room(gameWithPages("/media/p1.png"));
        openPaytable(room);
        gameplay::PaytableModal& modal = paytable(room);
        QCOMPARE(modal.pageCount(), 1);
        QVERIFY(!modal.controlRect(Control::Previous));
        QVERIFY(!modal.controlRect(Control::Next));
        const std::optional<QRectF> back = modal.controlRect(Control::Back);
        QVERIFY(back.has_value());
        // Centred on the 1280-wide screen, with its bottom 20 above the 720 edge.
        QCOMPARE(back->center().x(), 640.0);
        QCOMPARE(back->bottom(), 700.0);
    }

    void blankPagesShowTheTextAndCanBeClosed()
    {
        // Blank pieces between the bars give zero pages, not three empty ones.
        GameViewRoom room(gameWithPages(" | |  "));
        openPaytable(room);
        gameplay::PaytableModal& modal = paytable(room);
        QCOMPARE(modal.pageCount(), 0);
        // The grey text in the middle of the dark surround.
        const QImage shot = room.shot();
        int lit = 0;
        // More than 10 pixels with green above 0x40 along the middle row, between 540 and 740,
        // mean the grey text is drawn.
        for (int x = 540; x < 740; ++x)
            lit += qGreen(pixelAt(shot, QPointF(x, 360))) > 0x40 ? 1 : 0;
        QVERIFY(lit > 10);
        tap(modal, Control::Back);
        QVERIFY(!room.state().paytableOpen());
    }

    void missingPictureShowsTheFallbackText()
    {
        GameViewRoom room(kThreePages);
        openPaytable(room);
        room.clock().advance(100);
        const QImage shot = room.shot();
        int lit = 0;
        // None of the page paths are served, so more than 5 reddish pixels near the centre stand
        // for the fallback text.
        for (int x = 600; x < 680; ++x)
            lit += qRed(pixelAt(shot, QPointF(x, 360))) > 0x80 ? 1 : 0;
        QVERIFY(lit > 5);
    }

    void wheelZoomsAboutThePointerAndDragPans()
    {
        GameViewRoom room("[" + HallFixture::game("g1", kThreePages) + "]", 0, QSize(1280, 720), {}, servePages);
        room.hall.env.http().clearRequests();
        openPaytable(room);
        gameplay::PaytableModal& modal = paytable(room);
        room.clock().advance(100);
        // Unzoomed, a drag moves neither the page nor the pager.
        drag(&modal, QPointF(900, 300), QPointF(300, 300));
        QCOMPARE(modal.pagerOffset(), 0.0);
        QCOMPARE(modal.pagePan(0), QPointF(0, 0));

        wheel(&modal, QPointF(100, 50), 1);
        QCOMPARE(modal.pageZoom(0), 1.2);
        // The point under the pointer stays put: pan = p - 1.2 p.
        QCOMPARE(modal.pagePan(0), QPointF(-20, -10));
        drag(&modal, QPointF(600, 300), QPointF(500, 250));
        // The drag moves by -100,-50, which is added to the pan: -20 - 100 = -120 and -10 - 50 =
        // -60.
        QCOMPARE(modal.pagePan(0), QPointF(-120, -60));
        // Panning stops at the page's edges: at 1.2 the page reaches 256 by 144 beyond the box.
        drag(&modal, QPointF(600, 300), QPointF(0, 0));
        // The drag would reach -720,-360, but the pan is clamped to 0.2 x 1280 = 256 and 0.2 x 720
        // = 144.
        QCOMPARE(modal.pagePan(0), QPointF(-256, -144));
        wheel(&modal, QPointF(640, 360), 20);
        // Twenty notches reach a ceiling of 4.0.
        QCOMPARE(modal.pageZoom(0), 4.0);
        wheel(&modal, QPointF(640, 360), -30);
        // Thirty notches out stop at 1.0. With no overhang left at that zoom, the pan returns to
        // the origin.
        QCOMPARE(modal.pageZoom(0), 1.0);
        QCOMPARE(modal.pagePan(0), QPointF(0, 0));
        // Zoom is the page's own.
        QCOMPARE(modal.pageZoom(1), 1.0);
        QVERIFY(room.state().paytableOpen());
    }
};

std::unique_ptr<QObject> makePaytableModalTests()
{
    return std::make_unique<TestPaytableModal>();
}

#include "test_paytable_modal.moc"
