/*
 * Tests the customer-service, settings and profile dialogs inside a HallFixture, whose virtual
 * clock, scripted HTTP routes, preferences, clipboard and log are all fakes. The rule tests call
 * MessageService, ProfileValues and ServiceDialog directly with data rows. The other tests build
 * their own hall, start it and sign in through openHall, script routes with setRoute or
 * queueRoute, then open a dialog. Nothing happens until the test advances the clock, which lets
 * replies arrive and the 4 s chat reloads fire. The checks then read the recorded requests, the
 * shown entries, the message bar, the log and widget geometry.
 */
#include "hall_fixture.h"

#include "colour_page.h"
#include "event_counter.h"

#include "screens/dialogs/home_dialogs.h"
#include "screens/dialogs/service/chat_view.h"
#include "screens/dialogs/service/profile_dialog.h"
#include "screens/dialogs/service/service_dialog.h"
#include "screens/dialogs/service/settings_dialog.h"
#include "screens/dialogs/service/texts.h"
#include "screens/start/landing_screen.h"
#include "services/message_service.h"
#include "services/message_texts.h"
#include "shell/dialog_host.h"
#include "shell/landing_route.h"
#include "shell/message_bar.h"
#include "shell/navigator.h"
#include "shell/wrapped_text.h"
#include "widgets/busy_spinner.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

Q_DECLARE_METATYPE(FeedbackOutcome)

namespace {

// Paths as the tests name them; recorded requests carry them after "/api", which is why the
// request check splits on it.
const QString kChat = QStringLiteral("/message/my");
const QString kMail = QStringLiteral("/user/messages");
const QString kPost = QStringLiteral("/message");

// Wraps a JSON array as the data of a success envelope, e.g. "[]" becomes
// {"success":true,"data":[]}; used for both chat and mail replies.
QByteArray chatReply(const QByteArray& data)
{
    return R"({"success":true,"data":)" + data + "}";
}

void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

} // namespace

// The customer-service, settings and profile dialogs on the virtual clock with scripted replies.
class TestServiceDialogs final : public QObject {
    Q_OBJECT
private:
    // The root window with a plain page on top; signed in when asked.
    Page* openHall(HallFixture& hall, bool signedIn = true)
    {
        // The hall is started first. With signedIn it signs in as "u1" and returns null on
        // failure, so callers must QVERIFY the page. The clock is moved 500 ms past the push
        // before the page is handed back.
        hall.start();
        if (signedIn && !hall.signIn("u1"))
            return nullptr;
        auto* page = new ColourPage(Qt::darkRed);
        hall.app->navigator().push(page);
        hall.env.clock().advance(500);
        return page;
    }

    ServiceDialog* openService(Page* page)
    {
        // Returns null when the page has no host or the top dialog has no content, as well as when
        // that content holds no ServiceDialog.
        HomeDialogs::showCustomerServiceDialog(page);
        DialogHost* host = DialogHost::of(page);
        return host && host->top().content() ? host->top().content()->findChild<ServiceDialog*>() : nullptr;
    }

private Q_SLOTS:
    // ---- rules ----

    void clockOfDateTimes_data()
    {
        // The offset row expects 08:05 less 6:30, i.e. 01:35. The fraction row shows that seconds
        // are cut off rather than rounded: 23:59:59.999 gives 23:59. A time with no zone is read
        // as written.
        QTest::addColumn<QString>("dateTime");
        QTest::addColumn<QString>("clock");
        QTest::newRow("utc") << "2024-05-01T08:05:00Z"
                             << "08:05";
        QTest::newRow("offset") << "2024-05-01T08:05:00+06:30"
                                << "01:35";
        QTest::newRow("fraction and utc") << "2024-05-01T23:59:59.999Z"
                                          << "23:59";
        QTest::newRow("no zone") << "2024-05-01T07:03:00"
                                 << "07:03";
        QTest::newRow("unparsable") << "yesterday"
                                    << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void clockOfDateTimes()
    {
        QFETCH(QString, dateTime);
        QFETCH(QString, clock);
        // Unparsable and empty inputs give no value, and value_or turns that into the empty string
        // those rows expect.
        QCOMPARE(MessageService::clockOf(dateTime).value_or(QString()), clock);
    }

    void chatIsGreetingThenServerItemsReversed()
    {
        // The fixed "now" is the 09:07 given to entries whose times are missing or unparsable.
        const QDateTime now(QDate(2025, 1, 2), QTime(9, 7));
        // The items come newest first and are shown oldest first. Each item gives a player entry
        // for a non-empty message, timed by createdAt, and a support entry for a non-empty reply,
        // timed by updatedAt, falling back to createdAt as "only support" at 07:00 shows. An item
        // with both texts empty, or one that is not an object, gives nothing.
        const auto data = nlohmann::json::parse(R"([
            {"message":"hi2","createdAt":"2024-05-01T10:00:00Z"},
            {"message":"hi","reply":"hello","createdAt":"2024-05-01T08:05:00Z","updatedAt":"2024-05-01T08:30:00Z"},
            {"message":"","reply":"only support","createdAt":"2024-05-01T07:00:00Z"},
            {"message":"","reply":""},
            "not a map",
            {"message":"no times","reply":"carries it"},
            {"message":"bad time","createdAt":"later","reply":"r","updatedAt":"never"}
        ])");
        // The greeting always leads, with its own fixed time rather than "now".
        const QList<ChatEntry> expected = {
            {message_texts::kGreeting, QStringLiteral("07:39:19"), false},
            {QStringLiteral("bad time"), QStringLiteral("09:07"), true},
            {QStringLiteral("r"), QStringLiteral("09:07"), false},
            {QStringLiteral("no times"), QStringLiteral("09:07"), true},
            {QStringLiteral("carries it"), QStringLiteral("09:07"), false},
            {QStringLiteral("only support"), QStringLiteral("07:00"), false},
            {QStringLiteral("hi"), QStringLiteral("08:05"), true},
            {QStringLiteral("hello"), QStringLiteral("08:30"), false},
            {QStringLiteral("hi2"), QStringLiteral("10:00"), true},
        };
        QCOMPARE(MessageService::chatEntriesFrom(data, now), expected);
    }

