/*
 * Checks how the gameplay code plans the reels' landing and picks its sounds. planLanding turns a
 * target grid into one ColumnLanding per reel, and scheduleText flattens that plan into one line,
 * so each case compares a single string. The sound cases run resolveScatterLandingSound and the
 * fallback chains over games that name a parent in a list. The last case checks the tick-wait
 * target and its timeout log line.
 */
#include "round_fixture.h"

#include "screens/game/round/reel_landing.h"

#include <QTest>

using nlohmann::json;
using namespace gameplay;

namespace {

// "gap scroll brake", then " #" and the scatter ordinals, " S" where the suspense starts and
// " G" where the gong starts; columns joined by " | ".
QString scheduleText(const QList<ColumnLanding>& plan)
{
    QStringList columns;
    for (const ColumnLanding& step : plan) {
        QString text = QStringLiteral("%1 %2 %3").arg(step.gapMs).arg(step.scrollRows).arg(step.brakeMs);
        if (!step.scatterOrdinals.isEmpty()) {
            QStringList ordinals;
            for (const int ordinal : step.scatterOrdinals) {
                ordinals.append(QString::number(ordinal));
            }
            // Ordinals of scatters that land in one column are joined by commas, e.g. #1,2.
            text += QStringLiteral(" #") + ordinals.join(u',');
        }
        text += step.startsSuspense ? QStringLiteral(" S") : QString();
        text += step.startsGong ? QStringLiteral(" G") : QString();
        columns.append(text);
    }
    return columns.join(QStringLiteral(" | "));
}

// Five columns of four cells each; a cell written s* is one the plan counts as a scatter.
const QStringList kNoScatters = {"a b c d", "a b c d", "a b c d", "a b c d", "a b c d"};
const QStringList kScattersIn0And2 = {"a s* c d", "a b c d", "s* b c d", "a b c d", "a b c d"};
const QStringList kTwoInTheLast = {"a b c d", "a b c d", "a b c d", "a b c d", "s* b s* d"};

} // namespace

class TestReelLanding final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void schedule_data();
    void schedule();
    void scatterLandingSound_data();
    void scatterLandingSound();
    void soundFallbacks();
    void tickWaitTimeoutLine();
};

// In normal play the first column starts at once and each later one 140 ms after, scrolling 8 rows
// with a 55 ms brake; fast play uses 90 and 35. Scatters are numbered across columns in order.
// Once the second scatter lands with columns still to come, that column gets S, and every later
// column lands with a 280 ms gap (220 fast), 12 rows and no brake.
void TestReelLanding::schedule_data()
{
    QTest::addColumn<QStringList>("target");
    QTest::addColumn<bool>("fast");
    QTest::addColumn<bool>("freeAtStart");
    QTest::addColumn<QString>("expected");

    QTest::newRow("normal") << kNoScatters << false << false
                            << "0 8 55 | 140 8 55 | 140 8 55 | 140 8 55 | 140 8 55";
    QTest::newRow("fast") << kNoScatters << true << false << "0 8 35 | 90 8 35 | 90 8 35 | 90 8 35 | 90 8 35";
    QTest::newRow("scatters in columns 0 and 2: suspense for 3 and 4")
        << kScattersIn0And2 << false << false << "0 8 55 #1 | 140 8 55 | 140 8 55 #2 S | 280 12 0 | 280 12 0";
    QTest::newRow("the same, fast") << kScattersIn0And2 << true << false
                                    << "0 8 35 #1 | 90 8 35 | 90 8 35 #2 S | 220 12 0 | 220 12 0";
    // G marks the column where the second scatter lands in free spins. Outside free spins it comes
    // with the third, as the three-in-one-column row shows, and a later fourth scatter adds no
    // marker.
    QTest::newRow("the same in free spins: gong at the second")
        << kScattersIn0And2 << true << true << "0 8 35 #1 | 90 8 35 | 90 8 35 #2 S G | 220 12 0 | 220 12 0";
    // The second scatter lands in the last column, so no column is left to slow down and S is
    // absent.
    QTest::newRow("two only in the last column: no suspense")
        << kTwoInTheLast << false << false << "0 8 55 | 140 8 55 | 140 8 55 | 140 8 55 | 140 8 55 #1,2";
    QTest::newRow("two in the last column of a free spin: gong")
        << kTwoInTheLast << true << true << "0 8 35 | 90 8 35 | 90 8 35 | 90 8 35 | 90 8 35 #1,2 G";
    QTest::newRow("three in one column, then a fourth")
        << QStringList{"a b c d", "s* s* s* d", "a b c d", "s* b c d", "a b c d"} << false << false
        << "0 8 55 | 140 8 55 #1,2,3 S G | 280 12 0 | 280 12 0 #4 | 280 12 0";
    // Cells written "-" are empty and never count as scatters.
    QTest::newRow("empty slots of a short reply are no scatters")
        << QStringList{"a - - -", "s* - - -", "- - - -", "a b c d", "a b c d"} << false << false
        << "0 8 55 | 140 8 55 #1 | 140 8 55 | 140 8 55 | 140 8 55";
}

