#include "server/backend.h"
#include "server/dev_server.h"
#include "server/server_options.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-devserver"));

    QString error;
    const auto options = ServerOptions::parse(
        QCoreApplication::arguments(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
        QStringLiteral(DEVSERVER_MEDIA_DIR), &error);
    if (!options) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(error), qPrintable(ServerOptions::usage()));
        return 2;
    }
    if (!QDir(options->mediaDir).exists())
        std::fprintf(stderr, "warning: media folder %s not found; pictures and sounds will be missing\n",
                     qPrintable(options->mediaDir));

    Backend backend(*options);
    if (!backend.openStorage(&error)) {
        // Never start on an empty state in place of records that could not be read or written.
        std::fprintf(stderr, "cannot start: %s\n", qPrintable(error));
        return 1;
    }
    DevServer server(backend, options->testMode, options->idleTimeoutMs);
    const quint16 port = server.start(options->port);
    // start() reports failure as port 0. Otherwise the port it returns, not the requested one, is
    // used below.
    if (port == 0) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", unsigned(options->port));
        return 1;
    }
    backend.setSiteBase(QStringLiteral("http://127.0.0.1:") + QString::number(port));
    std::printf("listening on 127.0.0.1:%u\n", unsigned(port));
    // Flushing makes the listening line reach a reader of a piped stdout before the event loop
    // blocks.
    std::fflush(stdout);
    return app.exec();
}
