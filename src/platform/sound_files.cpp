/*
 * Writes each distinct byte run once into a temporary folder made at the first call, naming it by
 * its SHA-256 hex digest; later calls reuse the remembered path.
 */
#include "platform/sound_files.h"

#include <QCryptographicHash>
#include <QFile>

namespace platform {

QString SoundFiles::fileFor(const QByteArray& bytes)
{
    if (!m_folder)
        m_folder.emplace();
    if (!m_folder->isValid())
        return {};
    const QString path = m_folder->filePath(
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    if (m_written.contains(path))
        return path;
    QFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    file.close();
    // A short or unflushed file is deleted.
    if (!written) {
        file.remove();
        return {};
    }
    m_written.insert(path);
    return path;
}

} // namespace platform
