// The baseline of startup_bench: a bare Qt window of the client's size, linked against Qt Widgets
// only, stopped after its first frame by the same probe as the client.

#include "shell/first_frame_probe.h"
#include "shell/shell_style.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(kDefaultWindowSize);
    FirstFrameProbe::installIfRequested(window);
    window.show();
    return application.exec();
}
