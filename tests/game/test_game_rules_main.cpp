#include <QCoreApplication>

int runSymbolResolutionTests(int argc, char** argv);
int runReelFillTests(int argc, char** argv);
int runBetAndFormatTests(int argc, char** argv);
int runMediaUrlTests(int argc, char** argv);

// The game screen's pure rules, one test class per rule group; the exit code counts the failed
// functions of all of them.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return runSymbolResolutionTests(argc, argv) + runReelFillTests(argc, argv) +
           runBetAndFormatTests(argc, argv) + runMediaUrlTests(argc, argv);
}
