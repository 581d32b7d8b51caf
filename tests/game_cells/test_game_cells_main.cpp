#include <QApplication>

int runReelCellsTests(int argc, char** argv);
int runReelGridPaintTests(int argc, char** argv);
int runReelGridStateTests(int argc, char** argv);

// The reel cells' rules, their painting, and painting from a game screen; the exit code counts the
// failed functions of all three.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return runReelCellsTests(argc, argv) + runReelGridPaintTests(argc, argv) + runReelGridStateTests(argc, argv);
}
