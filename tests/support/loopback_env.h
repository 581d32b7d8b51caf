#pragma once

#include "models/game_model.h"
#include "platform/env.h"
#include "platform/secure_store.h"

#include <QHash>

#include <memory>
#include <optional>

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

// Installs the loopback environment pointed at a development backend at baseUrl, with the
// process-wide sign-in memory, assets cache and connectivity state cleared; gives its secure store.
// disconnectBackend() undoes it.
MemorySecureStore* connectBackend(const QString& baseUrl);
void disconnectBackend();
// Signs a new guest in through the hall state, loads the hall's games and gives the one with
// machineId; none when the sign-in failed or the hall has no such game.
std::optional<GameModel> guestAtMachine(const QString& machineId);
