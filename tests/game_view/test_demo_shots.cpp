#include "demo_room.h"

#include "screens/game/page_overlay_layer.h"

#include <QTest>

#include <memory>

// The development backend's demo games drawn at the two common window sizes, their pictures
// served from the generated media. With GAME_VIEW_SHOTS set to a folder the pages are saved there.
class TestDemoShots final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void demoGamesDrawTheirPictures_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("index");
        QTest::newRow("first game, 1280 x 720") << QSize(1280, 720) << 0;
        QTest::newRow("first game, 1920 x 1080") << QSize(1920, 1080) << 0;
        QTest::newRow("second game, 1280 x 720") << QSize(1280, 720) << 1;
    }
    void demoGamesDrawTheirPictures()
    {
        QFETCH(QSize, window);
        QFETCH(int, index);
        const QByteArray games = demo_room::demoGames();
        GameViewRoom room(games, index, window, R"("points":250000)", demo_room::servePictures);
        // Pictures arrive after their fetch.
        room.clock().advance(200);
        const QImage before = room.shot();
        room.clock().advance(200);
        const QImage shot = room.shot();
        QCOMPARE(shot.size(), window);
        // The cover picture replaces the gradient in the letterbox.
        const QRgb corner = shot.pixel(2, 2);
        QVERIFY(corner != 0xFF2B0000);

        const QString dir = qEnvironmentVariable("GAME_VIEW_SHOTS");
        if (!dir.isEmpty())
            shot.save(dir + QStringLiteral("/demo_%1_%2x%3.png").arg(index).arg(window.width()).arg(window.height()));
        Q_UNUSED(before);
    }

    // Each overlay of two demo games at its full size: the first game's amounts are coloured (its
    // summary's filled with an embedded picture), the other's big-win amount with a site picture.
    void demoOverlaysShow_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("overlay");
        for (const char* overlay : {"award", "big", "mega", "super", "summary"})
            QTest::newRow((QByteArray("savanna ") + overlay).constData()) << "savanna" << overlay;
        QTest::newRow("antelope big") << "antelope" << "big";
    }
    void demoOverlaysShow()
    {
        QFETCH(QString, game);
        QFETCH(QString, overlay);
        const QByteArray games = demo_room::demoGames();
        GameViewRoom room(games, demo_room::indexOf(games, game), QSize(1280, 720), R"("points":250000)",
                          demo_room::servePictures);
        room.clock().advance(400);
        GamePlayScreenState& state = room.state();
        const double bet = state.betAmount();
        int fullMs = 1500;
        if (overlay == QLatin1String("award")) {
            state.triggerFreeSpinAward(8);
        } else if (overlay == QLatin1String("summary")) {
            state.showFreeSpinSummary(12345, 160);
            fullMs = 6200;
        } else {
            const double times = overlay == QLatin1String("big") ? 6 : overlay == QLatin1String("mega") ? 12 : 10;
            state.triggerBigWin(times * bet, bet);
            fullMs = 2700;
        }
        room.clock().advance(fullMs - 300);
        // The first paint asks for the frames and the fill picture.
        room.shot();
        room.clock().advance(300);
        const QImage shot = room.shot();
        auto* layer = room.screen->findChild<gameplay::PageOverlayLayer*>();
        QVERIFY(layer && layer->isVisible());

        const QString dir = qEnvironmentVariable("GAME_VIEW_SHOTS");
        if (!dir.isEmpty())
            shot.save(dir + QStringLiteral("/overlay_%1_%2.png").arg(game, overlay));
    }
};

std::unique_ptr<QObject> makeDemoShotTests()
{
    return std::make_unique<TestDemoShots>();
}

#include "test_demo_shots.moc"
