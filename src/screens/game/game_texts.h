#pragma once

#include <QString>
#include <QStringList>

// The game screen's own texts and the fixed markers its rules look for.
namespace game_texts {
// Myanmar digits 0 to 9, for games whose money is shown that way.
inline const QStringList kMyanmarDigits = {
    QStringLiteral("၀"), QStringLiteral("၁"), QStringLiteral("၂"), QStringLiteral("၃"), QStringLiteral("၄"),
    QStringLiteral("၅"), QStringLiteral("၆"), QStringLiteral("၇"), QStringLiteral("၈"), QStringLiteral("၉")};
// Sample credit used when a game names none; it has no Myanmar digit.
inline const QString kDefaultDummyCredit = QStringLiteral("100000");

// Media addresses: an upload reference names a file after this marker.
inline const QString kUploadMarker = QStringLiteral("play-audio?f=");
inline const QString kUploadsPath = QStringLiteral("/api/uploads/");
inline const QString kDataImagePrefix = QStringLiteral("data:image");
} // namespace game_texts
