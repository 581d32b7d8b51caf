#include <QCoreApplication>

int runSpinRoundTests(int argc, char** argv);
int runReelLandingTests(int argc, char** argv);
int runWinTests(int argc, char** argv);
int runFreeSpinAndSchedulingTests(int argc, char** argv);
int runOutcomeAndBigWinTests(int argc, char** argv);

// The spin round's pure rules, one test class per rule group; the exit code counts the failed
// functions of all of them.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return runSpinRoundTests(argc, argv) + runReelLandingTests(argc, argv) + runWinTests(argc, argv) +
           runFreeSpinAndSchedulingTests(argc, argv) + runOutcomeAndBigWinTests(argc, argv);
}
