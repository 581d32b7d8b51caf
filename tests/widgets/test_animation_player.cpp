/*
 * Tests address classification, frame timing, keyed reuse, loading and scaling for animation
 * players, run against the fixture's TestEnv. The clock's advance() moves time, and TestEnv
 * records HTTP requests. The data-driven test pins how an address string becomes a fallback, a
 * frame sequence, a network picture or a packaged picture. The remaining tests check the shown
 * frame index, the pixel colour, the number of active timers and the number of fetches after
 * chosen amounts of time.
 */
#include "widget_fixture.h"

#include "widgets/animation_player.h"
#include "widgets/image_slot.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace widget_fixture;
using Kind = AnimationPlan::Kind;

// Lets Kind serve as a QTest data column and be compared by QCOMPARE.
Q_DECLARE_METATYPE(AnimationPlan::Kind)

namespace {

// Three frames joined by bars, which the plan reads as a sequence. Frames 0, 1 and 2 show red,
// green and blue.
const QString kRedGreenBlue = kRed + u'|' + kGreen + u'|' + kBlue;

// Fallback factory building a QLabel, so qobject_cast can tell whether the fallback view was made.
AnimationPlayer::Fallback labelFallback()
{
    return [](QWidget* parent) { return new QLabel(QStringLiteral("fallback"), parent); };
}

// Samples pixel (1, 1) of the current frame.
QColor shownColour(const SequenceAnimator& sequence)
{
    return colourAt(sequence.currentImage(), {1, 1});
}

} // namespace

