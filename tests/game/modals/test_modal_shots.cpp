/*
 * Drives a GameViewRoom built from the demo games through the canvas's top menu into the settings
 * modal, then the paytable modal, then the exit dialog, taking screenshots at each stage.
 * tapCanvas paints the room first so that the hit map holds the current rects, then clicks the
 * centre of the control's rect. showsPicture scans one row of a box for pixels that are neither
 * the fill colour nor dark. A second test captures the built-in settings panel, a paytable with no
 * pages and the exit dialog's fallback frame.
 */
#include "modal_room.h"

#include "game/canvas/demo_room.h"
#include "screens/game/canvas/game_canvas_view.h"
#include "screens/game/canvas/hit_map.h"
#include "screens/game/modals/exit_dialog.h"
#include "shell/dialog_host.h"

#include <QTest>

#include <memory>

namespace {

using namespace modal_room;

void save(const QImage& shot, const QString& name)
{
    // With the variable unset or empty, nothing is written, so the tests run without touching the
    // disk.
    const QString dir = qEnvironmentVariable("MODAL_SHOTS");
    if (!dir.isEmpty())
        shot.save(dir + QStringLiteral("/") + name + QStringLiteral(".png"));
}

// The window with the dialogs above the page.
QImage windowShot(const GameViewRoom& room)
{
    return room.hall.app->grab().toImage();
}

// Some pixel of the row through the middle of box is neither the surround nor the panel fill.
bool showsPicture(const QImage& shot, const QRectF& box, QRgb fill)
{
    // Skips 20 px at each side of the box and samples every 7th pixel.
    for (int x = int(box.left()) + 20; x < int(box.right()) - 20; x += 7) {
        // The row sits a quarter of the box height above its centre.
        const QRgb pixel = pixelAt(shot, QPointF(x, box.center().y() - box.height() / 4));
        // A hit must differ from the fill by more than 12 and have a channel sum above 0x60, which
        // rules out the near-black surround.
        if (!near(pixel, fill, 12) && qRed(pixel) + qGreen(pixel) + qBlue(pixel) > 0x60)
            return true;
    }
    return false;
}

// A tap on a control of the painted canvas, where its last paint put it.
void tapCanvas(const GameViewRoom& room, gameplay::CanvasAction action)
{
    // Paints first so that the hit map holds the rects from the latest paint.
    room.shot();
    const std::optional<QRectF> box = room.screen->canvas().hitMap().rectOf(action);
    // Inside this void helper, a failed QVERIFY returns only from the helper. The failure is
    // recorded, but the caller keeps running.
    QVERIFY(box.has_value());
    QTest::mouseClick(room.screen, Qt::LeftButton, {}, box->center().toPoint());
}

// The top menu's entry, through the menu button.
void tapTopMenu(const GameViewRoom& room, gameplay::CanvasAction entry)
{
    // The menu has to open before its entries are in the hit map, hence the clock step between the
    // two taps.
    tapCanvas(room, gameplay::CanvasAction::MenuButton);
    room.clock().advance(50);
    tapCanvas(room, entry);
    room.clock().advance(50);
}

} // namespace

// The demo games' settings and paytable pictures shown in the modals, and the exit dialog on the
// demo page. With MODAL_SHOTS set to a folder the pictures are saved there.
class TestModalShots final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void demoGamesShowTheirModalPictures_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("first game") << 0;
        QTest::newRow("second game") << 1;
    }
    void demoGamesShowTheirModalPictures()
    {
        QFETCH(int, index);
        const QByteArray games = demo_room::demoGames();
        // The room has 250000 points and serves the demo pictures.
        GameViewRoom room(games, index, QSize(1280, 720), R"("points":250000)", demo_room::servePictures);
        room.clock().advance(400);

        tapTopMenu(room, gameplay::CanvasAction::TopMenuSettings);
        room.clock().advance(300);
        gameplay::SettingsModal& modal = settings(room);
        QVERIFY(modal.showsPicturePanel());
        QImage shot = room.shot();
        save(shot, QStringLiteral("settings_picture_%1").arg(index));
        // 0xFF5D0000 is passed as the panel's own fill, so a hit means a picture is drawn over it.
        QVERIFY(showsPicture(shot, modal.panelRect(), 0xFF5D0000));
        tap(modal, gameplay::SettingsModal::Control::Close);

        tapTopMenu(room, gameplay::CanvasAction::TopMenuPaytable);
        room.clock().advance(300);
        gameplay::PaytableModal& pages = paytable(room);
        // At least two pages are needed for the Next tap to slide anywhere.
        QVERIFY(pages.pageCount() >= 2);
        shot = room.shot();
        save(shot, QStringLiteral("paytable_page_%1").arg(index));
        QVERIFY(showsPicture(shot, pages.contentRect(), 0xFF000000));
        tap(pages, gameplay::PaytableModal::Control::Next);
        room.clock().advance(150);
        // One shot is taken 150 into the slide, and another after 300 more, when the second page
        // has settled.
        save(room.shot(), QStringLiteral("paytable_sliding_%1").arg(index));
        room.clock().advance(300);
        save(room.shot(), QStringLiteral("paytable_page2_%1").arg(index));
        tap(pages, gameplay::PaytableModal::Control::Back);

        // The exit hot spot, the same point the exit-dialog tests tap; exactly one dialog must
        // then be open on the screen's host.
        room.tap(QPoint(40, 120));
        room.clock().advance(300);
        QVERIFY(DialogHost::of(room.screen)->count() == 1);
        save(windowShot(room), QStringLiteral("exit_dialog_%1").arg(index));
    }

    void builtInPanelNoPagesAndFallbackFrame()
    {
        // Neither rulesUrl nor settingsBgUrl is set, so the built-in panel shows. The paytableUrl
        // holds only blanks, which gives no pages.
        GameViewRoom room(R"("reelCount":5,"rowCount":3,"paytableUrl":" | ",)"
                          R"("symbols":[{"name":"lion"},{"name":"buffalo"}])");
        openSettings(room);
        // Toggling effects starts the knob slide; shots are taken 100 into it and after it
        // settles.
        tap(settings(room), gameplay::SettingsModal::Control::EffectsSwitch);
        room.clock().advance(100);
        save(room.shot(), QStringLiteral("settings_builtin_sliding"));
        room.clock().advance(200);
        save(room.shot(), QStringLiteral("settings_builtin"));
        tap(settings(room), gameplay::SettingsModal::Control::Close);
        openPaytable(room);
        save(room.shot(), QStringLiteral("paytable_no_pages"));
        tap(paytable(room), gameplay::PaytableModal::Control::Back);

        // The empty callback makes confirm a no-op; the dialog is opened only to capture its
        // fallback frame.
        auto* dialog = new gameplay::ExitDialog({}, QStringLiteral("assets/images/no_such_dialog.png"));
        gameplay::ExitDialog::open(room.screen, dialog);
        QVERIFY(room.hall.env.runUntil([&] { return dialog->showsFallback(); }, 2000));
        save(windowShot(room), QStringLiteral("exit_dialog_fallback"));
    }
};

std::unique_ptr<QObject> makeModalShotTests()
{
    return std::make_unique<TestModalShots>();
}

#include "test_modal_shots.moc"
