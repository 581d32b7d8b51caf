#pragma once

#include "fake_waits.h"

#include "platform/audio_player.h"
#include "platform/font_loader.h"
#include "platform/image_cache.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"
#include "platform/url_launcher.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

class VirtualClock;

// A secure store in memory that can be told to refuse reads, writes or deletes.
// Every job suspends for delayMs on the virtual clock, as a real keyring job does.
class FakeSecureStore final : public platform::SecureStore {
public:
    explicit FakeSecureStore(VirtualClock& clock) : m_waits(clock) {}

    QCoro::Task<platform::SecureRead> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

    QHash<QString, QString> values;
    bool refuseReads = false;
    bool refuseWrites = false;
    bool refuseDeletes = false;
    // "read k", "write k", "delete k" in order.
    QStringList operations;
    int delayMs = 0;
    // A keyring may delete slower than it reads; -1 deletes after delayMs.
    int removeDelayMs = -1;

private:
    // A call still waiting when the store goes is refused.
    FakeWaits m_waits;
};

class MemoryPreferences final : public platform::Preferences {
public:
    QVariant value(const QString& key) const override { return values.value(key); }
    bool contains(const QString& key) const override { return values.contains(key); }
    void setValue(const QString& key, const QVariant& value) override { values.insert(key, value); }
    void remove(const QString& key) override
    {
        values.remove(key);
        removed.append(key);
    }

    QVariantMap values;
    QStringList removed;
};

class CapturingLog final : public platform::Log {
public:
    void write(const QString& line) override { lines.append(line); }
    bool hasLineStartingWith(const QString& prefix) const;
    int countStartingWith(const QString& prefix) const;

    QStringList lines;
};

class FakeFontLoader final : public platform::FontLoader {
public:
    QString registerBundledFonts() override
    {
        ++bundledCalls;
        return QString::fromLatin1(platform::kBurmeseFamily);
    }
    bool loadFromBytes(const QByteArray& bytes, const QString& alias) override
    {
        loaded.append({alias, bytes});
        return acceptFonts;
    }

    int bundledCalls = 0;
    bool acceptFonts = true;
    QList<std::pair<QString, QByteArray>> loaded;
};

class FakeAudioPlayer final : public platform::AudioPlayer {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FakeAudioPlayer)
public:
    using platform::AudioPlayer::AudioPlayer;

    void setSource(const QString& source) override
    {
        m_source = source;
        events.append(QStringLiteral("source ") + source);
    }
    QString source() const override { return m_source; }
    void play() override;
    void pause() override;
    void stop() override;
    void setLooping(bool looping) override
    {
        this->looping = looping;
        events.append(looping ? QStringLiteral("loop on") : QStringLiteral("loop off"));
    }
    void setVolume(double volume) override
    {
        this->volume = volume;
        events.append(QStringLiteral("volume %1").arg(volume));
    }
    bool isPlaying() const override { return playing; }

    // Lets a test fail the next play as the real player would, asynchronously.
    void failWith(const QString& text) { Q_EMIT errorOccurred(text); }
    void finish();

    QStringList events;
    bool playing = false;
    bool looping = false;
    double volume = 1.0;

private:
    QString m_source;
};

class FakeAudioFactory final : public platform::AudioPlayerFactory {
public:
    platform::AudioPlayer* create(QObject* parent) override;

    // Every player created, in order; destroyed ones become null.
    QList<QPointer<FakeAudioPlayer>> players;
};

class FakeUrlLauncher final : public platform::UrlLauncher {
public:
    bool open(const QUrl& url) override
    {
        if (!isAllowedScheme(url))
            return false;
        opened.append(url);
        return succeed;
    }

    QList<QUrl> opened;
    bool succeed = true;
};

class FakeClipboard final : public platform::Clipboard {
public:
    void setText(const QString& text) override { value = text; }
    QString text() const override { return value; }

    QString value;
};
