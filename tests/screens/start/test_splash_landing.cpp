/*
 * Qt tests for the start flow: the splash, the landing screen, the sign-in dialog and the game
 * loading screen, plus the pure loading-bar and line-wrapping helpers. Shell wraps a VelmoraApp
 * showing one first page, built over a TestEnv whose virtual clock, fake HTTP routes, recorded
 * audio, preferences and URL opener let a test move time and then check requests, clicks, dialogs
 * and navigation. Each test builds its own Shell, and the constructor resets the static auth, game
 * and network state first, so cached results do not carry from one test to the next.
 */
#include "test_env.h"

#include "config/theme.h"
#include "platform/env.h"
#include "platform/image_loader.h"
#include "providers/auth_provider.h"
#include "providers/game_provider.h"
#include "providers/network_monitor.h"
#include "providers/provider_scope.h"
#include "screens/hall/home_screen.h"
#include "screens/start/game_loading_screen.h"
#include "screens/start/landing_screen.h"
#include "screens/start/landing_texts.h"
#include "screens/start/login_register_dialog.h"
#include "screens/start/splash_screen.h"
#include "services/auth_service.h"
#include "services/game_service.h"
#include "shell/dialog_host.h"
#include "shell/line_breaks.h"
#include "shell/message_bar.h"
#include "shell/navigator.h"
#include "shell/velmora_app.h"
#include "widgets/image_box.h"
#include "widgets/image_slot.h"
#include "widgets/loading_bar.h"
#include "widgets/painted_button.h"
#include "widgets/smart_cached_image.h"

#include "test_pictures.h"
#include "text_ink.h"

#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

namespace texts = landing_texts;

namespace {

// Default latency of the fake replies: at 50 ms, a reply lands within the first 100 ms advance
// that most tests make.
constexpr int kDelayMs = 50;

// Builds the /game/assets envelope. games is spliced in as a raw JSON array, and a non-empty extra
// is appended after a comma as further fields of data. For example, assetsBody("[]", "\"x\":1")
// gives {"success":true,"data":{"games":[],"x":1}}. Nothing is escaped, so both arguments must
// already be valid JSON fragments.
QByteArray assetsBody(const QByteArray& games = "[]", const QByteArray& extra = {})
{
    return R"({"success":true,"data":{"games":)" + games + (extra.isEmpty() ? "" : "," + extra) + "}}";
}

// A one-entry game list, for cases where the loading screen must see a non-empty list.
const QByteArray kOneGame = R"([{"id":"g1","name":"One"}])";

// A refusal of 350 characters, as the backend may give one.
const QByteArray kLongRefusal =
    "သင့်အကောင့်ကို လုံခြုံရေးအတွက် ယာယီပိတ်ထားပါသည်။ စကားဝှက်ကို အကြိမ်များစွာ မှားယွင်းစွာ ထည့်သွင်းခဲ့သောကြောင့် ဖြစ်ပါသည်။ ကျေးဇူးပြု၍ မိနစ်သုံးဆယ်ကြာပြီးမှ ထပ်မံကြိုးစားပါ သို့မဟုတ် ဖောက်သည်ဝန်ဆောင်မှုစင်တာသို့ ဆက်သွယ်ပြီး အကောင့်ကို ပြန်လည်ဖွင့်ပေးရန် တောင်းဆိုနိုင်ပါသည်။ ဝန်ဆောင်မှုစင်တာသည် နေ့တိုင်း နံနက်ကိုးနာရီမှ ညဆယ်နာရီအထိ ဖွင့်လှစ်ထားပါသည်။";

// A user object whose _id is the given id; the other fields are fixed.
QByteArray record(const QByteArray& id)
{
    return R"({"_id":")" + id + R"(","username":"n","points":100,"status":"active"})";
}

// A successful auth reply whose token and user both carry the id, so an "u1" reply signs in the
// user u1.
QByteArray acceptedBody(const QByteArray& id)
{
    return R"({"success":true,"token":"tok-)" + id + R"(","user":)" + record(id) + "}";
}

// The shell with one page, on the virtual clock of a fresh environment.
struct Shell {
    // Declared before app, so it outlives the app even if the destructor did not reset the app
    // first.
    TestEnv env;
    std::unique_ptr<VelmoraApp> app;

    // Static state is reset and the routes are installed before the app is constructed, so any
    // request the first page makes from then on finds a route. The final flush runs whatever is
    // due at the starting time without moving the clock.
    explicit Shell(const PageFactory& first, const QByteArray& assets = assetsBody(), int assetsDelay = kDelayMs)
    {
        AuthService::resetMemoryForTests();
        GameService::resetCacheForTests();
        NetworkMonitor::resetForTests();
        auto& http = env.http();
        http.setRoute("GET", "/game/assets", FakeReply::json(200, assets, assetsDelay));
        http.setRoute("HEAD", "/health", FakeReply::json(200, "{}", kDelayMs));
        http.setRoute("POST", "/user/forfeit-freespins", FakeReply::json(200, R"({"success":true})", kDelayMs));
        http.setRoute("GET", "/auth/me", FakeReply::json(200, R"({"success":true,"user":)" + record("u1") + "}", kDelayMs));
        app = std::make_unique<VelmoraApp>(first);
        app->show();
        env.clock().flush();
    }
    ~Shell()
    {
        // The app is destroyed before the game cache is cleared, so nothing the app tears down can
        // leave entries for the next test.
        app.reset();
        GameService::resetCacheForTests();
    }

