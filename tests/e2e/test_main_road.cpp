#include "devserver_fixture.h"
#include "loopback_env.h"
#include "fake_platform.h"

#include "platform/clock.h"
#include "platform/env.h"
#include "platform/http_client.h"
#include "platform/image_loader.h"
#include "platform/secure_store.h"
#include "providers/auth_provider.h"
#include "providers/game_provider.h"
#include "providers/network_monitor.h"
#include "screens/game_loading_screen.h"
#include "screens/game_lobby_screen.h"
#include "screens/home_screen.h"
#include "screens/landing_screen.h"
#include "screens/painted_button.h"
#include "screens/splash_screen.h"
#include "services/api_client.h"
#include "services/auth_service.h"
#include "services/game_service.h"
#include "shell/navigator.h"
#include "shell/velmora_app.h"
#include "widgets/game_card.h"

#include <QHash>
#include <QTest>

namespace {

template <typename T> T* currentPage(VelmoraApp& app)
{
    return qobject_cast<T*>(app.navigator().current());
}

} // namespace

// The main road against the development backend with the real clock and HTTP client:
// start, guest sign-in, loading, and the hall showing the backend's games.
class TestMainRoad final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        platform::Env::install(makeLoopbackEnv().env);
        ApiClient::setApiBaseUrlForTests(m_server.baseUrl());
        AuthService::resetMemoryForTests();
        GameService::resetCacheForTests();
        NetworkMonitor::resetForTests();
    }
    void cleanupTestCase()
    {
        ApiClient::setApiBaseUrlForTests({});
        platform::Env::uninstall();
    }

    void guestReachesTheHallWithTheBackendsGames()
    {
        VelmoraApp app([] { return new SplashScreen; });
        app.resize(1280, 720);
        app.show();

        QTRY_VERIFY_WITH_TIMEOUT(currentPage<LandingScreen>(app), 10'000);
        LandingScreen* landing = currentPage<LandingScreen>(app);
        QTRY_VERIFY_WITH_TIMEOUT(landing->quickEntryButton() && landing->quickEntryButton()->isVisible(), 5'000);
        // Input reaches the page once the splash's fade has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!app.navigator().isTransitioning(), 5'000);
        QTest::mouseClick(landing->quickEntryButton(), Qt::LeftButton);

        QTRY_VERIFY_WITH_TIMEOUT(currentPage<GameLoadingScreen>(app), 15'000);
        const auto& auth = app.providers().get<AuthProvider>();
        QVERIFY(auth.user() && auth.user()->isGuest());

        // The loading screen waits at least 4 s before it goes on.
        QTRY_VERIFY_WITH_TIMEOUT(currentPage<HomeScreen>(app), 20'000);
        HomeScreen* home = currentPage<HomeScreen>(app);
        QVERIFY(home->lobby());
        QTRY_VERIFY_WITH_TIMEOUT(!home->lobby()->cards().isEmpty(), 10'000);
        const QList<GameModel>& games = app.providers().get<GameProvider>().games();
        QVERIFY(games.size() >= 3);
    }

private:
    DevServerFixture m_server;
};

QTEST_MAIN(TestMainRoad)
#include "test_main_road.moc"