class TestAnimationPlayer final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addressDecidesWhatIsShown_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QStringList>("frames");
        // Video and vector files fall back whatever their letter case, and so does a list whose
        // last part ends in json. A list that only starts with json still plays as a sequence.
        QTest::newRow("empty") << "" << Kind::Fallback << QStringList();
        QTest::newRow("video, any case") << "Intro.MP4" << Kind::Fallback << QStringList();
        QTest::newRow("webm") << "https://m/a.webm" << Kind::Fallback << QStringList();
        QTest::newRow("vector animation") << "https://m/a.JSON" << Kind::Fallback << QStringList();
        QTest::newRow("list ending in json") << "a.png|b.json" << Kind::Fallback << QStringList();
        QTest::newRow("list starting with json") << "b.json|a.png" << Kind::Sequence << QStringList{"b.json", "a.png"};
        // Blank parts are dropped, even when that leaves no frames, but the parts kept are not
        // trimmed.
        QTest::newRow("one frame and a bar") << "https://m/a.png|" << Kind::Sequence << QStringList{"https://m/a.png"};
        QTest::newRow("bar only") << "|" << Kind::Sequence << QStringList();
        QTest::newRow("blank parts only") << " | " << Kind::Sequence << QStringList();
        QTest::newRow("parts kept untrimmed")
            << " https://m/a.png | |b.png" << Kind::Sequence << QStringList{" https://m/a.png ", "b.png"};
        QTest::newRow("network") << "https://m/a.png" << Kind::NetworkImage << QStringList{"https://m/a.png"};
        QTest::newRow("begins with http") << "httpish.png" << Kind::NetworkImage << QStringList{"httpish.png"};
        // Only a lowercase http prefix makes a network image; anything else is read as packaged.
        QTest::newRow("http is case-sensitive") << "HTTP://m/a.png" << Kind::PackagedImage << QStringList{"HTTP://m/a.png"};
        QTest::newRow("packaged") << "assets/a.png" << Kind::PackagedImage << QStringList{"assets/a.png"};
        QTest::newRow("untrimmed") << " assets/a.png" << Kind::PackagedImage << QStringList{" assets/a.png"};
    }
    void addressDecidesWhatIsShown()
    {
        QFETCH(QString, url);
        QFETCH(Kind, kind);
        QFETCH(QStringList, frames);
        const AnimationPlan plan = AnimationPlan::of(url);
        QCOMPARE(plan.kind, kind);
        QCOMPARE(plan.frames, frames);
    }

    // Neither player fetches anything. Without a fallback factory there is no view, and the size
    // hint is zero.
    void unplayableAddressShowsTheFallbackOrNothing()
    {
        TestEnv env;
        AnimationPlayer withFallback({.url = QStringLiteral("Intro.MP4")}, labelFallback());
        QVERIFY(qobject_cast<QLabel*>(withFallback.fallbackView()));
        AnimationPlayer without({.url = QString()});
        QVERIFY(!without.fallbackView());
        QCOMPARE(without.sizeHint(), QSize(0, 0));
        QVERIFY(env.http().requests().isEmpty());
    }

    // Both players share the one failed fetch of a.png. Only the single picture switches to the
    // fallback, and only once the clock has moved. The one-frame sequence keeps a null frame
    // instead.
    void singlePictureFailureShowsTheFallbackButAOneFrameSequenceDoesNot()
    {
        TestEnv env;
        serveMissing(env, "a.png");
        AnimationPlayer single({.url = mediaUrl("a.png")}, labelFallback());
        AnimationPlayer sequence({.url = mediaUrl("a.png") + u'|'}, labelFallback());
        QVERIFY(!single.fallbackView());
        env.clock().advance(100);
        QVERIFY(single.fallbackView());
        QVERIFY(!sequence.fallbackView());
        QCOMPARE(sequence.playback().sequence()->frameCount(), 1);
        QVERIFY(sequence.playback().sequence()->currentImage().isNull());
        // One frame runs no frame timer.
        QCOMPARE(env.clock().activeTimerCount(), 0);
        QCOMPARE(env.http().requests().size(), 1);
    }

    // " | " yields zero frames, so there is no fallback and no timer.
    void sequenceWithoutFramesIsAnEmptyBox()
    {
        TestEnv env;
        AnimationPlayer player({.url = QStringLiteral(" | ")}, labelFallback());
        QVERIFY(!player.fallbackView());
        QCOMPARE(player.playback().sequence()->frameCount(), 0);
        QCOMPARE(env.clock().activeTimerCount(), 0);
    }

    // A delay of 500 plus a duration of 100 holds frame 0 until 600 ms. After that each frame
    // lasts 100 ms, and frame 2 wraps to 0 at 800, so at 900 frame 1 (green) shows.
    void framesHoldForDelayPlusDurationThenAdvanceAndWrap()
    {
        TestEnv env;
        SequenceAnimator sequence(kRedGreenBlue.split(u'|'), BoxFit::Contain, 100, 500);
        const QList<std::pair<int, int>> timeline{{0, 0}, {599, 0}, {600, 1}, {699, 1}, {700, 2}, {800, 0}, {900, 1}};
        qint64 at = 0;
        for (const auto& [ms, index] : timeline) {
            // Advances by the gap since the previous check, so each ms in the timeline is absolute
            // time.
            env.clock().advance(ms - at);
            at = ms;
            QVERIFY2(sequence.shownIndex() == index, qPrintable(QStringLiteral("at %1 ms").arg(ms)));
        }
        QCOMPARE(shownColour(sequence), QColor(Qt::green));
    }

    void frameTimingFallsBackToItsDefaults_data()
    {
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("interval");
        // A duration of zero or below becomes 120 ms. A negative delay counts as none, so the
        // first step comes after one interval.
        QTest::newRow("given") << 80 << 0 << 80;
        QTest::newRow("zero duration") << 0 << 0 << 120;
        QTest::newRow("negative duration") << -5 << 0 << 120;
        QTest::newRow("negative delay starts at once") << 100 << -300 << 100;
    }
    void frameTimingFallsBackToItsDefaults()
    {
        QFETCH(int, duration);
        QFETCH(int, delay);
        QFETCH(int, interval);
        TestEnv env;
        SequenceAnimator sequence(kRedGreenBlue.split(u'|'), BoxFit::Contain, duration, delay);
        QCOMPARE(sequence.frameIntervalMs(), interval);
        QVERIFY(sequence.isStarted());
        // One ms short and then one more pins the exact moment of the first step.
        env.clock().advance(interval - 1);
        QCOMPARE(sequence.shownIndex(), 0);
        env.clock().advance(1);
        QCOMPARE(sequence.shownIndex(), 1);
    }

    void unsetTimingMeans120MsAndNoDelay()
    {
        TestEnv env;
        AnimationPlayer player({.url = kRedGreenBlue});
        SequenceAnimator* sequence = player.playback().sequence();
        QCOMPARE(sequence->frameIntervalMs(), 120);
        QVERIFY(sequence->isStarted());
        QCOMPARE(shownColour(*sequence), QColor(Qt::red));
        // Two 120 ms steps go from red through green to blue.
        env.clock().advance(240);
        QCOMPARE(shownColour(*sequence), QColor(Qt::blue));
    }

    void removingThePlayerCancelsItsTimers()
    {
        TestEnv env;
        auto player = std::make_unique<AnimationPlayer>(AnimationSpec{.url = kRedGreenBlue, .startDelayMs = 500});
        QSignalSpy redraws(&player->playback(), &AnimationPlayback::changed);
        env.clock().advance(200);
        // Within the 500 ms delay, one timer is still pending.
        QCOMPARE(env.clock().activeTimerCount(), 1);
        player.reset();
        QCOMPARE(env.clock().activeTimerCount(), 0);
        env.clock().advance(2000);
        // No changed signal arrives from the destroyed player's timers.
        QCOMPARE(redraws.count(), 0);
    }

    void sameKeyKeepsTheRunningSequenceANewKeyRestartsIt()
    {
        TestEnv env;
        AnimationPlayer player({.url = kRedGreenBlue, .frameDurationMs = 100, .key = QStringLiteral("cell_0_0")});
        env.clock().advance(150);
        SequenceAnimator* first = player.playback().sequence();
        QCOMPARE(first->shownIndex(), 1);

        // Another address under the same key: the old frames go on.
        player.setAnimation({.url = kBlue + u'|' + kRed, .frameDurationMs = 100, .key = QStringLiteral("cell_0_0")});
        // The key, not the address, identifies the running sequence, so the sequence object is
        // unchanged.
        QCOMPARE(player.playback().sequence(), first);
        // 250 ms in total with 100 ms frames reaches frame 2 of the original red, green, blue
        // frames.
        env.clock().advance(100);
        QCOMPARE(first->shownIndex(), 2);
        QCOMPARE(shownColour(*first), QColor(Qt::blue));

        // A key carrying the address starts the new sequence from frame 0.
        const QString next = kGreen + u'|' + kRed;
        player.setAnimation({.url = next, .frameDurationMs = 100, .startDelayMs = 300, .key = "cell_0_0_" + next});
        SequenceAnimator* second = player.playback().sequence();
        QCOMPARE(second->frameCount(), 2);
        QCOMPARE(second->shownIndex(), 0);
        // The new sequence waits out its 300 ms delay before stepping.
        QVERIFY(!second->isStarted());
        QCOMPARE(shownColour(*second), QColor(Qt::green));
        // 300 ms of delay plus one 100 ms frame brings frame 1, red.
        env.clock().advance(400);
        QCOMPARE(shownColour(*second), QColor(Qt::red));
    }

    void aNewPictureAddressKeepsThePreviousPictureWhileItLoads()
    {
        TestEnv env;
        servePicture(env, "a.png", {10, 10}, Qt::red);
        servePicture(env, "b.png", {10, 10}, Qt::blue, 300);
        AnimationPlayer player({.url = mediaUrl("a.png")});
        env.clock().advance(100);
        const ImageSlot* picture = player.playback().picture();
        QCOMPARE(colourAt(picture->image(), {1, 1}), QColor(Qt::red));
        player.setAnimation({.url = mediaUrl("b.png")});
        // The same ImageSlot is kept, and it keeps the red picture until b.png arrives 300 ms
        // after the switch.
        QCOMPARE(player.playback().picture(), picture);
        env.clock().advance(200);
        QCOMPARE(colourAt(picture->image(), {1, 1}), QColor(Qt::red));
        env.clock().advance(100);
        QCOMPARE(colourAt(picture->image(), {1, 1}), QColor(Qt::blue));
    }

    void networkFramesAreDecodedAtMost400Wide()
    {
        TestEnv env;
        servePicture(env, "wide.png", {1000, 500});
        servePicture(env, "narrow.png", {300, 300});
        AnimationPlayer single({.url = mediaUrl("wide.png")});
        AnimationPlayer sequence({.url = mediaUrl("wide.png") + u'|' + mediaUrl("narrow.png"), .frameDurationMs = 500});
        env.clock().advance(100);
        // The 1000 x 500 picture keeps its aspect when capped at 400 wide. The 300 px frame is not
        // enlarged.
        QCOMPARE(single.playback().picture()->image().size(), QSize(400, 200));
        QCOMPARE(sequence.playback().sequence()->currentImage().size(), QSize(400, 200));
        env.clock().advance(500);
        QCOMPARE(sequence.playback().sequence()->currentImage().size(), QSize(300, 300));
        // The single picture and the first frame shared one fetch.
        QCOMPARE(env.http().requestsTo("wide.png").size(), 1);
    }

    void playerPaintsTheShownFrame()
    {
        TestEnv env;
        AnimationPlayer player({.url = kRed + u'|' + kGreen, .fit = BoxFit::Fill, .frameDurationMs = 100});
        player.resize(40, 20);
        // Fill stretches the frame over the whole 40 x 20 widget, so the centre pixel shows the
        // frame's colour.
        QCOMPARE(colourAt(player.grab().toImage(), {20, 10}), QColor(Qt::red));
        env.clock().advance(100);
        QCOMPARE(colourAt(player.grab().toImage(), {20, 10}), QColor(Qt::green));
    }

    void registryKeepsPlayersByKeyAndDropsUnusedOnes()
    {
        TestEnv env;
        AnimationPlayerRegistry registry;
        AnimationPlayback& a = registry.use({.url = kRedGreenBlue, .key = QStringLiteral("a")});
        registry.use({.url = kRed, .key = QStringLiteral("b")});
        // Each sweep keeps only the players used since the previous sweep.
        registry.sweep();
        QCOMPARE(registry.size(), 2);
        // 120 ms is one step at the default frame duration, hence index 1.
        env.clock().advance(120);
        // Same key, other address: the same running player.
        AnimationPlayback& again = registry.use({.url = kBlue + u'|' + kRed, .key = QStringLiteral("a")});
        QCOMPARE(&again, &a);
        QCOMPARE(a.sequence()->shownIndex(), 1);
        registry.sweep();
        // b was not used since the last sweep, so it is dropped. The next sweep then drops a as
        // well, and its timer stops with it.
        QCOMPARE(registry.size(), 1);
        registry.sweep();
        QCOMPARE(registry.size(), 0);
        QCOMPARE(env.clock().activeTimerCount(), 0);
    }
};

QTEST_MAIN(TestAnimationPlayer)
#include "test_animation_player.moc"
