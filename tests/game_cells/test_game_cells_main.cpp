#include <QApplication>

int runReelCellsTests(int argc, char** argv);
int runReelGridPaintTests(int argc, char** argv);

// The reel cells' rules, then their painting; the exit code counts the failed functions of both.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return runReelCellsTests(argc, argv) + runReelGridPaintTests(argc, argv);
}
