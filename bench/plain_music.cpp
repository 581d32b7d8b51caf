/*
 * Gives a benchmark's baseline the client's music with nothing else in between: localCopyOf
 * fetches a file from the development backend into a directory, and playPlainly loops it on a
 * QMediaPlayer that owns its QAudioOutput, the player itself owned by parent.
 */
#include "plain_music.h"

#include "devserver_fixture.h"

#include <QAudioOutput>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

namespace bench {

QString localCopyOf(DevServerFixture& server, const QString& url, const QString& directory)
{
    const QUrl address(url);
    // Only the path of url is asked of the server; its scheme and host are not used.
    const DevServerFixture::Reply reply = server.call("GET", address.path());
    if (reply.status != 200 || reply.body.isEmpty())
        return {};
    // The copy is named after the path's last segment, so .../sounds/bgm.mp3 becomes
    // directory/bgm.mp3; a short write also gives empty.
    const QString path = QDir(directory).filePath(QFileInfo(address.path()).fileName());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(reply.body) != reply.body.size())
        return {};
    return path;
}

void playPlainly(const QString& file, double volume, QObject* parent, std::function<void()> playing,
                 std::function<void(const QString&)> failed)
{
    auto* player = new QMediaPlayer(parent);
    auto* output = new QAudioOutput(player);
    player->setAudioOutput(output);
    QObject::connect(player, &QMediaPlayer::playbackStateChanged, player,
                     [playing = std::move(playing)](QMediaPlayer::PlaybackState state) {
                         // playing runs on every change into PlayingState, not only the first.
                         if (state == QMediaPlayer::PlayingState)
                             playing();
                     });
    QObject::connect(
        player, &QMediaPlayer::errorOccurred, player,
        [failed = std::move(failed)](QMediaPlayer::Error, const QString& text) { failed(text); });
    // As the client's player is let go: the pipeline first, with the player whole.
    QObject::connect(parent, &QObject::destroyed, player, [player] {
        player->stop();
        player->setSource(QUrl());
    });
    player->setLoops(QMediaPlayer::Infinite);
    output->setVolume(static_cast<float>(volume));
    player->setSource(QUrl::fromLocalFile(file));
    player->play();
}

} // namespace bench
