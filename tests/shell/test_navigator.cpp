/*
 * Tests Navigator's page stack through a Page subclass that writes each hook into a shared
 * journal. A Fixture builds a 400x300 window that holds the navigator, and it runs everything on
 * TestEnv's clock. Its take() flushes the clock before reading the journal, because entry steps
 * and destruction run from the event loop. The tests check hook order for push, pop, replace,
 * resetTo and popUntil, and they time transitions by advancing the clock. A HalfwayTransition
 * shows a snapshot over the live pages until the midpoint. Window grabs and clicks then check
 * which page is seen and which one gets input while a transition runs.
 */
#include "test_env.h"

#include "platform/clock.h"
#include "shell/navigator.h"
#include "shell/page.h"

#include <QPainter>
#include <QPushButton>
#include <QTest>

namespace {

// Writes each hook into a shared journal as "<name> <hook>".
class JournalPage final : public Page {
    Q_OBJECT
public:
    // The filled background lets grabs at the window centre tell pages apart by colour.
    JournalPage(QString name, QStringList* journal, QColor fill = Qt::gray)
        : m_name(std::move(name)), m_journal(journal)
    {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, fill);
        setPalette(p);
    }
    // Lets tests check when a page is deleted relative to the next page's hooks.
    ~JournalPage() override { note(QStringLiteral("destroyed")); }
    QString name() const { return m_name; }

protected:
    void onShown() override { note(QStringLiteral("shown")); }
    void onCovered() override { note(QStringLiteral("covered")); }
    void onUncovered() override { note(QStringLiteral("uncovered")); }
    // The tests expect plain "removed", so the page is already unmounted when this hook runs.
    void onRemoved() override
    {
        note(QStringLiteral("removed") + (isMounted() ? QStringLiteral(" mounted") : QString()));
    }

private:
    // The journal pointer must outlive the page; Fixture declares journal before window to ensure
    // this.
    void note(const QString& what) { m_journal->append(m_name + QLatin1Char(' ') + what); }

    QString m_name;
    QStringList* m_journal;
};

// Shows the snapshot until halfway, like a curtain, and records the values it was painted with.
class HalfwayTransition final : public PaintedTransition {
public:
    explicit HalfwayTransition(QList<std::pair<double, bool>>* seen) : m_seen(seen) {}
    // Records every frame, and paints the snapshot only while hidesLivePages says the live pages
    // are covered.
    void paint(QPainter& painter, const TransitionFrame& frame) override
    {
        m_seen->append({frame.value, frame.leaving});
        if (hidesLivePages(frame.value, frame.leaving))
            painter.drawPixmap(frame.area, frame.snapshot);
    }
    // Entering at v 0.25 gives routePageShown false, which equals leaving, so the snapshot covers
    // the page. At 0.75 it does not, and the new page shows. Leaving at 0.75 gives true == true,
    // so the snapshot of the popped page shows until v falls below 0.5.
    bool hidesLivePages(double value, bool leaving) const override
    {
        const bool routePageShown = value >= 0.5;
        return leaving == routePageShown;
    }

private:
    QList<std::pair<double, bool>>* m_seen;
};

} // namespace

class TestNavigator final : public QObject {
    Q_OBJECT
private:
    // Members are destroyed in reverse order. The window goes first and takes the navigator and
    // its pages with it while journal and env still exist.
    struct Fixture {
        TestEnv env;
        QStringList journal; // outlives the pages, which write to it as they go
        QList<std::pair<double, bool>> seen;
        QWidget window;
        Navigator* navigator;

