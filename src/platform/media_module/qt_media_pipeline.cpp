// The media library: Qt Multimedia's player behind the client's MediaPipeline. Built as a module
// of its own and loaded by the client on its first sound.

#include "platform/media_pipeline.h"

#include <QAudioOutput>
#include <QBuffer>
#include <QMediaPlayer>

namespace {

class QtMediaPipeline final : public platform::MediaPipeline {
public:
    explicit QtMediaPipeline(Events events) : m_events(std::move(events))
    {
        m_player.setAudioOutput(&m_output);
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, &m_player,
                         [this](QMediaPlayer::Error, const QString& text) { m_events.error(text); });
        QObject::connect(&m_player, &QMediaPlayer::playbackStateChanged, &m_player,
                         [this](QMediaPlayer::PlaybackState state) {
                             m_events.playing(state == QMediaPlayer::PlayingState);
                         });
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, &m_player,
                         [this](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::EndOfMedia)
                                 m_events.finished();
                         });
    }
    QtMediaPipeline(const QtMediaPipeline&) = delete;
    QtMediaPipeline& operator=(const QtMediaPipeline&) = delete;

    // GStreamer's player, destroyed with a source still set, tears its pipeline down from inside
    // its own destructor and can reach freed memory: the pipeline goes first, with the player whole.
    ~QtMediaPipeline() override
    {
        m_player.stop();
        m_player.setSource(QUrl());
        QObject::disconnect(&m_player, nullptr, &m_player, nullptr);
    }

    void setSource(const QUrl& source) override
    {
        m_player.setSource(QUrl());
        m_buffer.close();
        m_buffer.setData(QByteArray());
        if (!source.isEmpty())
            m_player.setSource(source);
    }
    void setSourceBytes(const QByteArray& bytes, const QUrl& typeHint) override
    {
        m_player.setSource(QUrl());
        m_buffer.close();
        m_buffer.setData(bytes);
        m_buffer.open(QIODevice::ReadOnly);
        m_player.setSourceDevice(&m_buffer, typeHint);
    }
    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void stop() override { m_player.stop(); }
    void setLooping(bool looping) override { m_player.setLoops(looping ? QMediaPlayer::Infinite : 1); }
    void setVolume(double volume) override { m_output.setVolume(static_cast<float>(volume)); }
    bool isPlaying() const override { return m_player.playbackState() == QMediaPlayer::PlayingState; }

private:
    Events m_events;
    // Declared before the player, which reads it until the player is gone.
    QBuffer m_buffer;
    QMediaPlayer m_player;
    QAudioOutput m_output;
};

} // namespace

extern "C" Q_DECL_EXPORT platform::MediaPipeline* velmora_create_media_pipeline(platform::MediaPipeline::Events events)
{
    return new QtMediaPipeline(std::move(events));
}