void TestReelLanding::schedule()
{
    QFETCH(QStringList, target);
    QFETCH(bool, fast);
    QFETCH(bool, freeAtStart);
    QFETCH(QString, expected);
    QCOMPARE(scheduleText(planLanding(gridOf(target), kFiveByFour, fast, freeAtStart)), expected);
}

// The sounds come from the first scatter symbol's landingSound1Url to landingSound5Url. The
// ordinal is held to 1..5, so 0 reads 1 and 6 reads 5. A missing or blank sound steps down to the
// next lower number, so 4 falls to 3, and values are trimmed. When no sound is found, or there is
// no scatter symbol, the given fallback is returned.
void TestReelLanding::scatterLandingSound_data()
{
    QTest::addColumn<QByteArray>("symbols");
    QTest::addColumn<int>("ordinal");
    QTest::addColumn<QString>("expected");

    const QByteArray all =
        R"([{"name": "a"}, {"name": "s", "isScatter": "true", "landingSound1Url": "one.mp3",
        "landingSound2Url": "two.mp3", "landingSound3Url": "three.mp3", "landingSound5Url": "five.mp3"}])";
    QTest::newRow("own ordinal") << all << 2 << "two.mp3";
    QTest::newRow("ordinal 4 falls to 3") << all << 4 << "three.mp3";
    QTest::newRow("the sixth scatter uses 5") << all << 6 << "five.mp3";
    QTest::newRow("ordinal 0 counts as 1") << all << 0 << "one.mp3";
    QTest::newRow("only the first sound") << QByteArray(R"([{"name": "s", "isScatter": true,
        "landingSound1Url": "one.mp3"}])") << 3
                                          << "one.mp3";
    QTest::newRow("blank skipped, trimmed")
        << QByteArray(
               R"([{"name": "s", "isScatter": true, "landingSound3Url": "  ", "landingSound2Url": " two.mp3 "}])")
        << 3 << "two.mp3";
    // The second scatter's own sound is ignored, because only the first scatter symbol is
    // consulted.
    QTest::newRow("only the first scatter is asked")
        << QByteArray(R"([{"name": "s", "isScatter": true}, {"name": "t", "isScatter": true,
            "landingSound1Url": "t.mp3"}])")
        << 1 << "fallback.mp3";
    QTest::newRow("no scatter symbol")
        << QByteArray(R"([{"name": "a", "landingSound1Url": "a.mp3"}])") << 1 << "fallback.mp3";
}

void TestReelLanding::scatterLandingSound()
{
    QFETCH(QByteArray, symbols);
    QFETCH(int, ordinal);
    QFETCH(QString, expected);
    QCOMPARE(resolveScatterLandingSound(ordinal, symbolsFrom(symbols), QStringLiteral("fallback.mp3")),
             expected);
}

