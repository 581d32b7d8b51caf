#pragma once

#include <QByteArray>
#include <QString>

// Confines names taken from request paths to one media folder. Every segment is percent-decoded
// exactly once and must be a plain file name: no separators, no dot segments, no NUL, no drive or
// stream marks, nothing hidden.
class MediaNames final {
public:
    static bool isSafeSegment(const QString& decoded);
    // The regular file under root that the encoded path rest names ("a.png", or "sub/a.png" when
    // subfolders are allowed); empty when a segment is refused or no such file exists.
    static QString resolve(const QString& root, const QByteArray& encodedRest, bool allowSubfolders);
    // Whether the encoded rest is refused outright (as opposed to naming a file that is missing).
    static bool isRefused(const QByteArray& encodedRest, bool allowSubfolders);
    static QByteArray contentType(const QString& fileName);
};
