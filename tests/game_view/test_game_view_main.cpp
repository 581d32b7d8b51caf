#include <QApplication>
#include <QTest>

#include <memory>

std::unique_ptr<QObject> makeCanvasLayoutTests();
std::unique_ptr<QObject> makeBarReadoutTests();
std::unique_ptr<QObject> makeGameCanvasTests();

// The game screen's canvas, bars and taps: one executable, several suites.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int failures = 0;
    for (const auto& suite : {makeCanvasLayoutTests(), makeBarReadoutTests(), makeGameCanvasTests()})
        failures += QTest::qExec(suite.get(), argc, argv);
    return failures;
}
