#pragma once

#include "event_counter.h"

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QString>

#include <sys/stat.h>

// What tells a rewritten file from one left alone: QSettings writes a new file and renames it
// over the old one, so even the same bytes come with another inode.
struct FileStamp {
    ino_t inode = 0;
    qint64 modifiedNs = 0;
    qint64 size = -1;

    bool operator==(const FileStamp&) const = default;
};

inline FileStamp stampOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {info.st_ino, qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec, qint64(info.st_size)};
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The syncs a QSettings asks of itself for later (its update requests), each of which reads the
// file's state anew and writes what changed.
inline EventCounter settingsSyncRequests()
{
    return EventCounter(QEvent::UpdateRequest,
                        [](QObject* target) { return qobject_cast<QSettings*>(target) != nullptr; });
}
