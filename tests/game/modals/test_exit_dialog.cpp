/*
 * Checks the game screen's exit dialog from inside a GameViewRoom. It covers the box-width rule
 * and the drawn rect, opening the dialog from the canvas hot spot, barrier clicks that leave it
 * open, the cancel and confirm paths, the fallback frame for a missing picture, and the hot spot
 * being ignored during a spin. The helpers look only at the topmost entry of the app's DialogHost
 * and count recorded requests to the seat-leave endpoint. Each test therefore drives taps and the
 * room's clock, then inspects the host, the navigator's page stack and the click player's "play"
 * events.
 */
#include "modal_room.h"

#include "screens/game/modals/exit_dialog.h"
#include "shell/dialog_host.h"

#include <QAbstractButton>
#include <QTest>

#include <memory>

namespace {

using namespace modal_room;

// Five reels of two rows, a menu sound URL and two symbols; servePlainGridSpin answers with five
// columns of two names each to match this shape.
const QByteArray kGame = R"("reelCount":5,"rowCount":2,"menuBtnSoundUrl":"/media/menu.mp3",)"
                         R"("symbols":[{"name":"lion"},{"name":"buffalo"}])";

// The exit hot spot near the fitted canvas's top-left corner on a 1280 x 720 page.
const QPoint kHotSpot(40, 120);

// The result of DialogHost::of is dereferenced directly, so every room used here must have a host
// on its app.
DialogHost& host(const GameViewRoom& room)
{
    return *DialogHost::of(room.hall.app.get());
}

// Only the topmost dialog counts. When the top handle is closed, or holds some other content type,
// qobject_cast yields null, so a test can assert both "no dialog" and "this exact dialog".
gameplay::ExitDialog* openDialog(const GameViewRoom& room)
{
    const DialogHandle top = host(room).top();
    return top.isOpen() ? qobject_cast<gameplay::ExitDialog*>(top.content()) : nullptr;
}

// Reads the fake HTTP client's log; the confirm path is expected to send exactly one leave
// request, the cancel path none.
int leaveRequests(const GameViewRoom& room)
{
    return static_cast<int>(room.hall.env.http().requestsTo(QStringLiteral("/game/seat/leave")).size());
}

void servePlainGridSpin(FakeHttpClient& http)
{
    // The grid has five columns of two names each, matching the reelCount 5 and rowCount 2 of
    // kGame.
    http.setRoute("POST", QStringLiteral("/game/spin"),
                  FakeReply::json(200,
                                  R"({"success":true,"data":{"grid":[["lion","buffalo"],["lion","buffalo"],)"
                                  R"(["buffalo","lion"],["lion","lion"],["buffalo","buffalo"]]}})",
                                  3000));
    http.setRoute("HEAD", QStringLiteral("/health"), FakeReply::json(200, {}, 10));
}

} // namespace

