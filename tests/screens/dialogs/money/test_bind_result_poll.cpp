/*
 * Exercises three money flows of the hall on fakes: the two-step bank-binding dialog, the deposit
 * result animation and the home page's poll of pending deposits. Each test builds its own
 * MoneyFixture with a signed-in user and scripted HTTP routes, then drives widgets with clicks and
 * key presses and moves the fake clock forward. Results are read from what the player sees, such
 * as message bar text and colours, the dialog stack, tiles and labels. They are also read from the
 * recorded requests, such as the bind-bank body and /auth/me reloads, and from the ids
 * DepositStatusService still holds as pending.
 */
#include "money_fixture.h"

#include "providers/auth_provider.h"
#include "screens/dialogs/home_dialogs.h"
#include "screens/dialogs/money/bind_bank_dialog.h"
#include "screens/dialogs/money/deposit_result.h"
#include "screens/dialogs/money/texts.h"
#include "screens/dialogs/money/widgets.h"
#include "screens/dialogs/money/withdraw_dialog.h"
#include "screens/hall/pending_deposit_poll.h"
#include "services/deposit_status_service.h"
#include "shell/navigator.h"
#include "shell/shell_style.h"
#include "shell/wrapped_text.h"
#include "widgets/busy_spinner.h"

#include <QLabel>
#include <QLineEdit>

namespace mt = money_texts;

// Bank binding, the deposit result and the home's pending-deposit poll against scripted replies.
class TestBindResultPoll final : public QObject {
    Q_OBJECT
private:
    // User keys for an existing wavepay binding, passed as userExtra so the dialog opens prefilled
    // with a bank already marked.
    static constexpr QByteArrayView kWavepayUser =
        R"("boundBank":"wavepay","boundAccountName":"Aung","boundAccountNumber":"0977")";

    // Wraps a JSON transaction list in the success envelope that the transactions route answers
    // with.
    static QByteArray transactions(const QByteArray& list)
    {
        return R"({"success":true,"data":)" + list + "}";
    }

private Q_SLOTS:
    // ---- bind bank ----

    void opensWithTheBindingFilledAndMarked()
    {
        MoneyFixture f;
        QVERIFY(f.start(QByteArray(kWavepayUser.data())));
        BindBankDialog* dialog = f.open<BindBankDialog>(&HomeDialogs::showBindBankCardDialog);
        QVERIFY(dialog);
        // Opening the dialog records exactly one "play" event on the click player.
        QCOMPARE(f.clicks(), 1);
        QCOMPARE(dialog->nameInput()->text(), QStringLiteral("Aung"));
        QCOMPARE(dialog->numberInput()->text(), QStringLiteral("0977"));
        MoneyFixture::click(dialog->nextButton());
        QCOMPARE(dialog->step(), 2);
        // The default allowed list: kpay, wavepay, cbpay, ayapay, bank.
        QCOMPARE(dialog->tiles().size(), 5);
        // The bound wavepay is second in the default list, so tile 1 is marked before any click.
        QCOMPARE(dialog->markedTile(), 1);
        QCOMPARE(dialog->tiles().at(1)->findChild<QLabel*>(QStringLiteral("tileName"))->text(),
                 QStringLiteral("Wave Pay"));
    }

