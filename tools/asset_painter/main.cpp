// Paints every packaged hall picture into the folder given on the command line.
// Usage: asset_painter <output folder> [name filter]

#include "asset_catalog.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTextStream>

namespace {

// The faces are loaded from the system font package by file so that the output does not depend on
// the fontconfig setup of the machine.
bool loadFonts()
{
    const QString dir = QStringLiteral("/usr/share/fonts/truetype/noto/");
    bool ok = true;
    for (const char* face : {"NotoSerifDisplay-Bold.ttf", "NotoSansMyanmar-Bold.ttf", "NotoSans-Bold.ttf",
                             "NotoSansDisplay-Bold.ttf"}) {
        if (QFontDatabase::addApplicationFont(dir + QLatin1String(face)) < 0) {
            QTextStream(stderr) << "missing font " << dir << face << '\n';
            ok = false;
        }
    }
    return ok;
}

bool write(const QImage& picture, const QString& file, bool opaque)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    const QImage out = opaque ? picture.convertToFormat(QImage::Format_RGB32)
                              : picture.convertToFormat(QImage::Format_ARGB32);
    QImageWriter writer(file, "png");
    writer.setQuality(0); // strongest compression
    if (!writer.write(out)) {
        QTextStream(stderr) << file << ": " << writer.errorString() << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: asset_painter <output folder> [name filter]\n";
        return 2;
    }
    if (!loadFonts())
        return 1;
    const QDir out(args.at(1));
    const QString filter = args.size() > 2 ? args.at(2) : QString();
    int failures = 0;
    for (const AssetCatalog::Entry& entry : AssetCatalog::entries()) {
        if (!filter.isEmpty() && !entry.path.contains(filter))
            continue;
        const QImage picture = entry.paint();
        const QString file = out.filePath(entry.path);
        if (!write(picture, file, entry.opaque)) {
            ++failures;
            continue;
        }
        QTextStream(stdout) << entry.path << ' ' << picture.width() << 'x' << picture.height() << ' '
                            << QFileInfo(file).size() / 1024 << " KiB\n";
    }
    return failures == 0 ? 0 : 1;
}
