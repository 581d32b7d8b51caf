// Draws and synthesises the demo media into one folder:
//   devserver_media_gen --out DIR [--lame PATH] [--font TTF] [--sheet PNG]
// --sheet also writes a contact sheet of the pictures, for reviewing them at a glance.

#include "core/demo_media.h"
#include "core/slot_model.h"
#include "media/cabinet_painter.h"
#include "media/picture_painter.h"
#include "media/sound_synth.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QtConcurrent/QtConcurrentMap>

#include <cstdio>

namespace {

// Returns the argument after the first occurrence of the flag. If the flag is absent, or is the
// last argument, it yields an empty QString, which callers treat as "not set".
QString argValue(const QStringList& args, const char* name)
{
    const int i = args.indexOf(QString::fromLatin1(name));
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
}

// Writes the picture as PNG at the relative path under root. Missing parent folders are created
// first, so nested asset paths work in an empty output folder. A failed write is reported on
// stderr and returned as false; it does not stop the run.
bool save(const QImage& image, const QString& root, const QString& path)
{
    const QString file = QDir(root).filePath(path);
    QDir().mkpath(QFileInfo(file).path());
    if (!image.save(file, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

// One sound to synthesise. It holds everything writeSound needs by value, so the concurrent
// workers read no shared state.
struct SoundJob {
    QString name;
    QString root;
    // Path of the lame encoder. Empty means the sound is stored without an encoding step.
    QString lame;
};

// Synthesises the named sound and stores it at its media path. With no encoder, the WAV bytes go
// straight to the .mp3 path. With one, a temporary .wav beside it is encoded to MP3 and then
// removed. Returns false if the file cannot be opened or written, or if the encoder times out or
// exits non-zero.
bool writeSound(const SoundJob& job)
{
    const SoundSynth sound = SoundSynth::compose(job.name);
    const QString mp3 = QDir(job.root).filePath(DemoMedia::sound(job.name));
    QDir().mkpath(QFileInfo(mp3).path());
    // Replaces the last four characters with ".wav", so the sound path must end in a
    // four-character extension: "a/b.mp3" becomes "a/b.wav".
    const QString wav = mp3.left(mp3.size() - 4) + QStringLiteral(".wav");
    QFile out(job.lame.isEmpty() ? mp3 : wav);
    if (!out.open(QIODevice::WriteOnly) || out.write(sound.wav()) < 0)
        return false;
    out.close();
    if (job.lame.isEmpty())
        return true; // WAV data under the .mp3 name: GStreamer finds the format from the bytes
    QProcess lame;
    // Asks lame for a constant 128 kbit/s bitrate with its progress output suppressed. The input
    // and output files are the last two arguments.
    lame.start(job.lame, {QStringLiteral("--quiet"), QStringLiteral("-b"), QStringLiteral("128"), wav, mp3});
    // Waits up to 60 seconds. A process that fails to start or times out leaves ok false. The
    // temporary WAV is removed on success and failure alike.
    const bool ok = lame.waitForFinished(60000) && lame.exitCode() == 0;
    QFile::remove(wav);
    return ok;
}

// Lays the pictures out eight to a row in 200-pixel cells on a dark grey sheet. Each picture is
// scaled to fit 192×192 with its aspect kept, then centred in its cell.
QImage contactSheet(const QList<QImage>& pictures)
{
    const int cell = 200;
    const int columns = 8;
    // Rounds the row count up: 17 pictures give 3 rows and a 1600×600 sheet. An empty list gives
    // zero rows.
    const int rows = int((pictures.size() + columns - 1) / columns);
    QImage sheet(columns * cell, rows * cell, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0x30, 0x30, 0x30));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < pictures.size(); ++i) {
        const QImage scaled =
            pictures[i].scaled(cell - 8, cell - 8, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Picture i sits in column i % 8 and row i / 8. Picture 9 lands in column 1 of row 1, at x
        // = 200 plus half the width it leaves free.
        p.drawImage((i % columns) * cell + (cell - scaled.width()) / 2,
                    (i / columns) * cell + (cell - scaled.height()) / 2, scaled);
    }
    return sheet;
}

} // namespace

// Paints every picture, copies the optional font and synthesises every sound into the --out
// folder, in that order. Each save ANDs its result into ok, so one failure does not stop the rest.
// Exit status is 2 for a missing --out, 1 if anything failed, 0 otherwise.
int main(int argc, char* argv[])
{
    // QFont and the text paths the painters build need a QGuiApplication to exist before any
    // picture is made.
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString root = argValue(args, "--out");
    if (root.isEmpty()) {
        std::fprintf(stderr,
                     "usage: devserver_media_gen --out DIR [--lame PATH] [--font TTF] [--sheet PNG]\n");
        return 2;
    }
    QDir().mkpath(root);
    QList<QImage> review;
    bool ok = true;

    const SlotConfig config = SlotModel::standardConfig();
    // Each configured symbol gets a still picture plus kSymbolAnimFrames animated frames. The
    // still image is passed into every frame, so the symbol is rendered only once.
    for (const SymbolDef& def : config.symbols) {
        const QString name = QString::fromStdString(def.name);
        const QImage image = PicturePainter::symbol(name);
        ok &= save(image, root, DemoMedia::symbolImage(name));
        review << image;
        for (int f = 0; f < DemoMedia::kSymbolAnimFrames; ++f) {
            const QImage frame = PicturePainter::symbolFrame(image, f, DemoMedia::kSymbolAnimFrames);
            ok &= save(frame, root, DemoMedia::symbolFrame(name, f));
            // Only one animated frame of one symbol goes on the review sheet, which keeps the
            // sheet small.
            if (f == 3 && name == QLatin1String("lion"))
                review << frame;
        }
    }
    for (const QString& overlay : DemoMedia::overlayNames()) {
        for (int f = 0; f < DemoMedia::kOverlayFrames; ++f) {
            const QImage frame = PicturePainter::overlay(overlay, f, DemoMedia::kOverlayFrames);
            ok &= save(frame, root, DemoMedia::overlayFrame(overlay, f));
            if (f == 0)
                review << frame;
        }
    }
    // Each theme saves the same twelve pictures under its key. The settings panel and the two cell
    // backgrounds take no theme argument, so they come out identical for every theme.
    for (const DemoTheme& theme : DemoMedia::themes()) {
        const QList<QPair<QString, QImage>> files = {
            {QStringLiteral("background"), PicturePainter::background(theme, false)},
            {QStringLiteral("transition"), PicturePainter::background(theme, true)},
            {QStringLiteral("thumbnail"), PicturePainter::thumbnail(theme)},
            {QStringLiteral("frame"), PicturePainter::reelFrame(theme)},
            {QStringLiteral("paytable_1"), PicturePainter::paytable(theme, 1)},
            {QStringLiteral("paytable_2"), PicturePainter::paytable(theme, 2)},
            {QStringLiteral("rules"), PicturePainter::rules(theme)},
            {QStringLiteral("settings"), PicturePainter::settingsPanel()},
            {QStringLiteral("cell_tile"), CabinetPainter::cellBackground(QStringLiteral("tile"))},
            {QStringLiteral("cell_burst"), CabinetPainter::cellBackground(QStringLiteral("burst"))},
            {QStringLiteral("top_bar"), CabinetPainter::topBar(theme)},
            {QStringLiteral("bottom_bar"), CabinetPainter::bottomBar(theme)},
        };
        for (const auto& [name, image] : files) {
            ok &= save(image, root, DemoMedia::themeFile(theme.key, name));
            // The review sheet takes every picture of the savanna theme but only the thumbnail of
            // each other theme.
            if (theme.key == QLatin1String("savanna") || name == QLatin1String("thumbnail"))
                review << image;
        }
    }
    // Each full-body frame index is painted twice per theme: once as the plain window and once as
    // its win variant.
    for (const DemoTheme& theme : DemoMedia::themes()) {
        for (int f = 0; f < DemoMedia::kFullBodyFrames; ++f) {
            const QImage frame = CabinetPainter::fullBodyFrame(theme, f, DemoMedia::kFullBodyFrames);
            ok &= save(frame, root, DemoMedia::fullBodyFrame(theme.key, f));
            const QImage win = CabinetPainter::fullBodyFrame(theme, f, DemoMedia::kFullBodyFrames, true);
            ok &= save(win, root, DemoMedia::fullBodyWinFrame(theme.key, f));
            if (f == 0 && theme.key == QLatin1String("savanna"))
                review << frame;
        }
    }
    // The gold rim over the tall window takes no theme, so one set of frames serves every theme.
    for (int f = 0; f < DemoMedia::kFullBodyFrames; ++f)
        ok &= save(CabinetPainter::fullBodyBorder(f, DemoMedia::kFullBodyFrames), root, DemoMedia::fullBodyBorderFrame(f));
    // The curtain is stored among the overlay frames, under its own overlay name and the overlay
    // frame count.
    for (int f = 0; f < DemoMedia::kOverlayFrames; ++f) {
        const QImage frame = CabinetPainter::curtainFrame(f, DemoMedia::kOverlayFrames);
        ok &= save(frame, root, DemoMedia::overlayFrame(CabinetPainter::kCurtainName, f));
        if (f == 0)
            review << frame;
    }
    for (int m : DemoMedia::multiplierBadges()) {
        const QImage badge = PicturePainter::multiplierBadge(m);
        ok &= save(badge, root, DemoMedia::multiplierBadge(m));
        review << badge;
    }
    // Avatars are numbered from 1 to kAvatarCount inclusive. Each one is also saved a second time
    // under the uploads folder.
    for (int i = 1; i <= DemoMedia::kAvatarCount; ++i) {
        const QImage avatar = PicturePainter::avatar(i);
        ok &= save(avatar, root, DemoMedia::avatar(i));
        // Uploads hold the same avatars under their packaged names, for "assets/..." seat values.
        ok &= save(avatar, root,
                   QStringLiteral("uploads/avatar_") + QString::number(i) + QStringLiteral(".png"));
        if (i <= 4)
            review << avatar;
    }
    for (int i = 1; i <= DemoMedia::kSeatFigureCount; ++i) {
        const QImage figure = PicturePainter::seatFigure(i);
        ok &= save(figure, root, DemoMedia::seatFigure(i));
        review << figure;
    }
    for (const QString& provider : DemoMedia::paymentProviders()) {
        const QImage logo = PicturePainter::paymentLogo(provider);
        ok &= save(logo, root, DemoMedia::paymentLogo(provider));
        review << logo;
    }
    // Paints both the success and the failure animation. The review sheet gets the last frame of
    // each.
    for (bool success : {true, false}) {
        for (int f = 0; f < DemoMedia::kDepositFrames; ++f) {
            const QImage frame = PicturePainter::depositFrame(success, f, DemoMedia::kDepositFrames);
            ok &= save(frame, root, DemoMedia::depositFrame(success, f));
            if (f == DemoMedia::kDepositFrames - 1)
                review << frame;
        }
    }

    // The font is copied only when --font names an existing file. Otherwise the folder has no game
    // font and ok is unchanged.
    const QString font = argValue(args, "--font");
    if (!font.isEmpty() && QFileInfo::exists(font)) {
        const QString target = QDir(root).filePath(DemoMedia::gameFont());
        QDir().mkpath(QFileInfo(target).path());
        // QFile::copy refuses to overwrite an existing file, so any earlier copy is removed first.
        QFile::remove(target);
        ok &= QFile::copy(font, target);
    }

    QList<SoundJob> jobs;
    for (const QString& name : DemoMedia::soundNames())
        jobs.push_back({name, root, argValue(args, "--lame")});
    // Runs writeSound for every job on Qt's global thread pool and blocks until all finish. The
    // results come back in job order, so written[i] belongs to jobs[i].
    const QList<bool> written = QtConcurrent::blockingMapped(jobs, writeSound);
    for (int i = 0; i < written.size(); ++i) {
        if (!written[i]) {
            std::fprintf(stderr, "cannot make sound %s\n", qPrintable(jobs[i].name));
            ok = false;
        }
    }

    const QString sheet = argValue(args, "--sheet");
    // The contact sheet's own save result does not change the exit status.
    if (!sheet.isEmpty())
        contactSheet(review).save(sheet, "PNG");
    return ok ? 0 : 1;
}
