/*
 * Exercises the guest account binding dialog in two ways. A data table checks the static input
 * check on its own. The other tests open the dialog for a signed-in guest, type into its three
 * fields and click its buttons. They then step the fixture's fake clock so that faked HTTP replies
 * arrive. Every fixture test calls openDialog first, and routes are set before the confirm click
 * because that click sends the request.
 */
#include "hall_fixture.h"

#include "screens/hall/bind_account_dialog.h"
#include "screens/hall/home_texts.h"
#include "shell/dialog_host.h"
#include "shell/message_bar.h"
#include "shell/page.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The guest binding dialog: its checks, the request it sends and what each answer does.
class TestBindAccountDialog final : public QObject {
    Q_OBJECT
private:
    // A signed-in guest with the dialog open over a page.
    BindAccountDialog* openDialog(HallFixture& hall)
    {
        // The first screen is a plain Page, so the dialog is the only thing shown over it.
        hall.start([] { return new Page; });
        // A failed guest sign-in returns null, and each caller's QVERIFY(dialog) stops the test
        // before the dialog is touched.
        if (!hall.signIn("g1", R"("isGuest":true)"))
            return nullptr;
        // Drops the sign-in traffic, so later request lists hold only what the dialog sends.
        hall.env.http().clearRequests();
        const DialogHandle handle = BindAccountDialog::open(hall.app.get());
        // qobject_cast yields null if the dialog's content is of another type, which the callers'
        // QVERIFY also catches.
        return qobject_cast<BindAccountDialog*>(handle.content());
    }

