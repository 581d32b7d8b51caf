#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace platform {

// One sound source: a URL or a packaged name (":/assets/..."). Several players may run at once.
// A network sound is fetched once per source and played from a copy of its bytes, looping
// included.
class AudioPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~AudioPlayer() override = default;

    // Sets the source; URLs starting with ":/" or "qrc:" are packaged resources.
    virtual void setSource(const QString& source) = 0;
    virtual QString source() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setLooping(bool looping) = 0;
    virtual void setVolume(double volume) = 0;
    virtual bool isPlaying() const = 0;

Q_SIGNALS:
    // Carries the player's own error text; arrives asynchronously.
    void errorOccurred(const QString& text);
    void playingChanged(bool playing);
    void finished();
};

class AudioPlayerFactory {
public:
    virtual ~AudioPlayerFactory() = default;
    virtual AudioPlayer* create(QObject* parent) = 0;
};

class HttpClient;
class SoundFiles;

// QMediaPlayer + QAudioOutput; without a sound card it plays to nowhere in real time. Network
// sounds come through http (the media client: capped replies, a disk cache), which the players
// share, and play from files the factory keeps; no player may outlive either.
class MediaAudioPlayerFactory final : public AudioPlayerFactory {
public:
    explicit MediaAudioPlayerFactory(HttpClient& http);
    explicit MediaAudioPlayerFactory(std::unique_ptr<HttpClient> ownHttp);
    ~MediaAudioPlayerFactory() override;
    MediaAudioPlayerFactory(const MediaAudioPlayerFactory&) = delete;
    MediaAudioPlayerFactory& operator=(const MediaAudioPlayerFactory&) = delete;

    AudioPlayer* create(QObject* parent) override;

private:
    std::unique_ptr<HttpClient> m_ownHttp;
    HttpClient& m_http;
    std::unique_ptr<SoundFiles> m_files;
};

} // namespace platform
