#include "platform/audio_player.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

namespace platform {

namespace {

class MediaAudioPlayer final : public AudioPlayer {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MediaAudioPlayer)
public:
    explicit MediaAudioPlayer(QObject* parent) : AudioPlayer(parent)
    {
        m_player.setAudioOutput(&m_output);
        connect(&m_player, &QMediaPlayer::errorOccurred, this,
                [this](QMediaPlayer::Error, const QString& text) { Q_EMIT errorOccurred(text); });
        connect(&m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
            Q_EMIT playingChanged(state == QMediaPlayer::PlayingState);
        });
        connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia)
                Q_EMIT finished();
        });
    }

    void setSource(const QString& source) override
    {
        m_source = source;
        if (source.startsWith(u":/"))
            m_player.setSource(QUrl(QStringLiteral("qrc") + source));
        else
            m_player.setSource(QUrl(source));
    }
    QString source() const override { return m_source; }
    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void stop() override { m_player.stop(); }
    void setLooping(bool looping) override { m_player.setLoops(looping ? QMediaPlayer::Infinite : 1); }
    void setVolume(double volume) override { m_output.setVolume(static_cast<float>(volume)); }
    bool isPlaying() const override { return m_player.playbackState() == QMediaPlayer::PlayingState; }

private:
    QMediaPlayer m_player;
    QAudioOutput m_output;
    QString m_source;
};

} // namespace

AudioPlayer* MediaAudioPlayerFactory::create(QObject* parent)
{
    return new MediaAudioPlayer(parent);
}

} // namespace platform

#include "audio_player.moc"