    void tilesAreIconGapAndNameThreeAndAHalfTimesAsWideAsHigh_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1280x720") << QSize(1280, 720);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void tilesAreIconGapAndNameThreeAndAHalfTimesAsWideAsHigh()
    {
        QFETCH(QSize, window);
        MoneyFixture f;
        QVERIFY(f.start(QByteArray(kWavepayUser.data())));
        f.hall.app->resize(window);
        BindBankDialog* dialog = f.open<BindBankDialog>(&HomeDialogs::showBindBankCardDialog);
        QVERIFY(dialog);
        MoneyFixture::click(dialog->nextButton());
        // A short run lets the step-two layout settle before geometry is read.
        f.run(50);
        for (QPushButton* tile : dialog->tiles()) {
            const auto* icon = tile->findChild<QLabel*>(QStringLiteral("tileIcon"));
            const auto* name = tile->findChild<QLabel*>(QStringLiteral("tileName"));
            QVERIFY(icon && name);
            QCOMPARE(icon->font().pixelSize(), 20);
            QCOMPARE(name->font().pixelSize(), 12);
            QVERIFY(name->font().bold());
            // QRect::right() is left + width - 1, so the extra -1 turns the difference into the
            // count of empty pixels between icon and name, here 8.
            QCOMPARE(name->geometry().left() - icon->geometry().right() - 1, 8);
            // The dialog is 700 wide at both sizes: two columns in a box about 600 wide.
            QVERIFY2(tile->width() > 250 && qAbs(tile->width() - 3.5 * tile->height()) <= 3.5,
                     qPrintable(QStringLiteral("%1 x %2").arg(tile->width()).arg(tile->height())));
        }
    }