void TestReelLanding::soundFallbacks()
{
    // hall holds the parent game p; room and own name it as their parent, and lone names none.
    const QList<GameModel> hall = {
        gameFrom(R"({"id": "p", "coinSoundUrl": "p-coin.mp3", "scatterHitSoundUrl": "p-hit.mp3",
                     "scatterSuspenseSoundUrl": "p-suspense.mp3", "bgmUrl": "p-bgm.mp3"})")};
    const GameModel room = gameFrom(R"({"id": "r", "parentGameId": "p", "winSoundUrl": "r-win.mp3"})");
    const GameModel own = gameFrom(R"({"id": "o", "parentGameId": "p", "scatterHitSoundUrl": "o-hit.mp3",
                                       "scatterSuspenseSoundUrl": "o-suspense.mp3", "bgmUrl": "o-bgm.mp3"})");
    const json reply = parseJson(R"({"scatterHitSoundUrl": "reply-hit.mp3"})");
    const json bare = json::object();

    // The game's own, then the reply's, then the parent's.
    QCOMPARE(scatterLandingFallback(own, hall, reply), QStringLiteral("o-hit.mp3"));
    QCOMPARE(scatterLandingFallback(room, hall, reply), QStringLiteral("reply-hit.mp3"));
    QCOMPARE(scatterLandingFallback(room, hall, bare), QStringLiteral("p-hit.mp3"));
    // Neither room nor the reply gives a suspense sound, so the parent's is taken.
    QCOMPARE(scatterSuspenseSound(room, hall, reply), QStringLiteral("p-suspense.mp3"));

    // An empty landing sound: scatter hit, coin, win, reel stop, each the game's before the parent's.
    QCOMPARE(scatterHitSoundUrl(QStringLiteral("given.mp3"), room, hall), QStringLiteral("given.mp3"));
    // room has no scatter hit of its own, so the parent's scatter hit comes before room's own win
    // sound.
    QCOMPARE(scatterHitSoundUrl({}, room, hall), QStringLiteral("p-hit.mp3"));
    const GameModel lone =
        gameFrom(R"({"id": "l", "winSoundUrl": "l-win.mp3", "reelStopUrl": "l-stop.mp3"})");
    // lone has no parent in hall, and its win sound comes before its reel stop.
    QCOMPARE(scatterHitSoundUrl({}, lone, hall), QStringLiteral("l-win.mp3"));
    // A game with none of these sounds and no parent gives an empty string.
    QCOMPARE(scatterHitSoundUrl({}, gameFrom(R"({"id": "e"})"), hall), QString());

    QCOMPARE(suspenseLoopUrl(QStringLiteral("s.mp3"), room, hall), QStringLiteral("s.mp3"));
    // With no loop given, the game's bgmUrl is used before the parent's.
    QCOMPARE(suspenseLoopUrl({}, own, hall), QStringLiteral("o-bgm.mp3"));
    QCOMPARE(suspenseLoopUrl({}, room, hall), QStringLiteral("p-bgm.mp3"));
}

void TestReelLanding::tickWaitTimeoutLine()
{
    // Worked results: column 1 with {3, 7} and 12 gives 19, which equals 7 plus 12; column 4,
    // outside the pair, gives just the 8.
    QCOMPARE(tickWaitTarget({3, 7}, 1, 12), 19);
    QCOMPARE(tickWaitTarget({3, 7}, 4, 8), 8);
    // The line reports the column, the target and the tick count received, here -1.
    QCOMPARE(gameplay::tickWaitTimeoutLine(3, 12, -1),
             QStringLiteral("Reel tick wait timeout col=3 target=12 got=-1"));
}

int runReelLandingTests(int argc, char** argv)
{
    TestReelLanding tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "test_reel_landing.moc"
