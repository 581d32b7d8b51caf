#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace platform {

// One sound source: a URL or a packaged name (":/assets/..."). Several players may run at once.
// A network sound is fetched once per source and played from its decoded bytes, looping included.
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

class GameMixer;
class HttpClient;

// Plays through the process's one game mixer: a sound is fetched (network sources through http,
// the media client: capped replies, a disk cache), decoded once from its bytes off the main thread
// and played on a mixer channel; nothing is written to disk. Where no sound device opens it plays
// to a silent output in real time. No player may outlive the factory or http.
class MixerAudioPlayerFactory final : public AudioPlayerFactory {
public:
    explicit MixerAudioPlayerFactory(HttpClient& http);
    explicit MixerAudioPlayerFactory(std::unique_ptr<HttpClient> ownHttp);
    ~MixerAudioPlayerFactory() override;
    MixerAudioPlayerFactory(const MixerAudioPlayerFactory&) = delete;
    MixerAudioPlayerFactory& operator=(const MixerAudioPlayerFactory&) = delete;

    AudioPlayer* create(QObject* parent) override;

private:
    std::unique_ptr<HttpClient> m_ownHttp;
    HttpClient& m_http;
    std::shared_ptr<GameMixer> m_mixer;
};

} // namespace platform
