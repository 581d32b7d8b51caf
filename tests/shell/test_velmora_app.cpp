#include "test_env.h"

#include "platform/font_loader.h"
#include "providers/provider_scope.h"
#include "providers/wallet_provider.h"
#include "shell/navigator.h"
#include "shell/page.h"
#include "shell/velmora_app.h"

#include <QApplication>
#include <QTest>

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
