/*
 * Runs the QtKeychain password jobs as coroutines bounded in time, and puts a process-wide memory
 * in front of a keyring to spare it writes. KeychainSecureStore makes one job per call and awaits
 * it through BoundedJob, which resumes on the job's finished signal or on the clock's time-out,
 * whichever comes first; a time-out counts as not finished. SparingSecureStore remembers the value
 * last read or written per key, answers a write of that same value without the keyring, and
 * refuses writes after the first one that failed.
 */
#include "platform/secure_store.h"

#include "platform/clock.h"

#include <QHash>
#include <QPointer>

#include <qt6keychain/keychain.h>

#include <coroutine>
#include <memory>

namespace platform {

namespace {

struct JobResult {
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

// Resumes once the job finishes or the time-out passes, whichever comes first.
class BoundedJob {
public:
    BoundedJob(Clock& clock, QKeychain::Job* job, const KeychainSecureStore::JobStarter& start)
        : m_clock(clock), m_job(job), m_start(start)
    {
    }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        // Shared by the time-out and the finished handler so that only the first of them resumes
        // the coroutine; the later one returns without doing anything.
        auto resumed = std::make_shared<bool>(false);
        // The handler holds the same shared result that await_resume reads, rather than capturing
        // this.
        auto result = m_result;
        QPointer<Timer> timer = m_clock.singleShot(&m_clock, KeychainSecureStore::kJobTimeoutMs,
                                                   [resumed, handle] {
                                                       if (*resumed)
                                                           return;
                                                       *resumed = true;
                                                       handle.resume();
                                                   });
        // A hung job is abandoned; it deletes itself if it ever finishes.
        m_job->setAutoDelete(true);
        QObject::connect(m_job, &QKeychain::Job::finished, &m_clock,
                         [resumed, result, handle, timer](QKeychain::Job* job) {
                             if (*resumed)
                                 return;
                             *resumed = true;
                             // The time-out is not needed any more; it is reached through the
                             // QPointer in case the timer is already gone.
                             if (timer)
                                 timer->deleteLater();
                             result->finished = true;
                             result->error = job->error();
                             if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(job))
                                 result->text = read->textData();
                             handle.resume();
                         });
        // The connections above are in place before the job starts, so a job that finishes at once
        // is still caught; a given starter takes the place of start().
        if (m_start)
            m_start(*m_job);
        else
            m_job->start();
    }
    JobResult await_resume() const { return *m_result; }

private:
    Clock& m_clock;
    QKeychain::Job* m_job;
    const KeychainSecureStore::JobStarter& m_start;
    std::shared_ptr<JobResult> m_result = std::make_shared<JobResult>();
};

QCoro::Task<JobResult> runBounded(Clock& clock, QKeychain::Job* job,
                                  const KeychainSecureStore::JobStarter& start)
{
    const JobResult result = co_await BoundedJob(clock, job, start);
    co_return result;
}

} // namespace

KeychainSecureStore::KeychainSecureStore(Clock& clock, QString service, JobStarter startJob)
    : m_clock(clock), m_service(std::move(service)), m_startJob(std::move(startJob))
{
}

QCoro::Task<SecureRead> KeychainSecureStore::read(QString key)
{
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    const JobResult result = co_await runBounded(m_clock, job, m_startJob);
    SecureRead read;
    // A job that timed out is Refused, as is any error other than EntryNotFound.
    if (!result.finished)
        read.outcome = SecureRead::Outcome::Refused;
    else if (result.error == QKeychain::NoError) {
        read.outcome = SecureRead::Outcome::Found;
        read.value = result.text;
    } else if (result.error == QKeychain::EntryNotFound)
        read.outcome = SecureRead::Outcome::Missing;
    else
        read.outcome = SecureRead::Outcome::Refused;
    co_return read;
}

QCoro::Task<bool> KeychainSecureStore::write(QString key, QString value)
{
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(value);
    const JobResult result = co_await runBounded(m_clock, job, m_startJob);
    co_return result.finished && result.error == QKeychain::NoError;
}

QCoro::Task<bool> KeychainSecureStore::remove(QString key)
{
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    const JobResult result = co_await runBounded(m_clock, job, m_startJob);
    // Removing an entry that is absent counts as success.
    co_return result.finished &&
        (result.error == QKeychain::NoError || result.error == QKeychain::EntryNotFound);
}

struct SparingSecureStore::Memory {
    // What the keyring holds, as far as this process knows.
    QHash<QString, QString> known;
    bool writesRefused = false;
    // Removals begun so far: a job that was in flight across one no longer knows what is held.
    quint64 removals = 0;
};

SparingSecureStore::SparingSecureStore(std::unique_ptr<SecureStore> keyring)
    : m_keyring(std::move(keyring)), m_memory(std::make_shared<Memory>())
{
}

SparingSecureStore::~SparingSecureStore() = default;

QCoro::Task<SecureRead> SparingSecureStore::read(QString key)
{
    // Each call holds its own reference, so the memory outlives the store while the keyring call
    // is still awaited.
    const std::shared_ptr<Memory> memory = m_memory;
    const quint64 removals = memory->removals;
    QCoro::Task<SecureRead> pending = m_keyring->read(key);
    const SecureRead result = co_await std::move(pending);
    // Example: a read begins with removals at 2, and a remove runs while it waits and makes it 3;
    // the value read may predate that removal, so the key is forgotten rather than remembered. A
    // read that finds nothing also forgets the key.
    if (result.found() && memory->removals == removals)
        memory->known.insert(key, result.value);
    else
        memory->known.remove(key);
    co_return result;
}

QCoro::Task<bool> SparingSecureStore::write(QString key, QString value)
{
    const std::shared_ptr<Memory> memory = m_memory;
    const auto known = memory->known.constFind(key);
    // The keyring already holds this value as far as the memory knows, so nothing is written and
    // the write is reported as stored.
    if (known != memory->known.cend() && *known == value)
        co_return true;
    // After one refused write, every later write that would change a value fails at once without
    // asking the keyring.
    if (memory->writesRefused)
        co_return false;
    const quint64 removals = memory->removals;
    QCoro::Task<bool> pending = m_keyring->write(key, value);
    const bool stored = co_await std::move(pending);
    if (stored && memory->removals == removals)
        memory->known.insert(key, value);
    else
        memory->known.remove(key);
    if (!stored)
        memory->writesRefused = true;
    co_return stored;
}

QCoro::Task<bool> SparingSecureStore::remove(QString key)
{
    // Counted and forgotten before the keyring is called, so reads and writes still in flight see
    // the removal when they finish.
    ++m_memory->removals;
    m_memory->known.remove(key);
    QCoro::Task<bool> pending = m_keyring->remove(key);
    const bool removed = co_await std::move(pending);
    co_return removed;
}

} // namespace platform
