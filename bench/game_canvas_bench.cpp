// One reel-tick repaint of the game canvas at 1920 x 1080 (the grid area, from the cached layers
// under and over the reels, with the reel cells between them) against blitting one window-sized
// picture, in the same run. The game is the development backend's first demo game with its
// generated pictures. Each figure is the median of many rounds; five runs, the tick and the blit
// interleaved, give their min / median / max.
//   build/bench/game_canvas_bench [rounds]

#include "bench_stats.h"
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
constexpr double kTargetRatio = 2.0;
constexpr int kRuns = 5;
const QSize kWindow(1920, 1080);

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
    QPixmap window(kWindow);
    window.fill(Qt::darkRed);
    std::vector<double> ticks, blits, ratios;
    for (int run = 0; run < kRuns; ++run) {
        ticks.push_back(bench::medianMs(
            rounds, [&] { state.shuffleReels(); },
            [&] {
                QPainter painter(&target);
                painter.setClipRect(grid);
                canvas.paint(painter, grid);
            }));
        blits.push_back(bench::medianMs(
            rounds, [] {},
            [&] {
                QPainter painter(&target);
                painter.drawPixmap(0, 0, window);
            }));
        ratios.push_back(ticks.back() / blits.back());
    }
    std::printf("reel-tick repaint at %dx%d (grid area %dx%d), %d runs\n", kWindow.width(), kWindow.height(),
                grid.width(), grid.height(), kRuns);
    bench::printSpread("reel-tick repaint", ticks, "ms");
    bench::printSpread("window-sized pixmap blit", blits, "ms");
    bench::printSpread("ratio (target <= 2.0)", ratios, "x");
    const bench::Spread tick = bench::spreadOf(ticks);
    return tick.median < kTargetMs && bench::spreadOf(ratios).median <= kTargetRatio ? 0 : 1;
}
