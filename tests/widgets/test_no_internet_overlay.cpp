/*
 * Checks the overlay shown when the connection is lost. The box width and the placement of its
 * parts are tested as pure functions. In a real window, the tests check the button: it plays a
 * click, stops the hall music, starts deleting the stored token and, when a landing factory is
 * set, replaces the navigator's stack with the landing page. StepPage writes shown and destroyed
 * events to a shared journal so the tests can check the order of teardown and entry, and its Game
 * and Landing roles start and stop the music. Fixture builds the environment, provider scope,
 * window and navigator in the order the pages rely on.
 */
#include "generous_wait.h"
#include "widget_fixture.h"

#include "providers/game_provider.h"
#include "providers/provider_scope.h"
#include "shell/navigator.h"
#include "shell/page.h"
#include "widgets/no_internet_overlay.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

namespace {

// A page that notes its entry and destruction; a game page restarts the hall music as it goes,
// the landing page stops it on entry, as the real screens do.
class StepPage final : public Page {
public:
    // Game restarts the music when destroyed, Landing stops it when shown, and Plain only logs.
    enum class Role { Plain, Game, Landing };
    StepPage(QString name, Role role, QStringList* journal) : m_name(std::move(name)), m_role(role), m_journal(journal)
    {
        // The opaque white background gives the overlay's veil a known colour to darken.
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
    }
    ~StepPage() override
    {
        // The journal pointer must outlive the page; Fixture declares journal before window, so
        // the journal is destroyed after the pages.
        m_journal->append(m_name + QStringLiteral(" destroyed"));
        // This calls into the provider during destruction, so the ProviderScope must still exist
        // when pages are deleted.
        if (m_role == Role::Game)
            provider<GameProvider>().playBgm(true);
    }

protected:
    void onShown() override
    {
        m_journal->append(m_name + QStringLiteral(" shown"));
        if (m_role == Role::Landing)
            provider<GameProvider>().stopBgm();
    }

private:
    QString m_name;
    Role m_role;
    QStringList* m_journal;
};

} // namespace

class TestNoInternetOverlay final : public QObject {
    Q_OBJECT
private:
    struct Fixture {
        // Member order matters because destruction runs in reverse: the window and its pages go
        // first while the journal, provider scope and environment are still alive.
        TestEnv env;
        ProviderScope scope;
        QStringList journal;
        QWidget window;
        Navigator* navigator;

        // The navigator is a child of window and is deleted with it.
        Fixture() : navigator(new Navigator(&window))
        {
            window.resize(1280, 720);
            navigator->setGeometry(window.rect());
            window.show();
        }
        ~Fixture()
        {
            // Clears the static factory, whose lambda captures this fixture by reference and would
            // otherwise dangle in later tests.
            NoInternetOverlay::setLandingPageFactory({});
        }
        StepPage* page(const QString& name, StepPage::Role role = StepPage::Role::Plain)
        {
            return new StepPage(name, role, &journal);
        }
        // The tests take the fake backend's first player as the click sound and its second as the
        // music, so they depend on that creation order.
        FakeAudioPlayer& clickPlayer() const { return *env.audio().players.at(0); }
        FakeAudioPlayer& musicPlayer() const { return *env.audio().players.at(1); }
    };

private Q_SLOTS:
    void boxWidthFollowsTheScreen_data()
    {
        QTest::addColumn<double>("screen");
        QTest::addColumn<double>("box");
        // The box is 95 % of the screen width, capped at 700: 1920 x 0.95 = 1824, which is capped.
        QTest::newRow("wide screen") << 1920.0 << 700.0;
        // 600 x 0.95 = 570, below the cap.
        QTest::newRow("narrow screen") << 600.0 << 570.0;
        // This is exactly the screen width where 95 % meets the cap.
        QTest::newRow("just at the limit") << 700.0 / 0.95 << 700.0;
    }
    void boxWidthFollowsTheScreen()
    {
        QFETCH(double, screen);
        QFETCH(double, box);
        QCOMPARE(NoInternetOverlay::boxWidth(screen), box);
    }

    void partsSitWhereTheFrameWantsThem()
    {
        TestEnv env;
        const auto g = NoInternetOverlay::geometryFor(QSizeF(1280, 720));
        // A 700 x 350 box centred on 1280 x 720: (1280 - 700) / 2 = 290 and (720 - 350) / 2 = 185.
        QCOMPARE(g.box, QRectF(290, 185, 700, 350));
        // The roof overhangs the box by 15 on each side and 15 above, and is 90 high.
        QCOMPARE(g.roof, QRectF(275, 170, 730, 90));
        QCOMPARE(g.titlePlate.top(), 215.0);
        QCOMPARE(g.titlePlate.center().x(), 640.0);
        QCOMPARE(g.button.size(), QSizeF(180, 55));
        QCOMPARE(g.button.center().x(), 640.0);
        // The button sits 30 above the box's bottom edge.
        QCOMPARE(g.button.bottom(), g.box.bottom() - 30);
        // Icon, message and button are stacked top to bottom without overlapping.
        QVERIFY(g.icon.top() >= g.box.top() + 120);
        QVERIFY(g.message.top() >= g.icon.bottom() + 15);
        QVERIFY(g.message.bottom() <= g.button.top());
    }