    static void fill(BindAccountDialog* dialog, const QString& name, const QString& password,
                     const QString& confirm)
    {
        // Types key by key, as a user would, so leading and trailing blanks reach the fields.
        QTest::keyClicks(dialog->nameField(), name);
        QTest::keyClicks(dialog->passwordField(), password);
        QTest::keyClicks(dialog->confirmField(), confirm);
    }

private Q_SLOTS:
    void checksNameThenPasswordThenConfirmation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        // These two passwords sit exactly on the lengths the rows below accept: 8 and 16 pass,
        // while 7 and 17 fail.
        const QString ok8 = QStringLiteral("abcdefgh");
        const QString ok16 = QStringLiteral("abcdefghijklmnop");
        QTest::newRow("12 characters pass") << "abcdefghijkl" << ok8 << ok8 << "";
        QTest::newRow("13 characters fail") << "abcdefghijklm" << ok8 << ok8 << home_texts::kNameLength;
        // Seven characters as typed but three once trimmed, so the name fails the four-character
        // minimum.
        QTest::newRow("name judged trimmed") << "  abc  " << ok8 << ok8 << home_texts::kNameLength;
        QTest::newRow("4 characters pass") << "abcd" << ok8 << ok8 << "";
        QTest::newRow("password of 7 fails") << "abcd"
                                             << "abcdefg"
                                             << "abcdefg" << home_texts::kPasswordLength;
        QTest::newRow("password of 16 passes") << "abcd" << ok16 << ok16 << "";
        QTest::newRow("password of 17 fails")
            << "abcd" << ok16 + "q" << ok16 + "q" << home_texts::kPasswordLength;
        // Every field is wrong here, yet only the name message comes back, so checking stops at
        // the first failure.
        QTest::newRow("name message first") << "abc"
                                            << "abc"
                                            << "abc" << home_texts::kNameLength;
        QTest::newRow("passwords differ") << "abcd" << ok8 << "abcdefgz" << home_texts::kPasswordsDiffer;
        // Sent as typed, the blank is part of the password, so the confirmation must have it too.
        QTest::newRow("trailing blank counts") << "abcd" << ok8 + " " << ok8 << home_texts::kPasswordsDiffer;
        // Counted with its two leading blanks this password has seven characters, one short of the
        // eight that pass.
        QTest::newRow("blank-only padding counts toward the length")
            << "abcd"
            << "  abcde"
            << "  abcde" << home_texts::kPasswordLength;
    }
    void checksNameThenPasswordThenConfirmation()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        // A passing input gives an empty optional, and value_or turns it into the empty string the
        // passing rows expect.
        QCOMPARE(BindAccountDialog::checkInput(name, password, confirm).value_or(QString()), message);
    }

    void failedCheckShowsItsMessageAndSendsNothing()
    {
        HallFixture hall;
        BindAccountDialog* dialog = openDialog(hall);
        QVERIFY(dialog);
        // The name "abc" is one character under the minimum, while both passwords are valid and
        // equal.
        fill(dialog, "abc", "abcdefgh", "abcdefgh");
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QCOMPARE(hall.app->messages().text(), home_texts::kNameLength);
        QVERIFY(hall.env.http().requestsTo(QStringLiteral("/auth/bind")).isEmpty());
        // The dialog stays open, so the user can correct the name.
        QCOMPARE(hall.app->dialogs().count(), 1);
    }

    void successSendsTrimmedNameAndTypedPasswordThenRechecks()
    {
        HallFixture hall;
        BindAccountDialog* dialog = openDialog(hall);
        QVERIFY(dialog);
        // The reply's last argument is matched by the 150 ms advance below, which lets the answer
        // arrive.
        hall.env.http().setRoute("POST", QStringLiteral("/auth/bind"),
                                 FakeReply::json(200, R"({"success":true,"message":"ok"})", 100));
        const QByteArray bound =
            R"({"success":true,"user":{"_id":"g1","username":"player1","isGuest":false}})";
        hall.env.http().setRoute("GET", QStringLiteral("/auth/me"), FakeReply::json(200, bound, 20));
        // The name has blanks on both sides, and both password fields carry the same trailing
        // blank.
        fill(dialog, "  player1 ", "secret12 ", "secret12 ");
        // Clears earlier click events, so the last check sees only what the bind itself caused.
        hall.clickPlayer().events.clear();
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        // While the request is pending, both buttons are hidden, so a second bind or a cancel
        // can't be started.
        QVERIFY(dialog->isBinding());
        QVERIFY(!dialog->confirmButton()->isVisible());
        QVERIFY(!dialog->cancelButton()->isVisible());
        hall.env.clock().advance(150);

        const QList<platform::HttpRequest> sent = hall.env.http().requestsTo(QStringLiteral("/auth/bind"));
        QCOMPARE(sent.size(), 1);
        // The name is sent trimmed and the password exactly as typed, trailing blank included.
        QCOMPARE(sent.first().body, QByteArray(R"({"username":"player1","password":"secret12 "})"));
        // The token is the one the guest sign-in produced.
        QVERIFY(sent.first().headers.contains({"Authorization", "Bearer t1"}));
        QCOMPARE(hall.app->dialogs().count(), 0);
        // On success the dialog closes and the success text is shown before the user is read
        // again.
        QCOMPARE(hall.app->messages().text(), home_texts::kBindSucceeded);
        // After the bind, GET /auth/me is sent and its answer turns the stored user from guest
        // into a bound account.
        hall.env.clock().advance(200);
        QVERIFY(hall.env.http().requestLines().contains(QStringLiteral("GET /auth/me")));
        QCOMPARE(provider<AuthProvider>().user()->isGuest(), false);
        // No click sound is played anywhere in this flow.
        QVERIFY(!hall.clickPlayer().events.contains(QStringLiteral("play")));
    }

    void refusalShowsTheServerMessageAndKeepsTheTexts()
    {
        HallFixture hall;
        BindAccountDialog* dialog = openDialog(hall);
        QVERIFY(dialog);
        hall.env.http().setRoute("POST", QStringLiteral("/auth/bind"),
                                 FakeReply::json(400, R"({"success":false,"message":"Name taken"})", 100));
        fill(dialog, "player1", "secret123", "secret123");
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        hall.env.clock().advance(150);
        // The server's own message is shown word for word.
        QCOMPARE(hall.app->messages().text(), QStringLiteral("Name taken"));
        QCOMPARE(hall.app->dialogs().count(), 1);
        QVERIFY(!dialog->isBinding());
        QVERIFY(dialog->confirmButton()->isVisible());
        // Refusal leaves the dialog open with its texts, so the user can change the name and
        // retry.
        QCOMPARE(dialog->nameField()->text(), QStringLiteral("player1"));
        QCOMPARE(dialog->passwordField()->text(), QStringLiteral("secret123"));
    }

    void closedWhileWaitingDropsTheOutcome()
    {
        HallFixture hall;
        BindAccountDialog* dialog = openDialog(hall);
        QVERIFY(dialog);
        hall.env.http().setRoute("POST", QStringLiteral("/auth/bind"),
                                 FakeReply::json(200, R"({"success":true})", 100));
        fill(dialog, "player1", "secret123", "secret123");
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        // Closing every dialog while the bind is still in flight.
        hall.app->dialogs().closeAll();
        // Clearing here means the empty check below counts only requests made after the close.
        hall.env.http().clearRequests();
        hall.env.clock().advance(300);
        // A reply that comes back after the close shows no message and starts no user reread.
        QVERIFY(!hall.app->messages().isShowing());
        QVERIFY(hall.env.http().requestsTo(QStringLiteral("/auth/me")).isEmpty());
    }

    void cancelCloses()
    {
        HallFixture hall;
        BindAccountDialog* dialog = openDialog(hall);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        // Runs all pending clock work, so the close has finished before the count is taken.
        hall.env.clock().flush();
        QCOMPARE(hall.app->dialogs().count(), 0);
    }
};

QTEST_MAIN(TestBindAccountDialog)
#include "test_bind_account_dialog.moc"
