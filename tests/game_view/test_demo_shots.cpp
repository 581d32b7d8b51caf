#include "demo_room.h"

#include "screens/game/game_canvas_view.h"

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

    // A paid spin whose reply wins on three cells: the page shows the normal-win animation over
    // each of them, drawn in the reel group above the symbols.
    void normalWinShowsItsAnimation()
    {
        const QByteArray games = demo_room::demoGames();
        const int index = demo_room::indexOf(games, QStringLiteral("savanna"));
        GameViewRoom room(games, index, QSize(1280, 720), R"("points":250000)", [](FakeHttpClient& http) {
            demo_room::servePictures(http);
            http.setRoute("POST", QStringLiteral("/game/spin"),
                          FakeReply::json(200,
                                          R"({"success":true,"data":{"grid":[["A","K","Q","J"],["A","10","Q","J"],)"
                                          R"(["A","K","10","J"],["K","Q","J","10"],["Q","J","10","K"]],"totalWin":40,)"
                                          R"("wins":[{"symbol":"A","positions":["0-0","1-0","2-0"],"winAmount":40,)"
                                          R"("matchCount":3,"ways":1}]}})",
                                          50));
        });
        room.clock().advance(200);
        const QImage before = room.shot();
        room.state().onSpinButtonTap();
        QVERIFY(room.hall.env.runUntil([&] { return room.state().normalWinAnimVisible(); }, 20'000));
        room.clock().advance(300);
        const QImage shot = room.shot();
        // The first column's top cell now shows the animation's "WIN" over the symbol; a cell
        // that did not win is as before the spin's symbols allow (not compared).
        const QRect won = room.screen->canvas().groupToPage().mapRect(QRectF(90, 59.92, 164, 79.18)).toRect();
        int changed = 0;
        for (int y = won.top(); y < won.bottom(); y += 2) {
            for (int x = won.left(); x < won.right(); x += 2) {
                const QColor pixel = shot.pixelColor(x, y);
                changed += pixel.red() > 200 && pixel.green() > 170 && pixel.blue() < 120 ? 1 : 0;
            }
        }
        QVERIFY2(changed > 50, qPrintable(QString::number(changed)));
        const QString dir = qEnvironmentVariable("GAME_VIEW_SHOTS");
        if (!dir.isEmpty()) {
            before.save(dir + QStringLiteral("/demo_before_win.png"));
            shot.save(dir + QStringLiteral("/demo_normal_win.png"));
        }
    }
};

std::unique_ptr<QObject> makeDemoShotTests()
{
    return std::make_unique<TestDemoShots>();
}

#include "test_demo_shots.moc"
