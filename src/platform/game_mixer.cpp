#include "platform/game_mixer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEvent>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_mixer.h>

namespace platform {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
// 23 ms a mix: short enough for a tap's sound, few enough wake-ups at rest.
constexpr int kChunkFrames = 1024;
constexpr int kMaxChannels = 256;
constexpr int kChannelStep = 16;
// Sounds no player holds any more stay decoded up to this much, so a game opened again or a pool
// player given back an effect does not decode it anew (a 30 s music is about 5.3 MB).
constexpr qint64 kRecentBytes = 32LL * 1024 * 1024;
constexpr int kMaxRefused = 256;

// The serial of the play each channel runs; 0 when it runs none or was halted. The audio thread
// takes it when a play runs out, so a halt (which zeroes it first) never reads as an end.
std::atomic<quint64> g_playing[kMaxChannels];

std::mutex g_eventsMutex;
QObject* g_events = nullptr;

const QEvent::Type kChannelEndedEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class ChannelEndedEvent final : public QEvent {
public:
    ChannelEndedEvent(int channel, quint64 serial) : QEvent(kChannelEndedEvent), channel(channel), serial(serial) {}
    const int channel;
    const quint64 serial;
};

// Called by SDL_mixer with its audio lock held: on the audio thread when a play runs out, on the
// caller's thread when one is cut. It only hands the end over to the mixer's thread.
void SDLCALL onChannelFinished(int channel)
{
    if (channel < 0 || channel >= kMaxChannels)
        return;
    const quint64 serial = g_playing[channel].exchange(0);
    if (serial == 0)
        return;
    const std::lock_guard lock(g_eventsMutex);
    if (g_events)
        QCoreApplication::postEvent(g_events, new ChannelEndedEvent(channel, serial));
}

int mixVolume(double volume)
{
    return int(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME));
}

QString sdlError()
{
    return QString::fromUtf8(SDL_GetError());
}

// The worker's own state: the output opens on it, and every decode after reads how that went.
struct Output {
    bool open = false;
    QString error;
};

QString openDevice()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return sdlError();
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kOutputChannels, kChunkFrames, nullptr, 0) != 0) {
        const QString error = sdlError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return error;
    }
    return {};
}

Output openOutput()
{
    // SDL would otherwise take SIGTERM and SIGINT from the process's own handlers.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    QString error = openDevice();
    if (!error.isEmpty()) {
        // No sound device: the silent output plays in real time, so sounds still end and loop.
        // Over SDL_AUDIODRIVER too, which may name a driver that failed.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        error = openDevice();
    }
    if (!error.isEmpty())
        return {false, QStringLiteral("No audio output: ") + error};
    Mix_Init(MIX_INIT_MP3);
    Mix_ChannelFinished(onChannelFinished);
    return {true, {}};
}

MixerDecoded decodeBytes(const Output& output, const QByteArray& bytes)
{
    if (!output.open)
        return {{}, output.error};
    if (bytes.isEmpty())
        return {{}, QStringLiteral("Empty sound")};
    SDL_RWops* source = SDL_RWFromConstMem(bytes.constData(), int(bytes.size()));
    if (!source)
        return {{}, sdlError()};
    Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 1);
    if (!chunk)
        return {{}, sdlError()};
    return {std::make_shared<const MixerSound>(chunk), {}};
}

Output& workerOutput()
{
    static Output output;
    return output;
}

} // namespace

class GameMixer::Events final : public QObject {
public:
    explicit Events(GameMixer& mixer) : m_mixer(mixer) {}

    bool event(QEvent* event) override
    {
        if (event->type() != kChannelEndedEvent)
            return QObject::event(event);
        const auto* ended = static_cast<const ChannelEndedEvent*>(event);
        m_mixer.channelEnded(ended->channel, ended->serial);
        return true;
    }

private:
    GameMixer& m_mixer;
};

MixerSound::~MixerSound()
{
    Mix_FreeChunk(m_chunk);
}

qint64 MixerSound::bytes() const
{
    return qint64(m_chunk->alen);
}

std::shared_ptr<GameMixer> GameMixer::acquire()
{
    static std::weak_ptr<GameMixer> current;
    if (std::shared_ptr<GameMixer> held = current.lock())
        return held;
    std::shared_ptr<GameMixer> made(new GameMixer);
    current = made;
    return made;
}

GameMixer::GameMixer() : m_events(new Events(*this))
{
    // One thread for the process's life: decodes run one after another, and none is made later.
    m_worker.setMaxThreadCount(1);
    m_worker.setExpiryTimeout(-1);
    {
        const std::lock_guard lock(g_eventsMutex);
        g_events = m_events;
    }
    // Opened at once, so the first sound waits for no device.
    m_worker.start([] { workerOutput() = openOutput(); });
}

