#pragma once

#include "test_env.h"

#include "providers/auth_provider.h"
#include "providers/game_provider.h"
#include "providers/provider_scope.h"
#include "services/auth_service.h"
#include "services/auth_texts.h"
#include "services/game_service.h"
#include "shell/velmora_app.h"

#include <memory>

// A root window on fakes with a hall document and, on request, a signed-in account.
class HallFixture final {
public:
    static constexpr int kDelayMs = 30;

    HallFixture()
    {
        AuthService::resetMemoryForTests();
        GameService::resetCacheForTests();
        env.secure().delayMs = 5;
        setGames("[]");
    }
    ~HallFixture()
    {
        app.reset();
        AuthService::resetMemoryForTests();
        GameService::resetCacheForTests();
    }
    HallFixture(const HallFixture&) = delete;
    HallFixture& operator=(const HallFixture&) = delete;

    static QByteArray game(const QByteArray& id, const QByteArray& extra = {})
    {
        return R"({"id":")" + id + R"(","name":")" + id + R"(")" + (extra.isEmpty() ? "" : "," + extra) + "}";
    }

    // The assets document's "games" (a JSON list) and extra top-level keys.
    void setGames(const QByteArray& games, const QByteArray& extraData = {})
    {
        env.http().setRoute("GET", QStringLiteral("/game/assets"),
                            FakeReply::json(200,
                                            R"({"success":true,"data":{"games":)" + games +
                                                (extraData.isEmpty() ? "" : "," + extraData) + "}}",
                                            kDelayMs));
    }

    void start(const PageFactory& firstPage = {})
    {
        app = std::make_unique<VelmoraApp>(firstPage);
        // Created first, so that the hall's click and music players are the first two.
        provider<GameProvider>();
        app->show();
    }

    FakeAudioPlayer& clickPlayer() const { return *env.audio().players.at(0); }
    FakeAudioPlayer& musicPlayer() const { return *env.audio().players.at(1); }

    // Signs in a user record (an object with "_id") by password; true once signed in.
    bool signIn(const QByteArray& id, const QByteArray& extra = {})
    {
        env.prefs().values.insert(auth_prefs::kLocalAvatarPrefix + id,
                                  QStringLiteral("assets/images/avatars/avatar_1.png"));
        const QByteArray user =
            R"({"_id":")" + id +
            R"(","username":"n","points":1234567.89,"totalWin":2500.5,"status":"active")" +
            (extra.isEmpty() ? "" : "," + extra) + "}";
        env.http().setRoute(
            "POST", QStringLiteral("/auth/login"),
            FakeReply::json(200, R"({"success":true,"token":"t1","user":)" + user + "}", kDelayMs));
        env.http().setRoute("POST", QStringLiteral("/user/forfeit-freespins"),
                            FakeReply::json(200, R"({"success":true})", kDelayMs));
        env.http().setRoute("GET", QStringLiteral("/auth/me"),
                            FakeReply::json(200, R"({"success":true,"user":)" + user + "}", kDelayMs));
        return env.await(provider<AuthProvider>().login(QStringLiteral("n"), QStringLiteral("pw")))
            .value_or(false);
    }

    // With DIALOG_SHOTS set to a folder, the window as the player sees it is saved there as
    // name.png, to look at by eye; true when nothing was asked or the picture was written.
    bool saveShot(const QString& name) const
    {
        const QString folder = qEnvironmentVariable("DIALOG_SHOTS");
        if (folder.isEmpty() || !app)
            return true;
        QString file = name;
        file.replace(QLatin1Char(' '), QLatin1Char('_'));
        return app->grab().save(folder + QLatin1Char('/') + file + QStringLiteral(".png"));
    }

    TestEnv env;
    std::unique_ptr<VelmoraApp> app;
};