    Navigator& navigator() const { return app->navigator(); }
    // Returns null when the current page is not a P. Tests use this both to reach the page and to
    // assert which page is shown.
    template <typename P> P* current() const { return qobject_cast<P*>(navigator().current()); }

    // Moves virtual time in small steps, letting workers deliver between them.
    void advance(qint64 ms)
    {
        const qint64 end = env.clock().now() + ms;
        while (env.clock().now() < end) {
            env.clock().advance(std::min<qint64>(10, end - env.clock().now()));
            while (QThreadPool::globalInstance()->activeThreadCount() > 0)
                QThread::msleep(1);
            env.clock().flush();
        }
    }

    // Counts "play" events over every recorded player whose source ends in click.mp3, skipping
    // null entries.
    int clicks() const
    {
        int count = 0;
        for (const auto& player : env.audio().players) {
            if (player && player->source().endsWith(QLatin1String("click.mp3")))
                count += static_cast<int>(player->events.count(QStringLiteral("play")));
        }
        return count;
    }

    // The dialogs shown, bottom to top, by object name.
    QStringList dialogs() const
    {
        QStringList names;
        for (QObject* child : app->dialogs().children()) {
            auto* layer = qobject_cast<DialogLayer*>(child);
            if (layer && layer->content() && !layer->isHidden())
                names.append(layer->content()->objectName().isEmpty() ? QStringLiteral("signIn")
                                                                      : layer->content()->objectName());
        }
        return names;
    }
    // The top dialog when it is open and is a LoginRegisterDialog; otherwise null.
    LoginRegisterDialog* signInDialog() const
    {
        const DialogHandle top = app->dialogs().top();
        return top.isOpen() ? qobject_cast<LoginRegisterDialog*>(top.content()) : nullptr;
    }
};

// Used as the PageFactory for tests that start directly on the landing screen.
LandingScreen* newLanding()
{
    return new LandingScreen;
}

// Clicks only when the button exists and is visible. A failed QVERIFY returns from this helper
// alone, but the test is already marked failed.
void tap(QAbstractButton* button)
{
    QVERIFY(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TestSplashLanding final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // percentOf truncates and clamps: 0.999 gives 99 and not 100, and an eased value past 1 such
    // as 1.2 stays at 100.
    void barPercentAndFill_data()
    {
        QTest::addColumn<double>("eased");
        QTest::addColumn<int>("percent");
        QTest::newRow("start") << 0.0 << 0;
        QTest::newRow("truncated, not rounded") << 0.999 << 99;
        QTest::newRow("end") << 1.0 << 100;
        QTest::newRow("overshoot stays at 100") << 1.2 << 100;
    }
    void barPercentAndFill()
    {
        QFETCH(double, eased);
        QFETCH(int, percent);
        QCOMPARE(loading_bar::percentOf(eased), percent);
        // The fill follows the integer percent, not the eased value: 99 fills 0.99 of the bar.
        QCOMPARE(loading_bar::fillFraction(percent), percent / 100.0);
    }

    // The landing follows once the bar, the 500 ms minimum and the assets load have all finished.
    void splashWaitsForItsThreeConditions_data()
    {
        QTest::addColumn<int>("assetsDelay");
        QTest::addColumn<int>("landingAt");
        QTest::newRow("assets before the bar") << 100 << 1200;
        QTest::newRow("assets after the bar") << 3000 << 3000;
    }
    // Trace for the first row: advance(200) reaches 200 ms with the ready text, advance(900)
    // reaches 1100 ms still on the splash, and advance(400) reaches 1500 ms on the landing. The
    // second row skips the branch: advance(3100), then advance(200), reaching 3300 ms.
    void splashWaitsForItsThreeConditions()
    {
        QFETCH(int, assetsDelay);
        QFETCH(int, landingAt);
        Shell shell([] { return new SplashScreen; }, assetsBody(), assetsDelay);
        QSignalSpy changes(&shell.navigator(), &Navigator::currentChanged);
        auto* splash = shell.current<SplashScreen>();
        QVERIFY(splash);
        QCOMPARE(splash->statusText(), texts::kSplashConnecting);
        shell.advance(assetsDelay + 100);
        if (assetsDelay < landingAt) {
            QCOMPARE(splash->statusText(), texts::kSplashReady);
            shell.advance(landingAt - assetsDelay - 200);
            QVERIFY(shell.current<SplashScreen>());
        }
        shell.advance(landingAt - shell.env.clock().now() + 300);
        QVERIFY(shell.current<LandingScreen>());
        // Depth 1 means the landing replaced the splash instead of being pushed on top of it.
        QCOMPARE(shell.navigator().depth(), 1);
        shell.advance(2000);
        // Two more seconds bring no second page change.
        QCOMPARE(changes.count(), 1);
        // The game list was started behind the landing screen, without waiting for it.
        QVERIFY(shell.env.http().requestLines().contains(QStringLiteral("GET /game/assets")));
    }

    // The exit and sign-in dialogs share one flag; the internet dialog has its own.
    void landingDialogFlags()
    {
        Shell shell(&newLanding);
        auto* landing = shell.current<LandingScreen>();
        QVERIFY(landing);
        tap(landing->exitButton());
        QCOMPARE(shell.dialogs(), QStringList{"exitDialog"});
        QCOMPARE(shell.clicks(), 2); // the button, then the dialog opening
        QVERIFY(landing->isDialogOpen());
        // The landing's dialogs open with a 200 ms fade.
        auto* layer = qobject_cast<DialogLayer*>(shell.app->dialogs().top().content()->parentWidget());
        QVERIFY(layer && layer->isOpening());
        shell.env.clock().advance(190);
        QVERIFY(layer->isOpening());
        shell.env.clock().advance(30);
        QVERIFY(!layer->isOpening());
        // Awaited so that a refused open has fully settled before the dialog list is checked.
        shell.env.await(landing->showLoginRegisterDialog());
        QCOMPARE(shell.dialogs(), QStringList{"exitDialog"});
        shell.app->dialogs().top().close();
        shell.env.clock().flush();
        QVERIFY(!landing->isDialogOpen());

        tap(landing->passwordButton());
        shell.advance(100);
        QCOMPARE(shell.dialogs(), QStringList{"signIn"});
        landing->showExitDialog();
        QCOMPARE(shell.dialogs(), QStringList{"signIn"});
        landing->showInternetErrorDialog();
        // A second call while the internet dialog is open adds no layer, as the following
        // comparison checks.
        landing->showInternetErrorDialog();
        QCOMPARE(shell.dialogs(), (QStringList{"signIn", "internetDialog"}));
        QVERIFY(landing->isInternetDialogOpen());

        // Back to the foreground with the internet dialog open: everything above the landing closes.
        landing->didChangeAppLifecycleState(Qt::ApplicationInactive);
        landing->didChangeAppLifecycleState(Qt::ApplicationActive);
        shell.env.clock().flush();
        QVERIFY(shell.dialogs().isEmpty());
        QVERIFY(!landing->isDialogOpen());
        QVERIFY(!landing->isInternetDialogOpen());
        QCOMPARE(shell.current<LandingScreen>(), landing);
    }

    // Adjacent string literals join into one value, so each row is a single JSON fragment spliced
    // after "games".
    void sideButtonsFollowTheLinks_data()
    {
        QTest::addColumn<QByteArray>("links");
        QTest::addColumn<bool>("viber");
        QTest::addColumn<bool>("telegram");
        QTest::newRow("none") << QByteArray(R"("viberLink":"","telegramLink":"")") << false << false;
        QTest::newRow("telegram only") << QByteArray("\"telegramLink\":\"tg:" "//resolve?domain=x\"") << false << true;
        QTest::newRow("both") << QByteArray("\"viberLink\":\"viber:" "//chat\",\"telegramLink\":\"https:" "//t.me/x\"") << true
                              << true;
    }
    void sideButtonsFollowTheLinks()
    {
        QFETCH(QByteArray, links);
        QFETCH(bool, viber);
        QFETCH(bool, telegram);
        // The links arrive inside the assets reply, so the buttons are checked only after the 200
        // ms advance that follows.
        Shell shell(&newLanding, assetsBody("[]", links));
        shell.advance(200);
        auto* landing = shell.current<LandingScreen>();
        QCOMPARE(landing->viberButton()->isVisible(), viber);
        QCOMPARE(landing->telegramButton()->isVisible(), telegram);
        if (telegram) {
            const int gap = landing->telegramButton()->y() - landing->exitButton()->y();
            // The telegram button's offset from the exit button: 55 + 16 = 71 px when it stands
            // alone. With viber present, the viber height minus 20, plus 16, is added: a 60 px
            // viber button would make the offset 127 px.
            QCOMPARE(gap, viber ? 55 + 16 + landing->viberButton()->height() - 20 + 16 : 55 + 16);
            tap(landing->telegramButton());
            // The tap opens exactly one URL through the environment's opener.
            QCOMPARE(shell.env.urls().opened.size(), 1);
        }
    }

    // Hints and titles per mode; the submit's checks before any request; a second quick tap sends nothing.
    void signInDialogChecks_data()
    {
        QTest::addColumn<bool>("registration");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("sentBody");
        QTest::addColumn<int>("taps");
        QTest::newRow("empty name, silent") << false << "" << "pw" << "" << "" << "" << 1;
        QTest::newRow("empty password, silent") << false << "name" << "" << "" << "" << "" << 1;
        QTest::newRow("name trimmed, password as typed")
            << false << "  abc " << " p w " << "" << "Login failed"
            << R"({"username":"abc","password":" p w "})" << 1;
        QTest::newRow("spaces-only name sent empty")
            << false << "   " << "1" << "" << "Login failed" << R"({"username":"","password":"1"})" << 1;
        QTest::newRow("passwords differ")
            << true << "name" << "pw1" << "pw2" << texts::kPasswordsDiffer << "" << 1;
        QTest::newRow("two quick taps, one sign-in")
            << false << "name" << "pw" << "" << "Login failed" << R"({"username":"name","password":"pw"})"
            << 2;
        QTest::newRow("two quick taps, one registration")
            << true << "name" << "pw" << "pw" << "Registration failed"
            << R"({"username":"name","password":"pw","phone":""})" << 2;
    }
    // Both routes answer 401, so any request that is sent fails with the generic failure text.
    void signInDialogChecks()
    {
        QFETCH(bool, registration);
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        QFETCH(QString, sentBody);
        QFETCH(int, taps);
        Shell shell(&newLanding);
        shell.env.http().setRoute("POST", "/auth/login", FakeReply::json(401, R"({"success":false})", kDelayMs));
        shell.env.http().setRoute("POST", "/auth/register",
                                  FakeReply::json(401, R"({"success":false})", kDelayMs));
        auto* landing = shell.current<LandingScreen>();
        tap(landing->passwordButton());
        shell.advance(100);
        LoginRegisterDialog* dialog = shell.signInDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->title(), texts::kSignInTitle);
        QCOMPARE(dialog->usernameField()->placeholderText(), texts::kUsernameHintSignIn);
        QCOMPARE(dialog->rightButton()->text(), texts::kEnterGame);
        if (registration) {
            tap(dialog->leftButton());
            QCOMPARE(dialog->title(), texts::kRegisterTitle);
            QCOMPARE(dialog->passwordField()->placeholderText(), texts::kPasswordHintRegister);
            QCOMPARE(dialog->rightButton()->text(), texts::kRegisterConfirm);
            QVERIFY(dialog->confirmField()->isVisible());
        }
        QTest::keyClicks(dialog->usernameField(), username);
        QTest::keyClicks(dialog->passwordField(), password);
        if (registration)
            QTest::keyClicks(dialog->confirmField(), confirm);
        // Clearing here leaves only the submit's own requests to be counted below.
        shell.env.http().clearRequests();
        for (int i = 0; i < taps; ++i)
            tap(dialog->rightButton());
        shell.advance(500);
        const auto sent = shell.env.http().requestsTo(registration ? QStringLiteral("/auth/register")
                                                                   : QStringLiteral("/auth/login"));
        QCOMPARE(sent.size(), sentBody.isEmpty() ? 0 : 1);
        if (!sent.isEmpty())
            QCOMPARE(QString::fromUtf8(sent.first().body), sentBody);
        MessageBar& bar = shell.app->messages();
        // A message bar that is not showing counts as empty text, so the silent rows expect an
        // empty message.
        QCOMPARE(bar.isShowing() ? bar.text() : QString(), message);
        // The dialog stays open on top after a failure.
        QCOMPARE(shell.signInDialog(), dialog);
        // The dialog shows an error only for a refused request. For the "passwords differ" row the
        // text appears in the message bar alone.
        QCOMPARE(dialog->errorText(), sentBody.isEmpty() ? QString() : message);
    }

    // widthOf is measured to set the line width. In "a long word cut", the width of "abc" makes
    // "abcdef" break into "abc" and "def". The Burmese rows pin breaks at spaces, at syllable
    // boundaries, and around numbers, stops and brackets, as their row names say.
    void messagesWrapAtSpaces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("widthOf");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("fits") << "aaa bbb" << "aaa bbb" << QStringList{"aaa bbb"};
        QTest::newRow("at the space that fits") << "aaa bbb ccc" << "aaa bbb" << QStringList{"aaa bbb", "ccc"};
        QTest::newRow("own line breaks kept") << "aaa\nbbb ccc" << "bbb ccc" << QStringList{"aaa", "bbb ccc"};
        QTest::newRow("a long word cut") << "ab abcdef" << "abc" << QStringList{"ab", "abc", "def"};
        // Burmese runs its words together: the break falls at the space, not inside a syllable.
        QTest::newRow("burmese") << "ချစ်ခင်ပါသော ဂိမ်းမှအနားယူ" << "ချစ်ခင်ပါသော ဂိမ်း"
                                 << QStringList{"ချစ်ခင်ပါသော", "ဂိမ်းမှအနားယူ"};
        // A Burmese run wider than a line breaks between syllables: "ဆော" and "င်" are one.
        QTest::newRow("a long burmese word cut between syllables")
            << "အွန်လိုင်းဝန်ဆောင်မှုစင်တာ"
            << "အွန်လိုင်းဝန်ဆော" << QStringList{"အွန်လိုင်းဝန်", "ဆောင်မှုစင်တာ"};
        QTest::newRow("stacked and killed consonants stay in their syllable")
            << "မင်္ဂလာပါရှင်" << "မင်္ဂ" << QStringList{"မင်္ဂ", "လာ", "ပါ", "ရှင်"};
        // The dot below stands between "ည" and its asat: "ည့်" is no syllable of its own.
        QTest::newRow("a killed consonant with the dot below")
            << "ပါဖြည့်" << "ပါဖြ" << QStringList{"ပါ", "ဖြည့်"};
        QTest::newRow("a number run into syllables stays whole")
            << "ကျပ်၁၅ကြိမ်" << "ကျပ်၁" << QStringList{"ကျပ်", "၁၅", "ကြိမ်"};
        QTest::newRow("a number with a separator stays whole")
            << "ကျပ်၁၀,၀၀၀" << "ကျပ်၁၀," << QStringList{"ကျပ်", "၁၀,၀၀၀"};
        QTest::newRow("no line begins with the full stop")
            << "ပါမည်။" << "ပါမည်" << QStringList{"ပါ", "မည်။"};
        QTest::newRow("a bracket stays with its word") << "ပါ(ဥ)" << "ပါ(" << QStringList{"ပါ", "(ဥ)"};
    }
    void messagesWrapAtSpaces()
    {
        QFETCH(QString, text);
        QFETCH(QString, widthOf);
        QFETCH(QStringList, lines);
        const QFont font = AppTheme::darkTheme().font(16, QFont::Bold);
        // The extra half pixel lets a line exactly as wide as widthOf fit despite floating-point
        // rounding.
        QCOMPARE(line_breaks::wrapLines(text, font, QFontMetricsF(font).horizontalAdvance(widthOf) + 0.5), lines);
    }

