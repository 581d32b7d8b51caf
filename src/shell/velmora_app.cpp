#include "shell/velmora_app.h"

#include "platform/env.h"
#include "platform/font_loader.h"
#include "platform/image_cache.h"

#include <QApplication>

VelmoraApp::VelmoraApp(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Velmora"));
    resize(1280, 720);
}

VelmoraApp::~VelmoraApp() = default;

int runVelmora(QApplication& application)
{
    platform::Env::install(platform::Env::createReal());
    platform::Env::get().fonts().registerBundledFonts();
    platform::Env::get().imageCache().setLimits(platform::ImageCacheLimits::kDefaultMaxCount,
                                                platform::ImageCacheLimits::kDefaultMaxBytes);
    int rc = 0;
    {
        VelmoraApp app;
        app.show();
        rc = application.exec();
    }
    platform::Env::uninstall();
    return rc;
}
