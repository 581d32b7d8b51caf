#pragma once

// The music of a benchmark's baseline, played as Qt plays it with nothing of the client's in
// between: the same file, copied from the backend to a local file, on a plain QMediaPlayer and
// QAudioOutput.

#include <QString>

#include <functional>

class DevServerFixture;
class QObject;

namespace bench {

// A copy of the backend's file at url written into directory; empty when it could not be had.
QString localCopyOf(DevServerFixture& server, const QString& url, const QString& directory);
// Loops file at volume on a player owned by parent; playing runs each time it starts to play,
// failed when it cannot.
void playPlainly(const QString& file, double volume, QObject* parent, std::function<void()> playing,
                 std::function<void(const QString&)> failed);

} // namespace bench
