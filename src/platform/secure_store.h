#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace QKeychain {
class Job;
}

namespace platform {

struct SecureRead {
    enum class Outcome { Found, Missing, Refused };
    Outcome outcome = Outcome::Refused;
    QString value;

    bool found() const { return outcome == Outcome::Found; }
};

// The platform's protected key-value store. Every failure, a hang included, is a refusal;
// there is deliberately no plain-file fallback.
class SecureStore {
public:
    virtual ~SecureStore() = default;
    virtual QCoro::Task<SecureRead> read(QString key) = 0;
    // true when the value was stored.
    virtual QCoro::Task<bool> write(QString key, QString value) = 0;
    // true when the key is gone afterwards (a key that was never there counts as removed).
    virtual QCoro::Task<bool> remove(QString key) = 0;
};

class Clock;

// QtKeychain, each job bounded by its own time-out because a locked keyring can hang on a prompt.
class KeychainSecureStore final : public SecureStore {
public:
    static constexpr int kJobTimeoutMs = 3000;
    // Starts a job; empty starts it on the keyring. Tests hand in one that never lets the job
    // finish, as a keyring waiting on its password prompt does not.
    using JobStarter = std::function<void(QKeychain::Job&)>;

    KeychainSecureStore(Clock& clock, QString service, JobStarter startJob = {});
    KeychainSecureStore(const KeychainSecureStore&) = delete;
    KeychainSecureStore& operator=(const KeychainSecureStore&) = delete;

    QCoro::Task<SecureRead> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

private:
    Clock& m_clock;
    QString m_service;
    JobStarter m_startJob;
};

// Spares the keyring the jobs that change nothing: a write of the value last written or read for
// its key is skipped (a keyring write is a D-Bus round trip, and without a session bus a fork of
// the whole process looking for one), and once a write was refused none reaches the keyring again
// in this process (the token is then held in memory). Reads and removals always go through: a
// read may find a value written elsewhere, and a logout clears what it can.
class SparingSecureStore final : public SecureStore {
public:
    explicit SparingSecureStore(std::unique_ptr<SecureStore> keyring);
    ~SparingSecureStore() override;
    SparingSecureStore(const SparingSecureStore&) = delete;
    SparingSecureStore& operator=(const SparingSecureStore&) = delete;

    QCoro::Task<SecureRead> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

private:
    struct Memory;
    std::unique_ptr<SecureStore> m_keyring;
    // Shared with the jobs in flight, which may finish after the store is gone.
    std::shared_ptr<Memory> m_memory;
};

} // namespace platform
