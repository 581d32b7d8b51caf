/*
 * Builds the canvas layout, bar readout, game canvas and painted text suites, plus two demo suites
 * when VELMORA_DEMO_SHOTS is defined, runs them in that order, and returns the sum of their failed
 * test functions.
 */
#include <QApplication>
#include <QTest>

#include <memory>
#include <vector>

std::unique_ptr<QObject> makeCanvasLayoutTests();
std::unique_ptr<QObject> makeBarReadoutTests();
std::unique_ptr<QObject> makeGameCanvasTests();
std::unique_ptr<QObject> makePaintedTextTests();
#ifdef VELMORA_DEMO_SHOTS
std::unique_ptr<QObject> makeDemoShotTests();
std::unique_ptr<QObject> makeDemoFitTests();
#endif

// The game screen's canvas, bars and taps: one executable, several suites.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int failures = 0;
    // Declared after app, so the suites are destroyed before the QApplication is.
    std::vector<std::unique_ptr<QObject>> suites;
    suites.push_back(makeCanvasLayoutTests());
    suites.push_back(makeBarReadoutTests());
    suites.push_back(makeGameCanvasTests());
    suites.push_back(makePaintedTextTests());
#ifdef VELMORA_DEMO_SHOTS
    suites.push_back(makeDemoShotTests());
    suites.push_back(makeDemoFitTests());
#endif
    for (const auto& suite : suites)
        failures += QTest::qExec(suite.get(), argc, argv);
    return failures;
}