        // The window owns the navigator, so the pointer is never deleted by hand.
        Fixture() : navigator(new Navigator(&window))
        {
            window.resize(400, 300);
            navigator->setGeometry(window.rect());
            window.show();
        }
        JournalPage* page(const QString& name, QColor fill = Qt::gray)
        {
            return new JournalPage(name, &journal, fill);
        }
        // The curtain's shape over 1000 ms each way, recording the frames it paints into seen.
        Transition halfway()
        {
            return Transition::painted([this] { return std::make_unique<HalfwayTransition>(&seen); }, 1000,
                                       1000);
        }
        // Flushing first runs the queued entry and destruction steps, so the returned journal is
        // complete. The exchange leaves it empty for the next check.
        QStringList take()
        {
            env.clock().flush();
            return std::exchange(journal, {});
        }
        QStringList names() const
        {
            QStringList list;
            // The cast holds only because every page pushed here comes from page().
            for (Page* p : navigator->pages())
                list << static_cast<JournalPage*>(p)->name();
            return list;
        }
    };

private Q_SLOTS:
    void pushThenPopRunsTheHooksInOrder()
    {
        Fixture f;
        f.navigator->push(f.page("A"));
        // Push itself writes nothing; "A shown" appears only once take() flushes the clock.
        QVERIFY(f.journal.isEmpty()); // entry steps run from the event loop
        QCOMPARE(f.take(), QStringList({"A shown"}));
        auto* b = f.page("B");
        QVariant popped;
        f.navigator->push(b).then(&f.window, [&](const QVariant& r) { popped = r; });
        QVERIFY(b->isCurrent());
        QCOMPARE(f.take(), QStringList({"A covered", "B shown"}));

        // Pop returns true and hands 42 to the continuation attached to B's push.
        QVERIFY(f.navigator->pop(42));
        QVERIFY(!b->isMounted());
        // Removal and uncovering happen inside pop, but destruction waits for the flush.
        QCOMPARE(f.journal, QStringList({"B removed", "A uncovered"}));
        QCOMPARE(f.take(), QStringList({"B removed", "A uncovered", "B destroyed"}));
        QCOMPARE(popped, QVariant(42));
        QCOMPARE(f.names(), QStringList({"A"}));

        // With only the first page left, pop refuses and returns false.
        QVERIFY(!f.navigator->pop());
        QCOMPARE(f.names(), QStringList({"A"}));
    }

    void replaceDestroysTheOldPageBeforeTheNewOneStarts()
    {
        Fixture f;
        f.navigator->push(f.page("A"));
        Completion first = f.navigator->push(f.page("B"));
        f.take();
        // The replaced page's push completion resolves with the result given here.
        f.navigator->replace(f.page("C"), Transition::none(), QStringLiteral("replaced"));
        QCOMPARE(f.take(), QStringList({"B removed", "B destroyed", "C shown"}));
        QCOMPARE(first.result(), QVariant(QStringLiteral("replaced")));
        QCOMPARE(f.names(), QStringList({"A", "C"}));
    }

    void resetToDestroysEveryOldPageBeforeTheNewRootStarts()
    {
        Fixture f;
        for (const char* name : {"A", "B", "C"})
            f.navigator->push(f.page(name));
        f.take();
        Completion root = f.navigator->resetTo(f.page("D"), Transition::fade(350));
        const QStringList journal = f.take();
        // Pages are removed from the top down. The seven entries are three removals, three
        // destructions and "D shown".
        QCOMPARE(journal.mid(0, 3), QStringList({"C removed", "B removed", "A removed"}));
        QCOMPARE(journal.size(), 7);
        QCOMPARE(journal.last(), QStringLiteral("D shown"));
        for (const char* name : {"A", "B", "C"})
            QVERIFY(journal.indexOf(QStringLiteral("%1 destroyed").arg(name)) < journal.indexOf("D shown"));
        QCOMPARE(f.names(), QStringList({"D"}));
        // D's own completion stays pending while D remains on the stack.
        QVERIFY(!root.isDone());
    }

    void popUntilStopsAtTheKeptPageAndNeverRemovesTheFirst()
    {
        Fixture f;
        for (const char* name : {"A", "B", "C", "D"})
            f.navigator->push(f.page(name));
        f.take();
        // Pops D and then C, stopping at the first page the predicate accepts.
        f.navigator->popUntil([](const Page& p) { return static_cast<const JournalPage&>(p).name() == "B"; });
        QCOMPARE(f.take(),
                 QStringList({"D removed", "C removed", "B uncovered", "D destroyed", "C destroyed"}));
        // A predicate that never matches still leaves the first page in place.
        f.navigator->popUntil([](const Page&) { return false; });
        QCOMPARE(f.names(), QStringList({"A"}));
        QCOMPARE(f.take(), QStringList({"B removed", "A uncovered", "B destroyed"}));
    }

    void pagesBelowStayAliveWithTheirTimers()
    {
        Fixture f;
        auto* a = f.page("A");
        f.navigator->push(a);
        int ticks = 0;
        // 1000 ms at a 100 ms period gives 10 ticks while A lies covered under B.
        f.env.clock().periodic(a, 100, [&] { ++ticks; });
        f.navigator->push(f.page("B"));
        f.env.clock().advance(1000);
        QCOMPARE(ticks, 10);
        QVERIFY(!a->isVisible());
        QVERIFY(a->isMounted() && !a->isCurrent());
        f.navigator->pop();
        QVERIFY(a->isVisible());
    }

