/*
 * Qt Test suite that drives GameProvider inside a fresh TestEnv, whose fake HTTP routes, clock,
 * audio players and log stand in for the network, timers, sound output and logging. Each test
 * builds the environment first and the provider second, then loads the assets document that GET
 * /game/assets returns inside a success envelope. The tests check how that document is merged into
 * the asset map, lists and games, how seat requests are sent and followed by a games reload, and
 * what the hall's two sound players record. Data-driven slots come in pairs: the _data slot adds
 * rows, and the slot of the same name reads each row with QFETCH.
 */
#include "test_env.h"

#include "providers/game_provider.h"
#include "services/api_client.h"
#include "services/auth_service.h"
#include "services/game_service.h"

#include <QSignalSpy>
#include <QTest>

// Rows spell JSON holding "//" as plain literals: moc reads "//" inside a raw string as a comment.

namespace {

// Every fake reply arrives 50 ms after its request. The destroy times in
// operationsOutliveTheirProvider are set against this: 25 ms falls inside the first request, 75
// inside the second and 125 inside the third.
constexpr int kDelayMs = 50;
// Route of the assets document. The games list is read from the same route, so loadGames and the
// reload after a seat request both appear as GETs of this path.
const QString kAssets = QStringLiteral("/game/assets");

// The hall's sounds lie at the site root: the base address below without its "/api".
const QString kApiBase = QStringLiteral("https://hall.example/api");

// Expected origin of resolved hall sounds, for example site() + "/sounds/click.mp3" for the
// default click sound.
QString site()
{
    return QStringLiteral("https://hall.example");
}

// Wraps a data object in the envelope the provider expects, so assetsReply("{}") gives
// {"success":true,"data":{}}.
QByteArray assetsReply(const QByteArray& data)
{
    return R"({"success":true,"data":)" + data + "}";
}

// What the music player records when the hall music starts at a volume.
QStringList musicStart(const QString& volume, const QString& url = site() + QStringLiteral("/sounds/bgm.mp3"))
{
    // Order in which the fake music player records a full start. The volume is recorded twice,
    // before and after the source is set, and a start while muted uses "0".
    return {QStringLiteral("stop"),
            QStringLiteral("loop on"),
            QStringLiteral("volume ") + volume,
            QStringLiteral("source ") + url,
            QStringLiteral("volume ") + volume,
            QStringLiteral("play")};
}

// Keeps the iteration order of the map, so comparing the result with kDefaultKeys also checks the
// order of the keys, not only which keys are present.
QStringList keysOf(const AssetMap& assets)
{
    QStringList keys;
    for (const auto& entry : assets)
        keys.append(entry.first);
    return keys;
}

// The 19 keys a newly built provider holds, in the order its asset map lists them.
const QStringList kDefaultKeys = {
    "landingBg",      "centerLogo",         "loadingBg",        "loadingBarFrame", "dialogBg",
    "gameScreenBg",   "buttonClickSound",   "bgmSound",         "viberLink",       "telegramLink",
    "hallBgUrl",      "chairUrl",           "gameCardFrameUrl", "backButtonUrl",   "serviceBtnUrl",
    "withdrawBtnUrl", "serviceDialogBgUrl", "topCoinUrl",       "topIngotUrl"};

} // namespace

