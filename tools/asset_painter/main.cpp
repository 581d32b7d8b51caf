// Paints every packaged hall picture into the folder given on the command line.
// Usage: asset_painter <output folder> [name filter]

#include "asset_catalog.h"
#include "paint_kit.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTextStream>

namespace {

// Creates the parent folders, then writes one PNG. On failure the writer's error goes to stderr
// and false is returned so main can carry on with the next picture.
bool write(const QImage& picture, const QString& file)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QImageWriter writer(file, "png");
    writer.setQuality(0); // strongest compression
    if (!writer.write(picture)) {
        QTextStream(stderr) << file << ": " << writer.errorString() << '\n';
        return false;
    }
    return true;
}

} // namespace

// Exit codes: 2 for missing arguments, 1 when any font face fails to load or any picture fails to
// write, 0 otherwise.
int main(int argc, char** argv)
{
    // Created first because registering fonts and rendering text need a GUI application.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: asset_painter <output folder> [name filter]\n";
        return 2;
    }
    const QStringList missing = PaintKit::loadFaces();
    // Every missing face is reported before exiting, not just the first.
    for (const QString& face : missing)
        QTextStream(stderr) << "missing font " << face << '\n';
    if (!missing.isEmpty())
        return 1;
    const QDir out(args.at(1));
    const QString filter = args.size() > 2 ? args.at(2) : QString();
    int failures = 0;
    for (const AssetCatalog::Entry& entry : AssetCatalog::entries()) {
        // The filter is a plain substring match on the entry's path. With no filter, every entry
        // is painted.
        if (!filter.isEmpty() && !entry.path.contains(filter))
            continue;
        const QImage picture = entry.picture();
        const QString file = out.filePath(entry.path);
        if (!write(picture, file)) {
            ++failures;
            continue;
        }
        // Size is reported in whole KiB, rounded down by integer division.
        QTextStream(stdout) << entry.path << ' ' << picture.width() << 'x' << picture.height() << ' '
                            << QFileInfo(file).size() / 1024 << " KiB\n";
    }
    return failures == 0 ? 0 : 1;
}