    void fadeRunsItsInAndOutDurationsOnTheClock()
    {
        Fixture f;
        f.navigator->push(f.page("A"));
        // Push uses the 650 ms duration (running at 640, ended by 680). The pop below uses 300 ms
        // (running at 290, ended by 320).
        f.navigator->push(f.page("B"), Transition::fade(650, 300));
        QVERIFY(f.navigator->isTransitioning());
        f.env.clock().advance(640);
        QVERIFY(f.navigator->isTransitioning());
        f.env.clock().advance(40);
        QVERIFY(!f.navigator->isTransitioning());

        f.navigator->pop();
        QVERIFY(f.navigator->isTransitioning());
        f.env.clock().advance(290);
        QVERIFY(f.navigator->isTransitioning());
        f.env.clock().advance(30);
        QVERIFY(!f.navigator->isTransitioning());
    }

    // Taps go through the window, to whatever is on top where they land; both pages have a
    // button at the same spot. A fade shows its page whole only at its end.
    void inputReachesAPageOnlyOnceTheTransitionShowsIt_data()
    {
        QTest::addColumn<bool>("curtain");
        QTest::addColumn<bool>("back");
        QTest::addColumn<int>("tapAtMs");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("clicked");
        QTest::newRow("fade in, at its start") << false << false << 0 << true << "";
        QTest::newRow("fade in, near its end") << false << false << 490 << true << "";
        QTest::newRow("fade in, ended") << false << false << 530 << false << "B";
        QTest::newRow("fade back, at its start") << false << true << 0 << true << "";
        QTest::newRow("fade back, near its end") << false << true << 490 << true << "";
        QTest::newRow("fade back, ended") << false << true << 530 << false << "A";
        QTest::newRow("curtain in, v = 0.4") << true << false << 400 << true << "";
        QTest::newRow("curtain in, v = 0.6") << true << false << 600 << true << "B";
        // After the pop the value falls from 1, so 400 ms in gives v 0.6. The snapshot still
        // covers the live pages and the tap reaches no button.
        QTest::newRow("curtain back, v = 0.6") << true << true << 400 << true << "";
        // At 600 ms v is 0.4 and page A shows, so it takes the tap even though the transition
        // still runs.
        QTest::newRow("curtain back, v = 0.4") << true << true << 600 << true << "A";
        QTest::newRow("curtain in, ended") << true << false << 1100 << false << "B";
    }
    void inputReachesAPageOnlyOnceTheTransitionShowsIt()
    {
        QFETCH(bool, curtain);
        QFETCH(bool, back);
        QFETCH(int, tapAtMs);
        QFETCH(bool, running);
        QFETCH(QString, clicked);
        Fixture f;
        const Transition transition = curtain ? f.halfway() : Transition::fade(500);
        QStringList clicks;
        // The button's rectangle (10,10 to 90,40) contains the tap point (50,25).
        const auto withButton = [&](const QString& name) {
            JournalPage* page = f.page(name);
            auto* button = new QPushButton(name, page);
            button->setGeometry(10, 10, 80, 30);
            connect(button, &QPushButton::clicked, page, [&clicks, name] { clicks << name; });
            return page;
        };
        f.navigator->push(withButton(QStringLiteral("A")));
        f.navigator->push(withButton(QStringLiteral("B")), transition);
        if (back) {
            // 1100 ms finishes the entering transition of either kind before the pop starts.
            f.env.clock().advance(1100);
            f.navigator->pop();
        }
        f.env.clock().advance(tapAtMs);
        QCOMPARE(f.navigator->isTransitioning(), running);
        // The click goes through the window handle, so it lands on whatever widget is on top
        // there.
        QTest::mouseClick(f.window.windowHandle(), Qt::LeftButton, {}, QPoint(50, 25));
        QCOMPARE(clicks.join(QLatin1Char(' ')), clicked);
    }

