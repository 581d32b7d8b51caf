#include "platform/secure_store.h"

#include "platform/clock.h"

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
        auto resumed = std::make_shared<bool>(false);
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
                             if (timer)
                                 timer->deleteLater();
                             result->finished = true;
                             result->error = job->error();
                             if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(job))
                                 result->text = read->textData();
                             handle.resume();
                         });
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
    co_return result.finished &&
        (result.error == QKeychain::NoError || result.error == QKeychain::EntryNotFound);
}

} // namespace platform
