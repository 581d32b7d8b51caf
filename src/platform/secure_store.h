#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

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

} // namespace platform