    // Rows with a line limit. When the last permitted line cannot hold the ellipsis after its
    // words, it drops whole words or syllables: "aaa bbb…" is wider than "aaa bbb", so the result
    // is "aaa…". A limit of 0 gives no lines.
    void linesPastTheLimitEndInAnEllipsis_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("widthOf");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("within the limit") << "aaa bbb ccc" << "aaa bbb" << 2 << QStringList{"aaa bbb", "ccc"};
        QTest::newRow("the last line has room for it") << "aaa bb ccc" << "aaa bb…" << 1 << QStringList{"aaa bb…"};
        QTest::newRow("the last line gives up its last word")
            << "aaa bbb ccc ddd" << "aaa bbb" << 1 << QStringList{"aaa…"};
        QTest::newRow("lines before the last kept whole")
            << "aaa bbb ccc ddd eee" << "aaa bbb" << 2 << QStringList{"aaa bbb", "ccc…"};
        QTest::newRow("a burmese line gives up whole syllables")
            << "အွန်လိုင်းဝန်ဆောင်မှုစင်တာ" << "အွန်လိုင်းဝန်" << 1 << QStringList{"အွန်လိုင်း…"};
        QTest::newRow("no line") << "aaa bbb" << "aaa" << 0 << QStringList{};
    }
    void linesPastTheLimitEndInAnEllipsis()
    {
        QFETCH(QString, text);
        QFETCH(QString, widthOf);
        QFETCH(int, maxLines);
        QFETCH(QStringList, lines);
        const QFont font = AppTheme::darkTheme().font(16, QFont::Bold);
        const double width = QFontMetricsF(font).horizontalAdvance(widthOf) + 0.5;
        QCOMPARE(line_breaks::wrapLines(text, font, width, maxLines), lines);
    }

    // The logo is 900 x 300 and is drawn 450 wide, so it is 150 px tall. 55 % of 1280 is 704,
    // which is capped to 450, putting the left edge at (1280 - 450) / 2 = 415. 8 % of 720 is 57.6,
    // and the top lands at 57.
    void logoFadesInCentredNearTheTop()
    {
        const QString url = QStringLiteral("https://media.example.com/logo.png");
        Shell shell(&newLanding, assetsBody("[]", "\"centerLogo\":\"" + url.toUtf8() + "\""));
        shell.env.http().setRoute("GET", url, test_pictures::pictureReply({900, 300}, Qt::blue, 200));
        shell.advance(100);
        auto* logo = shell.current<LandingScreen>()->findChild<CachedNetworkImage*>(QStringLiteral("centerLogo"));
        QVERIFY(logo);
        QCOMPARE(logo->imageUrl(), url);
        // min(55 % of 1280, 450) wide, its top at 8 % of 720.
        QCOMPARE(logo->geometry().topLeft(), QPoint((1280 - 450) / 2, 57));
        QCOMPARE(logo->width(), 450);
        // The fade is timed from when the picture becomes Ready, not from the page showing.
        QVERIFY(shell.env.runUntil([logo] { return logo->box().slot().state() == ImageSlot::State::Ready; }, 2000));
        shell.env.clock().advance(250);
        // 250 ms into the fade the picture is partly opaque; 520 ms in, the sampled centre pixel
        // is pure blue.
        QVERIFY(logo->box().pictureOpacity() > 0.05 && logo->box().pictureOpacity() < 0.95);
        shell.env.clock().advance(270);
        const QImage window = shell.app->grab().toImage();
        // Row 57 + 75 is the vertical middle of the 150 px logo. Row 57 + 160 lies below it and
        // must not be blue.
        QCOMPARE(QColor(window.pixel(640, 57 + 75)), QColor(Qt::blue));
        QVERIFY(QColor(window.pixel(640, 57 + 160)) != QColor(Qt::blue));
    }

    // A long refusal must wrap into at least two lines of the 13-point body font. Its last line
    // must still contain accent pixels, which shows it is drawn, and a 20 px strip right of the
    // error rect must contain none, which shows no text spills past its width.
    void longErrorTextIsDrawnWhole()
    {
        Shell shell(&newLanding);
        const QByteArray message = "Account locked after too many attempts; please contact customer service through "
                                   "the service button of the hall to unlock it";
        shell.env.http().setRoute("POST", "/auth/login",
                                  FakeReply::json(401, R"({"success":false,"message":")" + message + R"("})", kDelayMs));
        auto* landing = shell.current<LandingScreen>();
        tap(landing->passwordButton());
        shell.advance(300);
        LoginRegisterDialog* dialog = shell.signInDialog();
        QVERIFY(dialog);
        QTest::keyClicks(dialog->usernameField(), QStringLiteral("name"));
        QTest::keyClicks(dialog->passwordField(), QStringLiteral("pw"));
        tap(dialog->rightButton());
        shell.advance(500);
        QCOMPARE(dialog->errorText(), QString::fromUtf8(message));
        const QRectF error = dialog->errorRect();
        const double line = QFontMetricsF(AppTheme::darkTheme().font(13)).lineSpacing();
        QVERIFY2(error.height() >= 2 * line, qPrintable(QString::number(error.height())));
        // The last line holds yellow-accent text too, within the body's width.
        const QImage picture = dialog->grab().toImage();
        // Treats a pixel as the yellow accent when red and green are above 200 and blue is below
        // 80. Returns at the first match found.
        const auto yellowIn = [&picture](const QRectF& band) {
            for (int y = static_cast<int>(band.top()); y < static_cast<int>(band.bottom()); ++y)
                for (int x = static_cast<int>(band.left()); x < static_cast<int>(band.right()); ++x) {
                    const QColor c(picture.pixel(x, y));
                    if (c.red() > 200 && c.green() > 200 && c.blue() < 80)
                        return true;
                }
            return false;
        };
        // The band covers only the last line: the rect's top is moved down to one line spacing
        // above its bottom.
        QVERIFY(yellowIn(error.adjusted(0, error.height() - line, 0, 0)));
        QVERIFY(!yellowIn(QRectF(error.right() + 1, error.top(), 20, error.height())));
    }

    // A refusal longer than the panel holds: the panel grows to hold it above the buttons, within
    // the window, and past that its last line shown ends in an ellipsis. No line crosses a button
    // or the panel's rim, and the buttons still take taps through the window.
    void aLongErrorNeverRunsOverTheButtons_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("registration");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("cut");
        // The message bar repeats the error at the window's bottom for 4 s.
        QTest::addColumn<bool>("barOverButtons");
        QTest::newRow("1280 x 720") << QSize(1280, 720) << false << 1 << false << false;
        QTest::newRow("1920 x 1080") << QSize(1920, 1080) << false << 1 << false << false;
        QTest::newRow("1280 x 720, registering") << QSize(1280, 720) << true << 1 << false << false;
        QTest::newRow("960 x 540, the smallest window") << QSize(960, 540) << false << 1 << false << true;
        QTest::newRow("three times as long, 1280 x 720") << QSize(1280, 720) << false << 3 << true << true;
        QTest::newRow("three times as long, 960 x 540, registering")
            << QSize(960, 540) << true << 3 << true << true;
    }
    void aLongErrorNeverRunsOverTheButtons()
    {
        QFETCH(QSize, window);
        QFETCH(bool, registration);
        QFETCH(int, copies);
        QFETCH(bool, cut);
        QFETCH(bool, barOverButtons);
        // Length is counted in UTF-16 units of the decoded text, which must be 350.
        QCOMPARE(QString::fromUtf8(kLongRefusal).size(), 350);
        // copies of the refusal are joined with single spaces, so the tripled text is over 1000
        // characters.
        const QByteArray text = QList<QByteArray>(copies, kLongRefusal).join(' ');
        const QString message = QString::fromUtf8(text);
        Shell shell(&newLanding);
        shell.app->resize(window);
        const QByteArray refusal = "{\"success\":false,\"message\":\"" + text + "\"}";
        shell.env.http().setRoute("POST", "/auth/login", FakeReply::json(401, refusal, kDelayMs));
        shell.env.http().setRoute("POST", "/auth/register", FakeReply::json(401, refusal, kDelayMs));
        tap(shell.current<LandingScreen>()->passwordButton());
        shell.advance(300);
        LoginRegisterDialog* dialog = shell.signInDialog();
        QVERIFY(dialog);
        if (registration)
            tap(dialog->leftButton());
        // The confirm field is visible only when registering, so a sign-in fills two fields.
        for (QLineEdit* field : {dialog->usernameField(), dialog->passwordField(), dialog->confirmField()}) {
            if (field->isVisible())
                QTest::keyClicks(field, QStringLiteral("1234"));
        }
        tap(dialog->rightButton());
        shell.advance(500);
        QCOMPARE(dialog->errorText(), message);

        QVERIFY(shell.app->rect().contains(dialog->geometry()));
        // Text ink must stay 12 px inside the dialog's edges.
        const QRectF rim = QRectF(dialog->rect()).adjusted(12, 12, -12, -12);
        const QRect left = dialog->leftButton()->geometry();
        const QRect right = dialog->rightButton()->geometry();
        // drawnTexts records every text the painter draws, with its origin. A stable sort by y
        // keeps texts on the same baseline in drawing order.
        QList<DrawnText> lines = drawnTexts([dialog](QPainter& painter) { dialog->render(&painter); });
        std::stable_sort(lines.begin(), lines.end(),
                         [](const DrawnText& a, const DrawnText& b) { return a.origin.y() < b.origin.y(); });
        // The error's lines are the texts from its top down, the buttons' own aside.
        QString shown;
        bool ellipsis = false;
        int count = 0;
        for (const DrawnText& line : std::as_const(lines)) {
            // Texts above the error rect and the two button labels are not part of the error.
            if (line.origin.y() < dialog->errorRect().top() || line.text == dialog->leftButton()->text() ||
                line.text == dialog->rightButton()->text())
                continue;
            // Once a line ends in an ellipsis, no further error line may follow.
            QVERIFY2(!ellipsis, "a line after the ellipsis");
            ++count;
            QString text = line.text;
            ellipsis = text.endsWith(QChar(0x2026));
            // Spaces are stripped from both sides before comparing, because wrapping consumes the
            // spaces at line breaks.
            shown += text.remove(QChar(0x2026)).remove(QLatin1Char(' '));
            const QRect ink = line.inkBounds();
            QVERIFY2(rim.contains(ink) && !ink.intersects(left) && !ink.intersects(right) &&
                         ink.bottom() < left.top(),
                     qPrintable(QStringLiteral("line %1 \"%2\" at %3,%4..%5,%6")
                                    .arg(count)
                                    .arg(line.text)
                                    .arg(ink.left())
                                    .arg(ink.top())
                                    .arg(ink.right())
                                    .arg(ink.bottom())));
        }
        QString compact = message;
        compact.remove(QLatin1Char(' '));
        QVERIFY2(count > 2, qPrintable(QString::number(count)));
        QCOMPARE(ellipsis, cut);
        if (cut)
            QVERIFY2(compact.startsWith(shown) && shown.size() < compact.size(), qPrintable(shown));
        else
            QCOMPARE(shown, compact);

        // Both buttons take their taps where they are drawn, once no message bar lies over them.
        const auto inWindow = [&shell](const QWidget* button) {
            return QRect(button->mapTo(shell.app.get(), QPoint()), button->size());
        };
        const MessageBar& bar = shell.app->messages();
        QVERIFY(bar.isShowing());
        QCOMPARE(bar.geometry().intersects(inWindow(dialog->rightButton()) | inWindow(dialog->leftButton())),
                 barOverButtons);
        if (barOverButtons)
            shell.advance(4000);
        const auto tapInWindow = [&](const QWidget* button) {
            // Clicking the window, not the widget, sends the press to whatever is on top at that
            // point, so a bar left over a button would take the tap.
            QTest::mouseClick(shell.app->windowHandle(), Qt::LeftButton, {}, inWindow(button).center());
            shell.advance(600);
        };
        shell.env.http().clearRequests();
        // A second submit after a refusal still sends exactly one request.
        tapInWindow(dialog->rightButton());
        QCOMPARE(shell.env.http()
                     .requestsTo(registration ? QStringLiteral("/auth/register") : QStringLiteral("/auth/login"))
                     .size(),
                 1);
        if (barOverButtons)
            shell.advance(4000);
        // The left button swaps the mode, so the expected mode is the opposite of the starting
        // one.
        tapInWindow(dialog->leftButton());
        QCOMPARE(dialog->mode(),
                 registration ? LoginRegisterDialog::Mode::SignIn : LoginRegisterDialog::Mode::Registration);
    }

    // Only the account name is remembered, never a password; the choice comes back at the next start.
    void rememberMe_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    // Prefs start with remember on and the name "old". loadSavedCredentials puts "old" in the
    // field, and the toggle turns remembering off in the "off" row. The name typed with spaces is
    // saved trimmed, as "player".
    void rememberMe()
    {
        QFETCH(bool, remember);
        Shell shell(&newLanding);
        shell.env.prefs().values = {{"remember_me", true}, {"saved_username", "old"}};
        shell.env.http().setRoute("POST", "/auth/login", FakeReply::json(200, acceptedBody("u1"), kDelayMs));
        auto* landing = shell.current<LandingScreen>();
        landing->loadSavedCredentials();
        tap(landing->passwordButton());
        shell.advance(100);
        LoginRegisterDialog* dialog = shell.signInDialog();
        QCOMPARE(dialog->usernameField()->text(), QStringLiteral("old"));
        if (!remember)
            tap(dialog->rememberToggle());
        dialog->usernameField()->clear();
        QTest::keyClicks(dialog->usernameField(), QStringLiteral(" player "));
        QTest::keyClicks(dialog->passwordField(), QStringLiteral("secret"));
        tap(dialog->rightButton());
        shell.advance(1000);
        QVERIFY(shell.current<GameLoadingScreen>());
        QVERIFY(shell.dialogs().isEmpty());
        const QVariantMap expected = remember ? QVariantMap{{"remember_me", true}, {"saved_username", "player"}}
                                              : QVariantMap{{"remember_me", false}};
        QVariantMap written = shell.env.prefs().values;
        // The sign-in also writes an avatar key for user u1, taken from acceptedBody's record; it
        // is removed before the comparison.
        written.remove(QStringLiteral("local_avatar_u1")); // the sign-in state's own
        QCOMPARE(written, expected);
        // No stored value may contain the typed password.
        for (const QVariant& value : written)
            QVERIFY(!value.toString().contains(QLatin1String("secret")));

        // A fresh landing reads the prefs written above, so its fields show what the next start
        // would show.
        LandingScreen next;
        QCOMPARE(next.fields().rememberMe, remember);
        QCOMPARE(next.fields().username, remember ? QStringLiteral("player") : QString());
    }

    // Two quick taps while the connectivity probe runs: one guest sign-in, not two accounts.
    void guestTapsStartOneSignIn()
    {
        Shell shell(&newLanding);
        shell.env.http().setRoute("POST", "/auth/guest-login", FakeReply::json(200, acceptedBody("g1"), 300));
        // Reset again after the Shell is built, so the connectivity check sends a real probe and
        // does not skip it.
        NetworkMonitor::resetForTests(); // out of the grace period: the check really probes
        auto* landing = shell.current<LandingScreen>();
        // Trace: two taps start one sign-in while the probe is pending, with no guest loading and
        // no click yet. At 100 ms the 50 ms probe has answered, the click plays and guest loading
        // begins. A third tap is ignored. The 300 ms guest reply then leads to the loading screen.
        tap(landing->quickEntryButton());
        tap(landing->quickEntryButton());
        QVERIFY(landing->isSignInInFlight());
        QVERIFY(!landing->isGuestLoading());
        QCOMPARE(shell.clicks(), 0); // the click follows the connectivity answer
        shell.advance(100);
        QVERIFY(landing->isGuestLoading());
        tap(landing->quickEntryButton());
        shell.advance(1000);
        QCOMPARE(shell.env.http().requestsTo(QStringLiteral("/auth/guest-login")).size(), 1);
        QCOMPARE(shell.clicks(), 1);
        QVERIFY(shell.current<GameLoadingScreen>());
    }

    // A failed guest sign-in names the internet in its text: the internet dialog, no snack bar.
    void failedGuestSignInOpensTheInternetDialog()
    {
        Shell shell(&newLanding);
        // A 500 reply makes the guest sign-in fail.
        shell.env.http().setRoute("POST", "/auth/guest-login", FakeReply::json(500, R"({"message":"no"})", kDelayMs));
        auto* landing = shell.current<LandingScreen>();
        tap(landing->quickEntryButton());
        shell.advance(500);
        QCOMPARE(shell.dialogs(), QStringList{"internetDialog"});
        QVERIFY(!shell.app->messages().isShowing());
        // Both the loading and in-flight flags are cleared, so the quick-entry button can be used
        // again.
        QVERIFY(!landing->isGuestLoading());
        QVERIFY(!landing->isSignInInFlight());
    }

    // The match is case-sensitive on "Internet": "no internet" and a time-out text are not
    // internet failures. The two Burmese rows must match.
    void failureRouting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("internet");
        QTest::newRow("burmese internet") << QStringLiteral("အင်တာနက် လိုင်းမကောင်းပါ။") << true;
        QTest::newRow("burmese connection") << QStringLiteral("ချိတ်ဆက်မှု") << true;
        QTest::newRow("Internet") << QStringLiteral("No Internet") << true;
        QTest::newRow("lower-case internet") << QStringLiteral("no internet") << false;
        QTest::newRow("time-out text") << QStringLiteral("Request timeout: timed out after 10 ms") << false;
    }
    void failureRouting()
    {
        QFETCH(QString, text);
        QFETCH(bool, internet);
        QCOMPARE(LandingScreen::isInternetFailure(text), internet);
    }

    // At least 4 s, then up to 40 waits of 200 ms for the list, then home even with an empty list.
    void loadingScreenBounds_data()
    {
        QTest::addColumn<QByteArray>("games");
        QTest::addColumn<int>("assetsDelay");
        QTest::addColumn<int>("earliest");
        QTest::addColumn<int>("latest");
        QTest::newRow("list ready: right after the bar") << kOneGame << kDelayMs << 4000 << 4100;
        QTest::newRow("list 1 s after the bar: within 200 ms") << kOneGame << 5000 << 5000 << 5250;
        QTest::newRow("no list: 40 waits, then on") << QByteArray("[]") << kDelayMs << 11950 << 12300;
    }
    void loadingScreenBounds()
    {
        QFETCH(QByteArray, games);
        QFETCH(int, assetsDelay);
        QFETCH(int, earliest);
        QFETCH(int, latest);
        Shell shell([] { return new GameLoadingScreen; }, assetsBody(games), assetsDelay);
        auto* loading = shell.current<GameLoadingScreen>();
        QVERIFY(loading);
        // The content starts fully transparent and is shown by 90 ms.
        QCOMPARE(loading->contentOpacity(), 0.0);
        shell.advance(90);
        QVERIFY(loading->isContentShown());
        // Twenty milliseconds before the earliest bound, the screen is still current, fully
        // opaque, and above 95 %.
        shell.advance(earliest - shell.env.clock().now() - 20);
        QCOMPARE(shell.current<GameLoadingScreen>(), loading);
        QCOMPARE(loading->contentOpacity(), 1.0);
        QVERIFY(loading->percent() > 95);
        shell.advance(latest - shell.env.clock().now());
        QVERIFY(shell.current<HomeScreen>());
        // Home replaces the loading screen, and a further second pushes nothing on top of it.
        QCOMPARE(shell.navigator().depth(), 1);
        shell.advance(1000);
        QCOMPARE(shell.navigator().depth(), 1);
    }

    // The start screens' full-size backgrounds are not kept once the hall is shown; the hall's own
    // packaged pictures are.
    void hallKeepsOnlyThePicturesItShows()
    {
        Shell shell([] { return new GameLoadingScreen; }, assetsBody(kOneGame));
        const platform::ImageLoader& images = platform::Env::get().images();
        const auto cached = [&images](const char* name, int width = 0) {
            return images.isCached(platform::ImageSource::packaged(QString::fromLatin1(name)), width);
        };
        QVERIFY(cached("assets/images/loading_bg.png"));
        QVERIFY(cached("assets/images/center_logo.png"));
        shell.advance(4100);
        QVERIFY(shell.current<HomeScreen>());
        shell.advance(1000);
        QVERIFY(!cached("assets/images/loading_bg.png"));
        QVERIFY(!cached("assets/images/center_logo.png"));
        QVERIFY(!cached("assets/images/loading_bar_frame.png"));
        QVERIFY(!cached("assets/images/loading_bar_fill.png"));
        QVERIFY(cached("assets/images/game_screen_bg.png", 800));
    }

    // A loading screen that is gone navigates nowhere.
    void loadingScreenRemovedEarlyStops()
    {
        Shell shell([] { return new GameLoadingScreen; });
        shell.advance(1000);
        shell.navigator().resetTo(new LandingScreen);
        shell.advance(15000);
        QVERIFY(shell.current<LandingScreen>());
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(TestSplashLanding)
#include "test_splash_landing.moc"
