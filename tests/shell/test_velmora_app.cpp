#include "test_env.h"

#include "platform/font_loader.h"
#include "providers/game_provider.h"
#include "providers/provider_scope.h"
#include "providers/wallet_provider.h"
#include "shell/navigator.h"
#include "shell/page.h"
#include "shell/velmora_app.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

class FirstPage final : public Page {
    Q_OBJECT
public:
    explicit FirstPage(bool* shown) : m_shown(shown) {}

protected:
    void onShown() override
    {
        // Its entry steps may look up shared state.
        provider<WalletProvider>();
        *m_shown = true;
    }

private:
    bool* m_shown;
};

// A page that leaves machine's seat: as it goes, as the game does, or, from the event loop, once
// the page it opened has gone, as the seat screen does.
class SeatedPage final : public Page {
    Q_OBJECT
public:
    explicit SeatedPage(bool leavesAfterItsRoute) : m_afterRoute(leavesAfterItsRoute) {}

protected:
    void onShown() override
    {
        if (m_afterRoute)
            navigator()->push(new Page).then(this, [](const QVariant&) { leave(); });
    }
    void onRemoved() override
    {
        if (!m_afterRoute)
            leave();
    }

private:
    static void leave() { provider<GameProvider>().leaveSeat(QStringLiteral("m1")); }
    bool m_afterRoute;
};

} // namespace

class TestVelmoraApp final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startupRegistersFontsAndBoundsThePictureCache()
    {
        TestEnv env;
        env.imageCache().setLimits(1000, 314'572'800);
        prepareStartup(*qApp);
        QCOMPARE(env.fonts().bundledCalls, 1);
        QCOMPARE(env.imageCache().maxCount(), 50);
        QCOMPARE(env.imageCache().maxBytes(), 52'428'800);
        QCOMPARE(QApplication::font().family(), QString::fromLatin1(platform::kBurmeseFamily));
    }

    void rootWindowStartsAtItsFirstPage()
    {
        TestEnv env;
        bool shown = false;
        VelmoraApp app([&shown] { return new FirstPage(&shown); });
        QCOMPARE(app.windowTitle(), QStringLiteral("Velmora"));
        QCOMPARE(app.size(), QSize(1280, 720));
        QCOMPARE(app.minimumSize(), QSize(960, 540));
        QCOMPARE(QLocale().name(), QStringLiteral("en_US"));
        QCOMPARE(ProviderScope::current(), &app.providers());
        QCOMPARE(app.navigator().depth(), 1);
        QCOMPARE(app.navigator().current()->size(), QSize(1280, 720));
        env.clock().flush();
        QVERIFY(shown);
        QVERIFY(app.providers().peek<WalletProvider>() != nullptr);
    }

    // Quitting closes the window and every page, and waits for the seat leaves they send until
    // their answers, but never past the bound. The clock moves from inside the wait's own loop,
    // one step short of the expected end, then the last millisecond.
    void quittingWaitsForTheSeatLeavesWithinItsBound_data()
    {
        QTest::addColumn<bool>("seated");
        QTest::addColumn<bool>("afterRoute");
        QTest::addColumn<int>("answerMs");
        QTest::addColumn<qint64>("waitedMs");
        QTest::newRow("no seat held") << false << false << 400 << qint64(0);
        QTest::newRow("the leave answered") << true << false << 400 << qint64(400);
        QTest::newRow("the leave not answered in time") << true << false << 60'000 << qint64(1500);
        QTest::newRow("a leave sent as a route completes") << true << true << 400 << qint64(400);
    }
    void quittingWaitsForTheSeatLeavesWithinItsBound()
    {
        QFETCH(bool, seated);
        QFETCH(bool, afterRoute);
        QFETCH(int, answerMs);
        QFETCH(qint64, waitedMs);
        TestEnv env;
        env.http().setRoute("POST", QStringLiteral("/game/seat/leave"),
                            FakeReply::json(200, R"({"success":true})", answerMs));
        VelmoraApp app([&]() -> Page* { return seated ? new SeatedPage(afterRoute) : new Page; });
        app.show();
        env.clock().flush();
        if (waitedMs > 0) {
            QTimer::singleShot(0, &app, [&] {
                env.clock().advance(waitedMs - 1);
                QTimer::singleShot(0, &app, [&] { env.clock().advance(1); });
            });
        }
        // Only a wait that never ends meets this.
        QTimer::singleShot(20'000, &app, [&] { env.clock().advance(100'000); });

        app.closeForQuit(1500);
        QCOMPARE(env.clock().now(), waitedMs);
        QVERIFY(!app.isVisible());
        QCOMPARE(app.navigator().depth(), 0);
        QCOMPARE(env.http().requestsTo(QStringLiteral("/game/seat/leave")).size(), seated ? 1 : 0);
    }

    void withoutAFirstPageTheWindowShowsTheThemedBackground()
    {
        TestEnv env;
        VelmoraApp app;
        app.show();
        QCOMPARE(app.navigator().depth(), 0);
        QCOMPARE(app.grab().toImage().pixel(640, 360), 0xFF0A0E21u);
    }
};

QTEST_MAIN(TestVelmoraApp)
#include "test_velmora_app.moc"
