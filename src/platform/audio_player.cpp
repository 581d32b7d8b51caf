#include "platform/audio_player.h"

#include "platform/game_mixer.h"
#include "platform/http_client.h"

#include <QFile>
#include <QPointer>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <algorithm>

namespace platform {

namespace {

bool isNetworkSource(const QString& source)
{
    return source.startsWith(u"http://", Qt::CaseInsensitive) ||
           source.startsWith(u"https://", Qt::CaseInsensitive);
}

// A packaged sound's resource path, or empty for any other source.
QString resourcePath(const QString& source)
{
    if (source.startsWith(u":/"))
        return source;
    if (source.startsWith(u"qrc:/"))
        return source.mid(3);
    return {};
}

class MixerAudioPlayer final : public AudioPlayer {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MixerAudioPlayer)
public:
    MixerAudioPlayer(HttpClient& http, std::shared_ptr<GameMixer> mixer, QObject* parent)
        : AudioPlayer(parent), m_http(http), m_mixer(std::move(mixer))
    {
    }

    // The channel stops before the player goes: nothing of a play reaches it afterwards.
    ~MixerAudioPlayer() override
    {
        if (m_channel >= 0)
            m_mixer->releaseChannel(m_channel);
    }

    void setSource(const QString& source) override
    {
        // As a media player does: the same source again only stops; a failed fetch is tried anew.
        if (source == m_source && !m_fetchFailed) {
            stop();
            return;
        }
        stop();
        m_source = source;
        ++m_generation;
        // The previous source's download or decode, if any, ends here.
        delete m_loadTicket.data();
        m_loading = false;
        m_fetchFailed = false;
        m_sound.reset();
        if (source.isEmpty())
            return;
        m_loading = true;
        m_loadTicket = new QObject(this);
        if (isNetworkSource(source)) {
            fetch(source, m_generation);
        } else if (const QString path = resourcePath(source); !path.isEmpty()) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                decode(file.readAll(), m_generation);
            else
                fail(QStringLiteral("No packaged sound ") + path, m_generation);
        } else {
            fail(QStringLiteral("Unsupported audio source ") + source, m_generation);
        }
    }
    QString source() const override { return m_source; }
    void play() override
    {
        if (m_loading) {
            m_playWhenReady = true;
        } else if (m_serial != 0 && m_paused) {
            m_mixer->resume(m_channel);
            m_paused = false;
            Q_EMIT playingChanged(true);
        } else if (m_serial == 0 && m_sound) {
            start();
        }
    }
    void pause() override
    {
        m_playWhenReady = false;
        if (m_serial == 0 || m_paused)
            return;
        m_mixer->pause(m_channel);
        m_paused = true;
        Q_EMIT playingChanged(false);
    }
    void stop() override
    {
        m_playWhenReady = false;
        if (m_serial == 0)
            return;
        m_mixer->halt(m_channel);
        m_serial = 0;
        if (!std::exchange(m_paused, false))
            Q_EMIT playingChanged(false);
    }
    // Takes effect at the next start, as every caller sets it between a stop and a play.
    void setLooping(bool looping) override { m_looping = looping; }
    void setVolume(double volume) override
    {
        m_volume = std::clamp(volume, 0.0, 1.0);
        if (m_channel >= 0)
            m_mixer->setVolume(m_channel, m_volume);
    }
    bool isPlaying() const override { return m_playWhenReady || (m_serial != 0 && !m_paused); }

private:
    // Streaming from the address would fetch the sound again on every loop.
    QCoro::Task<> fetch(QString url, int generation)
    {
        const QPointer<MixerAudioPlayer> self(this);
        HttpRequest request;
        request.url = QUrl(url);
        // A player destroyed or given another source abandons the download.
        request.cancelWith = m_loadTicket;
        const HttpResponse response = co_await m_http.send(std::move(request));
        if (!self || generation != m_generation)
            co_return;
        QString error = response.error;
        if (error.isEmpty() && (response.status < 200 || response.status >= 300))
            error = QStringLiteral("HTTP status %1").arg(response.status);
        if (!error.isEmpty()) {
            m_fetchFailed = true;
            fail(error, generation);
            co_return;
        }
        decode(response.body, generation);
    }

    void decode(const QByteArray& bytes, int generation)
    {
        m_mixer->decode(bytes, m_loadTicket, [this, generation](const MixerDecoded& decoded) {
            if (generation != m_generation)
                return;
            if (!decoded.sound) {
                fail(decoded.error, generation);
                return;
            }
            delete m_loadTicket.data();
            m_loading = false;
            m_sound = decoded.sound;
            if (std::exchange(m_playWhenReady, false))
                start();
        });
    }

    // Reported once, and always after the call that set the source has returned.
    void fail(const QString& error, int generation)
    {
        delete m_loadTicket.data();
        m_loading = false;
        m_playWhenReady = false;
        QMetaObject::invokeMethod(
            this,
            [this, error, generation] {
                if (generation == m_generation)
                    Q_EMIT errorOccurred(error);
            },
            Qt::QueuedConnection);
    }

    void start()
    {
        if (m_channel < 0) {
            const QPointer<MixerAudioPlayer> self(this);
            m_channel = m_mixer->takeChannel([self](quint64 serial) {
                if (self)
                    self->ended(serial);
            });
        }
        QString error = QStringLiteral("No free mixer channel");
        const quint64 serial =
            m_channel >= 0 ? m_mixer->start(m_channel, *m_sound, m_looping, m_volume, &error) : 0;
        if (serial == 0) {
            fail(error, m_generation);
            return;
        }
        m_serial = serial;
        m_paused = false;
        Q_EMIT playingChanged(true);
    }

    void ended(quint64 serial)
    {
        if (serial == 0 || serial != m_serial)
            return;
        m_serial = 0;
        m_paused = false;
        Q_EMIT playingChanged(false);
        Q_EMIT finished();
    }

    HttpClient& m_http;
    // Declared before the sound, which it must outlive.
    const std::shared_ptr<GameMixer> m_mixer;
    std::shared_ptr<const MixerSound> m_sound;
    int m_channel = -1;
    // The play the channel runs for this player; 0 when stopped or run out.
    quint64 m_serial = 0;
    bool m_paused = false;
    bool m_looping = false;
    double m_volume = 1.0;
    QString m_source;
    int m_generation = 0;
    // Lives while the current source downloads or decodes.
    QPointer<QObject> m_loadTicket;
    bool m_loading = false;
    bool m_fetchFailed = false;
    bool m_playWhenReady = false;
};

} // namespace

MixerAudioPlayerFactory::MixerAudioPlayerFactory(HttpClient& http) : m_http(http), m_mixer(GameMixer::acquire()) {}

MixerAudioPlayerFactory::MixerAudioPlayerFactory(std::unique_ptr<HttpClient> ownHttp)
    : m_ownHttp(std::move(ownHttp)), m_http(*m_ownHttp), m_mixer(GameMixer::acquire())
{
}

MixerAudioPlayerFactory::~MixerAudioPlayerFactory() = default;

AudioPlayer* MixerAudioPlayerFactory::create(QObject* parent)
{
    return new MixerAudioPlayer(m_http, m_mixer, parent);
}

} // namespace platform

#include "audio_player.moc"
