#include "cells_fixture.h"

#include "hall_fixture.h"
#include "screens/game/canvas/reel_grid_view.h"
#include "screens/game/game_play_screen.h"
#include "shell/navigator.h"
#include "shell/page.h"

#include <QPainter>
#include <QTest>

// The reel grid painted from a live game screen's state rather than a hand-made snapshot.
class TestReelGridState final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void paintsTheScreensGridWithTheGamesLayout();
};

void TestReelGridState::paintsTheScreensGridWithTheGamesLayout()
{
    HallFixture hall;
    const QByteArray uri = pngDataUri(Qt::blue).toLatin1();
    // Three reels of two rows of one symbol, drawn at half size.
    hall.setGames("[" + HallFixture::game("g1", R"("reelCount":3,"rowCount":2,"symbolSize":50,)"
                                                R"("symbols":[{"name":"lion","image":")" + uri + R"("}])")
                  + "]");
    hall.start([] { return new Page; });
    hall.env.await(provider<GameProvider>().loadGames());
    auto* screen = new GamePlayScreen(provider<GameProvider>().games().at(0), [] { return 0.5; });
    hall.app->navigator().push(screen);
    hall.env.clock().flush();

    ReelGridView view;
    QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.paint(painter, QRectF(0, 0, 300, 200), screen->state(), hall.env.clock().now());
    painter.end();
    // Cells of 100 x 100 with a 50 x 50 picture in the middle of each.
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 2; ++r) {
            QCOMPARE(QColor::fromRgba(image.pixel(c * 100 + 50, r * 100 + 50)), QColor(Qt::blue));
            QCOMPARE(qAlpha(image.pixel(c * 100 + 20, r * 100 + 50)), 0);
        }
    }
    // The embedded picture went through the screen's decoded-bytes cache.
    QVERIFY(screen->state().embeddedImageBytes(pngDataUri(Qt::blue)).has_value());
}

int runReelGridStateTests(int argc, char** argv)
{
    TestReelGridState test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_reel_grid_state.moc"
