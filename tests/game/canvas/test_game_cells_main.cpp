#include <QApplication>

int runReelCellsTests(int argc, char** argv);
int runReelGridPaintTests(int argc, char** argv);
int runReelGridStateTests(int argc, char** argv);
int runWinOverlayTests(int argc, char** argv);

// The reel cells' rules, their painting, painting from a game screen, and the win animations and
// multiplier badges over them; the exit code counts the failed functions of all four.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return runReelCellsTests(argc, argv) + runReelGridPaintTests(argc, argv) + runReelGridStateTests(argc, argv)
        + runWinOverlayTests(argc, argv);
}