GameMixer::~GameMixer()
{
    // SDL keeps an error buffer for each thread that calls it, freed only at its own threads' ends.
    m_worker.start([] { SDL_TLSCleanup(); });
    m_worker.waitForDone();
    {
        const std::lock_guard lock(g_eventsMutex);
        g_events = nullptr;
    }
    // Decodes handed over and not yet taken free their sounds here, while the output is open.
    delete m_events;
    m_pending.clear();
    m_recent.clear();
    m_live.clear();
    if (workerOutput().open) {
        Mix_ChannelFinished(nullptr);
        Mix_CloseAudio();
    }
    workerOutput() = {};
    Mix_Quit();
    SDL_Quit();
    SDL_TLSCleanup();
}

void GameMixer::decode(const QByteArray& bytes, QObject* context, DecodeDone done)
{
    const QByteArray key = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    if (const std::shared_ptr<const MixerSound> sound = m_live.value(key).lock()) {
        remember(key, sound);
        done({sound, {}});
        return;
    }
    if (const auto refused = m_refused.constFind(key); refused != m_refused.constEnd()) {
        done({{}, *refused});
        return;
    }
    QList<Waiter>& waiters = m_pending[key];
    waiters.append({context, std::move(done)});
    if (waiters.size() > 1)
        return;
    m_worker.start([this, key, bytes] {
        const MixerDecoded decoded = decodeBytes(workerOutput(), bytes);
        // m_events outlives every job: the destructor waits for them first.
        QMetaObject::invokeMethod(
            m_events, [this, key, decoded] { finishDecode(key, decoded); }, Qt::QueuedConnection);
    });
}

void GameMixer::finishDecode(const QByteArray& key, const MixerDecoded& decoded)
{
    if (decoded.sound) {
        remember(key, decoded.sound);
    } else {
        if (m_refused.size() >= kMaxRefused)
            m_refused.clear();
        m_refused.insert(key, decoded.error);
    }
    const QList<Waiter> waiters = m_pending.take(key);
    for (const Waiter& waiter : waiters) {
        if (waiter.context)
            waiter.done(decoded);
    }
}

void GameMixer::remember(const QByteArray& key, const std::shared_ptr<const MixerSound>& sound)
{
    const auto kept = std::find(m_recent.begin(), m_recent.end(), sound);
    if (kept != m_recent.end()) {
        m_recent.splice(m_recent.begin(), m_recent, kept);
        return;
    }
    for (auto entry = m_live.begin(); entry != m_live.end();)
        entry = entry->expired() ? m_live.erase(entry) : std::next(entry);
    m_live.insert(key, sound);
    m_recent.push_front(sound);
    m_recentBytes += sound->bytes();
    while (m_recentBytes > kRecentBytes && m_recent.size() > 1) {
        m_recentBytes -= m_recent.back()->bytes();
        m_recent.pop_back();
    }
}

int GameMixer::takeChannel(ChannelEnded ended)
{
    if (m_freeChannels.isEmpty()) {
        const int count = int(m_channels.size());
        const int grown = std::min(count + kChannelStep, kMaxChannels);
        if (grown == count || Mix_AllocateChannels(grown) != grown)
            return -1;
        for (int channel = count; channel < grown; ++channel) {
            m_channels.append(ChannelEnded());
            m_freeChannels.append(channel);
        }
    }
    const int channel = m_freeChannels.takeFirst();
    m_channels[channel] = std::move(ended);
    return channel;
}

void GameMixer::releaseChannel(int channel)
{
    halt(channel);
    m_channels[channel] = {};
    m_freeChannels.append(channel);
}

quint64 GameMixer::start(int channel, const MixerSound& sound, bool looping, double volume, QString* error)
{
    halt(channel);
    Mix_Volume(channel, mixVolume(volume));
    const quint64 serial = ++m_lastSerial;
    // Set before the play begins: a short sound may run out before Mix_PlayChannel returns.
    g_playing[channel].store(serial);
    if (Mix_PlayChannel(channel, sound.chunk(), looping ? -1 : 0) < 0) {
        g_playing[channel].store(0);
        *error = sdlError();
        return 0;
    }
    return serial;
}

void GameMixer::halt(int channel)
{
    g_playing[channel].store(0);
    Mix_HaltChannel(channel);
}

void GameMixer::pause(int channel)
{
    Mix_Pause(channel);
}

void GameMixer::resume(int channel)
{
    Mix_Resume(channel);
}

void GameMixer::setVolume(int channel, double volume)
{
    Mix_Volume(channel, mixVolume(volume));
}

void GameMixer::channelEnded(int channel, quint64 serial)
{
    if (channel < 0 || channel >= int(m_channels.size()) || !m_channels.at(channel))
        return;
    // A copy: the player told may release its channel from inside.
    const ChannelEnded ended = m_channels.at(channel);
    ended(serial);
}

} // namespace platform