    void profileValues_data()
    {
        QTest::addColumn<QByteArray>("user");   // empty: nobody signed in
        QTest::addColumn<QStringList>("shown"); // initial, balance, total win, name, id, account
        // The nobody row shows placeholders throughout. In the guest row, 250.6 rounds to "251",
        // 1234567.4 to "1234567", and the 24-character id shows only its last 8 characters,
        // "01234567". A short id such as "u2" shows whole, a phone stands in for "Unbound**", and
        // 0.5 rounds to "1" while -0.4 shows "0".
        QTest::newRow("nobody") << QByteArray() << QStringList{"?", "0", "0", "-", "-", "Unbound**"};
        QTest::newRow("guest") << QByteArray(R"({"_id":"0123456789abcdef01234567","username":"guest_1",)"
                                             R"("isGuest":true,"points":250.6,"totalWin":1234567.4})")
                               << QStringList{"G", "251", "1234567", "guest_1", "01234567", "Unbound**"};
        QTest::newRow("player") << QByteArray(
                                       R"({"_id":"u2","username":"alice","points":0.5,"phone":"0977"})")
                                << QStringList{"A", "1", "0", "alice", "u2", "0977"};
        QTest::newRow("empty name") << QByteArray(R"({"_id":"","username":"","points":-0.4})")
                                    << QStringList{"?", "0", "0", "", "", "Unbound**"};
    }
    void profileValues()
    {
        QFETCH(QByteArray, user);
        QFETCH(QStringList, shown);
        // Left empty for the "nobody" row, so ProfileValues::of sees no user.
        std::optional<UserModel> model;
        if (!user.isEmpty())
            model = UserModel::fromJson(nlohmann::json::parse(user.toStdString()));
        const ProfileValues values = ProfileValues::of(model);
        QCOMPARE((QStringList{values.initial, values.balance, values.totalWin, values.name, values.shortId,
                              values.account}),
                 shown);
    }

    // ---- requests ----

