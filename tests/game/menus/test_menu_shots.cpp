#include "menus_fixture.h"

#include "game/canvas/demo_room.h"
#include "screens/game/canvas/hit_map.h"

#include <QTest>

#include <memory>

// The menus and the side panel over a demo game with its pictures. With GAME_VIEW_SHOTS set to a
// folder the pages are saved there.
class TestMenuShots final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void menusOverADemoGame_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1280 x 720") << QSize(1280, 720);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }
    void menusOverADemoGame()
    {
        QFETCH(QSize, window);
        m_size = QStringLiteral("%1x%2").arg(window.width()).arg(window.height());
        const QByteArray games = demo_room::demoGames();
        GameViewRoom room(games, 0, window, R"("points":250000)", demo_room::servePictures);
        room.clock().advance(400);
        GamePlayScreenState& state = room.state();

        state.openMenusOnStart();
        const QImage menus = room.shot();
        // The bet menu's top entry shows its orange gradient between its border and its text.
        const QRectF top = betMenuOf(room).entryGeometry(0);
        const QRgb entry = menus.pixel(QPointF(top.left() + 4, top.center().y()).toPoint());
        QVERIFY(qRed(entry) > 0xF0 && qGreen(entry) > 0x60 && qBlue(entry) < 0x30);
        save(menus, "bet_and_auto_spin_menus");

        state.onBackdropTap();
        room.tap(room.screen->canvas().hitMap().rectOf(gameplay::CanvasAction::MenuButton)->center().toPoint());
        QVERIFY(state.topMenuOpen());
        save(room.shot(), "top_menu");

        state.onBackdropTap();
        state.onSidebarTabTap();
        room.clock().advance(320);
        save(room.shot(), "side_panel_open");

        tapOnPage(room.screen, sidePanelOf(room).buttonGeometry(gameplay::SidePanel::Button::FreeGameWallet).center());
        room.clock().advance(320);
        save(room.hall.app->grab().toImage(), "wallet_notice");
        state.onSidebarTabTap();
        room.clock().advance(320);
        save(room.shot(), "side_panel_free_game_wallet");
    }

private:
    void save(const QImage& shot, const char* name) const
    {
        const QString dir = qEnvironmentVariable("GAME_VIEW_SHOTS");
        if (!dir.isEmpty())
            shot.save(dir + QStringLiteral("/menus_%1_%2.png").arg(QLatin1String(name), m_size));
    }

    QString m_size;
};

std::unique_ptr<QObject> makeMenuShotTests()
{
    return std::make_unique<TestMenuShots>();
}

#include "test_menu_shots.moc"