// The exit dialog: its size, its two backgrounds, the barrier that does not close it, and the
// confirmation closing the game screen.
class TestExitDialog final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows agree with 95 % of the window width capped at 700: 600 gives 570, 736 gives 699.2,
    // and 737 gives 700.15, which the cap holds at 700.
    void boxIsAtMostSevenHundredWide_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<double>("box");
        // The box as the dialog draws it, in whole pixels.
        QTest::addColumn<int>("drawn");
        // The drawn column keeps the whole-pixel part, so the 699.2 box of the 736 row draws 699
        // wide.
        QTest::newRow("600") << 600 << 570.0 << 570;
        QTest::newRow("736") << 736 << 699.2 << 699;
        QTest::newRow("737") << 737 << 700.0 << 700;
        QTest::newRow("1280") << 1280 << 700.0 << 700;
    }
    void boxIsAtMostSevenHundredWide()
    {
        QFETCH(int, window);
        QFETCH(double, box);
        QFETCH(int, drawn);
        QCOMPARE(gameplay::ExitDialog::boxWidth(window), box);
        // The widget reaches 15 beyond the box on every side, for the roof.
        TestEnv env;
        gameplay::ExitDialog dialog({});
        dialog.resize(gameplay::ExitDialog::widgetSize(QSize(window, 720)));
        // The box starts at 15,15 inside the widget and is 420 high in every row; only its width
        // follows the window.
        QCOMPARE(dialog.boxRect(), QRectF(15, 15, drawn, 420));
    }

    void hotSpotOpensTheDialogOverABarrierThatStays()
    {
        GameViewRoom room(kGame);
        room.tap(kHotSpot);
        gameplay::ExitDialog* dialog = openDialog(room);
        QVERIFY(dialog);
        // Centred in the 1280 x 720 window, 700 by 420.
        const QRect box = dialog->boxRect().translated(dialog->mapTo(room.hall.app.get(), QPoint())).toRect();
        // Centring 700 by 420 in 1280 by 720 gives (1280 - 700) / 2 = 290 and (720 - 420) / 2 =
        // 150.
        QCOMPARE(box, QRect(290, 150, 700, 420));
        QWidget* barrier = dialog->parentWidget();
        // Two clicks near opposite corners of the barrier, both outside the box, must leave the
        // same dialog on top.
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(1270, 710));
        room.clock().advance(50);
        QCOMPARE(openDialog(room), dialog);

        // Cancel must close the dialog, play exactly one click and keep the game page on the
        // stack. Even 500 ms later, no leave request may go out.
        const int clicks = int(room.hall.clickPlayer().events.count(QStringLiteral("play")));
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        room.clock().advance(50);
        QVERIFY(!openDialog(room));
        QCOMPARE(room.hall.clickPlayer().events.count(QStringLiteral("play")), clicks + 1);
        QCOMPARE(room.hall.app->navigator().pages().size(), 2);
        room.clock().advance(500);
        QCOMPARE(leaveRequests(room), 0);
    }

    void confirmClosesTheGameAndLeavesTheSeat()
    {
        GameViewRoom room(kGame);
        room.tap(kHotSpot);
        gameplay::ExitDialog* dialog = openDialog(room);
        QVERIFY(dialog);
        const int clicks = int(room.hall.clickPlayer().events.count(QStringLiteral("play")));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        // The leave request can arrive after the click, so the test polls for up to 2000 before
        // checking that the page stack is back to one.
        QVERIFY(room.hall.env.runUntil([&] { return leaveRequests(room) == 1; }, 2000));
        QVERIFY(!openDialog(room));
        QCOMPARE(room.hall.app->navigator().pages().size(), 1);
        QCOMPARE(room.hall.clickPlayer().events.count(QStringLiteral("play")), clicks + 1);
    }

    void missingPictureDrawsTheFallbackFrameAndStaysUsable()
    {
        GameViewRoom room(kGame);
        // Built directly instead of through the hot spot, with a picture path that does not exist,
        // so the dialog must fall back to its drawn frame. The confirm callback closes the game
        // route itself.
        auto* dialog = new gameplay::ExitDialog([&room] { room.screen->closeGameRoute(); },
                                                QStringLiteral("assets/images/no_such_dialog.png"));
        QVERIFY(gameplay::ExitDialog::open(room.screen, dialog).isOpen());
        // The fallback is not immediate: the test polls until the dialog reports it.
        QVERIFY(room.hall.env.runUntil([&] { return dialog->showsFallback(); }, 2000));
        const QImage shot = dialog->grab().toImage();
        const QRectF box = dialog->boxRect();
        // The dark red frame below the roof, inside its yellow border.
        QVERIFY(near(pixelAt(shot, box.topLeft() + QPointF(30, 250)), 0xFF7A0000));
        QVERIFY(near(pixelAt(shot, box.topLeft() + QPointF(10, 250)), 0xFFFFFF00, 40));
        // The roof reaches above the box.
        QVERIFY(qAlpha(pixelAt(shot, QPointF(box.center().x() + 200, 8))) > 0);

        // The fallback dialog still has a working confirm button: its callback closes the route,
        // sends one leave request and pops the page.
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QVERIFY(room.hall.env.runUntil([&] { return leaveRequests(room) == 1; }, 2000));
        QCOMPARE(room.hall.app->navigator().pages().size(), 1);
    }

    void hotSpotDoesNothingWhileASpinRuns()
    {
        // A one-game list at index 0 with no extra keys, serving spin replies from
        // servePlainGridSpin.
        GameViewRoom room(QByteArray("[" + HallFixture::game("g1", kGame) + "]"), 0, QSize(1280, 720),
                          QByteArray(""), servePlainGridSpin);
        room.state().spin();
        QVERIFY(room.state().isSpinning());
        const int before = plays(room);
        // During a spin the tap must neither open a dialog nor play a sound.
        room.tap(kHotSpot);
        room.clock().advance(50);
        QVERIFY(!openDialog(room));
        QCOMPARE(plays(room), before);
        // Waits up to 60'000 for the spin to end; the same tap must then open the dialog.
        QVERIFY(room.hall.env.runUntil([&] { return !room.state().isSpinning(); }, 60'000));
        room.tap(kHotSpot);
        QVERIFY(openDialog(room));
    }
};

// Factory called from the shared test main, which owns the returned suite.
std::unique_ptr<QObject> makeExitDialogTests()
{
    return std::make_unique<TestExitDialog>();
}

#include "test_exit_dialog.moc"
