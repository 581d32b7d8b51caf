/*
 * Tests GameService: fetching the "/game/assets" document, caching it, merging room entries over
 * their parent games, building the GameModel list, and the spin and seat POST requests. Each case
 * routes the test environment's HTTP layer to a canned reply, awaits one GameService coroutine,
 * and checks the answer together with the recorded requests and log lines. The assets cache and
 * the AuthService memory are static, so init and cleanup reset the cache and init also clears the
 * memory; without that, a document cached in one case would answer the next. The merge is tested
 * both directly through reconstructGamesList and mergeChildWithParent, and through getGames, whose
 * models must read the same as the merged entries.
 */
#include "test_env.h"

#include "../models/json_fixture.h"

#include "services/auth_service.h"
#include "services/game_service.h"
#include "utils/json_read.h"

#include <QTest>

namespace {

// Each reply is held back this many milliseconds. Rows that need a longer wait, such as the spin
// time-out, pass their own delay instead.
constexpr int kDelayMs = 50;

// An assets reply whose document holds the given "games" text.
QByteArray assetsReply(const QByteArray& games)
{
    // For example, assetsReply("[]") gives {"success":true,"data":{"viberLink":"v","games":[]}}.
    // The raw literal stops at "games": and the closing "}}" ends both objects.
    return R"({"success":true,"data":{"viberLink":"v","games":)" + games + "}}";
}

const QString kAssets = QStringLiteral("/game/assets");

} // namespace

