#include "platform/audio_player.h"

#include "platform/http_client.h"
#include "platform/sound_files.h"

#include <QAudioOutput>
#include <QBuffer>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <glib.h>

namespace platform {

namespace {

bool isNetworkSource(const QString& source)
{
    return source.startsWith(u"http://", Qt::CaseInsensitive) ||
           source.startsWith(u"https://", Qt::CaseInsensitive);
}

// GStreamer runs the pipelines' streaming tasks and state changes on GLib's shared thread pool,
// which keeps two idle threads and ends the others, and every idle one after 15 s: the effects of a
// spin, playing together, then start threads anew each time. Idle threads are kept instead; they
// never outnumber the most that ran at once.
void keepIdleStreamingThreads()
{
    g_thread_pool_set_max_unused_threads(-1);
    g_thread_pool_set_max_idle_time(0);
}

class MediaAudioPlayer final : public AudioPlayer {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MediaAudioPlayer)
public:
    MediaAudioPlayer(HttpClient& http, SoundFiles& files, QObject* parent)
        : AudioPlayer(parent), m_http(http), m_files(files)
    {
    }

    // GStreamer's player, destroyed with a source still set, tears its pipeline down from inside
    // its own destructor and can reach freed memory: the pipeline goes first, with the player whole.
    ~MediaAudioPlayer() override
    {
        if (!m_player)
            return;
        m_player->stop();
        m_player->setSource(QUrl());
    }

    void setSource(const QString& source) override
    {
        // As QMediaPlayer does: the same source again only stops; a failed fetch is tried anew.
        if (source == m_source && !m_fetchFailed) {
            stop();
            return;
        }
        m_source = source;
        ++m_generation;
        // The previous source's download, if any, ends here.
        delete m_fetchTicket.data();
        m_fetching = false;
        m_fetchFailed = false;
        m_playWhenFetched = false;
        if (m_player)
            m_player->setSource(QUrl());
        m_buffer.close();
        m_buffer.setData(QByteArray());
        if (isNetworkSource(source)) {
            m_fetching = true;
            m_fetchTicket = new QObject(this);
            fetch(source, m_generation);
        } else if (source.startsWith(u":/")) {
            player().setSource(QUrl(QStringLiteral("qrc") + source));
        } else if (!source.isEmpty()) {
            player().setSource(QUrl(source));
        }
    }
    QString source() const override { return m_source; }
    void play() override
    {
        if (m_fetching)
            m_playWhenFetched = true;
        else if (m_player)
            m_player->play();
    }
    void pause() override
    {
        m_playWhenFetched = false;
        if (m_player)
            m_player->pause();
    }
    void stop() override
    {
        m_playWhenFetched = false;
        if (m_player)
            m_player->stop();
    }
    void setLooping(bool looping) override
    {
        m_loops = looping ? QMediaPlayer::Infinite : 1;
        if (m_player)
            m_player->setLoops(m_loops);
    }
    void setVolume(double volume) override
    {
        m_volume = static_cast<float>(volume);
        if (m_output)
            m_output->setVolume(m_volume);
    }
    bool isPlaying() const override
    {
        return m_playWhenFetched || (m_player && m_player->playbackState() == QMediaPlayer::PlayingState);
    }

private:
    // Made with the first sound: from its construction on a player's pipeline has its bus watched
    // by the event loop, which polls it at every wake-up, and most of a game's effect players
    // never get a sound.
    QMediaPlayer& player()
    {
        if (m_player)
            return *m_player;
        m_player = std::make_unique<QMediaPlayer>(this);
        m_output = std::make_unique<QAudioOutput>(this);
        m_player->setAudioOutput(m_output.get());
        m_player->setLoops(m_loops);
        m_output->setVolume(m_volume);
        connect(m_player.get(), &QMediaPlayer::errorOccurred, this,
                [this](QMediaPlayer::Error, const QString& text) { Q_EMIT errorOccurred(text); });
        connect(m_player.get(), &QMediaPlayer::playbackStateChanged, this,
                [this](QMediaPlayer::PlaybackState state) {
                    Q_EMIT playingChanged(state == QMediaPlayer::PlayingState);
                });
        connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia)
                Q_EMIT finished();
        });
        return *m_player;
    }

    // Streaming from the address would fetch the sound again on every loop.
    QCoro::Task<> fetch(QString url, int generation)
    {
        const QPointer<MediaAudioPlayer> self(this);
        HttpRequest request;
        request.url = QUrl(url);
        // A player destroyed or given another source abandons the download.
        request.cancelWith = m_fetchTicket;
        const HttpResponse response = co_await m_http.send(std::move(request));
        if (!self || generation != m_generation)
            co_return;
        delete m_fetchTicket.data();
        m_fetching = false;
        QString error = response.error;
        if (error.isEmpty() && (response.status < 200 || response.status >= 300))
            error = QStringLiteral("HTTP status %1").arg(response.status);
        if (!error.isEmpty()) {
            m_fetchFailed = true;
            m_playWhenFetched = false;
            Q_EMIT errorOccurred(error);
            co_return;
        }
        // Without a file (no room in the temporary folder) the bytes play from memory.
        const QString file = m_files.fileFor(response.body);
        if (!file.isEmpty()) {
            player().setSource(QUrl::fromLocalFile(file));
        } else {
            m_buffer.setData(response.body);
            m_buffer.open(QIODevice::ReadOnly);
            // The address tells the player the type of the bytes.
            player().setSourceDevice(&m_buffer, QUrl(url));
        }
        if (std::exchange(m_playWhenFetched, false))
            m_player->play();
    }

    HttpClient& m_http;
    SoundFiles& m_files;
    // Declared before the player, which reads it until the player is gone. The player and its
    // output are children let go by their pointers, in this order, before the object's children.
    QBuffer m_buffer;
    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QAudioOutput> m_output;
    int m_loops = 1;
    float m_volume = 1.0f;
    QString m_source;
    int m_generation = 0;
    // Lives while the current source downloads.
    QPointer<QObject> m_fetchTicket;
    bool m_fetching = false;
    bool m_fetchFailed = false;
    bool m_playWhenFetched = false;
};

} // namespace

MediaAudioPlayerFactory::MediaAudioPlayerFactory(HttpClient& http)
    : m_http(http), m_files(std::make_unique<SoundFiles>())
{
    keepIdleStreamingThreads();
}

MediaAudioPlayerFactory::MediaAudioPlayerFactory(std::unique_ptr<HttpClient> ownHttp)
    : m_ownHttp(std::move(ownHttp)), m_http(*m_ownHttp), m_files(std::make_unique<SoundFiles>())
{
    keepIdleStreamingThreads();
}

MediaAudioPlayerFactory::~MediaAudioPlayerFactory() = default;

AudioPlayer* MediaAudioPlayerFactory::create(QObject* parent)
{
    return new MediaAudioPlayer(m_http, *m_files, parent);
}

} // namespace platform

#include "audio_player.moc"
