#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace platform {

// The media framework's player and audio output for one sound. It lives in a library of its own,
// loaded the first time a sound is made: linked into the client, the framework and its codec
// libraries would load with the program, before its first frame.
class MediaPipeline {
public:
    // Called on the thread that made the pipeline; none once its destructor has cleared the source.
    struct Events {
        std::function<void(const QString&)> error;
        std::function<void(bool)> playing;
        std::function<void()> finished;
    };

    virtual ~MediaPipeline() = default;
    // An empty address clears the source.
    virtual void setSource(const QUrl& source) = 0;
    // Plays bytes held in memory; the address tells the framework their type.
    virtual void setSourceBytes(const QByteArray& bytes, const QUrl& typeHint) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setLooping(bool looping) = 0;
    virtual void setVolume(double volume) = 0;
    virtual bool isPlaying() const = 0;
};

namespace media_module {
// The one symbol the library exports.
inline constexpr char kCreateSymbol[] = "velmora_create_media_pipeline";
using CreateFunction = MediaPipeline* (*)(MediaPipeline::Events events);
} // namespace media_module

// A pipeline from the media library, loaded on the first call; nullptr when the library cannot
// be loaded (the reason goes to errorText).
std::unique_ptr<MediaPipeline> createMediaPipeline(MediaPipeline::Events events, QString* errorText);

} // namespace platform
