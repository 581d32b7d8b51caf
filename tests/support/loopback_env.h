#pragma once

#include "platform/env.h"
#include "platform/secure_store.h"

#include <QHash>

#include <memory>

// A secure store in memory that answers at once.
class MemorySecureStore final : public platform::SecureStore {
public:
    QCoro::Task<platform::SecureRead> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

    QHash<QString, QString> values;
};

// The environment of tests that talk to a real backend on the loopback interface: the real clock
// and HTTP client, stores in memory, silent audio and recording launchers.
struct LoopbackEnv {
    std::unique_ptr<platform::Env> env;
    MemorySecureStore* secure = nullptr;
};
LoopbackEnv makeLoopbackEnv();
