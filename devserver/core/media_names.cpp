/*
 * Maps percent-encoded request paths onto regular files inside one media folder, and names their
 * content types. isRefused splits the rest on '/', decodes each segment once and asks
 * isSafeSegment whether it is a plain name. resolve runs that check, rebuilds the relative path
 * from the same decoded segments, canonicalises it, and keeps it only if it stays under the
 * canonical root and is a file. contentType picks a MIME type from the lower-cased suffix.
 */
#include "core/media_names.h"

#include <QDir>
#include <QFileInfo>

bool MediaNames::isSafeSegment(const QString& decoded)
{
    // Doubled or trailing slashes ("a//b", "a/") yield empty segments, which are refused here.
    if (decoded.isEmpty() || decoded == QLatin1String(".") || decoded == QLatin1String(".."))
        return false;
    // A leading dot refuses hidden names such as ".env".
    if (decoded.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : decoded) {
        // A backslash or colon is refused as well, so a Windows separator, drive mark or stream
        // mark cannot hide inside one segment.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() == 0)
            return false;
    }
    return true;
}

bool MediaNames::isRefused(const QByteArray& encodedRest, bool allowSubfolders)
{
    const QList<QByteArray> segments = encodedRest.split('/');
    // Without subfolders, "sub/a.png" splits into two segments and is refused.
    if (segments.isEmpty() || (!allowSubfolders && segments.size() != 1))
        return true;
    for (const QByteArray& segment : segments) {
        // Decoding once: "%252e" stays "%2e", a harmless literal name.
        const QByteArray raw = QByteArray::fromPercentEncoding(segment);
        // A decoded %00 refuses the segment before the bytes are turned into text.
        if (raw.contains('\0'))
            return true;
        if (!isSafeSegment(QString::fromUtf8(raw)))
            return true;
    }
    return false;
}

QString MediaNames::resolve(const QString& root, const QByteArray& encodedRest, bool allowSubfolders)
{
    if (root.isEmpty() || isRefused(encodedRest, allowSubfolders))
        return {};
    // An empty canonical root means the folder does not exist, so every request is refused.
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (canonicalRoot.isEmpty())
        return {};
    QString relative;
    // The path is rebuilt with the same single decoding that isRefused checked, so the name that
    // was checked is the name that is opened.
    for (const QByteArray& segment : encodedRest.split('/')) {
        if (!relative.isEmpty())
            relative += QLatin1Char('/');
        relative += QString::fromUtf8(QByteArray::fromPercentEncoding(segment));
    }
    const QFileInfo file(canonicalRoot + QLatin1Char('/') + relative);
    const QString canonical = file.canonicalFilePath();
    // Symbolic links inside the folder may not lead out of it.
    if (canonical.isEmpty() || !canonical.startsWith(canonicalRoot + QLatin1Char('/')))
        return {};
    // A directory canonicalises fine but is still refused.
    if (!QFileInfo(canonical).isFile())
        return {};
    return canonical;
}

QByteArray MediaNames::contentType(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return "image/png";
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return "image/jpeg";
    if (suffix == QLatin1String("mp3"))
        return "audio/mpeg";
    if (suffix == QLatin1String("wav"))
        return "audio/wav";
    if (suffix == QLatin1String("ttf"))
        return "font/ttf";
    if (suffix == QLatin1String("otf"))
        return "font/otf";
    if (suffix == QLatin1String("json"))
        return "application/json; charset=utf-8";
    // Unknown suffixes, and names without one, fall back to a generic byte stream.
    return "application/octet-stream";
}