    void chatAndMailCarryTheTokenFeedbackNever_data()
    {
        // The same requests are checked with and without a signed-in player, since only the
        // Authorization header should change.
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("with token") << true;
        QTest::newRow("without token") << false;
    }
    void chatAndMailCarryTheTokenFeedbackNever()
    {
        QFETCH(bool, signedIn);
        HallFixture hall;
        Page* page = openHall(hall, signedIn);
        QVERIFY(page);
        // Every route answers after 30 ms, well inside the 200 ms steps below, so each request
        // finishes before the next step.
        hall.env.http().setRoute("GET", kChat, FakeReply::json(200, chatReply("[]"), 30));
        hall.env.http().setRoute("GET", kMail, FakeReply::json(200, chatReply("[]"), 30));
        hall.env.http().setRoute("POST", kPost, FakeReply::json(201, R"({"success":true})", 30));
        // Cleared after sign-in so that only the dialog's own requests are inspected.
        hall.env.http().clearRequests();
        ServiceDialog* dialog = openService(page);
        QVERIFY(dialog);
        dialog->chat()->input()->setText(QStringLiteral("hi"));
        click(dialog->chat()->sendButton());
        dialog->selectTab(ServiceDialog::Mail);
        hall.env.clock().advance(200);
        dialog->feedbackInput()->setPlainText(QStringLiteral("idea"));
        click(dialog->submitButton());
        hall.env.clock().advance(200);

        QStringList seen;
        for (const platform::HttpRequest& request : hall.env.http().requests()) {
            // Method plus the path after "/api", e.g. GET /api/message/my becomes "GET
            // /message/my".
            const QString name = QString::fromLatin1(request.method) + ' ' +
                                 request.url.path().section(QStringLiteral("/api"), 1);
            // Feedback shares POST /message with a chat send; only its body, holding
            // "contactName", tells it apart.
            const bool feedback = request.body.contains("\"contactName\"");
            seen << (feedback ? QStringLiteral("feedback") : name);
            // Every request, feedback included, carries a 15 s time-out.
            QCOMPARE(request.timeoutMs, 15'000);
            if (feedback) {
                // The backend files an authorised post as chat: the single Content-Type header.
                const platform::HttpHeaders single{{"Content-Type", "application/json"}};
                QCOMPARE(request.headers, single);
                continue;
            }
            // Chat and mail requests carry JSON Content-Type, plus "Bearer t1" only when signed
            // in.
            QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
            QCOMPARE(request.header("Authorization"), signedIn ? QByteArray("Bearer t1") : QByteArray());
            QCOMPARE(request.hasHeader("Authorization"), signedIn);
        }
        // Both loads appear, the chat send posts exactly once and the feedback exactly once; on
        // failure the message lists what was seen.
        QVERIFY2(seen.contains("GET /message/my") && seen.contains("GET /user/messages") &&
                     seen.count("POST /message") == 1 && seen.count("feedback") == 1,
                 qPrintable(seen.join(", ")));
    }

    // ---- chat ----

    void reloadsNeverOverlapAndStopWhenClosed()
    {
        HallFixture hall;
        Page* page = openHall(hall);
        QVERIFY(page);
        // A backend that answers only after 10 s.
        hall.env.http().setRoute("GET", kChat,
                                 FakeReply::json(200, chatReply(R"([{"message":"m"}])"), 10'000));
        hall.env.http().clearRequests();
        ServiceDialog* dialog = openService(page);
        QVERIFY(dialog);
        QCOMPARE(dialog->chat()->entries().size(), 1); // the greeting alone
        hall.env.clock().advance(9'000);
        // Ticks at 4 s and 8 s found the first load still on its way.
        QCOMPARE(hall.env.http().requestsTo(kChat).size(), 1);
        // At 12.5 s the first answer, due at 10 s, has added "m", and the 12 s tick has sent the
        // second load.
        hall.env.clock().advance(3'500);
        QCOMPARE(dialog->chat()->entries().size(), 2);
        QCOMPARE(hall.env.http().requestsTo(kChat).size(), 2); // the 12 s tick
        QVERIFY(hall.env.http().inFlight() <= 1);

        // After the dialog closes, 30 s of clock bring no further chat loads: the count stays at
        // 2.
        DialogHost::of(page)->top().close();
        hall.env.clock().advance(30'000);
        QCOMPARE(hall.env.http().requestsTo(kChat).size(), 2);
    }

    void hungBackendIsBoundedAndReloadsResume()
    {
        HallFixture hall;
        Page* page = openHall(hall);
        QVERIFY(page);
        // The answer would take 100 s, far beyond the 15 s request time-out.
        hall.env.http().setRoute("GET", kChat, FakeReply::json(200, chatReply("[]"), 100'000));
        hall.env.http().clearRequests();
        ServiceDialog* dialog = openService(page);
        QVERIFY(dialog);
        // By 15.1 s the first load has been dropped with nothing in flight; the ticks at 4, 8 and
        // 12 s sent nothing while it was open.
        hall.env.clock().advance(15'100);
        QCOMPARE(hall.env.http().requestsTo(kChat).size(), 1);
        QCOMPARE(hall.env.http().inFlight(), 0);
        hall.env.clock().advance(1'000); // the 16 s tick sends the next one
        QCOMPARE(hall.env.http().requestsTo(kChat).size(), 2);
        // The abandoned load added nothing: only the greeting shows.
        QCOMPARE(dialog->chat()->entries().size(), 1);
    }

    void answerOlderThanASendIsIgnored()
    {
        HallFixture hall;
        Page* page = openHall(hall);
        QVERIFY(page);
        // This queued reply answers the first chat load after 1 s. Later loads get the routed "hi"
        // after 100 ms, as the two request counts at the end show.
        hall.env.http().queueRoute("GET", kChat,
                                   FakeReply::json(200, chatReply(R"([{"message":"old"}])"), 1'000));
        hall.env.http().setRoute("GET", kChat, FakeReply::json(200, chatReply(R"([{"message":"hi"}])"), 100));
        hall.env.http().setRoute("POST", kPost, FakeReply::json(201, R"({"success":true})", 100));
        ServiceDialog* dialog = openService(page);
        QVERIFY(dialog);
        // The padded text shows trimmed, timed by the real wall clock as HH:mm, not the virtual
        // clock.
        dialog->chat()->input()->setText(QStringLiteral("  hi  "));
        click(dialog->chat()->sendButton());
        // Shown at once with the local clock, the input emptied.
        QCOMPARE(dialog->chat()->entries().size(), 2);
        QCOMPARE(dialog->chat()->entries().last().text, QStringLiteral("hi"));
        QCOMPARE(dialog->chat()->entries().last().time,
                 QTime::currentTime().toString(QStringLiteral("HH:mm")));
        QVERIFY(dialog->chat()->input()->text().isEmpty());
        // The first load, sent before the send, answers at 1.05 s; the check below holds only if
        // its "old" list did not replace the entries.
        hall.env.clock().advance(1'050); // the load sent before the send answers: dropped
        QVERIFY(dialog->chat()->entries().size() != 2 || dialog->chat()->entries().last().text != "old");
        // A second chat load answers with the server's "hi", which stands in place of the local
        // one: still two entries, with exactly two chat requests.
        hall.env.clock().advance(300);
        QCOMPARE(dialog->chat()->entries().size(), 2);
        QCOMPARE(dialog->chat()->entries().last().text, QStringLiteral("hi"));
        QCOMPARE(hall.env.http().requestsTo(kChat).size(), 2);
    }

    void failedSendDisappearsAtTheNextReload()
    {
        HallFixture hall;
        Page* page = openHall(hall);
        QVERIFY(page);
        hall.env.http().setRoute("GET", kChat, FakeReply::json(200, chatReply("[]"), 50));
        // The send fails with 500; the locally shown entry stays until the next chat load's empty
        // list replaces it within the following 200 ms.
        hall.env.http().setRoute("POST", kPost, FakeReply::json(500, R"({"success":false})", 50));
        ServiceDialog* dialog = openService(page);
        QVERIFY(dialog);
        hall.env.clock().advance(100);
        dialog->chat()->input()->setText(QStringLiteral("lost"));
        click(dialog->chat()->sendButton());
        QCOMPARE(dialog->chat()->entries().size(), 2);
        hall.env.clock().advance(200);
        QCOMPARE(dialog->chat()->entries().size(), 1);
        // Spaces only send nothing.
        dialog->chat()->input()->setText(QStringLiteral("   "));
        click(dialog->chat()->sendButton());
        // A text of spaces only posts nothing: the count stays at the one failed send.
        QCOMPARE(hall.env.http().requestsTo(kPost).size(), 1);
    }

    void bubblesAreAsWideAsTheirTextUpToTheFreeWidth()
    {
        HallFixture hall;
        Page* page = openHall(hall);
        QVERIFY(page);
        // Sized to 1280x720 so that the free width beside the avatar lands near the 510 px checked
        // below.
        hall.app->resize(1280, 720);
        const QString syllables[] = {QStringLiteral("ဝန်"), QStringLiteral("ဆောင်"), QStringLiteral("မှု")};
        const QString service = syllables[0] + syllables[1] + syllables[2];
        // The two letters shift the breaks so that cutting between characters would split "ဆောင်".
        const QString runOn = QStringLiteral("xx") + service.repeated(12);
        // Ten thousand letters with no break point must still wrap inside the bubble.
        const QString huge = QString(10'000, QLatin1Char('x'));
        const nlohmann::json data = nlohmann::json::array(
            {{{"message", huge.toStdString()}}, {{"message", runOn.toStdString()}}, {{"message", "hi"}}});
        hall.env.http().setRoute("GET", kChat,
                                 FakeReply::json(200, chatReply(QByteArray::fromStdString(data.dump())), 10));
        ServiceDialog* dialog = openService(page);
        QVERIFY(dialog);
        hall.env.clock().advance(500);
        // The greeting plus three server items. Reversed, the bubbles run greeting, "hi", runOn,
        // huge, which is the order at(1), at(2), at(3) rely on.
        QCOMPARE(dialog->chat()->entries().size(), 4);

        QWidget* viewport = dialog->chat()->list()->viewport();
        const QList<WrappedText*> bubbles =
            dialog->chat()->list()->findChildren<WrappedText*>(QStringLiteral("bubbleText"));
        QCOMPARE(bubbles.size(), 4);
        const QList<QWidget*> avatars =
            dialog->chat()->list()->findChildren<QWidget*>(QStringLiteral("playerAvatar"));
        // Only the three player entries carry an avatar; the greeting has none.
        QCOMPARE(avatars.size(), 3);
        // About 510 px are free beside the player's avatar in a 900 px dialog.
        const int free = avatars.first()->geometry().left() - 8;
        QVERIFY2(free > 480, qPrintable(QString::number(free)));

        WrappedText* hi = bubbles.at(1);
        QCOMPARE(hi->text(), QStringLiteral("hi"));
        QCOMPARE(hi->lines(), QStringList{QStringLiteral("hi")});
        // A short text keeps its bubble narrow rather than stretching it to the free width.
        QVERIFY(hi->width() < 80);

        WrappedText* wrapped = bubbles.at(2);
        QCOMPARE(wrapped->text(), runOn);
        // Wrapped text fills the free width to within 2 px and takes more than one line.
        QVERIFY2(wrapped->width() >= free - 2, qPrintable(QString::number(wrapped->width())));
        QVERIFY(wrapped->lines().size() > 1);
        QCOMPARE(wrapped->lines().join(QString()), runOn);
        // Each line after the first must start with one of the three syllables, so no break fell
        // inside one.
        for (const QString& line : wrapped->lines().mid(1)) {
            QVERIFY2(line.startsWith(syllables[0]) || line.startsWith(syllables[1]) ||
                         line.startsWith(syllables[2]),
                     qPrintable(line));
        }

        WrappedText* longest = bubbles.at(3);
        QCOMPARE(longest->lines().join(QString()), huge);
        const QFontMetricsF metrics(longest->font());
        for (const QString& line : longest->lines())
            QVERIFY(metrics.horizontalAdvance(line) <= longest->width() - 22); // padding and border
        // The list is as tall as its bubbles, so its end shows the last one: its list margin
        // and the 12 below a bubble are all that follow it.
        QWidget* content = dialog->chat()->list()->widget();
        // The 20 px after the last bubble are the 12 below it plus the list's own margin, 8.
        QCOMPARE(content->height() - longest->mapTo(content, QPoint(0, longest->height())).y(), 20);
        QVERIFY(hall.saveShot(QStringLiteral("chat_bubbles_end")));
        dialog->chat()->list()->verticalScrollBar()->setValue(0);
        QVERIFY(hall.saveShot(QStringLiteral("chat_bubbles_top")));
        // The bubble and the player's avatar beside it stay inside the list.
        for (QWidget* shown : {static_cast<QWidget*>(longest), avatars.last()}) {
            // The rectangle is mapped into the viewport so that the check covers horizontal
            // scrolling as well as layout.
            const QRect inList(shown->mapTo(viewport, QPoint(0, 0)), shown->size());
            QVERIFY2(inList.left() >= 0 && inList.right() < viewport->width(),
                     qPrintable(QStringLiteral("%1..%2 of %3")
                                    .arg(inList.left())
                                    .arg(inList.right())
                                    .arg(viewport->width())));
        }
    }

    // ---- feedback ----

    void feedbackOutcomes_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("closes");
        // Success is judged from the status alone: the 201 row with an HTML body still counts as
        // sent.
        QTest::newRow("200") << FakeReply::json(200, R"({"success":true})", 50)
                             << service_texts::kFeedbackSent << true;
        QTest::newRow("201, body not read")
            << FakeReply::json(201, "<html>", 50) << service_texts::kFeedbackSent << true;
        QTest::newRow("500") << FakeReply::json(500, R"({"success":false})", 50)
                             << service_texts::kFeedbackFailed << false;
        QTest::newRow("401") << FakeReply::json(401, R"({"success":false})", 50)
                             << service_texts::kFeedbackFailed << false;
        QTest::newRow("refused") << FakeReply::failure(platform::http_errors::connectionRefused(), 50)
                                 << service_texts::kFeedbackFailed << false;
        QTest::newRow("reset") << FakeReply::failure(platform::http_errors::connectionReset(), 50)
                               << service_texts::kFeedbackFailed << false;
        // A reply delayed 20 s outlasts the 15 s request time-out, so it counts as failed.
        QTest::newRow("time-out") << FakeReply::json(200, R"({"success":true})", 20'000)
                                  << service_texts::kFeedbackFailed << false;
    }
    void feedbackOutcomes()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, message);
        QFETCH(bool, closes);
        HallFixture hall;
        Page* page = openHall(hall);
        QVERIFY(page);
        hall.env.http().setRoute("GET", kChat, FakeReply::json(200, chatReply("[]"), 10));
        hall.env.http().setRoute("POST", kPost, reply);
        ServiceDialog* dialog = openService(page);
        QVERIFY(dialog);
        const DialogHandle handle = DialogHost::of(page)->top();
        dialog->selectTab(ServiceDialog::Feedback);
        // The texts are padded so that the body shows them trimmed: "hello" and "Ann". It also
        // carries userId "u1" from the signed-in player and empty phone and image.
        dialog->feedbackInput()->setPlainText(QStringLiteral("  hello \n"));
        dialog->contactNameInput()->setText(QStringLiteral(" Ann "));
        click(dialog->submitButton());
        // While the first submit runs the second click is ignored; exactly one POST is checked
        // below.
        QVERIFY(dialog->isSubmitting());
        click(dialog->submitButton()); // ignored while it runs
        // 20.1 s covers even the time-out row, so every row has reached its outcome.
        hall.env.clock().advance(20'100);
        QCOMPARE(hall.env.http().requestsTo(kPost).size(), 1);
        QCOMPARE(
            hall.env.http().requestsTo(kPost).first().body,
            QByteArray(
                R"({"userId":"u1","message":"hello","contactName":"Ann","contactPhone":"","image":""})"));
        QCOMPARE(MessageBar::of(page)->text(), message);
        // White text on green for sent and on red for failed.
        QCOMPARE(MessageBar::of(page)->textColour().rgba(), QRgb(0xFFFFFFFF));
        QCOMPARE(MessageBar::of(page)->background().rgba(), closes ? QRgb(0xFF4CAF50) : QRgb(0xFFF44336));
        // Only success closes the dialog. On failure the input keeps its untrimmed text and the
        // dialog stops submitting, so the player can retry.
        QCOMPARE(handle.isOpen(), !closes);
        if (!closes) {
            QCOMPARE(dialog->feedbackInput()->toPlainText(), QStringLiteral("  hello \n"));
            QVERIFY(!dialog->isSubmitting());
        }
    }

    void blankFeedbackIsRefusedUnsent()
    {
        HallFixture hall;
        Page* page = openHall(hall);
        QVERIFY(page);
        ServiceDialog* dialog = openService(page);
        QVERIFY(dialog);
        // The dialog opens on Chat, and the contact-online button on the Questions tab returns to
        // Chat.
        QCOMPARE(dialog->selectedTab(), int(ServiceDialog::Chat));
        dialog->selectTab(ServiceDialog::Questions);
        click(dialog->contactOnlineButton());
        QCOMPARE(dialog->selectedTab(), int(ServiceDialog::Chat));
        // Whitespace-only feedback is refused before any request: the empty-feedback text in
        // default colours, and no POST.
        dialog->feedbackInput()->setPlainText(QStringLiteral(" \n\t "));
        click(dialog->submitButton());
        hall.env.clock().advance(100);
        QCOMPARE(MessageBar::of(page)->text(), service_texts::kFeedbackEmpty);
        QCOMPARE(MessageBar::of(page)->textColour().rgba(), QRgb(0xFF1A1F3A)); // the default colours
        QVERIFY(hall.env.http().requestsTo(kPost).isEmpty());
    }

    void tabTitleSizeFollowsScreenWidth()
    {
        // Screens narrower than 400 get size 9; from 400 on, 11.
        QCOMPARE(ServiceDialog::tabTitleSize(380), 9);
        QCOMPARE(ServiceDialog::tabTitleSize(399), 9);
        QCOMPARE(ServiceDialog::tabTitleSize(400), 11);
    }

    // ---- mail ----

    void mailShowsCardsOrTheEmptyBox()
    {
        HallFixture hall;
        Page* page = openHall(hall);
        QVERIFY(page);
        hall.env.http().setRoute("GET", kChat, FakeReply::json(200, chatReply("[]"), 10));
        // The first mail has no title and gets the fallback; the second has no date and shows an
        // empty one.
        hall.env.http().setRoute(
            "GET", kMail,
            FakeReply::json(200, chatReply(R"([{"date":"2024-05-01","body":"b"},{"title":"T","body":"x"}])"),
                            50));
        ServiceDialog* dialog = openService(page);
        QVERIFY(dialog);
        dialog->selectTab(ServiceDialog::Mail);
        // Loading starts as soon as the Mail tab is selected.
        QVERIFY(dialog->mail()->isLoading());
        hall.env.clock().advance(100);
        const QList<MailMessage> expected = {{message_texts::kMailTitleFallback, "2024-05-01", "b"},
                                             {"T", "", "x"}};
        QCOMPARE(dialog->mail()->mail(), expected);

        // A 401 reply empties the list, unlike the refused connection in the next test, which
        // leaves the cards in place.
        hall.env.http().setRoute("GET", kMail, FakeReply::json(401, R"({"success":false})", 50));
        hall.env.clock().advance(4'000); // the chat reload redraws the mail page
        QVERIFY(dialog->mail()->mail().isEmpty());
    }

    void failedFirstMailLoadShowsTheEmptyBox()
    {
        HallFixture hall;
        Page* page = openHall(hall);
        QVERIFY(page);
        hall.env.http().setRoute("GET", kChat, FakeReply::json(200, chatReply("[]"), 10));
        // A failed first load shows the empty-box label and logs the error once with its prefix.
        hall.env.http().setRoute("GET", kMail,
                                 FakeReply::failure(QStringLiteral("Socket error: Connection refused"), 50));
        ServiceDialog* dialog = openService(page);
        QVERIFY(dialog);
        dialog->selectTab(ServiceDialog::Mail);
        hall.env.clock().advance(100);
        const QList<QLabel*> labels = dialog->mail()->findChildren<QLabel*>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [](const QLabel* label) {
            return label->isVisible() && label->text() == service_texts::kMailEmpty;
        }));
        QCOMPARE(hall.env.log().lines, QStringList{message_texts::kMailFetchErrorPrefix +
                                                   QStringLiteral("Socket error: Connection refused")});
    }

    // The chat reloads redraw the mail page every 4 s: a player reading a card below keeps it.
    void mailKeepsItsPlaceAcrossReloads()
    {
        HallFixture hall;
        Page* page = openHall(hall);
        QVERIFY(page);
        hall.env.http().setRoute("GET", kChat, FakeReply::json(200, chatReply("[]"), 10));
        nlohmann::json data = nlohmann::json::array();
        // Eight three-line notices make the list taller than its box, so it can scroll.
        for (int i = 1; i <= 8; ++i)
            data.push_back({{"title", "T" + std::to_string(i)},
                            {"date", "2024-05-0" + std::to_string(i)},
                            {"body", "a notice of several lines\nsecond line\nthird line"}});
        const auto answer = [](const nlohmann::json& mail) {
            return FakeReply::json(200, chatReply(QByteArray::fromStdString(mail.dump())), 50);
        };
        hall.env.http().setRoute("GET", kMail, answer(data));
        ServiceDialog* dialog = openService(page);
        QVERIFY(dialog);
        dialog->selectTab(ServiceDialog::Mail);
        hall.env.clock().advance(100);
        auto* list = dialog->mail()->findChild<QScrollArea*>();
        QVERIFY(list && list->isVisible());
        const auto cards = [list] {
            return list->widget()->findChildren<QWidget*>(QStringLiteral("mailCard"));
        };
        QCOMPARE(cards().size(), 8);
        // The spinner is hidden once the first load is done and must stay hidden through every
        // later reload.
        auto* ring = dialog->mail()->findChild<BusySpinner*>();
        QVERIFY(ring && !ring->isVisible());
        // Counted through its show events, so that a flash between two checks is seen too.
        const EventCounter ringShown(QEvent::Show, [ring](QObject* target) { return target == ring; });
        QScrollBar* bar = list->verticalScrollBar();
        bar->setValue(bar->maximum());
        const int offset = bar->value();
        QVERIFY(offset > 0);
        // Swaps the mail reply, then advances one 4 s period so a single chat reload redraws the
        // mail page: the request count grows by one each time.
        const auto reloadAnswering = [&](FakeReply reply) {
            hall.env.http().setRoute("GET", kMail, std::move(reply));
            hall.env.clock().advance(4'000);
        };

        // The same mail: the very cards stay where they were.
        const QPointer<QWidget> firstCard = cards().first();
        reloadAnswering(answer(data));
        QCOMPARE(hall.env.http().requestsTo(kMail).size(), 2);
        QVERIFY(firstCard);
        QCOMPARE(bar->value(), offset);
        QCOMPARE(ringShown.count(), 0);

        // A notice added at the end: it appears below, the one read stays in place.
        data.push_back({{"title", "T9"}, {"date", "2024-05-09"}, {"body", "new"}});
        reloadAnswering(answer(data));
        QCOMPARE(hall.env.http().requestsTo(kMail).size(), 3);
        QCOMPARE(cards().size(), 9);
        QCOMPARE(cards().last()->findChild<WrappedText*>(QStringLiteral("mailTitle"))->text(), "T9");
        QCOMPARE(bar->value(), offset);
        QVERIFY(bar->maximum() > offset);
        QCOMPARE(ringShown.count(), 0);

        // A re-request that fails tells nothing of the mail box: the cards stay, the log says why.
        const QPointer<QWidget> lastCard = cards().last();
        // A failed reload keeps the cards and the offset; the log gains exactly one line for it.
        reloadAnswering(FakeReply::failure(QStringLiteral("Socket error: Connection refused"), 50));
        QCOMPARE(hall.env.http().requestsTo(kMail).size(), 4);
        QVERIFY(lastCard && list->isVisible());
        QCOMPARE(bar->value(), offset);
        QCOMPARE(hall.env.log().countStartingWith(message_texts::kMailFetchErrorPrefix +
                                                  QStringLiteral("Socket error: Connection refused")),
                 1);
        QCOMPARE(ringShown.count(), 0);

        // Fewer notices: the list ends sooner and the offset stops at its new end.
        data.erase(data.begin() + 5, data.end());
        reloadAnswering(answer(data));
        QCOMPARE(cards().size(), 5);
        QVERIFY(bar->maximum() > 0 && bar->maximum() < offset);
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(ringShown.count(), 0);
    }

    // Bodies of Burmese syllables with numbers among them, as words and run together, shifted
    // by a few letters so that the breaks fall everywhere; and a title far wider than its card.
    void mailWrapsBetweenSyllablesInsideThePage_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1280x720") << QSize(1280, 720);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void mailWrapsBetweenSyllablesInsideThePage()
    {
        QFETCH(QSize, window);
        // What a line may begin with: a syllable, a whole number, never "။".
        const QStringList pieces = {"ငွေ", "ဖြည့်", "သွင်း", "မှု",    " ",  "၁၅",     " ",   "ကြိမ်",  " ", "ပြည့်",
                                    "ပါ", "က",   " ",   "နောက်", "ဆုံး", " ",      "ကျပ်", "၅၀၀၀", "ကို", " ",
                                    "ရ",  "ရှိ",   "ပါ",  "မည်။",  " ",  "၁၀,၀၀၀", "ကျပ်", " "};
        const QStringList numbers = {"၁၅", "၅၀၀၀", "၁၀,၀၀၀"};
        // One generated body with the index where each of its non-space pieces starts.
        struct Body {
            QString text;
            QList<qsizetype> starts; // where each piece but a space begins
        };
        QList<Body> bodies;
        // Eight bodies: spaced or run together, each shifted by 0 to 3 leading letters so that the
        // breaks fall at different pieces.
        for (const bool runTogether : {false, true}) {
            for (int shift = 0; shift < 4; ++shift) {
                // Index 0 is recorded up front; with no shift the first piece starts there and is
                // not recorded a second time.
                Body body{QString(shift, QLatin1Char('x')), {0}};
                for (int round = 0; round < 6; ++round) {
                    for (const QString& piece : pieces) {
                        // Spaces are dropped when running together and in the last round, so no
                        // body ends with a space.
                        if (piece == QStringLiteral(" ") && (runTogether || round == 5))
                            continue;
                        if (piece != QStringLiteral(" ") && !body.text.isEmpty())
                            body.starts << body.text.size();
                        body.text += piece;
                    }
                }
                bodies << body;
            }
        }
        // A spaceless title ten syllable runs long, far wider than a card.
        const QString longTitle = QStringLiteral("ဖောက်သည်ဝန်ဆောင်မှု").repeated(10);
        nlohmann::json data = nlohmann::json::array();
        data.push_back({{"title", longTitle.toStdString()}, {"date", "2024-05-01"}, {"body", "b"}});
        for (const Body& body : bodies)
            data.push_back({{"title", "T"}, {"date", "2024-05-02"}, {"body", body.text.toStdString()}});

        HallFixture hall;
        Page* page = openHall(hall);
        QVERIFY(page);
        hall.app->resize(window);
        hall.env.http().setRoute("GET", kChat, FakeReply::json(200, chatReply("[]"), 10));
        hall.env.http().setRoute("GET", kMail,
                                 FakeReply::json(200, chatReply(QByteArray::fromStdString(data.dump())), 10));
        ServiceDialog* dialog = openService(page);
        QVERIFY(dialog);
        dialog->selectTab(ServiceDialog::Mail);
        // The predicate never holds, so this simply runs 300 ms of clock.
        hall.env.runUntil([] { return false; }, 300);
        // One card per generated body plus the long-titled one.
        QCOMPARE(dialog->mail()->mail().size(), bodies.size() + 1);
        auto* list = dialog->mail()->findChild<QScrollArea*>();
        QVERIFY(list);
        const QList<QWidget*> cards = list->widget()->findChildren<QWidget*>(QStringLiteral("mailCard"));
        QCOMPARE(cards.size(), bodies.size() + 1);
        QVERIFY(hall.saveShot(QStringLiteral("mail cards ") + QString::fromLatin1(QTest::currentDataTag())));

        // Every card inside the page, its date in the top right corner beside the title.
        QWidget* viewport = list->viewport();
        for (QWidget* card : cards) {
            const QRect inPage(card->mapTo(viewport, QPoint(0, 0)), card->size());
            QVERIFY2(inPage.left() >= 0 && inPage.right() < viewport->width(),
                     qPrintable(QStringLiteral("%1..%2 of %3")
                                    .arg(inPage.left())
                                    .arg(inPage.right())
                                    .arg(viewport->width())));
            auto* date = card->findChild<QLabel*>(QStringLiteral("mailDate"));
            auto* title = card->findChild<WrappedText*>(QStringLiteral("mailTitle"));
            QVERIFY(date && title);
            // The date sits 12 px in from the top and right edges at no less than its natural
            // width, with the title ending left of it.
            QCOMPARE(date->geometry().right(), card->width() - 1 - 12);
            QCOMPARE(date->geometry().top(), 12);
            QVERIFY(date->width() >= date->sizeHint().width());
            QVERIFY(title->geometry().right() < date->geometry().left());
        }
        auto* title = cards.first()->findChild<WrappedText*>(QStringLiteral("mailTitle"));
        // The long title wraps, loses no character, and every line fits inside its contents
        // rectangle.
        QVERIFY(title->lines().size() > 1);
        QCOMPARE(title->lines().join(QString()), longTitle);
        const QFontMetricsF titleMetrics(title->font());
        for (const QString& line : title->lines())
            QVERIFY(titleMetrics.horizontalAdvance(line) <= title->contentsRect().width());

        // Every body breaks only where a piece begins, and numbers end lines too.
        int linesEndingInANumber = 0;
        for (int i = 0; i < bodies.size(); ++i) {
            const Body& body = bodies.at(i);
            auto* shown = cards.at(i + 1)->findChild<WrappedText*>(QStringLiteral("mailBody"));
            QVERIFY(shown);
            QCOMPARE(shown->text(), body.text);
            const QStringList lines = shown->lines();
            QVERIFY(lines.size() > 2);
            const QFontMetricsF metrics(shown->font());
            // Walks through the body. Before each line after the first, one space at the break is
            // skipped; the line must then begin at a recorded piece start.
            qsizetype at = 0;
            for (int l = 0; l < lines.size(); ++l) {
                if (l > 0) {
                    if (body.text.at(at) == QLatin1Char(' '))
                        ++at;
                    QVERIFY2(
                        body.starts.contains(at),
                        qPrintable(
                            QStringLiteral("card %1 line %2 begins \"%3\"").arg(i).arg(l).arg(lines.at(l))));
                }
                QVERIFY(QStringView(body.text).mid(at).startsWith(lines.at(l)));
                QVERIFY(metrics.horizontalAdvance(lines.at(l)) <= shown->contentsRect().width());
                at += lines.at(l).size();
                linesEndingInANumber += std::any_of(numbers.begin(), numbers.end(), [&](const QString& n) {
                    return lines.at(l).endsWith(n);
                });
            }
            // Reaching the end shows the lines cover the whole body, dropping only the spaces at
            // breaks.
            QCOMPARE(at, body.text.size());
        }
        // At least one line ends in a number, so numbers are break points too.
        QVERIFY(linesEndingInANumber > 0);
    }

    // ---- settings ----

    void musicAndSoundShareTheHallMute()
    {
        HallFixture hall;
        // Signed out: the settings need no player.
        Page* page = openHall(hall, false);
        GameProvider& games = provider<GameProvider>();
        HomeDialogs::showSettingsMenu(page);
        auto* settings = qobject_cast<SettingsDialog*>(DialogHost::of(page)->top().content());
        QVERIFY(settings);
        QVERIFY(settings->switchAt(SettingsDialog::Music)->isOn());
        const auto clicks = [&] { return hall.clickPlayer().events.count(QStringLiteral("play")); };
        const qsizetype before = clicks();
        // Tapping Sound mutes the hall and plays one click as it mutes, and Music turns off with
        // it.
        emit settings->switchAt(SettingsDialog::Sound)->tapped();
        QVERIFY(games.isMuted());
        QCOMPARE(clicks(), before + 1); // heard as it mutes
        QVERIFY(!settings->switchAt(SettingsDialog::Music)->isOn());
        QVERIFY(!settings->switchAt(SettingsDialog::Sound)->isOn());
        // Turning Effects off leaves the mute as it was.
        emit settings->switchAt(SettingsDialog::Effects)->tapped();
        QVERIFY(!settings->switchAt(SettingsDialog::Effects)->isOn());
        QVERIFY(games.isMuted());
        DialogHost::of(page)->top().close();

        HomeDialogs::showSettingsMenu(page);
        settings = qobject_cast<SettingsDialog*>(DialogHost::of(page)->top().content());
        // After reopening, Music follows the kept mute while Effects reads on again.
        QVERIFY(!settings->switchAt(SettingsDialog::Music)->isOn());
        QVERIFY(settings->switchAt(SettingsDialog::Effects)->isOn());
        QVERIFY(settings->switchAt(SettingsDialog::Notices)->isOn());
        const qsizetype whileMuted = clicks();
        // Tapping Music unmutes without a click, and Sound turns on with it.
        emit settings->switchAt(SettingsDialog::Music)->tapped();
        QVERIFY(!games.isMuted());
        QCOMPARE(clicks(), whileMuted); // silent as it unmutes
        QVERIFY(settings->switchAt(SettingsDialog::Sound)->isOn());
    }

    // ---- profile ----

    void copyRowsCopyWholeValues()
    {
        HallFixture hall;
        Page* page = openHall(hall);
        QVERIFY(page);
        HomeDialogs::showProfileDialog(page);
        auto* profile = qobject_cast<ProfileDialog*>(DialogHost::of(page)->top().content());
        QVERIFY(profile);
        click(profile->infoRow(ProfileDialog::IdRow));
        // The id row copies "u1" and the name row "n".
        QCOMPARE(hall.env.clipboard().text(), QStringLiteral("u1"));
        click(profile->infoRow(ProfileDialog::NameRow));
        QCOMPARE(hall.env.clipboard().text(), QStringLiteral("n"));
        // No phone: the placeholder is never copied.
        click(profile->infoRow(ProfileDialog::AccountRow));
        QCOMPARE(hall.env.clipboard().text(), QStringLiteral("n"));
    }

    void avatarChoiceClosesOnlyTheGrid()
    {
        HallFixture hall;
        Page* page = openHall(hall);
        QVERIFY(page);
        HomeDialogs::showProfileDialog(page);
        auto* profile = qobject_cast<ProfileDialog*>(DialogHost::of(page)->top().content());
        QVERIFY(profile);
        // The change button stacks the avatar grid as a second dialog.
        click(profile->changeButton());
        QCOMPARE(DialogHost::of(page)->count(), 2);
        auto* grid = qobject_cast<AvatarDialog*>(DialogHost::of(page)->top().content());
        QVERIFY(grid);
        QCOMPARE(grid->cells().size(), 12);
        // Cell index 4 picks avatar_5. Only the grid closes, the profile shows the choice, and it
        // is stored under the signed-in id's key.
        click(grid->cells().at(4));
        QCOMPARE(DialogHost::of(page)->count(), 1);
        QCOMPARE(profile->values().avatar, QStringLiteral("assets/images/avatars/avatar_5.png"));
        QCOMPARE(hall.env.prefs().text(QStringLiteral("local_avatar_u1")),
                 QStringLiteral("assets/images/avatars/avatar_5.png"));
    }

    // Four square cells a row, 10 apart, filling the grid's box (560 wide in a 600 panel); a
    // grid taller than its box leaves room for the 6 px scroll bar.
    void avatarCellsFillTheBox_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("gridWidth");
        QTest::addColumn<QRect>("first");
        QTest::addColumn<QRect>("fourth");
        QTest::addColumn<QRect>("last");
        // Four 132 px cells with 10 px gaps span 558 of the 560 px grid, starting at x 1; the
        // fourth cell sits at 1 + 3 x 142 = 427, and the third row at y 2 x 142 = 284.
        QTest::newRow("1280x720") << QSize(1280, 720) << 560 << QRect(1, 0, 132, 132)
                                  << QRect(427, 0, 132, 132) << QRect(427, 284, 132, 132);
        QTest::newRow("1920x1080") << QSize(1920, 1080) << 560 << QRect(1, 0, 132, 132)
                                   << QRect(427, 0, 132, 132) << QRect(427, 284, 132, 132);
        // When the grid scrolls, 6 px go to the bar: 554 wide holds four 131 px cells and three 10
        // px gaps from x 0, the fourth at 3 x 141 = 423.
        QTest::newRow("960x540 scrolling") << QSize(960, 540) << 554 << QRect(0, 0, 131, 131)
                                           << QRect(423, 0, 131, 131) << QRect(423, 282, 131, 131);
    }
    void avatarCellsFillTheBox()
    {
        QFETCH(QSize, window);
        QFETCH(int, gridWidth);
        QFETCH(QRect, first);
        QFETCH(QRect, fourth);
        QFETCH(QRect, last);
        HallFixture hall;
        Page* page = openHall(hall);
        QVERIFY(page);
        hall.app->resize(window);
        HomeDialogs::showAvatarSelectionDialog(page);
        auto* dialog = qobject_cast<AvatarDialog*>(DialogHost::of(page)->top().content());
        QVERIFY(dialog);
        // 300 ms of clock before the cell geometry is read.
        hall.env.clock().advance(300);
        const QList<QPushButton*>& cells = dialog->cells();
        QCOMPARE(cells.size(), 12);
        QCOMPARE(cells.first()->parentWidget()->width(), gridWidth);
        QCOMPARE(cells.at(0)->geometry(), first);
        QCOMPARE(cells.at(3)->geometry(), fourth);
        QCOMPARE(cells.at(11)->geometry(), last);
        QVERIFY(hall.saveShot(QStringLiteral("avatar grid ") + QString::fromLatin1(QTest::currentDataTag())));
    }

    void logoutEndsAtALoneLandingScreen_data()
    {
        QTest::addColumn<bool>("storeRefuses");
        QTest::newRow("store works") << false;
        QTest::newRow("store refuses") << true;
    }
    void logoutEndsAtALoneLandingScreen()
    {
        QFETCH(bool, storeRefuses);
        // The landing route is set before the hall starts, so logout can land on a LandingScreen.
        landing_route::set([] { return new LandingScreen; });
        HallFixture hall;
        hall.start();
        QVERIFY(hall.signIn("u1"));
        // Two pages are pushed, so logout must clear a deeper stack to end with one page.
        hall.app->navigator().push(new ColourPage(Qt::blue));
        auto* page = new ColourPage(Qt::darkRed);
        hall.app->navigator().push(page);
        // Music is started so the test can check that logout stops it.
        provider<GameProvider>().playBgm(true);
        hall.env.clock().advance(500);
        // In the refusing row the secure store refuses deletes, yet logout must still end at the
        // landing screen.
        hall.env.secure().refuseDeletes = storeRefuses;
        HomeDialogs::showProfileDialog(page);
        auto* profile = qobject_cast<ProfileDialog*>(DialogHost::of(page)->top().content());
        QVERIFY(profile);
        click(profile->logoutButton());
        // Waits up to 10 s for the user to clear, then 1 s more. By then only the landing screen
        // remains, the music has stopped and no sync runs.
        QVERIFY(hall.env.runUntil([&] { return !provider<AuthProvider>().user(); }, 10'000));
        hall.env.clock().advance(1'000);
        QCOMPARE(hall.app->navigator().depth(), 1);
        QVERIFY(qobject_cast<LandingScreen*>(hall.app->navigator().current()));
        QVERIFY(!hall.musicPlayer().playing);
        QVERIFY(!provider<AuthProvider>().isSyncRunning());
    }
};

QTEST_MAIN(TestServiceDialogs)
#include "test_service_dialogs.moc"
