// One reel-tick repaint of the game canvas at 1920 x 1080 (the grid area, from the cached layers
// under and over the reels, with the reel cells between them) against blitting one window-sized
// picture, in the same run. The game is the development backend's first demo game with its
// generated pictures. Each figure is the median of many rounds.
//   build/bench/game_canvas_bench [rounds]

#include "game/canvas/demo_room.h"

#include "screens/game/canvas/game_canvas_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kDefaultRounds = 400;
constexpr double kTargetMs = 4.0;
constexpr double kTargetRatio = 3.0;
const QSize kWindow(1920, 1080);

double medianMs(int rounds, const std::function<void()>& prepare, const std::function<void()>& round)
{
    std::vector<double> times;
    times.reserve(std::size_t(rounds));
    for (int i = 0; i < rounds; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        round();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : kDefaultRounds;

    GameViewRoom room(demo_room::demoGames(), 0, kWindow, R"("points":250000)", demo_room::servePictures);
    room.clock().advance(500);
    GamePlayScreenState& state = room.state();
    state.startReelScroll(52);
    gameplay::GameCanvasView& canvas = room.screen->canvas();

    QPixmap target(kWindow);
    target.fill(Qt::black);
    {
        // The first paint makes the cached layers and loads the cell pictures.
        QPainter painter(&target);
        canvas.paint(painter, QRect(QPoint(0, 0), kWindow));
    }
    room.clock().advance(200);

    const QRect grid = room.screen->gridBox().toAlignedRect().intersected(QRect(QPoint(0, 0), kWindow));
    const double tickMs = medianMs(
        rounds, [&] { state.shuffleReels(); },
        [&] {
            QPainter painter(&target);
            painter.setClipRect(grid);
            canvas.paint(painter, grid);
        });

    QPixmap window(kWindow);
    window.fill(Qt::darkRed);
    const double blitMs = medianMs(
        rounds, [] {},
        [&] {
            QPainter painter(&target);
            painter.drawPixmap(0, 0, window);
        });

    const double ratio = tickMs / blitMs;
    std::printf("reel-tick repaint at %dx%d (grid area %dx%d): %.3f ms\n", kWindow.width(), kWindow.height(),
                grid.width(), grid.height(), tickMs);
    std::printf("window-sized pixmap blit: %.3f ms\n", blitMs);
    std::printf("ratio %.2f (target <= %.1f), tick %s %.1f ms\n", ratio, kTargetRatio,
                tickMs < kTargetMs ? "under" : "over", kTargetMs);
    return tickMs < kTargetMs && ratio <= kTargetRatio ? 0 : 1;
}
