#include <QCoreApplication>

int runSymbolResolutionTests(int argc, char** argv);
int runReelFillTests(int argc, char** argv);
int runBetAndFormatTests(int argc, char** argv);
int runMediaUrlTests(int argc, char** argv);
int runSpinRoundTests(int argc, char** argv);
int runReelLandingTests(int argc, char** argv);
int runWinTests(int argc, char** argv);
int runFreeSpinAndSchedulingTests(int argc, char** argv);
int runOutcomeAndBigWinTests(int argc, char** argv);

// The round's pure rules, one test class per rule group; the exit code counts the failed
// functions of all of them.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return runSymbolResolutionTests(argc, argv) + runReelFillTests(argc, argv) +
           runBetAndFormatTests(argc, argv) + runMediaUrlTests(argc, argv) + runSpinRoundTests(argc, argv) +
           runReelLandingTests(argc, argv) + runWinTests(argc, argv) + runFreeSpinAndSchedulingTests(argc, argv) +
           runOutcomeAndBigWinTests(argc, argv);
}
