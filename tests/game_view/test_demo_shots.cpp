#include "demo_room.h"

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
};

std::unique_ptr<QObject> makeDemoShotTests()
{
    return std::make_unique<TestDemoShots>();
}

#include "test_demo_shots.moc"
