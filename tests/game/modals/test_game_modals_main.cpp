/*
 * Runs the settings, paytable and exit-dialog suites, plus the shot suite when VELMORA_DEMO_SHOTS
 * is defined, under a single QApplication. The process exit code is the sum of the failures from
 * every suite.
 */
#include <QApplication>
#include <QTest>

#include <memory>
#include <vector>

std::unique_ptr<QObject> makeSettingsModalTests();
std::unique_ptr<QObject> makePaytableModalTests();
std::unique_ptr<QObject> makeExitDialogTests();
#ifdef VELMORA_DEMO_SHOTS
std::unique_ptr<QObject> makeModalShotTests();
#endif

// The game screen's settings and paytable modals and its exit dialog: one executable, several suites.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int failures = 0;
    std::vector<std::unique_ptr<QObject>> suites;
    suites.push_back(makeSettingsModalTests());
    suites.push_back(makePaytableModalTests());
    suites.push_back(makeExitDialogTests());
#ifdef VELMORA_DEMO_SHOTS
    suites.push_back(makeModalShotTests());
#endif
    // qExec returns each suite's failure count, and every suite runs even after an earlier one
    // fails.
    for (const auto& suite : suites)
        failures += QTest::qExec(suite.get(), argc, argv);
    return failures;
}