// The hall state: the assets map, lists, games, seats and the hall's two sound players.
class TestGameProvider final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The environment must exist before the provider is built, because the provider creates its
    // two audio players during construction (see startsWithTheBuiltInDefaults). The auth memory
    // and the game cache are reset so that nothing from the previous test reaches the new
    // provider.
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        ApiClient::setApiBaseUrlForTests(kApiBase);
        AuthService::resetMemoryForTests();
        GameService::resetCacheForTests();
        m_provider = std::make_unique<GameProvider>();
    }
    // The provider is destroyed before the environment it was built in, and the base URL is
    // cleared between these steps. The cache is reset again so that a cached document cannot
    // outlive the test.
    void cleanup()
    {
        m_provider.reset();
        ApiClient::setApiBaseUrlForTests({});
        m_env.reset();
        GameService::resetCacheForTests();
    }

    // State before any load: a packaged hall background, both default sounds under the site's
    // /sounds path, twelve packaged avatars and five withdraw methods.
    void startsWithTheBuiltInDefaults()
    {
        QCOMPARE(keysOf(m_provider->assets()), kDefaultKeys);
        QCOMPARE(m_provider->asset("hallBgUrl"), QStringLiteral("assets/images/hall_bg.png"));
        QCOMPARE(m_provider->asset("buttonClickSound"), site() + "/sounds/click.mp3");
        QCOMPARE(m_provider->asset("bgmSound"), site() + "/sounds/bgm.mp3");
        QCOMPARE(m_provider->playerAvatars().size(), 12);
        QCOMPARE(m_provider->playerAvatars().last(), QStringLiteral("assets/images/avatars/avatar_12.png"));
        QCOMPARE(m_provider->withdrawMethods(), (QStringList{"kpay", "wavepay", "cbpay", "ayapay", "bank"}));
        // Index 0 is the click player and index 1 the music player, as the sound tests below read
        // them.
        QCOMPARE(m_env->audio().players.size(), 2);
    }

    // Merge rules. A value in the inner "assets" object wins unless it is blank or null. Numbers
    // become text. An empty top-level value keeps the default, but a blank one is taken as it
    // stands. Links are read only from the top level, and a key with no default is still copied
    // in.
    void documentAppliesToTheAssetMap_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blank inner value loses to the top level")
            << QByteArray(R"({"hallBgUrl":"top.png","assets":{"hallBgUrl":"  "}})") << "hallBgUrl"
            << "top.png";
        QTest::newRow("inner value wins")
            << QByteArray(R"({"hallBgUrl":"top.png","assets":{"hallBgUrl":"in.png"}})") << "hallBgUrl"
            << "in.png";
        QTest::newRow("inner null loses")
            << QByteArray(R"({"chairUrl":"top.png","assets":{"chairUrl":null}})") << "chairUrl"
            << "top.png";
        QTest::newRow("inner number as text") << QByteArray(R"({"assets":{"chairUrl":7}})") << "chairUrl"
                                              << "7";
        QTest::newRow("empty top level keeps the default") << QByteArray(R"({"hallBgUrl":""})") << "hallBgUrl"
                                                           << "assets/images/hall_bg.png";
        QTest::newRow("blank top level is taken untrimmed") << QByteArray(R"({"dialogBg":" "})") << "dialogBg"
                                                            << " ";
        QTest::newRow("missing viberLink becomes empty")
            << QByteArray(R"({"telegramLink":"t"})") << "viberLink"
            << "";
        QTest::newRow("links come from the top level only")
            << QByteArray(R"({"viberLink":"top","assets":{"viberLink":"in"}})") << "viberLink"
            << "top";
        QTest::newRow("link number as text") << QByteArray(R"({"telegramLink":5})") << "telegramLink"
                                             << "5";
        QTest::newRow("copied key without a default")
            << QByteArray("{\"websiteCopyLink\":\"https://w\"}") << "websiteCopyLink"
            << "https://w";
    }
    // Each row expects exactly one changed signal and the same key list: the defaults followed by
    // three extra keys. The extra keys appear even when the document lacks them, as in the "inner
    // value wins" row, which has no websiteCopyLink.
    void documentAppliesToTheAssetMap()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // Every GET of kAssets made during this test gets this reply after kDelayMs.
        m_env->http().setRoute("GET", kAssets, FakeReply::json(200, assetsReply(data), kDelayMs));
        QSignalSpy changed(m_provider.get(), &GameProvider::changed);
        QVERIFY(m_env->await(m_provider->loadAssets()));
        QCOMPARE(m_provider->asset(key), expected);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(
            keysOf(m_provider->assets()),
            (kDefaultKeys + QStringList{"websiteCopyLink", "depositSuccessAnimUrl", "depositFailAnimUrl"}));
    }

    // A list that is present replaces the default, even when it is empty. Avatar items are turned
    // into text, including numbers and blanks. Each account object is counted whatever its fields.
    // An absent or null withdrawMethods keeps the five defaults.
    void documentListsReplaceTheDefaults_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("avatars");
        QTest::addColumn<QStringList>("methods");
        QTest::addColumn<int>("accounts");
        const QStringList defaultMethods{"kpay", "wavepay", "cbpay", "ayapay", "bank"};
        QTest::newRow("all three") << QByteArray(R"({"playerAvatars":["a.png",2,""],
                                                     "paymentAccounts":[{"provider":"kpay"},{"x":1}],
                                                     "withdrawMethods":["kpay"]})")
                                   << QStringList{"a.png", "2", ""} << QStringList{"kpay"} << 2;
        QTest::newRow("empty lists")
            << QByteArray(R"({"playerAvatars":[],"paymentAccounts":[],"withdrawMethods":[]})")
            << QStringList{} << QStringList{} << 0;
        QTest::newRow("absent and null") << QByteArray(R"({"viberLink":"v","withdrawMethods":null})")
                                         << QStringList{} << defaultMethods << 0;
    }
    // An empty expected avatar list is compared with the avatars of a second, freshly built
    // provider, because the packaged avatars stay in place when the loaded list is empty.
    void documentListsReplaceTheDefaults()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, avatars);
        QFETCH(QStringList, methods);
        QFETCH(int, accounts);
        m_env->http().setRoute("GET", kAssets, FakeReply::json(200, assetsReply(data), kDelayMs));
        QVERIFY(m_env->await(m_provider->loadAssets()));
        // An empty avatar list keeps the packaged twelve.
        QCOMPARE(m_provider->playerAvatars(), avatars.isEmpty() ? GameProvider().playerAvatars() : avatars);
        QCOMPARE(m_provider->withdrawMethods(), methods);
        QCOMPARE(m_provider->paymentAccounts().size(), accounts);
    }

    // In each row one list is malformed. Each row also carries a valid hallBgUrl, so the test can
    // show what was applied before the list failed.
    void badListsAreLoggedAndRetried_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("error");
        QTest::newRow("accounts not a list")
            << QByteArray(R"({"hallBgUrl":"h.png","paymentAccounts":{"a":1}})")
            << game_provider_texts::kPaymentAccountsNotAList;
        QTest::newRow("method not a text")
            << QByteArray(R"({"hallBgUrl":"h.png","withdrawMethods":["kpay",3]})")
            << game_provider_texts::kWithdrawMethodsNotTexts;
        QTest::newRow("methods not a list") << QByteArray(R"({"hallBgUrl":"h.png","withdrawMethods":"kpay"})")
                                            << game_provider_texts::kWithdrawMethodsNotTexts;
    }
    // The load is awaited twice. The two identical log lines show that a failed document does not
    // count as loaded, so the second call fetches and fails again. Each await still completes,
    // because the error is logged rather than thrown to the caller.
    void badListsAreLoggedAndRetried()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, error);
        m_env->http().setRoute("GET", kAssets, FakeReply::json(200, assetsReply(data), kDelayMs));
        QVERIFY(m_env->await(m_provider->loadAssets()));
        QVERIFY(m_env->await(m_provider->loadAssets()));
        QCOMPARE(m_env->log().lines, (QStringList{game_provider_texts::kLoadAssetsErrorLog + error,
                                                  game_provider_texts::kLoadAssetsErrorLog + error}));
        // What was applied before the failure stays.
        QCOMPARE(m_provider->asset("hallBgUrl"), QStringLiteral("h.png"));
        // The five defaults remain even in the "method not a text" row, where "kpay" is valid, so
        // a bad list is never partly applied.
        QCOMPARE(m_provider->withdrawMethods().size(), 5);
    }

    // A 500 reply still finishes the load and emits changed once, leaving viberLink empty and
    // websiteCopyLink absent. The second load applies the new document. The third load sends no
    // request and emits no signal, which leaves two requests and two changed signals.
    void failedFirstFetchIsRepairedByTheNextOne()
    {
        m_env->http().setRoute("GET", kAssets, FakeReply::json(500, "<html>", kDelayMs));
        QSignalSpy changed(m_provider.get(), &GameProvider::changed);
        QVERIFY(m_env->await(m_provider->loadAssets()));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(m_provider->asset("viberLink"), QString());
        QVERIFY(!m_provider->hasAsset("websiteCopyLink"));

        m_env->http().setRoute(
            "GET", kAssets,
            FakeReply::json(200,
                            assetsReply("{\"viberLink\":\"viber://x\",\"withdrawMethods\":[\"bank\"],"
                                        R"("paymentAccounts":[{"provider":"bank"}]})"),
                            kDelayMs));
        QVERIFY(m_env->await(m_provider->loadAssets()));
        QCOMPARE(m_provider->asset("viberLink"), QStringLiteral("viber://x"));
        QCOMPARE(m_provider->withdrawMethods(), QStringList{"bank"});
        QCOMPARE(m_provider->paymentAccounts().size(), 1);
        QVERIFY(m_env->await(m_provider->loadAssets()));
        QCOMPARE(changed.size(), 2);
        QCOMPARE(m_env->http().requests().size(), 2);
    }

    // Games are taken from the document's "games" array, and entries with isDisabled true are
    // dropped, so "a" and "c" remain. The lambda records isLoading each time changed fires, which
    // gives the sequence false, true, false.
    void loadGamesKeepsTheEnabledOnes()
    {
        m_env->http().setRoute(
            "GET", kAssets,
            FakeReply::json(200,
                            assetsReply(R"({"games":[{"id":"a"},{"id":"b","isDisabled":true},{"id":"c"}]})"),
                            kDelayMs));
        QList<bool> loading;
        connect(m_provider.get(), &GameProvider::changed, this,
                [&] { loading.append(m_provider->isLoading()); });
        QVERIFY(m_env->await(m_provider->loadGames()));
        QCOMPARE(loading, (QList<bool>{false, true, false}));
        QCOMPARE(m_provider->games().size(), 2);
        QCOMPARE(m_provider->games().last().id(), QStringLiteral("c"));

        // An empty list (no document any more) leaves the games in place.
        GameService::resetCacheForTests();
        // Once the cache is reset, a transport failure yields no games list at all.
        m_env->http().setRoute("GET", kAssets,
                               FakeReply::failure(QStringLiteral("Socket error: x"), kDelayMs));
        QVERIFY(m_env->await(m_provider->loadGames()));
        QCOMPARE(m_provider->games().size(), 2);
        QVERIFY(!m_provider->isLoading());
    }

    // Only the occupy request is followed by a games reload: the GET comes right after it. A 409
    // with an HTML body still leads to the reload and writes no log line. Leave and heartbeat are
    // sent on their own.
    void seatRequestsRunAndReloadTheGames()
    {
        auto& http = m_env->http();
        http.setRoute("GET", kAssets,
                      FakeReply::json(200, assetsReply(R"({"games":[{"id":"a"}]})"), kDelayMs));
        http.setRoute("POST", QStringLiteral("/game/seat/occupy"), FakeReply::json(409, "<html>", kDelayMs));
        http.setRoute("POST", QStringLiteral("/game/seat/leave"), FakeReply::json(200, "{}", kDelayMs));
        http.setRoute("POST", QStringLiteral("/game/seat/heartbeat"), FakeReply::json(200, "{}", kDelayMs));
        // occupySeat returns its result at once and runs the request in the background, so the
        // test waits on the reloaded games instead of awaiting a task.
        QVERIFY(m_provider->occupySeat(QStringLiteral("a")));
        QVERIFY(m_env->runUntil([&] { return m_provider->games().size() == 1; }));
        QVERIFY(m_env->await(m_provider->leaveSeat(QStringLiteral("a"))));
        QVERIFY(m_env->await(m_provider->sendHeartbeat(QStringLiteral("a"))));
        QCOMPARE(http.requestLines(), (QStringList{"POST /game/seat/occupy", "GET /game/assets",
                                                   "POST /game/seat/leave", "POST /game/seat/heartbeat"}));
        QVERIFY(m_env->log().lines.isEmpty());
    }

    // No routes are set, so the fake HTTP layer refuses the connection. occupySeat still returns
    // true, and the failure shows only as one log line that ends with the refusal text.
    void occupySeatWhileUnreachableStillGivesTrue()
    {
        QVERIFY(m_provider->occupySeat(QStringLiteral("m1")));
        // Waits until nothing is in flight and the error has been logged, so the log comparison
        // below sees the final state.
        QVERIFY(
            m_env->runUntil([&] { return m_env->http().inFlight() == 0 && !m_env->log().lines.isEmpty(); }));
        QCOMPARE(m_env->log().lines, QStringList{game_provider_texts::kOccupySeatErrorLog +
                                                 platform::http_errors::connectionRefused()});
    }

    // Timeline worked from the 50 ms replies: loadGames reads assets from 0 to 50 ms and reads
    // again from 50 to 100 ms. A seat operation sends its POST from 0 to 50 ms, then a reload
    // whose failing read runs from 50 to 100 ms and whose second read runs from 100 to 150 ms, so
    // 125 ms falls inside that last read.
    void operationsOutliveTheirProvider_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("destroyAtMs");
        // Each request answers after 50 ms; the first assets read fails, so a load reads twice.
        QTest::newRow("loadAssets, reading") << "loadAssets" << 25;
        QTest::newRow("loadGames, reading assets") << "loadGames" << 25;
        QTest::newRow("loadGames, reading games") << "loadGames" << 75;
        QTest::newRow("occupySeat, occupying") << "occupySeat" << 25;
        QTest::newRow("occupySeat, reloading") << "occupySeat" << 125;
        QTest::newRow("leaveSeat, leaving") << "leaveSeat" << 25;
        QTest::newRow("leaveSeat, reloading") << "leaveSeat" << 125;
    }
    // At destroyAtMs the timer records how many requests have been sent and then destroys the
    // provider. The final check requires that no request was added after that moment.
    void operationsOutliveTheirProvider()
    {
        QFETCH(QString, operation);
        QFETCH(int, destroyAtMs);
        auto& http = m_env->http();
        // The queued 500 answers the first GET of kAssets. Later GETs get the route set on the
        // next line, which is what makes a load read twice.
        http.queueRoute("GET", kAssets, FakeReply::json(500, "{}", kDelayMs));
        http.setRoute("GET", kAssets,
                      FakeReply::json(200, assetsReply(R"({"games":[{"id":"a"}]})"), kDelayMs));
        http.setRoute("POST", QStringLiteral("/game/seat/occupy"), FakeReply::json(200, "{}", kDelayMs));
        http.setRoute("POST", QStringLiteral("/game/seat/leave"), FakeReply::json(200, "{}", kDelayMs));
        qsizetype sent = -1;
        m_env->clock().singleShot(this, destroyAtMs, [this, &sent] {
            sent = m_env->http().requests().size();
            m_provider.reset();
        });
        // occupySeat returns a bool rather than a task, so only the other three operations leave a
        // task to hold here.
        std::optional<QCoro::Task<>> task;
        if (operation == u"loadAssets")
            task = m_provider->loadAssets();
        else if (operation == u"loadGames")
            task = m_provider->loadGames();
        else if (operation == u"leaveSeat")
            task = m_provider->leaveSeat(QStringLiteral("a"));
        else
            m_provider->occupySeat(QStringLiteral("a"));
        // The predicate never becomes true, so this runs the event loop for the full 5000 ms, long
        // after every reply would have arrived.
        m_env->runUntil([&] { return false; }, 5'000);
        QVERIFY(!m_provider);
        // The step that was waiting stops there: nothing more is sent for a provider that is gone.
        QCOMPARE(http.requests().size(), sent);
    }

    // Resolution rules. Empty or blank input gives empty text. An http or https address is kept
    // after trimming. A leading slash is joined to the site. A name under assets/sounds moves to
    // the site's /sounds path. Any other text is returned unchanged.
    void fixUrlResolvesHallSounds_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        const QString s = site();
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blank") << "   "
                               << "";
        QTest::newRow("http") << "http://a/b.mp3"
                              << "http://a/b.mp3";
        QTest::newRow("https trimmed") << " https://a/b.mp3 "
                                       << "https://a/b.mp3";
        QTest::newRow("site path") << "/media/c.mp3" << s + "/media/c.mp3";
        // Only the file name is kept, so "assets/sounds/dir/y.mp3" becomes site() +
        // "/sounds/y.mp3" and the "dir" step is dropped.
        QTest::newRow("packaged sound to the site") << "assets/sounds/dir/y.mp3" << s + "/sounds/y.mp3";
        QTest::newRow("other packaged name") << "assets/audio/z.wav"
                                             << "assets/audio/z.wav";
        QTest::newRow("upload reference untouched") << "play-audio?f=a.mp3|b"
                                                    << "play-audio?f=a.mp3|b";
    }
    void fixUrlResolvesHallSounds()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        // Both entry points must give the same result on every row.
        QCOMPARE(GameProvider::resolveMediaUrl(value, site()), expected);
        QCOMPARE(GameProvider::fixUrl(value, site()), expected);
    }

    // An accepted name maps to the Qt resource path, for example "assets/images/hall_bg.png"
    // becomes ":/assets/images/hall_bg.png". Any name with a "." or ".." step, an empty step, a
    // backslash, a colon, a control character, nothing after the prefix, or no assets/ prefix is
    // rejected. value_or turns a missing result into empty text here.
    void packagedNamesStayInsideTheResources_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("picture") << "assets/images/hall_bg.png"
                                 << ":/assets/images/hall_bg.png";
        QTest::newRow("sound") << "assets/audio/click.wav"
                               << ":/assets/audio/click.wav";
        QTest::newRow("parent step") << "assets/../secret.mp3"
                                     << "";
        QTest::newRow("inner parent step") << "assets/a/../../b.mp3"
                                           << "";
        QTest::newRow("dot step") << "assets/./a.mp3"
                                  << "";
        QTest::newRow("double slash") << "assets//etc/passwd"
                                      << "";
        QTest::newRow("backslash") << "assets/a\\..\\b.mp3"
                                   << "";
        QTest::newRow("drive or scheme") << "assets/c:/b.mp3"
                                         << "";
        QTest::newRow("control character") << "assets/a\nb.mp3"
                                           << "";
        QTest::newRow("bare prefix") << "assets/"
                                     << "";
        QTest::newRow("file path") << "/etc/passwd"
                                   << "";
        QTest::newRow("not packaged") << "images/a.png"
                                      << "";
    }
    void packagedNamesStayInsideTheResources()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(GameProvider::packagedSource(name).value_or(QString()), expected);
    }

    // Shows how the loaded bgmSound and buttonClickSound values become player sources. A name
    // under assets/sounds plays the default site sound, not its own file: "assets/sounds/hall.mp3"
    // gives site() + "/sounds/bgm.mp3". Blank music falls back to the default, and a packaged
    // assets/audio click plays from the resources.
    void hallSoundsPlayFromTheirResolvedSource_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("music");
        QTest::addColumn<QString>("click");
        QTest::addColumn<QString>("logLine");
        const QString s = site();
        const QString unsupported = game_provider_texts::kUnsupportedAudioUrl;
        QTest::newRow("packaged names fall back to the site")
            << QByteArray(R"({"bgmSound":"assets/sounds/hall.mp3","buttonClickSound":"assets/sounds/c.mp3"})")
            << s + "/sounds/bgm.mp3" << s + "/sounds/click.mp3"
            << "";
        QTest::newRow("site paths") << QByteArray(
                                           R"({"bgmSound":"/m/b.mp3","buttonClickSound":"/media/c.mp3"})")
                                    << s + "/m/b.mp3" << s + "/media/c.mp3"
                                    << "";
        QTest::newRow("absolute, trimmed")
            << QByteArray("{\"bgmSound\":\"https://cdn.example/b.mp3\",\"buttonClickSound\":\" "
                          "http://cdn.example/c \"}")
            << "https://cdn.example/b.mp3"
            << "http://cdn.example/c"
            << "";
        QTest::newRow("blank music falls back, packaged click")
            << QByteArray(R"({"bgmSound":"  ","buttonClickSound":"assets/audio/click.wav"})")
            << s + "/sounds/bgm.mp3"
            << ":/assets/audio/click.wav"
            << "";
        // A refused sound writes one log line that ends with the raw value. For music the line
        // also carries the URL label and the value a second time.
        QTest::newRow("escaping click is refused")
            << QByteArray(R"({"buttonClickSound":"assets/../../etc/passwd"})") << s + "/sounds/bgm.mp3"
            << "" << game_provider_texts::kSoundPlayErrorLog + unsupported + "assets/../../etc/passwd";
        QTest::newRow("file music is refused")
            << QByteArray("{\"bgmSound\":\"file:///etc/passwd\"}") << "" << s + "/sounds/click.mp3"
            << game_provider_texts::kBgmPlayErrorLog + unsupported + "file:///etc/passwd" +
                   game_provider_texts::kBgmUrlLabel + "file:///etc/passwd";
        QTest::newRow("relative click is refused")
            << QByteArray(R"({"buttonClickSound":"clicks/c.mp3"})") << s + "/sounds/bgm.mp3"
            << "" << game_provider_texts::kSoundPlayErrorLog + unsupported + "clicks/c.mp3";
    }
    // A player's source counts only while it is playing. A refused sound leaves its player
    // stopped, so that row expects empty text.
    void hallSoundsPlayFromTheirResolvedSource()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, music);
        QFETCH(QString, click);
        QFETCH(QString, logLine);
        m_env->http().setRoute("GET", kAssets, FakeReply::json(200, assetsReply(data), kDelayMs));
        QVERIFY(m_env->await(m_provider->loadAssets()));
        m_provider->playBgm(true);
        m_provider->playClickSound();
        FakeAudioPlayer& clickPlayer = *m_env->audio().players[0];
        FakeAudioPlayer& musicPlayer = *m_env->audio().players[1];
        QCOMPARE(musicPlayer.playing ? musicPlayer.source() : QString(), music);
        QCOMPARE(clickPlayer.playing ? clickPlayer.source() : QString(), click);
        QCOMPARE(m_env->log().lines, logLine.isEmpty() ? QStringList() : QStringList{logLine});
    }

    // Each row is a sequence of steps and the music player's events. For example play, mute,
    // pause, resume records only "volume 0" and "pause" after the start, because resume is ignored
    // while muted. A later unmute in the next row adds "volume 1" and "play".
    void musicFollowsPlayPauseResumeStopAndMute_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("playing");
        QTest::newRow("second start without force is ignored")
            << QStringList{"play", "play"} << musicStart("1") << true;
        QTest::newRow("force restarts")
            << QStringList{"play", "force"} << musicStart("1") + musicStart("1") << true;
        QTest::newRow("mute twice: silent, then audible without a restart")
            << QStringList{"play", "mute", "mute"} << musicStart("1") + QStringList{"volume 0", "volume 1"}
            << true;
        QTest::newRow("resume after stop starts from the beginning")
            << QStringList{"play", "stop", "resume"}
            << musicStart("1") + QStringList{"stop"} + musicStart("1") << true;
        QTest::newRow("pause and resume") << QStringList{"play", "pause", "resume"}
                                          << musicStart("1") + QStringList{"pause", "play"} << true;
        QTest::newRow("resume while muted does nothing")
            << QStringList{"play", "mute", "pause", "resume"}
            << musicStart("1") + QStringList{"volume 0", "pause"} << false;
        QTest::newRow("unmute resumes music paused while muted")
            << QStringList{"play", "mute", "pause", "resume", "mute"}
            << musicStart("1") + QStringList{"volume 0", "pause", "volume 1", "play"} << true;
        QTest::newRow("unmute starts music that is not playing")
            << QStringList{"mute", "mute"} << QStringList{"volume 0", "volume 1"} + musicStart("1") << true;
        QTest::newRow("start while muted is silent")
            << QStringList{"mute", "play"} << QStringList{"volume 0"} + musicStart("0") << true;
        QTest::newRow("pause without music does nothing") << QStringList{"pause"} << QStringList{} << false;
        QTest::newRow("resume without music starts it") << QStringList{"resume"} << musicStart("1") << true;
    }
    void musicFollowsPlayPauseResumeStopAndMute()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, events);
        QFETCH(bool, playing);
        QSignalSpy changed(m_provider.get(), &GameProvider::changed);
        for (const QString& step : steps) {
            if (step == u"play")
                m_provider->playBgm();
            else if (step == u"force")
                m_provider->playBgm(true);
            else if (step == u"pause")
                m_provider->pauseBgm();
            else if (step == u"resume")
                m_provider->resumeBgm();
            else if (step == u"stop")
                m_provider->stopBgm();
            else if (step == u"mute")
                m_provider->toggleMute();
        }
        FakeAudioPlayer& musicPlayer = *m_env->audio().players[1];
        QCOMPARE(musicPlayer.events, events);
        QCOMPARE(musicPlayer.playing, playing);
        // changed fires only on mute toggles. For play, mute, pause, resume, mute that is 2.
        QCOMPARE(changed.size(), int(steps.count(QStringLiteral("mute"))));
    }

    // Each click records a full restart: stop, source, volume 1, play. The third click happens
    // while muted and records nothing, so the events are two copies. Muting does not change the
    // click player's volume.
    void clickRestartsAndIsSilentWhenMuted()
    {
        const QString url = site() + "/sounds/click.mp3";
        const QStringList once{"stop", "source " + url, "volume 1", "play"};
        m_provider->playClickSound();
        m_provider->playClickSound();
        m_provider->toggleMute();
        m_provider->playClickSound();
        QCOMPARE(m_env->audio().players[0]->events, once + once);
    }

    // After the player reports a failure, the error and URL are logged, and a plain playBgm again
    // gives a full start. Without the failure, a second start without force is ignored.
    void musicPlayerFailureAllowsANewStart()
    {
        m_provider->playBgm();
        FakeAudioPlayer& musicPlayer = *m_env->audio().players[1];
        musicPlayer.failWith(QStringLiteral("File not found"));
        QCOMPARE(m_env->log().lines,
                 QStringList{game_provider_texts::kBgmPlayErrorLog + "File not found" +
                             game_provider_texts::kBgmUrlLabel + site() + "/sounds/bgm.mp3"});
        musicPlayer.events.clear();
        m_provider->playBgm();
        QCOMPARE(musicPlayer.events, musicStart("1"));
    }

private:
    // Owns the fake HTTP layer, clock, audio players and log. It is rebuilt in init, and reset in
    // cleanup only after the provider.
    std::unique_ptr<TestEnv> m_env;
    // Built in init for each test. operationsOutliveTheirProvider resets it partway through an
    // operation, so it can be null by the time cleanup runs.
    std::unique_ptr<GameProvider> m_provider;
};

// Runs the suite without a GUI application, which is enough here because no widgets are created.
QTEST_GUILESS_MAIN(TestGameProvider)
#include "test_game_provider.moc"