    void stepOneNeedsNameAndNumber_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("step");
        QTest::newRow("both") << "Aung" << "0977" << 2;
        // A name made only of spaces counts as empty, so the dialog stays on step one.
        QTest::newRow("name of spaces") << "   " << "0977" << 1;
        QTest::newRow("no number") << "Aung" << "" << 1;
    }
    void stepOneNeedsNameAndNumber()
    {
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(int, step);
        MoneyFixture f;
        QVERIFY(f.start());
        BindBankDialog* dialog = f.open<BindBankDialog>(&HomeDialogs::showBindBankCardDialog);
        QVERIFY(dialog);
        QTest::keyClicks(dialog->nameInput(), name);
        QTest::keyClicks(dialog->numberInput(), number);
        MoneyFixture::click(dialog->nextButton());
        QCOMPARE(dialog->step(), step);
        // The prompt shows only when the step did not advance; a move to step two leaves the bar
        // empty.
        QCOMPARE(f.message(), step == 1 ? mt::kEnterNameAndNumber : QString());
        if (step == 1) // the default message colours
            QCOMPARE(f.messageTextColour(), QRgb(0xFF1A1F3A));
    }

    void saveWithoutChoiceAsksForABank()
    {
        MoneyFixture f;
        QVERIFY(f.start());
        BindBankDialog* dialog = f.open<BindBankDialog>(&HomeDialogs::showBindBankCardDialog);
        QVERIFY(dialog);
        // The user has no bound bank here, so no tile starts marked.
        QCOMPARE(dialog->markedTile(), -1);
        QTest::keyClicks(dialog->nameInput(), QStringLiteral("Aung"));
        QTest::keyClicks(dialog->numberInput(), QStringLiteral("1"));
        MoneyFixture::click(dialog->nextButton());
        // Saving with no tile chosen only asks for a bank; no bind request is sent.
        MoneyFixture::click(dialog->saveButton());
        QCOMPARE(f.message(), mt::kChooseBank);
        QVERIFY(f.requestsTo(QStringLiteral("/user/bind-bank")).isEmpty());
    }

    void bindSendsTrimmedTextsAndShowsInTheWithdrawRow()
    {
        MoneyFixture f;
        QVERIFY(f.start());
        // The 30 ms reply delay keeps the save in flight long enough for isSaving to be seen right
        // after the click.
        f.hall.env.http().setRoute("POST", QStringLiteral("/user/bind-bank"),
                                   FakeReply::json(200, R"({"success":true,"message":"ok"})", 30));
        WithdrawDialog* withdraw = f.open<WithdrawDialog>(&HomeDialogs::showWithdrawDialog);
        QVERIFY(withdraw);
        // Binding is reached from the withdraw dialog here, so the bind dialog sits above it on
        // the stack.
        MoneyFixture::click(withdraw->bindButton());
        DialogHost* host = DialogHost::of(f.context());
        auto* dialog = host->top().content()->findChild<BindBankDialog*>();
        QVERIFY(dialog);
        QTest::keyClicks(dialog->nameInput(), QStringLiteral("  Aung Aung "));
        QTest::keyClicks(dialog->numberInput(), QStringLiteral(" 0977 "));
        MoneyFixture::click(dialog->nextButton());
        // Tile 2 of the default list is cbpay.
        MoneyFixture::click(dialog->tiles().at(2));
        QCOMPARE(dialog->selectedBank(), QStringLiteral("cbpay"));
        // The frame can be destroyed when the dialog closes, so a QPointer lets the wait condition
        // test it without a dangling pointer.
        QPointer<DialogFrame> frame = dialog->frame();
        MoneyFixture::click(dialog->saveButton());
        QVERIFY(dialog->isSaving());
        QVERIFY(f.runUntil([&] { return !frame || !frame->isOpen(); }));
        // The body carries trimmed texts: "  Aung Aung " is sent as "Aung Aung" and " 0977 " as
        // "0977".
        QCOMPARE(f.requestsTo(QStringLiteral("/user/bind-bank")).at(0).body,
                 QByteArray(R"({"bankName":"cbpay","accountName":"Aung Aung","accountNumber":"0977"})"));
        QCOMPARE(f.message(), mt::kBindSucceeded);
        QCOMPARE(f.messageColour(), kMessageStandardGreen);
        QCOMPARE(f.messageTextColour(), QRgb(0xFFFFFFFF));
        // The withdraw dialog stays open underneath, and its bank row now shows the new binding by
        // display name and number.
        QVERIFY(withdraw->frame()->isOpen());
        QCOMPARE(withdraw->bankRow()->text(), QStringLiteral("CB Pay : 0977"));
    }

    void bindFailuresKeepStepTwo_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("backend text") << QByteArray(R"({"success":false,"message":"Bank not allowed"})")
                                      << "Bank not allowed";
        // An empty backend message falls back to kBindFailed.
        QTest::newRow("empty text") << QByteArray(R"({"success":false,"message":""})") << mt::kBindFailed;
    }
    void bindFailuresKeepStepTwo()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        MoneyFixture f;
        QVERIFY(f.start(QByteArray(kWavepayUser.data())));
        f.hall.env.http().setRoute("POST", QStringLiteral("/user/bind-bank"), FakeReply::json(400, body, 30));
        BindBankDialog* dialog = f.open<BindBankDialog>(&HomeDialogs::showBindBankCardDialog);
        QVERIFY(dialog);
        MoneyFixture::click(dialog->nextButton());
        MoneyFixture::click(dialog->saveButton());
        QVERIFY(f.runUntil([&] { return !f.message().isEmpty(); }));
        QCOMPARE(f.message(), message);
        QCOMPARE(f.messageColour(), kMessageStandardRed);
        QCOMPARE(f.messageTextColour(), QRgb(0xFFFFFFFF));
        // A failed bind keeps the dialog open on step two and ends the saving state, so the player
        // can try again.
        QVERIFY(dialog->frame()->isOpen());
        QCOMPARE(dialog->step(), 2);
        QVERIFY(!dialog->isSaving());
    }

    void noAllowedBanksStillSendsTheBoundId()
    {
        MoneyFixture f;
        // This assets text replaces the default payment accounts and gives an empty
        // withdraw-methods list, which leaves step two with no tiles.
        QVERIFY(f.start(QByteArray(kWavepayUser.data()), R"("withdrawMethods":[])"));
        f.hall.env.http().setRoute("POST", QStringLiteral("/user/bind-bank"),
                                   FakeReply::json(200, R"({"success":true})", 30));
        BindBankDialog* dialog = f.open<BindBankDialog>(&HomeDialogs::showBindBankCardDialog);
        QVERIFY(dialog);
        MoneyFixture::click(dialog->nextButton());
        QVERIFY(dialog->tiles().isEmpty());
        MoneyFixture::click(dialog->saveButton());
        QVERIFY(f.runUntil([&] { return !f.requestsTo(QStringLiteral("/user/bind-bank")).isEmpty(); }));
        // Even with no tiles to choose from, save sends the bank id from the user's existing
        // binding.
        QCOMPARE(f.requestsTo(QStringLiteral("/user/bind-bank")).at(0).body,
                 QByteArray(R"({"bankName":"wavepay","accountName":"Aung","accountNumber":"0977"})"));
    }

    // ---- deposit result ----

    void framesAndCloseDelays_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<int>("delay");
        // Three frames close after 3300 ms, two after 2600 ms, and one frame or none after 3000
        // ms.
        QTest::newRow("three") << "a.png|b.png|c.png" << QStringList{"a.png", "b.png", "c.png"} << 3300;
        QTest::newRow("one") << "a.png" << QStringList{"a.png"} << 3000;
        // Parts that are blank after trimming are dropped, so this value yields no frames.
        QTest::newRow("blanks and bars") << " | |  |" << QStringList{} << 3000;
        // Non-blank parts keep their spaces, and the empty part between the two bars is dropped.
        QTest::newRow("untrimmed parts") << " a.png ||b.png" << QStringList{" a.png ", "b.png"} << 2600;
        QTest::newRow("empty") << "" << QStringList{} << 3000;
    }
    void framesAndCloseDelays()
    {
        QFETCH(QString, value);
        QFETCH(QStringList, frames);
        QFETCH(int, delay);
        const QStringList parsed = deposit_result::framesOf(value);
        QCOMPARE(parsed, frames);
        QCOMPARE(deposit_result::closeDelayMs(static_cast<int>(parsed.size())), delay);
    }

    void animatorWithoutFramesDrawsNothing()
    {
        TestEnv env;
        // An animator built with no frames has nothing to show, and its index stays at 0 as time
        // passes.
        FrameAnimator none({}, 220);
        QCOMPARE(none.currentFrame(), QString());
        env.clock().advance(1000);
        QCOMPARE(none.frameIndex(), 0);
    }

    void resultCyclesAndClosesItself()
    {
        MoneyFixture f;
        QVERIFY(f.start({}, R"("depositSuccessAnimUrl":"assets/images/coin.png|assets/images/ingot.png|assets/images/chair.png")"));
        DialogHost* host = DialogHost::of(f.context());
        HomeDialogs::showDepositResultAnim(f.context(), true, mt::kDepositApproved);
        QCOMPARE(host->count(), 1);
        auto* animator = host->top().content()->findChild<FrameAnimator*>();
        QVERIFY(animator);
        // The first frame shows at once. After 350 ms the second frame shows, and after 1050 ms in
        // all the cycle is back on the first.
        QCOMPARE(animator->currentFrame(), QStringLiteral("assets/images/coin.png"));
        f.hall.env.clock().advance(350);
        QCOMPARE(animator->currentFrame(), QStringLiteral("assets/images/ingot.png"));
        f.hall.env.clock().advance(700);
        QCOMPARE(animator->currentFrame(), QStringLiteral("assets/images/coin.png"));
        // This brings the total to 3299 ms, one short of the 3300 ms close delay for three frames;
        // two more milliseconds pass it and the dialog closes itself.
        f.hall.env.clock().advance(3300 - 1050 - 1);
        QCOMPARE(host->count(), 1);
        f.hall.env.clock().advance(2);
        QCOMPARE(host->count(), 0);
    }

    void earlyCloseLeavesOtherDialogsAlone()
    {
        MoneyFixture f;
        QVERIFY(f.start({}, R"("depositFailAnimUrl":"assets/images/coin.png")"));
        DialogHost* host = DialogHost::of(f.context());
        HomeDialogs::showDepositResultAnim(f.context(), false, mt::kDepositRejected);
        const DialogHandle result = host->top();
        bool red = false;
        // Searches the dialog's wrapped texts for the rejection text drawn in the failure colour.
        for (WrappedText* t : result.content()->findChildren<WrappedText*>())
            red = red || (t->text() == mt::kDepositRejected && t->colour().rgba() == 0xFFFF8A80);
        QVERIFY(red);
        // Closing early and then opening another dialog checks that the result's auto-close, due
        // after 3000 ms for one frame, does not close whatever is on top by then.
        result.close();
        WithdrawDialog* withdraw = f.open<WithdrawDialog>(&HomeDialogs::showWithdrawDialog);
        QVERIFY(withdraw);
        f.hall.env.clock().advance(4000);
        QVERIFY(withdraw->frame()->isOpen());
        QCOMPARE(host->count(), 1);
    }

    void withoutFramesASnackBar_data()
    {
        QTest::addColumn<bool>("approved");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("approved") << true << QRgb(0xFF00E676);
        QTest::newRow("rejected") << false << QRgb(0xFFFF5252);
    }
    void withoutFramesASnackBar()
    {
        QFETCH(bool, approved);
        QFETCH(QRgb, colour);
        MoneyFixture f;
        // " | " parses to no frames and the fail key is absent, so both rows get a coloured
        // message and no dialog.
        QVERIFY(f.start({}, R"("depositSuccessAnimUrl":" | ")"));
        HomeDialogs::showDepositResultAnim(f.context(), approved, QStringLiteral("m"));
        QCOMPARE(DialogHost::of(f.context())->count(), 0);
        QCOMPARE(f.message(), QStringLiteral("m"));
        QCOMPARE(f.messageColour(), colour);
    }

    // ---- the home's poll ----

    void pollSendsNothingWithoutPendingIds()
    {
        MoneyFixture f;
        QVERIFY(f.start());
        // The poll is created on the page currently shown; a later test replaces that page while a
        // result is still pending.
        auto* poll = new PendingDepositPoll(f.hall.app->navigator().current());
        poll->check();
        f.run(20'000);
        // With no pending ids, the poll never asks for transactions, even over 20 s.
        QVERIFY(f.requestsTo(QStringLiteral("/user/transactions?limit=50")).isEmpty());
        QCOMPARE(f.message(), QString());
    }

    void pollReportsDecisions_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<bool>("reloads");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QRgb>("colour");
        // Approved and completed are reported the same way and reload the user through /auth/me;
        // rejected does not reload.
        QTest::newRow("approved") << QByteArray("approved") << true << mt::kDepositApproved << QRgb(0xFF00E676);
        QTest::newRow("completed") << QByteArray("completed") << true << mt::kDepositApproved << QRgb(0xFF00E676);
        QTest::newRow("rejected") << QByteArray("rejected") << false << mt::kDepositRejected << QRgb(0xFFFF5252);
    }
    void pollReportsDecisions()
    {
        QFETCH(QByteArray, status);
        QFETCH(bool, reloads);
        QFETCH(QString, message);
        QFETCH(QRgb, colour);
        MoneyFixture f;
        QVERIFY(f.start());
        DepositStatusService::addPendingId(QStringLiteral("t1"));
        DepositStatusService::addPendingId(QStringLiteral("t2"));
        f.hall.env.http().setRoute(
            "GET", QStringLiteral("/user/transactions?limit=50"),
            FakeReply::json(200,
                            transactions(R"([{"_id":"t1","type":"self_deposit","status":")" + status +
                                         R"(","amount":5000},{"_id":"t2","type":"self_deposit","status":"pending"}])"),
                            30));
        auto* poll = new PendingDepositPoll(f.hall.app->navigator().current());
        poll->check();
        QVERIFY(f.runUntil([&] { return !poll->isRunning(); }));
        QCOMPARE(f.message(), message);
        QCOMPARE(f.messageColour(), colour);
        // Only the decided id t1 leaves the pending list; t2, still pending, stays.
        QCOMPARE(DepositStatusService::getPendingIds(), QStringList{QStringLiteral("t2")});
        QCOMPARE(f.requestsTo(QStringLiteral("/auth/me")).size(), reloads ? 1 : 0);
        // The next tick finds only t2, still pending: nothing more is shown.
        f.clearMessage();
        f.run(8000);
        // Within 8000 ms a second tick fetches again, which brings the count to 2, and it finds
        // nothing new to report.
        QCOMPARE(f.requestsTo(QStringLiteral("/user/transactions?limit=50")).size(), 2);
        QCOMPARE(f.message(), QString());
    }

    void slowPollSkipsTheNextTickAndReportsOnce()
    {
        MoneyFixture f;
        QVERIFY(f.start());
        DepositStatusService::addPendingId(QStringLiteral("t1"));
        f.hall.env.http().setRoute(
            "GET", QStringLiteral("/user/transactions?limit=50"),
            FakeReply::json(200, transactions(R"([{"_id":"t1","type":"self_deposit","status":"rejected"}])"), 9000));
        auto* poll = new PendingDepositPoll(f.hall.app->navigator().current());
        poll->check();
        f.run(8500);
        // At 8500 ms the 9000 ms reply is still in flight and only one request has gone out, so a
        // tick that comes while a check runs sends nothing.
        QCOMPARE(f.requestsTo(QStringLiteral("/user/transactions?limit=50")).size(), 1);
        int shown = 0;
        QVERIFY(f.runUntil([&] { return !poll->isRunning(); }));
        shown += f.message() == mt::kDepositRejected ? 1 : 0;
        f.clearMessage();
        // Later ticks over 16 s must not show the rejection again, because t1 was removed once it
        // was reported.
        f.run(16'000);
        shown += f.message() == mt::kDepositRejected ? 1 : 0;
        QCOMPARE(shown, 1);
        QVERIFY(DepositStatusService::getPendingIds().isEmpty());
    }

    void idStaysPendingWhenTheHomeGoesBeforeItsResultShows()
    {
        MoneyFixture f;
        QVERIFY(f.start());
        DepositStatusService::addPendingId(QStringLiteral("t1"));
        f.hall.env.http().setRoute(
            "GET", QStringLiteral("/user/transactions?limit=50"),
            FakeReply::json(200, transactions(R"([{"_id":"t1","type":"self_deposit","status":"approved"}])"), 30));
        // The 500 ms /auth/me delay leaves a window after the reload starts and before the
        // approved result is shown.
        f.hall.env.http().setRoute("GET", QStringLiteral("/auth/me"),
                                   FakeReply::json(200, R"({"success":true,"user":{"_id":"u1","points":1}})", 500));
        auto* poll = new PendingDepositPoll(f.hall.app->navigator().current());
        QPointer<PendingDepositPoll> alive(poll);
        poll->check();
        QVERIFY(f.runUntil([&] { return !f.requestsTo(QStringLiteral("/auth/me")).isEmpty(); }));
        // The home page is replaced while the reload is in flight, so the result never shows and
        // t1 stays pending for a later poll.
        f.hall.app->navigator().resetTo(new Page);
        f.run(2000);
        QCOMPARE(f.message(), QString());
        QCOMPARE(DepositStatusService::getPendingIds(), QStringList{QStringLiteral("t1")});
    }

    void pollErrorsAreOnlyLogged()
    {
        MoneyFixture f;
        QVERIFY(f.start());
        DepositStatusService::addPendingId(QStringLiteral("t1"));
        f.hall.env.http().setRoute("GET", QStringLiteral("/user/transactions?limit=50"),
                                   FakeReply::json(401, R"({"success":false})", 30));
        auto* poll = new PendingDepositPoll(f.hall.app->navigator().current());
        poll->check();
        QVERIFY(f.runUntil([&] { return !poll->isRunning(); }));
        // A 401 on transactions is only logged: no message is shown and t1 stays pending.
        QVERIFY(f.hall.env.log().hasLineStartingWith(QStringLiteral("Deposit poll error: Failed to load transactions")));
        QCOMPARE(f.message(), QString());
        QCOMPARE(DepositStatusService::getPendingIds(), QStringList{QStringLiteral("t1")});
    }
};

// These tests create and click widgets, so they use QTEST_MAIN, which sets up a full application
// object, and not the GUI-less form.
QTEST_MAIN(TestBindResultPoll)
#include "test_bind_result_poll.moc"
