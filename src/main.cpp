#include "screens/splash_screen.h"
#include "shell/velmora_app.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    return runVelmora(application, [] { return new SplashScreen; });
}
