#include <QApplication>

int runOverlayRuleTests(int argc, char** argv);
int runImageFillTextTests(int argc, char** argv);
int runOverlayLayerTests(int argc, char** argv);

// The award, big-win and summary overlays: their rules, the picture-filled amount and the page's
// top layer; the exit code counts the failed functions of all three.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return runOverlayRuleTests(argc, argv) + runImageFillTextTests(argc, argv) + runOverlayLayerTests(argc, argv);
}
