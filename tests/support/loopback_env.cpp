/*
 * Builds a platform environment from the real clock and network HTTP clients plus in-memory or
 * recording fakes. connectBackend installs that environment and clears process-wide state, and
 * disconnectBackend undoes it. guestAtMachine then drives the providers to completion with
 * QCoro::waitFor.
 */
#include "loopback_env.h"

#include "fake_platform.h"

#include "platform/clock.h"
#include "platform/http_client.h"
#include "platform/image_loader.h"
#include "providers/auth_provider.h"
#include "providers/game_provider.h"
#include "providers/network_monitor.h"
#include "providers/provider_scope.h"
#include "services/api_client.h"
#include "services/auth_service.h"
#include "services/game_service.h"

#include <QCoro/QCoroTask>

QCoro::Task<platform::SecureRead> MemorySecureStore::read(QString key)
{
    platform::SecureRead result;
    // Presence alone decides the outcome, so a key stored with an empty value still reads as
    // Found.
    result.outcome = values.contains(key) ? platform::SecureRead::Outcome::Found
                                          : platform::SecureRead::Outcome::Missing;
    result.value = values.value(key);
    co_return result;
}

QCoro::Task<bool> MemorySecureStore::write(QString key, QString value)
{
    // Writes and removes never fail here.
    values.insert(key, value);
    co_return true;
}

QCoro::Task<bool> MemorySecureStore::remove(QString key)
{
    values.remove(key);
    co_return true;
}

LoopbackEnv makeLoopbackEnv()
{
    LoopbackEnv made;
    made.env = std::make_unique<platform::Env>();
    platform::Env& env = *made.env;
    env.setClock(std::make_unique<platform::RealClock>());
    env.setLog(std::make_unique<CapturingLog>());
    env.setHttp(std::make_unique<platform::NetworkHttpClient>(env.clock()));
    auto secure = std::make_unique<MemorySecureStore>();
    // A raw pointer is taken before ownership moves into the Env; it is valid only as long as that
    // Env keeps the store.
    made.secure = secure.get();
    env.setSecureStore(std::move(secure));
    env.setPreferences(std::make_unique<MemoryPreferences>());
    env.setFonts(std::make_unique<FakeFontLoader>());
    env.setAudio(std::make_unique<FakeAudioFactory>());
    env.setUrlLauncher(std::make_unique<FakeUrlLauncher>());
    env.setClipboard(std::make_unique<FakeClipboard>());
    // Pictures go through a second HTTP client whose replies are capped at kMediaReplyBytes,
    // separate from the API client.
    env.setImages(std::make_unique<platform::ImageLoader>(
        std::make_unique<platform::NetworkHttpClient>(env.clock(), platform::http_limits::kMediaReplyBytes),
        env.clock()));
    return made;
}

MemorySecureStore* connectBackend(const QString& baseUrl)
{
    LoopbackEnv made = makeLoopbackEnv();
    // Moving the unique_ptr leaves made.secure pointing at the store, now owned by the installed
    // Env.
    platform::Env::install(std::move(made.env));
    ApiClient::setApiBaseUrlForTests(baseUrl);
    AuthService::resetMemoryForTests();
    GameService::resetCacheForTests();
    NetworkMonitor::resetForTests();
    return made.secure;
}

void disconnectBackend()
{
    // An empty base URL clears the test override before the environment goes.
    ApiClient::setApiBaseUrlForTests({});
    platform::Env::uninstall();
}

std::optional<GameModel> guestAtMachine(const QString& machineId)
{
    // waitFor spins an event loop until the task ends; a refused guest sign-in skips loading
    // games.
    const bool signedIn = QCoro::waitFor(provider<AuthProvider>().guestLogin());
    if (!signedIn)
        return std::nullopt;
    QCoro::waitFor(provider<GameProvider>().loadGames());
    // The first game whose id matches wins.
    for (const GameModel& game : provider<GameProvider>().games()) {
        if (game.id() == machineId)
            return game;
    }
    return std::nullopt;
}
