/*
 * Tests the settings modal inside a GameViewRoom built from kGame plus extra entry keys. Which
 * panel shows depends on rulesUrl and settingsBgUrl, served here as 64 by 64 plain pictures. The
 * checks read the panel rect, pixel colours from room.shot(), the knob positions of the switches
 * over clock steps, and the mute flags on GamePlayScreenState. Sound plays are counted through
 * plays(). The last test checks that a tap on the surround keeps the game page open past a long
 * idle stretch.
 */
#include "modal_room.h"

#include "test_pictures.h"

#include <QTest>

#include <memory>

namespace {

using Control = gameplay::SettingsModal::Control;
using namespace modal_room;

const QByteArray kGame = R"("reelCount":5,"rowCount":3,"menuBtnSoundUrl":"/media/menu.mp3",)"
                         R"("symbols":[{"name":"lion"},{"name":"buffalo"}])";

// The game's pictures served in two plain colours.
void servePanelPictures(FakeHttpClient& http)
{
    http.setRoute("GET", QStringLiteral("/media/rules.png"), test_pictures::pictureReply({64, 64}, QColor(0x2040C0), 10));
    http.setRoute("GET", QStringLiteral("/media/settings.png"),
                  test_pictures::pictureReply({64, 64}, QColor(0x20A040), 10));
}

} // namespace