    void buttonSignsOutAndResetsTheStackToTheLandingScreen()
    {
        Fixture f;
        NoInternetOverlay::setLandingPageFactory([&f] { return f.page("landing", StepPage::Role::Landing); });
        f.env.secure().values.insert(QStringLiteral("velmora_secure_token"), QStringLiteral("token"));
        // Secure-storage operations finish 200 ms late, so the test can see a deletion that has
        // started but not finished.
        f.env.secure().delayMs = 200;
        f.navigator->push(f.page("home"));
        f.navigator->push(f.page("seat"));
        StepPage* game = f.page("game", StepPage::Role::Game);
        f.navigator->push(game);
        provider<GameProvider>().playBgm();
        auto* overlay = new NoInternetOverlay(game);
        overlay->show();
        // Settles the page changes and entry steps before the journal and event logs are cleared,
        // so only the click's effects are measured.
        f.env.clock().flush();
        f.journal.clear();
        f.clickPlayer().events.clear();
        f.musicPlayer().events.clear();

        QTest::mouseClick(overlay->button(), Qt::LeftButton);
        // At once, without waiting for anything: click, music off, sign-out started, new stack.
        QCOMPARE(f.clickPlayer().events.filter(QStringLiteral("play")).size(), 1);
        QCOMPARE(f.musicPlayer().events, QStringList{QStringLiteral("stop")});
        QCOMPARE(f.env.secure().operations, QStringList{QStringLiteral("delete velmora_secure_token")});
        // The deletion has been queued but is still pending under the 200 ms delay.
        QVERIFY(f.env.secure().values.contains(QStringLiteral("velmora_secure_token")));
        // Only the landing page remains, so there is nothing to pop back to.
        QCOMPARE(f.navigator->depth(), 1);
        QVERIFY(!f.navigator->canPop());
        // The landing screen comes in with the ordinary 300 ms page change.
        QVERIFY(f.navigator->isTransitioning());
        // Steps of 290 and then 320 ms bracket the 300 ms transition.
        f.env.clock().advance(290);
        QVERIFY(f.navigator->isTransitioning());
        f.env.clock().advance(30);
        QVERIFY(!f.navigator->isTransitioning());

        // The old pages are gone before the landing screen's entry steps run, so the game's
        // restart of the music is stopped again by the landing screen.
        f.env.clock().flush();
        const int landingShown = f.journal.indexOf(QStringLiteral("landing shown"));
        QVERIFY(landingShown > 0);
        // Each old page must be destroyed before the landing page's onShown; otherwise the game
        // page's playBgm(true) in its destructor would undo the landing page's stop.
        for (const char* name : {"home", "seat", "game"})
            QVERIFY(f.journal.indexOf(QStringLiteral("%1 destroyed").arg(name)) < landingShown);
        QVERIFY(!f.musicPlayer().playing);
        QCOMPARE(f.musicPlayer().events.last(), QStringLiteral("stop"));

        // The sign-out finishes in the background, over the landing screen.
        f.env.clock().advance(1000);
        QVERIFY(!f.env.secure().values.contains(QStringLiteral("velmora_secure_token")));
    }

    void withoutALandingScreenTheStackStays()
    {
        Fixture f;
        f.navigator->push(f.page("home"));
        StepPage* seat = f.page("seat");
        f.navigator->push(seat);
        auto* overlay = new NoInternetOverlay(seat);
        overlay->show();
        QTest::mouseClick(overlay->button(), Qt::LeftButton);
        // No factory is installed, so the stack is left as it was, but the click sound still
        // plays.
        QCOMPARE(f.navigator->depth(), 2);
        QCOMPARE(f.clickPlayer().events.filter(QStringLiteral("play")).size(), 1);
    }

    void overlayCoversAndBlocksThePageBelow()
    {
        Fixture f;
        StepPage* seat = f.page("seat");
        // The button lies under the overlay at 20,20 to 140,60; any click or key press that
        // reaches it increments clicks.
        auto* below = new QPushButton(QStringLiteral("below"), seat);
        below->setGeometry(20, 20, 120, 40);
        int clicks = 0;
        connect(below, &QPushButton::clicked, below, [&clicks] { ++clicks; });
        f.navigator->push(seat);
        f.env.clock().flush();
        below->setFocus();
        // Real mouse events need an exposed window.
        QVERIFY(QTest::qWaitForWindowExposed(&f.window, kGenerousWaitMs));

        auto* overlay = new NoInternetOverlay(seat);
        overlay->show();
        // The overlay fills its parent page exactly.
        QCOMPARE(overlay->geometry(), seat->rect());
        QVERIFY(f.window.focusWidget() == overlay);
        // The point (60, 40) lies inside the button's rectangle, so only the overlay can be
        // absorbing this click.
        QTest::mouseClick(f.window.windowHandle(), Qt::LeftButton, {}, QPoint(60, 40));
        QTest::keyClick(f.window.focusWidget(), Qt::Key_Space);
        // Tabbing three times must not let focus escape to the page below.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(f.window.focusWidget(), Qt::Key_Tab);
            QVERIFY(f.window.focusWidget() != below);
        }
        QCOMPARE(clicks, 0);

        // The page shows through the black veil at 85 %.
        const QColor veil = QColor(f.window.grab().toImage().pixel(5, 700));
        QVERIFY2(veil.red() > 30 && veil.red() < 45, qPrintable(veil.name()));

        // It follows its parent's size.
        f.window.resize(900, 600);
        // Resizing the navigator resizes the page, and the overlay follows it.
        f.navigator->setGeometry(f.window.rect());
        QCOMPARE(overlay->size(), QSize(900, 600));
    }
};

QTEST_MAIN(TestNoInternetOverlay)
#include "test_no_internet_overlay.moc"