// The assets document, its cache and room merges, and the spin and seat requests.
class TestGameService final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        AuthService::resetMemoryForTests();
        // Without this reset, a document cached by an earlier case would answer without any
        // request.
        GameService::resetCacheForTests();
    }
    void cleanup()
    {
        m_env.reset();
        GameService::resetCacheForTests();
    }

    void firstMergeRoomsOverParents_data()
    {
        QTest::addColumn<QByteArray>("games");
        QTest::addColumn<QByteArray>("expected");
        // Here the room's base id is g1. The merged room takes the parent's id, _id, symbols,
        // paylines and gridWidth, keeps only its own name, and its extraData does not survive.
        QTest::newRow("room keeps the parent's symbols, id and _id")
            << QByteArray(
                   R"([{"id":"g1","_id":"m1","name":"A","gridWidth":70,"symbols":["s1"],"paylines":[1]},
                              {"_id":"g1_copy1","name":"Room","symbols":["own"],"paylines":[2],"extraData":{}}])")
            << QByteArray(
                   R"([{"id":"g1","_id":"m1","name":"A","gridWidth":70,"symbols":["s1"],"paylines":[1]},
                              {"id":"g1","_id":"m1","name":"Room","gridWidth":70,"symbols":["s1"],"paylines":[1]}])");
        // The room's base is g1, yet "_parentId": "g2" decides, so "a" becomes 2; the _parentId
        // key itself stays on the room.
        QTest::newRow("_parentId wins over the id's base and is kept")
            << QByteArray(R"([{"id":"g1","a":1},{"id":"g2","a":2},{"id":"g1_copy1","_parentId":"g2"}])")
            << QByteArray(
                   R"([{"id":"g1","a":1},{"id":"g2","a":2},{"id":"g1_copy1","a":2,"_parentId":"g2"}])");
        QTest::newRow("parentGameId when there is no _parentId")
            << QByteArray(R"([{"id":"g2","a":2},{"id":"x_copy1","parentGameId":"g2"}])")
            << QByteArray(R"([{"id":"g2","a":2},{"id":"x_copy1","a":2,"parentGameId":"g2"}])");
        // A _parentId naming no entry falls back to the base of the id, so the room takes g1's
        // "a": 1.
        QTest::newRow("unknown parent key falls back to the base")
            << QByteArray(R"([{"id":"g1","a":1},{"id":"g1_copy1","_parentId":"nope"}])")
            << QByteArray(R"([{"id":"g1","a":1},{"id":"g1_copy1","a":1,"_parentId":"nope"}])");
        // The base runs only up to the first "_copy", so g1_copy1_copy3 merges over g1 and gets
        // b=1, not the room's b=2.
        QTest::newRow("machine merges over the top-level game, not its room")
            << QByteArray(R"([{"id":"g1","a":1,"b":1},{"id":"g1_copy1","b":2},{"id":"g1_copy1_copy3"}])")
            << QByteArray(
                   R"([{"id":"g1","a":1,"b":1},{"id":"g1_copy1","a":1,"b":2},{"id":"g1_copy1_copy3","a":1,"b":1}])");
        // An entry without "_copy" in its id still merges when it names a parent.
        QTest::newRow("top-level entry naming another as parent")
            << QByteArray(R"([{"id":"g1","a":1},{"id":"g9","_parentId":"g1"}])")
            << QByteArray(R"([{"id":"g1","a":1},{"id":"g9","a":1,"_parentId":"g1"}])");
        // The index keeps the last entry for each id, so the room merges over the second g1 and
        // gets a=2.
        QTest::newRow("later equal id replaces the index entry")
            << QByteArray(R"([{"id":"g1","a":1},{"id":"g1","a":2},{"id":"g1_copy1"}])")
            << QByteArray(R"([{"id":"g1","a":1},{"id":"g1","a":2},{"id":"g1_copy1","a":2}])");
        // Numbers, strings, null, arrays and a room whose base "zz" is absent pass through
        // unchanged.
        QTest::newRow("orphan room and non-object entries stay as they are")
            << QByteArray(R"([5,"g1",null,[1],{"id":"zz_copy1","a":0}])")
            << QByteArray(R"([5,"g1",null,[1],{"id":"zz_copy1","a":0}])");
    }
    void firstMergeRoomsOverParents()
    {
        QFETCH(QByteArray, games);
        QFETCH(QByteArray, expected);
        nlohmann::json list = parseJson(games);
        // reconstructGamesList rewrites the list in place.
        GameService::reconstructGamesList(list);
        COMPARE_JSON(list, parseJson(expected));
    }

    void mergeWritesTheIdEvenWhenBothLackIt()
    {
        // Even when neither side has an id, the merge writes "id": null.
        COMPARE_JSON(GameService::mergeChildWithParent(parseJson(R"({"a":1})"), parseJson(R"({"b":2})")),
                     parseJson(R"({"a":1,"b":2,"id":null})"));
        // The child's null _parentId is not kept, and the id comes from the parent.
        COMPARE_JSON(
            GameService::mergeChildWithParent(parseJson(R"({"id":"p"})"), parseJson(R"({"_parentId":null})")),
            parseJson(R"({"id":"p"})"));
    }

    void gameListTakesParentPictures_data()
    {
        QTest::addColumn<QByteArray>("games");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("thumbnail");
        QTest::addColumn<QString>("gameBgUrl");
        // The room is always the last model of the list.
        QTest::newRow("parent thumbnail wins, trimmed")
            << QByteArray(R"([{"id":"g","thumbnail":" pt "},{"id":"g_copy1","thumbnail":"own"}])") << 2
            << "pt"
            << "";
        // A parent thumbnail that is blank after trimming does not replace the room's.
        QTest::newRow("blank parent thumbnail keeps the room's")
            << QByteArray(R"([{"id":"g","thumbnail":"  "},{"id":"g_copy1","thumbnail":"own"}])") << 2 << "own"
            << "";
        // Empty and null room backgrounds both take the parent's "pb".
        QTest::newRow("empty background takes the parent's")
            << QByteArray(R"([{"id":"g","gameBgUrl":"pb"},{"id":"g_copy1","gameBgUrl":""}])") << 2 << ""
            << "pb";
        QTest::newRow("null background takes the parent's")
            << QByteArray(R"([{"id":"g","gameBgUrl":"pb"},{"id":"g_copy1","gameBgUrl":null}])") << 2 << ""
            << "pb";
        // A background holding only a space counts as set and is kept untrimmed, unlike the
        // thumbnail rule.
        QTest::newRow("blank background is kept")
            << QByteArray(R"([{"id":"g","gameBgUrl":"pb"},{"id":"g_copy1","gameBgUrl":" "}])") << 2 << ""
            << " ";
        QTest::newRow("own background is kept")
            << QByteArray(R"([{"id":"g","gameBgUrl":"pb"},{"id":"g_copy1","gameBgUrl":"rb"}])") << 2 << ""
            << "rb";
        // Non-object entries are dropped from the list, so only the two games remain.
        QTest::newRow("non-object entries are skipped")
            << QByteArray(R"([7,"x",null,{"id":"g","thumbnail":"pt"},[2],{"id":"g_copy1"}])") << 2 << "pt"
            << "";
        // isHot as the text "yes" makes entry h unreadable as a GameModel, so the list skips it
        // and keeps the count at 2.
        QTest::newRow("unreadable entry is left out")
            << QByteArray(R"([{"id":"g","thumbnail":"pt"},{"id":"h","isHot":"yes"},{"id":"g_copy1"}])") << 2
            << "pt"
            << "";
    }
    void gameListTakesParentPictures()
    {
        QFETCH(QByteArray, games);
        QFETCH(int, count);
        QFETCH(QString, thumbnail);
        QFETCH(QString, gameBgUrl);
        m_env->http().setRoute("GET", kAssets, FakeReply::json(200, assetsReply(games), kDelayMs));
        const auto list = m_env->await(GameService::getGames());
        QVERIFY(list);
        QCOMPARE(list->size(), count);
        QCOMPARE(list->last().thumbnail(), thumbnail);
        QCOMPARE(list->last().gameBgUrl(), gameBgUrl);
        // The room keeps its own "g_copy1" here because the entry carries an "id"; the next case
        // has none.
        QCOMPARE(list->last().id(), QStringLiteral("g_copy1"));
    }

    void roomWithOnlyItsOwnNameBecomesItsParent()
    {
        m_env->http().setRoute(
            "GET", kAssets,
            FakeReply::json(200,
                            assetsReply(R"([{"id":"g","_id":"db1","gridWidth":60,"symbols":[{"name":"A"}]},
                                                 {"_id":"g_copy1","name":"Room","symbols":[{"name":"Z"}]}])"),
                            kDelayMs));
        const auto list = m_env->await(GameService::getGames());
        QVERIFY(list && list->size() == 2);
        const GameModel& room = list->at(1);
        // With no id of its own, the room takes "g" from its parent.
        QCOMPARE(room.id(), QStringLiteral("g"));
        QCOMPARE(room.gridWidth(), 60);
        // The room's own symbol "Z" is replaced by the parent's single symbol "A".
        QCOMPARE(room.symbols().size(), 1);
        QCOMPARE(json_read::textForm(json_read::member(room.symbols().first(), "name")), QStringLiteral("A"));
        // rawConfig holds the merged entry, whose _id is the parent's "db1".
        QCOMPARE(json_read::textForm(json_read::member(room.rawConfig(), "_id")), QStringLiteral("db1"));
    }

    // Rooms share their game's fields until a key of their own changes one: each listed model
    // must still read as its merged entry does on its own.
    void listedModelsReadAsTheirMergedEntries_data()
    {
        QTest::addColumn<QByteArray>("games");
        QTest::newRow("rooms with only their id and state")
            << QByteArray(R"([{"id":"g","gridWidth":60,"reelCount":6,"topBarTitleColor":"teal","symbols":[{"name":"A"}]},
                              {"id":"g_copy1"},{"id":"g_copy1_copy1","isOccupied":true,"isDisabled":1},
                              {"id":"g_copy1_copy2","occupiedAvatars":["a1","a2"]}])");
        QTest::newRow("a room overriding layout, text and rule-read keys")
            << QByteArray(R"([{"id":"g","gridWidth":60,"topBarScale":90,"bgmVolume":0.5,"scatterAnimUrl":"s1"},
                              {"id":"g_copy1","gridWidth":70,"topBarTitleColor":"navy","topBarScaleX":80,
                               "reelCount":3,"rowCount":2,"bgmVolume":0.25,"scatterAnimUrl":"s2","spinBtnText":"go",
                               "isHot":true},
                              {"id":"g_copy2"}])");
        // A room listed before its game still finds that game, so the index is built before any
        // merging.
        QTest::newRow("a room listed before its game")
            << QByteArray(R"([{"id":"g_copy1","gridHeight":50},{"id":"g","gridWidth":61,"gridHeight":40}])");
        // g9 merges over g1, and g9_copy1 then has base g9, which is a merged entry and not a
        // top-level game.
        QTest::newRow("a game that names another as parent, with rooms of its own")
            << QByteArray(R"([{"id":"g1","gridWidth":55,"symbols":[{"name":"B"}]},
                              {"id":"g9","_parentId":"g1","gridHeight":33},{"id":"g9_copy1","symbolSize":90}])");
    }
    void listedModelsReadAsTheirMergedEntries()
    {
        QFETCH(QByteArray, games);
        m_env->http().setRoute("GET", kAssets, FakeReply::json(200, assetsReply(games), kDelayMs));
        const auto list = m_env->await(GameService::getGames());
        // The same text merged directly is the reference that each listed model is checked
        // against.
        nlohmann::json merged = parseJson(games);
        GameService::reconstructGamesList(merged);
        QVERIFY(list);
        QCOMPARE(list->size(), qsizetype(merged.size()));
        for (qsizetype i = 0; i < list->size(); ++i) {
            const GameModel& listed = list->at(i);
            // Building a model from a single merged entry gives what the list's model must read.
            const std::optional<GameModel> alone = GameModel::fromJson(merged[size_t(i)]);
            QVERIFY(alone);
            // The id and the field key name the failing field in each QVERIFY2 message.
            const QByteArray where = listed.id().toUtf8();
            // layoutFields and textFields are tables of a key and an accessor "of", so every field
            // they list is compared without naming it here.
            for (const GameModel::LayoutField& f : GameModel::layoutFields())
                QVERIFY2(f.of(listed) == f.of(*alone), where + " " + QByteArray(f.key.data(), qsizetype(f.key.size())));
            for (const GameModel::TextField& f : GameModel::textFields())
                QVERIFY2(f.of(listed) == f.of(*alone), where + " " + QByteArray(f.key.data(), qsizetype(f.key.size())));
            QCOMPARE(listed.id(), alone->id());
            QCOMPARE(listed.isHot(), alone->isHot());
            QCOMPARE(listed.isOccupied(), alone->isOccupied());
            QCOMPARE(listed.isDisabled(), alone->isDisabled());
            QCOMPARE(listed.occupiedAvatars(), alone->occupiedAvatars());
            QCOMPARE(listed.reelCount(), alone->reelCount());
            QCOMPARE(listed.rowCount(), alone->rowCount());
            QCOMPARE(listed.topBarScale(), alone->topBarScale());
            QCOMPARE(listed.bgmVolume(), alone->bgmVolume());
            QCOMPARE(listed.scatterAnimUrl(), alone->scatterAnimUrl());
            QCOMPARE(listed.spinButtonText(), alone->spinButtonText());
            QCOMPARE(listed.symbols(), alone->symbols());
        }
        // Written out: what the second row's room and its sibling read.
        if (QByteArray(QTest::currentDataTag()).startsWith("a room overriding")) {
            QCOMPARE(list->at(1).gridWidth(), 70);
            // The room's topBarScaleX of 80 is what topBarScale answers, over the parent's
            // topBarScale of 90.
            QCOMPARE(list->at(1).topBarScale(), 80);
            QCOMPARE(list->at(1).reelCount(), 3);
            QCOMPARE(list->at(1).bgmVolume(), 0.25);
            QCOMPARE(list->at(1).scatterAnimUrl(), QStringLiteral("s2"));
            QCOMPARE(list->at(1).topBarTitleColor(), QStringLiteral("navy"));
            // The sibling g_copy2 reads its parent's values; none of the first room's overrides
            // leak into it.
            QCOMPARE(list->at(2).gridWidth(), 60);
            QCOMPARE(list->at(2).topBarScale(), 90);
            // Neither g nor g_copy2 sets reelCount, so this 5 is the model's own default, not the
            // first room's 3.
            QCOMPARE(list->at(2).reelCount(), 5);
            QCOMPARE(list->at(2).scatterAnimUrl(), QStringLiteral("s1"));
        }
    }

    void documentIsFetchedUntilTheFirstSuccess()
    {
        auto& http = m_env->http();
        // A well-formed reply with success false counts as a failed document, not a network
        // failure.
        http.setRoute("GET", kAssets, FakeReply::json(200, R"({"success":false})", kDelayMs));
        auto list = m_env->await(GameService::getGames());
        // The list comes back present but empty, and the log names the missing assets rather than
        // a network error.
        QVERIFY(list && list->isEmpty());
        QVERIFY(
            m_env->log().lines.contains(game_texts::kGameListFetchErrorLog + game_texts::kNoAssetsAvailable));
        QVERIFY(!m_env->log().hasLineStartingWith(game_texts::kNetworkFetchFailedLog));
        // getAssets fetches again because the failure was not cached, and answers an empty JSON
        // object.
        const auto assets = m_env->await(GameService::getAssets());
        QVERIFY(assets && assets->is_object() && assets->empty());
        QVERIFY(
            m_env->log().lines.contains(game_texts::kAssetFetchErrorLog + game_texts::kNoAssetsAvailable));
        // Two requests so far: one by getGames and one by getAssets.
        QCOMPARE(http.requests().size(), 2);
        QVERIFY(!GameService::cachedAt());

        http.setRoute("GET", kAssets, FakeReply::json(200, assetsReply(R"([{"id":"g"}])"), kDelayMs));
        list = m_env->await(GameService::getGames());
        QVERIFY(list && list->size() == 1);
        // The first successful document is cached and stamped.
        QVERIFY(GameService::cachedAt());

        // Switched off at the backend: the first document stays for the life of the process.
        http.setRoute("GET", kAssets, FakeReply::json(200, assetsReply(R"([{"id":"g","isDisabled":true}])")));
        // The new route is never asked, so the game still reads as enabled.
        list = m_env->await(GameService::getGames());
        QVERIFY(list && list->size() == 1 && !list->first().isDisabled());
        const auto read = m_env->await(GameService::readAssets());
        // readAssets answers in two layers: the outer value is present and the inner one holds the
        // document.
        QVERIFY(read && *read);
        QCOMPARE(json_read::textForm(json_read::member(**read, "viberLink")), QStringLiteral("v"));
        // The count is still three: neither call after the success fetched.
        QCOMPARE(http.requests().size(), 3);

        const auto& request = http.requests().first();
        QCOMPARE(request.url.toString(), QStringLiteral(VELMORA_API_BASE_URL "/game/assets"));
        // The assets fetch uses a 40000 ms time-out and no Authorization header.
        QCOMPARE(request.timeoutMs, 40000);
        QVERIFY(!request.hasHeader("Authorization"));
    }

    void fetchFailuresAreLoggedAndFallBack_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("transportError");
        QTest::addColumn<bool>("logged");
        // logged tells whether a line starting with the network-fetch-failed text is written.
        // Replies that cannot be read as a map, and transport errors, are logged; a 500 status or
        // a textual "true" is not.
        QTest::newRow("html on 200") << 200 << QByteArray("<html>") << QString() << true;
        QTest::newRow("list on 200") << 200 << QByteArray("[1]") << QString() << true;
        QTest::newRow("refused") << 0 << QByteArray() << QStringLiteral("Socket error: Connection refused")
                                 << true;
        QTest::newRow("server error, html") << 500 << QByteArray("<html>") << QString() << false;
        QTest::newRow("success as text")
            << 200 << QByteArray(R"({"success":"true","data":{}})") << QString() << false;
    }
    void fetchFailuresAreLoggedAndFallBack()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, transportError);
        QFETCH(bool, logged);
        // A transport error replaces the HTTP reply entirely; otherwise the reply carries status
        // and body.
        const FakeReply reply = transportError.isEmpty() ? FakeReply::json(status, body, kDelayMs)
                                                         : FakeReply::failure(transportError, kDelayMs);
        m_env->http().setRoute("GET", kAssets, reply);
        const auto read = m_env->await(GameService::readAssets());
        // The outer value is present and the inner one empty, meaning that no document was read.
        QVERIFY(read && !*read);
        QCOMPARE(m_env->log().hasLineStartingWith(game_texts::kNetworkFetchFailedLog), logged);
        if (!transportError.isEmpty())
            QVERIFY(m_env->log().lines.contains(game_texts::kNetworkFetchFailedLog + transportError));

        // With a document cached, a failing fetch started earlier still gives it.
        m_env->http().setRoute("GET", kAssets, FakeReply::json(200, assetsReply("[]"), kDelayMs));
        // value_or(std::nullopt) turns a missing outer value into an empty inner one, so this
        // passes only when both layers hold a value.
        QVERIFY(m_env->await(GameService::readAssets()).value_or(std::nullopt));
        // The failed read was not cached, so this second read made the second request.
        QCOMPARE(m_env->http().requests().size(), 2);
    }

    void overlappingReadsEachFetchAndTheLastAnswerStays()
    {
        auto& http = m_env->http();
        // The queued replies answer the two requests in order: "slow" after 200 ms, then "fast"
        // after 50 ms.
        http.queueRoute("GET", kAssets, FakeReply::json(200, assetsReply(R"([{"id":"slow"}])"), 200));
        http.queueRoute("GET", kAssets, FakeReply::json(200, assetsReply(R"([{"id":"fast"}])"), 50));
        int finished = 0;
        // The coroutine counts finished reads. The tasks first and second must stay alive until
        // runUntil returns.
        auto read = [&]() -> QCoro::Task<> {
            co_await GameService::getGames();
            ++finished;
        };
        auto first = read();
        auto second = read();
        // Spins the event loop until both reads have finished.
        QVERIFY(m_env->runUntil([&] { return finished == 2; }));
        // Each overlapping read made its own request; neither waited on the other.
        QCOMPARE(http.requests().size(), 2);
        const auto list = m_env->await(GameService::getGames());
        QVERIFY(list && list->size() == 1);
        // "slow" arrived last and its document is the one kept.
        QCOMPARE(list->first().id(), QStringLiteral("slow"));
    }

    void unreadableGameListsGiveAnEmptyListAndTheirLogLine_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("log");
        // The "data" map holds an object where a list is expected under "games".
        QTest::newRow("games not a list") << assetsReply(R"({"id":"g"})")
                                          << QStringLiteral("Game List Fetch Error: \"games\" is not a list");
        QTest::newRow("data a list") << QByteArray(R"({"success":true,"data":[{"id":"g"}]})")
                                     << QStringLiteral("Game List Fetch Error: \"data\" is not a map");
        QTest::newRow("data a text") << QByteArray(R"({"success":true,"data":"games"})")
                                     << QStringLiteral("Game List Fetch Error: \"data\" is not a map");
        // With "data" absent the list is empty, and no fetch-error line is written.
        QTest::newRow("data absent") << QByteArray(R"({"success":true})") << QString();
    }
    void unreadableGameListsGiveAnEmptyListAndTheirLogLine()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, log);
        m_env->http().setRoute("GET", kAssets, FakeReply::json(200, reply, kDelayMs));
        const auto list = m_env->await(GameService::getGames());
        QVERIFY(list && list->isEmpty());
        // filter keeps the lines that contain the prefix, so exactly one matching line, or none,
        // is allowed.
        QCOMPARE(m_env->log().lines.filter(QStringLiteral("Game List Fetch Error: ")),
                 log.isEmpty() ? QStringList() : QStringList{log});
    }

    void spinSendsTheOrderedBody()
    {
        // The stored token is what puts the Bearer header on the spin request.
        m_env->secure().values.insert(auth_keys::kSecureToken, QStringLiteral("tok"));
        m_env->http().setRoute("POST", QStringLiteral("/game/spin"),
                               FakeReply::json(200, R"({"success":true,"data":{"totalWin":5}})", kDelayMs));
        // The arguments are the game id, the free-spin flag and the bet, 800.
        const auto result = m_env->await(GameService::spin(QStringLiteral("g_copy1_copy2"), true, 800));
        QVERIFY(result && result->ok());
        COMPARE_JSON(*result->value, parseJson(R"({"totalWin":5})"));
        const auto& request = m_env->http().requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.url.toString(), QStringLiteral(VELMORA_API_BASE_URL "/game/spin"));
        // The bet goes out as the real 800.0, and the keys appear in this order.
        QCOMPARE(request.body,
                 QByteArray(R"({"betAmount":800.0,"gameId":"g_copy1_copy2","isFreeSpin":true})"));
        // Spin uses a 20000 ms time-out.
        QCOMPARE(request.timeoutMs, 20000);
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok"));
    }

    void spinFailureTexts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QString>("error");
        // A body parsed as a map but without success gives the generic spin failure, whatever the
        // status.
        QTest::newRow("500 refused") << 500 << QByteArray(R"({"success":false})") << kDelayMs
                                     << game_texts::kSpinFailed;
        // A body that is not a map gives kServerResponseInvalid under any status.
        QTest::newRow("200 html") << 200 << QByteArray("<html>") << kDelayMs
                                  << game_texts::kServerResponseInvalid;
        QTest::newRow("500 html") << 500 << QByteArray("<html>") << kDelayMs
                                  << game_texts::kServerResponseInvalid;
        QTest::newRow("200 list") << 200 << QByteArray("[]") << kDelayMs
                                  << game_texts::kServerResponseInvalid;
        // A message, even a number such as 12, becomes the error text as written.
        QTest::newRow("message") << 400 << QByteArray(R"({"success":false,"message":"Low"})") << kDelayMs
                                 << "Low";
        QTest::newRow("message as number") << 403 << QByteArray(R"({"message":12})") << kDelayMs << "12";
        // Only status 200 counts, so 201 fails even with success true.
        QTest::newRow("201 with success")
            << 201 << QByteArray(R"({"success":true,"data":{}})") << kDelayMs << game_texts::kSpinFailed;
        QTest::newRow("success as text")
            << 200 << QByteArray(R"({"success":"true","data":{}})") << kDelayMs << game_texts::kSpinFailed;
        // A success without "data" gives kSpinDataNotAMap.
        QTest::newRow("data missing")
            << 200 << QByteArray(R"({"success":true})") << kDelayMs << game_texts::kSpinDataNotAMap;
        // The reply is held back 30000 ms past the 20000 ms spin time-out, and the time-out text
        // is returned unchanged.
        QTest::newRow("time-out passes through")
            << 200 << QByteArray("{}") << 30'000
            << platform::http_errors::timeout(20000);
    }
    void spinFailureTexts()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, delayMs);
        QFETCH(QString, error);
        m_env->http().setRoute("POST", QStringLiteral("/game/spin"), FakeReply::json(status, body, delayMs));
        const auto result = m_env->await(GameService::spin(QStringLiteral("g"), false, 80));
        QVERIFY(result && !result->ok());
        QCOMPARE(result->error, error);
    }

    void occupySeatReadsDataOnlyOnSuccessStatuses_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("fails");
        // data is the expected value; fails says whether the result is an error.
        QTest::newRow("200 data") << 200 << QByteArray(R"({"data":{"seat":1}})")
                                  << QByteArray(R"({"seat":1})") << false;
        // A 201 reply counts as ok without its body being read, and answers an empty object.
        QTest::newRow("201 without data")
            << 201 << QByteArray(R"({"success":false})") << QByteArray("{}") << false;
        // A 409 reply with an HTML body also answers an empty object, so its body is not read
        // either.
        QTest::newRow("409 html") << 409 << QByteArray("<html>") << QByteArray("{}") << false;
        // Only a 200 reply has its body parsed, and HTML then makes the call fail.
        QTest::newRow("200 html") << 200 << QByteArray("<html>") << QByteArray() << true;
    }
    void occupySeatReadsDataOnlyOnSuccessStatuses()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, data);
        QFETCH(bool, fails);
        m_env->http().setRoute("POST", QStringLiteral("/game/seat/occupy"),
                               FakeReply::json(status, body, kDelayMs));
        const auto result = m_env->await(GameService::occupySeat(QStringLiteral("m1")));
        QVERIFY(result);
        QCOMPARE(result->ok(), !fails);
        if (!fails)
            COMPARE_JSON(*result->value, parseJson(data));
        const auto& request = m_env->http().requests().first();
        QCOMPARE(request.body, QByteArray(R"({"gameId":"m1"})"));
        // The seat request goes out with a time-out of 0, unlike the 20000 and 40000 ms used by
        // spin and the assets fetch.
        QCOMPARE(request.timeoutMs, 0);
    }

    void seatRequestsLogTheirFailures()
    {
        auto& http = m_env->http();
        const QString refused = platform::http_errors::connectionRefused();
        http.setRoute("POST", QStringLiteral("/game/seat/heartbeat"), FakeReply::failure(refused, kDelayMs));
        http.setRoute("POST", QStringLiteral("/game/seat/leave"), FakeReply::json(500, "<html>", kDelayMs));
        // Both calls answer with a value even though their requests fail.
        QVERIFY(m_env->await(GameService::sendHeartbeat(QStringLiteral("m1"))));
        QVERIFY(m_env->await(GameService::leaveSeat(QStringLiteral("m1"))));
        // Only the heartbeat's transport failure is logged; the 500 reply to leave writes no line.
        QCOMPARE(m_env->log().lines, QStringList{game_texts::kHeartbeatErrorLog + refused});
        http.setRoute("POST", QStringLiteral("/game/seat/leave"), FakeReply::failure(refused, kDelayMs));
        // An empty game id is still sent, as {"gameId":""}.
        QVERIFY(m_env->await(GameService::leaveSeat(QString())));
        QVERIFY(m_env->log().lines.contains(game_texts::kLeaveSeatErrorLog + refused));
        // requestLines gives the method and path of each request, in the order they were sent.
        QCOMPARE(http.requestLines(), (QStringList{"POST /game/seat/heartbeat", "POST /game/seat/leave",
                                                   "POST /game/seat/leave"}));
        QCOMPARE(http.requests().last().body, QByteArray(R"({"gameId":""})"));
    }

private:
    std::unique_ptr<TestEnv> m_env;
};

// Runs the test class without a GUI application.
QTEST_GUILESS_MAIN(TestGameService)
#include "test_game_service.moc"
