#include "platform/audio_player.h"

#include "platform/http_client.h"

#include "platform/media_pipeline.h"

#include <QPointer>
#include <QUrl>

#include <QCoro/QCoroTask>

namespace platform {

namespace {

bool isNetworkSource(const QString& source)
{
    return source.startsWith(u"http://", Qt::CaseInsensitive) ||
           source.startsWith(u"https://", Qt::CaseInsensitive);
}

class MediaAudioPlayer final : public AudioPlayer {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MediaAudioPlayer)
public:
    MediaAudioPlayer(HttpClient& http, QObject* parent) : AudioPlayer(parent), m_http(http)
    {
        MediaPipeline::Events events;
        events.error = [this](const QString& text) { Q_EMIT errorOccurred(text); };
        events.playing = [this](bool playing) { Q_EMIT playingChanged(playing); };
        events.finished = [this] { Q_EMIT finished(); };
        m_pipeline = createMediaPipeline(std::move(events), &m_unavailable);
    }

    // The pipeline stops and clears its source while this player is still whole.
    ~MediaAudioPlayer() override { m_pipeline.reset(); }

    void setSource(const QString& source) override
    {
        // As QMediaPlayer does: the same source again only stops; a failed fetch is tried anew.
        if (source == m_source && !m_fetchFailed) {
            stop();
            return;
        }
        m_source = source;
        ++m_generation;
        m_fetching = false;
        m_fetchFailed = false;
        m_playWhenFetched = false;
        if (!m_pipeline) {
            reportUnavailable();
            return;
        }
        m_pipeline->setSource(QUrl());
        if (isNetworkSource(source)) {
            m_fetching = true;
            fetch(source, m_generation);
        } else if (source.startsWith(u":/")) {
            m_pipeline->setSource(QUrl(QStringLiteral("qrc") + source));
        } else {
            m_pipeline->setSource(QUrl(source));
        }
    }
    QString source() const override { return m_source; }
    void play() override
    {
        if (m_fetching)
            m_playWhenFetched = true;
        else if (m_pipeline)
            m_pipeline->play();
    }
    void pause() override
    {
        m_playWhenFetched = false;
        if (m_pipeline)
            m_pipeline->pause();
    }
    void stop() override
    {
        m_playWhenFetched = false;
        if (m_pipeline)
            m_pipeline->stop();
    }
    void setLooping(bool looping) override
    {
        if (m_pipeline)
            m_pipeline->setLooping(looping);
    }
    void setVolume(double volume) override
    {
        if (m_pipeline)
            m_pipeline->setVolume(volume);
    }
    bool isPlaying() const override { return m_playWhenFetched || (m_pipeline && m_pipeline->isPlaying()); }

private:
    // Without the media library every source fails as a sound the framework cannot play would.
    void reportUnavailable()
    {
        QMetaObject::invokeMethod(
            this, [this, text = m_unavailable] { Q_EMIT errorOccurred(text); }, Qt::QueuedConnection);
    }

    // Streaming from the address would fetch the sound again on every loop.
    QCoro::Task<> fetch(QString url, int generation)
    {
        const QPointer<MediaAudioPlayer> self(this);
        HttpRequest request;
        request.url = QUrl(url);
        const HttpResponse response = co_await m_http.send(std::move(request));
        if (!self || generation != m_generation)
            co_return;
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
        // The address tells the framework the type of the bytes.
        m_pipeline->setSourceBytes(response.body, QUrl(url));
        if (std::exchange(m_playWhenFetched, false))
            m_pipeline->play();
    }

    HttpClient& m_http;
    QString m_unavailable;
    std::unique_ptr<MediaPipeline> m_pipeline;
    QString m_source;
    int m_generation = 0;
    bool m_fetching = false;
    bool m_fetchFailed = false;
    bool m_playWhenFetched = false;
};

} // namespace

MediaAudioPlayerFactory::MediaAudioPlayerFactory(HttpClient& http) : m_http(http)
{
}

MediaAudioPlayerFactory::MediaAudioPlayerFactory(std::unique_ptr<HttpClient> ownHttp)
    : m_ownHttp(std::move(ownHttp)), m_http(*m_ownHttp)
{
}

MediaAudioPlayerFactory::~MediaAudioPlayerFactory() = default;

AudioPlayer* MediaAudioPlayerFactory::create(QObject* parent)
{
    return new MediaAudioPlayer(m_http, parent);
}

} // namespace platform

#include "audio_player.moc"