    void paintedTransitionKeepsTheOldPageUntilHalfway()
    {
        Fixture f;
        const Transition curtain = f.halfway();
        const QList<std::pair<double, bool>>& seen = f.seen;
        f.navigator->push(f.page("A", Qt::red));
        f.navigator->push(f.page("B", Qt::blue), curtain);
        // Samples the centre of the 400x300 window.
        const auto centre = [&f] { return QColor(f.window.grab().toImage().pixel(200, 150)); };
        f.env.clock().advance(250);
        QCOMPARE(centre(), QColor(Qt::red));
        // 250 of 1000 ms puts the entering value near 0.25.
        QVERIFY(!seen.last().second && seen.last().first > 0.2 && seen.last().first < 0.3);
        f.env.clock().advance(500);
        QCOMPARE(centre(), QColor(Qt::blue));
        f.env.clock().advance(300);
        QVERIFY(!f.navigator->isTransitioning());

        // Back: the popped page stays until halfway, then the page below shows.
        f.navigator->pop();
        f.env.clock().advance(250);
        QCOMPARE(centre(), QColor(Qt::blue));
        // While leaving, the value counts down from 1, so 250 ms in it is near 0.75.
        QVERIFY(seen.last().second && seen.last().first > 0.7 && seen.last().first < 0.8);
        f.env.clock().advance(500);
        QCOMPARE(centre(), QColor(Qt::red));
    }

    // A call made while a transition runs: popping the page that is still arriving turns its
    // transition back from the frame shown; a page pushed then fades in from what was seen.
    void aCallDuringATransitionCarriesOnFromTheFrameShown_data()
    {
        QTest::addColumn<bool>("curtain");
        QTest::addColumn<bool>("pushes");
        QTest::addColumn<int>("callAtMs");
        QTest::addColumn<int>("probeAfterMs");
        QTest::addColumn<QColor>("probed");
        QTest::addColumn<int>("endsAfterMs");
        // v = 0.4: the old page at 0.6 over the new one.
        QTest::newRow("fade popped at v = 0.4") << false << false << 320 << 0 << QColor(153, 0, 102) << 320;
        // From v = 0.8 the way back takes 800 ms and passes the midpoint after 300.
        QTest::newRow("curtain popped at v = 0.8") << true << false << 800 << 400 << QColor(Qt::red) << 800;
        // At 320 of 800 ms the blend is red 255 x 0.6 = 153 and blue 255 x 0.4 = 102. C starts
        // from that same frame, so it reads the same at once, and its own 800 ms fade sets the
        // end.
        QTest::newRow("fade pushed over at v = 0.4")
            << false << true << 320 << 0 << QColor(153, 0, 102) << 800;
    }
    void aCallDuringATransitionCarriesOnFromTheFrameShown()
    {
        QFETCH(bool, curtain);
        QFETCH(bool, pushes);
        QFETCH(int, callAtMs);
        QFETCH(int, probeAfterMs);
        QFETCH(QColor, probed);
        QFETCH(int, endsAfterMs);
        Fixture f;
        const Transition transition = curtain ? f.halfway() : Transition::fade(800);
        f.navigator->push(f.page("A", Qt::red));
        f.navigator->push(f.page("B", Qt::blue), transition);
        f.env.clock().advance(callAtMs);
        if (pushes)
            f.navigator->push(f.page("C", Qt::green), Transition::fade(800));
        else
            f.navigator->pop();
        f.env.clock().advance(probeAfterMs);
        const QColor centre = f.window.grab().toImage().pixelColor(200, 150);
        // Allows 2 per channel for rounding in the blended pixels.
        const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
        QVERIFY2(near(centre.red(), probed.red()) && near(centre.green(), probed.green()) &&
                     near(centre.blue(), probed.blue()),
                 qPrintable(centre.name()));
        // The transition must still run 10 ms before the expected end and be over 10 ms after it.
        f.env.clock().advance(endsAfterMs - probeAfterMs - 10);
        QVERIFY(f.navigator->isTransitioning());
        f.env.clock().advance(20);
        QVERIFY(!f.navigator->isTransitioning());
    }

    void pushCanBeAwaitedForThePopResult()
    {
        Fixture f;
        f.navigator->push(f.page("A"));
        auto* b = f.page("B");
        // The coroutine resumes only when B leaves the stack, with the value passed to pop.
        auto waitForB = [&]() -> QCoro::Task<QVariant> { co_return co_await f.navigator->push(b); };
        QCoro::Task<QVariant> running = waitForB();
        f.env.clock().singleShot(&f.window, 500, [&] { f.navigator->pop(QStringLiteral("closed")); });
        // Drives the clock until the task finishes; the clock then reading 500 shows it waited for
        // the pop.
        const std::optional<QVariant> result = f.env.await(std::move(running));
        QVERIFY(result.has_value());
        QCOMPARE(*result, QVariant(QStringLiteral("closed")));
        QCOMPARE(f.env.clock().now(), 500);
    }
};

QTEST_MAIN(TestNavigator)
#include "test_navigator.moc"
