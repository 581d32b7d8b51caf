// Paints a demo game's reel area (background, slot frame, the reel cells with the win animations
// and multiplier badges over them) at two window sizes, in a few moments of play: a win with its
// normal-win animations, the scatter celebration, free spins with a winning full-body special,
// free-spin reels running under the curtains, and a multiplier round's badges popping in.

#include "core/demo_catalog.h"
#include "models/game_model.h"
#include "screens/game/canvas/reel_cells.h"
#include "screens/game/canvas/reel_grid_view.h"
#include "screens/game/canvas/reel_overlay_input.h"
#include "test_env.h"
#include "widgets/image_slot.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>

#include <cstdio>

using namespace gameplay;

namespace {

// Prefix the demo catalog builds its picture addresses on; serveMedia routes the same prefix, so
// each picture the game names can resolve to a file in the demo media folder.
const QString kBase = QStringLiteral("http://media.test/media");

// Routes every PNG under the demo media folder, at any depth, by appending its path after the
// folder to kBase, so folder/a/b.png answers at kBase/a/b.png with a 5 ms delay; other file types
// get no route.
void serveMedia(TestEnv& env)
{
    QDirIterator it(QStringLiteral(DEMO_MEDIA_DIR), {QStringLiteral("*.png")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile in(file);
        in.open(QIODevice::ReadOnly);
        FakeReply reply;
        reply.body = in.readAll();
        reply.delayMs = 5;
        env.http().setRoute("GET", kBase + file.mid(QStringLiteral(DEMO_MEDIA_DIR).size()), reply);
    }
}

GameModel demoGame(const QString& id)
{
    // The catalog's assets are built on kBase with the predicate answering false for every path;
    // an id matching no game stops the program through qFatal.
    const DemoCatalog catalog;
    const nlohmann::json assets = catalog.assetsData(kBase, [](const QString&) { return false; }, false);
    for (const nlohmann::json& entry : assets["games"]) {
        if (entry.value("id", std::string()) == id.toStdString())
            return *GameModel::fromJson(entry);
    }
    qFatal("no demo game %s", qPrintable(id));
}

SymbolEntry symbolNamed(const GameModel& game, const char* name)
{
    // Names match without regard to case, so "lion" finds a symbol named "Lion"; the first match
    // wins and an unknown name is fatal.
    for (const SymbolEntry& symbol : game.symbols()) {
        if (QString::fromStdString(symbol.value("name", std::string())).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return symbol;
    }
    qFatal("no symbol %s", name);
}

ReelCellsInput inputFor(const GameModel& game, const QStringList& columns)
{
    ReelCellsInput input;
    // Each string is one reel, top row first, symbols split on single spaces; reelSpinning takes
    // its length from the game's shape, not from the number of strings.
    input.shape = gridShape(game);
    for (const QString& column : columns) {
        ReelColumn cells;
        for (const QString& name : column.split(u' '))
            cells.append(symbolNamed(game, name.toUtf8().constData()));
        input.grid.append(cells);
    }
    input.reelSpinning = QList<bool>(input.shape.reels, false);
    input.gameSymbols = game.symbols();
    input.layout = {game.symbolSize(), game.symbolScaleX(), game.symbolScaleY(), game.symbolOffsetX(),
                    game.symbolOffsetY()};
    input.curtain = {game.curtainAnimUrl(), game.curtainScale(), game.curtainOffsetX(), game.curtainOffsetY()};
    return input;
}

// One picture to render: name goes into the output file name, input and overlays go to
// ReelGridView::paint.
struct Scene {
    QString name;
    ReelCellsInput input;
    ReelOverlayInput overlays;
    // How long after the first paint the picture is taken.
    int atMs = 40;
};

QList<Scene> scenes(const GameModel& game)
{
    QList<Scene> list;
    const ReelOverlayInput overlays = ReelOverlayInput::forGame(game);
    ReelCellsInput win = inputFor(game, {"a lion k q", "10 a wild j", "k a lion scatter", "q j a 10",
                                         "scatter k j a"});
    // Keys are "column-row": 0-1 is the first reel's second row, here a lion.
    win.winPositions = {{"0-1", "1-1", "2-1", "3-3"}, {"1-1", "2-1", "3-1"}};
    win.winPulse = 0.9;
    // The wild in reel 1, row 2 ("10 a wild j") carries a x3 badge.
    win.wildMultipliers = {{"1-2", 3}};
    ReelOverlayInput normalWin = overlays;
    normalWin.normalWinAnimVisible = true;
    list.append({QStringLiteral("win"), win, normalWin});

    ReelCellsInput scatter = inputFor(game, {"a scatter k q", "10 a wild j", "k j scatter q", "q j a 10",
                                             "scatter k j a"});
    // Each key names a scatter in the grid above: reel 0 row 1, reel 2 row 2, reel 4 row 0.
    scatter.landedScatterCells = {"0-1", "2-2", "4-0"};
    scatter.scatterCelebrating = true;
    scatter.scatterCount = 3;
    scatter.scatterSpin = 0.08;
    list.append({QStringLiteral("scatter_celebration"), scatter, overlays});

    ReelCellsInput free = inputFor(game, {"a k q j", "10 a j k", "k lion q 10", "q j a 10", "j k 10 a"});
    free.isFreeSpinMode = true;
    free.winPositions = {{"0-1", "1-1", "2-1"}, {"1-3", "2-3", "3-3"}};
    free.winPulse = 0.9;
    list.append({QStringLiteral("free_spins_full_body"), free, normalWin});

    ReelCellsInput curtain = free;
    curtain.winPositions.clear();
    curtain.reelSpinning = {false, false, true, true, true};
    // Only grid[0] of this throwaway input is used, so the last, spinning reel shows "a k j 10" in
    // place of free's "j k 10 a".
    curtain.grid[4] = inputFor(game, {"a k j 10", "a", "a", "a", "a"}).grid[0];
    list.append({QStringLiteral("free_spins_curtain"), curtain, overlays});

    ReelCellsInput multiplied = inputFor(game, {"a lion k q", "10 wild a j", "k a wild q", "q wild a 10",
                                                "j k 10 a"});
    multiplied.isFreeSpinMode = true;
    multiplied.winPositions = {{"0-1", "1-1", "2-2", "3-1"}};
    multiplied.wildMultipliers = {{"1-1", 2}, {"2-2", 3}, {"3-1", 5}};
    ReelOverlayInput mode = overlays;
    // The multiplier keys follow the wilds: reel 1 row 1, reel 2 row 2, reel 3 row 1.
    multiplied.wildMultiplierMode = true;
    mode.spinSessionId = 3;
    // The same round is taken twice, 200 ms and 900 ms after the first paint, to show the badges
    // popping in and then settled.
    list.append({QStringLiteral("multiplier_pop"), multiplied, mode, 200});
    list.append({QStringLiteral("multiplier_badges"), multiplied, mode, 900});
    return list;
}

// Where the canvas helper will put the grid: the game's grid share of the design canvas, centred.
QRectF gridBoxOf(const GameModel& game)
{
    // gridWidth and gridHeight are percentages of the 1000 x 428 design canvas; for 80 and 70 the
    // box is 800 x 299.6 at (100 + offsetX, 64.2 + offsetY).
    const double w = 1000.0 * game.gridWidth() / 100.0;
    const double h = 428.0 * game.gridHeight() / 100.0;
    return QRectF((1000 - w) / 2 + game.gridOffsetX(), (428 - h) / 2 + game.gridOffsetY(), w, h);
}

const QImage& picture(ImageSlot& slot, const QString& address, TestEnv& env)
{
    // Advancing the fake clock 20 ms gives the 5 ms fake reply set by serveMedia time to arrive
    // before the image is read.
    slot.setSource(platform::ImageSource::network(address));
    env.clock().advance(20);
    return slot.image();
}

// One reel tick's paint of the grid at 1920 x 1080: the spinning columns show other symbols each
// time, the pictures are loaded.
void timeReelTicks(const GameModel& game, TestEnv& env)
{
    const QStringList names = {"a", "k", "q", "j", "10", "lion", "buffalo", "eagle", "antelope", "wild"};
    ReelGridView view;
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const double scale = 1920 / 1000.0;
    const int ticks = 200;
    qint64 spent = 0;
    // Ticks -2 and -1 are untimed warm-up paints; std::max keeps their symbols the same as tick
    // 0's.
    for (int tick = -2; tick < ticks; ++tick) {
        QStringList columns;
        for (int c = 0; c < 5; ++c) {
            QStringList cells;
            for (int r = 0; r < 4; ++r)
                cells << names.at((std::max(tick, 0) + c * 3 + r * 7) % names.size());
            columns << cells.join(u' ');
        }
        ReelCellsInput input = inputFor(game, columns);
        // First reel stopped, the other four spinning, as during a spin.
        input.reelSpinning = {false, true, true, true, true};
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // Only vertical centring is needed: at scale 1.92 the canvas fills the width and is 821.76
        // tall, leaving 129.12 above it.
        painter.translate(0, (1080 - 428 * scale) / 2);
        painter.scale(scale, scale);
        QElapsedTimer timer;
        timer.start();
        view.paint(painter, gridBoxOf(game), input);
        // Only the paint itself is timed; clock advances and painter setup stay outside the sum.
        if (tick >= 0)
            spent += timer.nsecsElapsed();
        painter.end();
        env.clock().advance(40);
    }
    // Against one window-sized blit in the same run.
    const QPixmap window = QPixmap::fromImage(image);
    QElapsedTimer blit;
    blit.start();
    for (int i = 0; i < ticks; ++i) {
        QPainter painter(&image);
        painter.drawPixmap(0, 0, window);
    }
    // Both figures are per-tick averages in milliseconds: nanoseconds divided by 1e6 and by the
    // 200 ticks.
    std::printf("reel tick paint at 1920 x 1080: %.3f ms; one window blit: %.3f ms\n", spent / 1e6 / ticks,
                blit.nsecsElapsed() / 1e6 / ticks);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Arguments: output folder, created if missing, and an optional demo game id that defaults to
    // "savanna".
    if (argc < 2) {
        std::fprintf(stderr, "usage: reel_cells_preview OUTDIR [GAME]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString id = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("savanna");
    QDir().mkpath(out);
    TestEnv env;
    serveMedia(env);
    const GameModel game = demoGame(id);
    ImageSlot background;
    ImageSlot frame;
    // background and frame are reused for every scene and size; each picture() call sets their
    // source again.
    for (const Scene& scene : scenes(game)) {
        for (const QSize window : {QSize(1280, 720), QSize(1920, 1080)}) {
            ReelGridView view;
            QImage image(window, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::black);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // Letterbox scale: at 1280 x 720 it is min(1.28, 1.682) = 1.28, making the canvas 1280
            // x 547.84, placed 86.08 down.
            const double scale = std::min(window.width() / 1000.0, window.height() / 428.0);
            painter.translate((window.width() - 1000 * scale) / 2, (window.height() - 428 * scale) / 2);
            painter.scale(scale, scale);
            painter.drawImage(QRectF(0, 0, 1000, 428), picture(background, game.gameBgUrl(), env));
            const QRectF gridBox = gridBoxOf(game);
            // The frame picture reaches 18 design units past the grid box on each side and 16
            // above and below.
            painter.drawImage(gridBox.adjusted(-18, -16, 18, 16), picture(frame, game.slotFrameUrl(), env));
            // Twice: the first paint asks for the pictures, the second shows them.
            for (int pass = 0; pass < 2; ++pass) {
                QImage layer(window, QImage::Format_ARGB32_Premultiplied);
                layer.fill(Qt::transparent);
                QPainter cells(&layer);
                // The cells go on a separate transparent layer drawn with the same design
                // transform, so the layer of the first pass can be discarded.
                cells.setTransform(painter.transform());
                view.paint(cells, gridBox, scene.input, scene.overlays, env.clock().now());
                cells.end();
                // The first pass advances scene.atMs, so the kept paint's now() is that long after
                // the first; for multiplier_pop, 200 ms.
                env.clock().advance(pass == 0 ? scene.atMs : 40);
                if (pass == 1) {
                    // The layer is already in device pixels, so the design transform must be
                    // dropped before drawing it at (0, 0).
                    painter.resetTransform();
                    painter.drawImage(0, 0, layer);
                }
            }
            painter.end();
            // The first arg fills %1 and %2 with id and scene name, the second fills %3 with the
            // width, e.g. savanna_win_1280.png.
            image.save(QDir(out).filePath(QStringLiteral("%1_%2_%3.png").arg(id, scene.name).arg(window.width())));
        }
    }
    // The timing runs after all scenes, on the same fake clock and game.
    timeReelTicks(game, env);
    return 0;
}
