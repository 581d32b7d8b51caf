#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace platform {

// Downloaded sounds kept as files for the process's lifetime, so that GStreamer reads them on its
// own streaming thread: bytes given from memory are fed to it from the main thread a few
// kilobytes at a time, and again at every loop of the music. Each file lies in a folder of this
// process's own, named by the hash of its bytes (never by outside text); equal bytes share one.
class SoundFiles final {
public:
    SoundFiles() = default;
    SoundFiles(const SoundFiles&) = delete;
    SoundFiles& operator=(const SoundFiles&) = delete;

    // The path of the file holding bytes, written at the first call for them; empty when it
    // cannot be written.
    QString fileFor(const QByteArray& bytes);

private:
    // Made at the first sound; removed with everything in it when this goes.
    std::optional<QTemporaryDir> m_folder;
    QSet<QString> m_written;
};

} // namespace platform