// The settings modal: its two panels, the switches with their sliding knobs, the close control and
// the surround.
class TestSettingsModal final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void panelShowsTheSettingsElseTheRulesPicture_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<bool>("picturePanel");
        QTest::addColumn<QSizeF>("panelSize");
        QTest::addColumn<QRgb>("inside");
        // With both keys set, the settings picture's green wins over the rules picture's blue.
        QTest::newRow("rules only") << QByteArray(R"("rulesUrl":"/media/rules.png")") << true << QSizeF(704, 504)
                                    << QRgb(0xFF2040C0);
        QTest::newRow("settings and rules")
            << QByteArray(R"("rulesUrl":"/media/rules.png","settingsBgUrl":"/media/settings.png")") << true
            << QSizeF(704, 504) << QRgb(0xFF20A040);
        // Near the built-in panel's top, inside its padding: the gradient's upper colour.
        QTest::newRow("neither") << QByteArray() << false << QSizeF(400, 0) << QRgb(0xFF1A1F3A);
    }
    void panelShowsTheSettingsElseTheRulesPicture()
    {
        QFETCH(QByteArray, keys);
        QFETCH(bool, picturePanel);
        QFETCH(QSizeF, panelSize);
        QFETCH(QRgb, inside);
        GameViewRoom room(games(keys), 0, QSize(1280, 720), {}, servePanelPictures);
        openSettings(room);
        room.clock().advance(100);
        gameplay::SettingsModal& modal = settings(room);
        QVERIFY(modal.isVisible());
        QCOMPARE(modal.showsPicturePanel(), picturePanel);
        const QRectF panel = modal.panelRect();
        QCOMPARE(panel.width(), panelSize.width());
        // Only picture panels have a fixed height to check.
        if (picturePanel)
            QCOMPARE(panel.height(), panelSize.height());
        QCOMPARE(panel.center(), QPointF(640, 360));
        const QImage shot = room.shot();
        // 250 right and 6 down from the panel's corner lands inside the picture, or inside the
        // built-in panel's padding.
        QVERIFY(near(pixelAt(shot, panel.topLeft() + QPointF(250, 6)), inside));
        // The surround: the page darkened to black at 85 %.
        const QRgb surround = pixelAt(shot, QPointF(640, 5));
        // Red below 0x30 and green below 0x08 accept only a heavily darkened page.
        QVERIFY(qRed(surround) < 0x30 && qGreen(surround) < 0x08);
    }

    void panelScalesAboutTheCentre_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<double>("width");
        // The width is 400 x scale / 100, with 0 meaning unscaled: 50 gives 200 and 150 gives 600.
        QTest::newRow("0: unscaled") << 0 << 400.0;
        QTest::newRow("50") << 50 << 200.0;
        QTest::newRow("150") << 150 << 600.0;
    }
    void panelScalesAboutTheCentre()
    {
        QFETCH(int, scale);
        QFETCH(double, width);
        GameViewRoom room(kGame + R"(,"settingsBgScale":)" + QByteArray::number(scale));
        openSettings(room);
        const QRectF panel = settings(room).panelRect();
        QCOMPARE(panel.width(), width);
        QCOMPARE(panel.center(), QPointF(640, 360));
        // Its controls scale with it, so a tap finds the switch where it is drawn.
        tap(settings(room), Control::MusicSwitch);
        QVERIFY(room.state().isBgmMuted());
    }

    void effectsSwitchSlidesItsKnobSilently()
    {
        GameViewRoom room(kGame);
        GamePlayScreenState& state = room.state();
        openSettings(room);
        gameplay::SettingsModal& modal = settings(room);
        // The knob sits at 48 when on and at 2 when off.
        QCOMPARE(modal.knobLeft(Control::EffectsSwitch), 48.0);
        const int before = plays(room);

        // The mute flag changes on the tap, but the knob only starts to move once the clock
        // advances.
        tap(modal, Control::EffectsSwitch);
        QVERIFY(state.isSfxMuted());
        QVERIFY(!state.isBgmMuted());
        QCOMPARE(modal.knobLeft(Control::EffectsSwitch), 48.0);
        room.clock().advance(100);
        // The midpoint of 48 and 2 is 25; 100 into the slide the knob must be within 2.5 of it.
        QVERIFY(std::abs(modal.knobLeft(Control::EffectsSwitch) - 25.0) < 2.5);
        room.clock().advance(120);
        // By 220 the slide has ended exactly at the off position.
        QCOMPARE(modal.knobLeft(Control::EffectsSwitch), 2.0);
        // The music knob did not move.
        QCOMPARE(modal.knobLeft(Control::MusicSwitch), 48.0);
        // No click, and no effect while off.
        state.playActionSound(state.game().menuBtnSoundUrl());
        state.playSound(QStringLiteral("/media/win.mp3"));
        QCOMPARE(plays(room), before);

        // Turning effects back on plays no click, and the modal stays open.
        tap(modal, Control::EffectsSwitch);
        QVERIFY(!state.isSfxMuted());
        room.clock().advance(220);
        QCOMPARE(modal.knobLeft(Control::EffectsSwitch), 48.0);
        QCOMPARE(plays(room), before);
        QVERIFY(state.settingsOpen());
        // After that, an action sound plays again, once.
        state.playActionSound(state.game().menuBtnSoundUrl());
        room.clock().advance(50);
        QCOMPARE(plays(room), before + 1);
    }

    void closePlaysTheMenuSoundUnlessEffectsAreOff_data()
    {
        QTest::addColumn<bool>("effectsOff");
        QTest::addColumn<int>("sounds");
        // Close plays one menu sound with effects on and none with them off.
        QTest::newRow("effects on") << false << 1;
        QTest::newRow("effects off") << true << 0;
    }
    void closePlaysTheMenuSoundUnlessEffectsAreOff()
    {
        QFETCH(bool, effectsOff);
        QFETCH(int, sounds);
        GameViewRoom room(kGame);
        openSettings(room);
        gameplay::SettingsModal& modal = settings(room);
        if (effectsOff)
            tap(modal, Control::EffectsSwitch);
        const int before = plays(room);
        tap(modal, Control::Close);
        room.clock().advance(50);
        QVERIFY(!room.state().settingsOpen());
        QVERIFY(modal.isHidden());
        QCOMPARE(plays(room) - before, sounds);
    }

    void surroundTapRestartsTheIdleTimerAndStays()
    {
        GameViewRoom room(kGame);
        openSettings(room);
        // A long wait with the modal open, before the tap that restarts the period.
        room.clock().advance(170'000);
        gameplay::SettingsModal& modal = settings(room);
        // Over the exit hot spot, which the modal covers.
        click(&modal, QPointF(40, 120));
        QVERIFY(room.state().settingsOpen());
        QVERIFY(modal.isVisible());
        QCOMPARE(room.hall.app->navigator().pages().size(), 2);
        // Past the first period's end: the tap started a new one.
        room.clock().advance(20'000);
        QVERIFY(room.screen);
        QCOMPARE(room.hall.app->navigator().pages().size(), 2);
        QVERIFY(room.hall.env.http().requestsTo(QStringLiteral("/game/seat/leave")).isEmpty());
    }

private:
    static QByteArray games(const QByteArray& keys)
    {
        // The comma is added only before non-empty keys, so the entry stays valid JSON.
        return "[" + HallFixture::game("g1", kGame + (keys.isEmpty() ? QByteArray() : "," + keys)) + "]";
    }
};

std::unique_ptr<QObject> makeSettingsModalTests()
{
    return std::make_unique<TestSettingsModal>();
}

#include "test_settings_modal.moc"
