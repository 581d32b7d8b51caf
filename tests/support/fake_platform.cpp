/*
 * Test doubles for platform services. FakeSecureStore logs each operation, waits on the virtual
 * clock, then answers from an in-memory map unless told to refuse. FakeAudioPlayer logs each call
 * and signals only actual changes of its playing state. FakeAudioFactory keeps every player it
 * makes, so tests can reach them.
 */
#include "fake_platform.h"

#include "virtual_clock.h"

QCoro::Task<platform::SecureRead> FakeSecureStore::read(QString key)
{
    // Logged before the wait, so operations lists a call even while it is still pending.
    operations.append(QStringLiteral("read ") + key);
    const bool answered = co_await m_waits.sleep(delayMs);
    platform::SecureRead result;
    // A wait cut short is reported as Refused, the same as a refused read.
    if (!answered || refuseReads)
        result.outcome = platform::SecureRead::Outcome::Refused;
    else if (values.contains(key)) {
        result.outcome = platform::SecureRead::Outcome::Found;
        result.value = values.value(key);
    } else
        result.outcome = platform::SecureRead::Outcome::Missing;
    co_return result;
}

QCoro::Task<bool> FakeSecureStore::write(QString key, QString value)
{
    operations.append(QStringLiteral("write ") + key);
    const bool answered = co_await m_waits.sleep(delayMs);
    if (!answered || refuseWrites)
        co_return false;
    values.insert(key, value);
    co_return true;
}

QCoro::Task<bool> FakeSecureStore::remove(QString key)
{
    operations.append(QStringLiteral("delete ") + key);
    // A removeDelayMs below 0 means the delete uses delayMs.
    const bool answered = co_await m_waits.sleep(removeDelayMs < 0 ? delayMs : removeDelayMs);
    if (!answered || refuseDeletes)
        co_return false;
    values.remove(key);
    co_return true;
}

bool CapturingLog::hasLineStartingWith(const QString& prefix) const
{
    return countStartingWith(prefix) > 0;
}

int CapturingLog::countStartingWith(const QString& prefix) const
{
    int count = 0;
    for (const QString& line : lines) {
        if (line.startsWith(prefix))
            ++count;
    }
    return count;
}

void FakeAudioPlayer::play()
{
    events.append(QStringLiteral("play"));
    // Every call is logged, but playingChanged is sent only when the state flips, so a second
    // play() in a row sends no signal.
    if (!playing) {
        playing = true;
        Q_EMIT playingChanged(true);
    }
}

void FakeAudioPlayer::pause()
{
    events.append(QStringLiteral("pause"));
    if (playing) {
        playing = false;
        Q_EMIT playingChanged(false);
    }
}

void FakeAudioPlayer::stop()
{
    events.append(QStringLiteral("stop"));
    if (playing) {
        playing = false;
        Q_EMIT playingChanged(false);
    }
}

void FakeAudioPlayer::finish()
{
    // Unlike stop(), this sends playingChanged even when the player was already stopped, then
    // sends finished.
    playing = false;
    Q_EMIT playingChanged(false);
    Q_EMIT finished();
}

platform::AudioPlayer* FakeAudioFactory::create(QObject* parent)
{
    auto* player = new FakeAudioPlayer(parent);
    // The factory keeps each created player in players; the player is parented to the given
    // parent.
    players.append(player);
    return player;
}
