#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <list>
#include <memory>

struct Mix_Chunk;

namespace platform {

// One decoded sound, as PCM in the output's format; players of the same bytes share it.
class MixerSound final {
public:
    explicit MixerSound(Mix_Chunk* chunk) : m_chunk(chunk) {}
    ~MixerSound();
    MixerSound(const MixerSound&) = delete;
    MixerSound& operator=(const MixerSound&) = delete;

    Mix_Chunk* chunk() const { return m_chunk; }
    qint64 bytes() const;

private:
    Mix_Chunk* const m_chunk;
};

// A decode's outcome: the sound, or why the bytes were refused.
struct MixerDecoded {
    std::shared_ptr<const MixerSound> sound;
    QString error;
};

// The process's one game mixer, over SDL_mixer: one audio output (SDL's silent one, in real time,
// where no sound device opens), a channel for each player that plays, and one worker thread that
// opens the output and decodes sounds from their bytes. Whoever plays holds it; the output closes
// with the last holder. Apart from the worker's jobs everything runs on the thread that made it.
class GameMixer final {
public:
    using DecodeDone = std::function<void(const MixerDecoded&)>;
    using ChannelEnded = std::function<void(quint64 serial)>;

    static std::shared_ptr<GameMixer> acquire();
    ~GameMixer();
    GameMixer(const GameMixer&) = delete;
    GameMixer& operator=(const GameMixer&) = delete;

    // The sound of bytes: at once when the same bytes were decoded (or refused) before, else once
    // the worker has decoded them. done runs only while context lives.
    void decode(const QByteArray& bytes, QObject* context, DecodeDone done);

    // A channel for one player until released: ended is called, on this thread, with the serial of
    // a play that ran out by itself (never for one halted). -1 when every channel is taken.
    int takeChannel(ChannelEnded ended);
    void releaseChannel(int channel);

    // Plays sound on channel from its start, cutting what it played; gives the play's serial, or 0
    // with *error set.
    quint64 start(int channel, const MixerSound& sound, bool looping, double volume, QString* error);
    void halt(int channel);
    void pause(int channel);
    void resume(int channel);
    void setVolume(int channel, double volume);

private:
    class Events;
    struct Waiter {
        QPointer<QObject> context;
        DecodeDone done;
    };

    GameMixer();
    void finishDecode(const QByteArray& key, const MixerDecoded& decoded);
    void remember(const QByteArray& key, const std::shared_ptr<const MixerSound>& sound);
    void channelEnded(int channel, quint64 serial);

    // Declared first so that it goes last: its thread may still be decoding.
    QThreadPool m_worker;
    Events* m_events = nullptr;
    QHash<QByteArray, std::weak_ptr<const MixerSound>> m_live;
    // The sounds used last, kept past their players up to kRecentBytes.
    std::list<std::shared_ptr<const MixerSound>> m_recent;
    qint64 m_recentBytes = 0;
    QHash<QByteArray, QString> m_refused;
    QHash<QByteArray, QList<Waiter>> m_pending;
    QList<ChannelEnded> m_channels;
    QList<int> m_freeChannels;
    quint64 m_lastSerial = 0;
};

} // namespace platform
