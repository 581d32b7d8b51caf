/*
 * Drives the deposit, bank-binding and withdraw dialogs through their widgets against a
 * development server started by DevServerFixture. The whole run shares one VelmoraApp and one
 * guest account, both set up in initTestCase. QtTest runs the slots in declaration order, so the
 * balance and bound bank left by one test are what the next one starts from. The bind and refusal
 * tests set the balance on the server first and re-read it with refreshUser. The helpers openTop,
 * message and points read the shown dialog, the message bar and the signed-in balance from the
 * shared app.
 */
#include "devserver_fixture.h"
#include "generous_wait.h"
#include "loopback_env.h"

#include "models/user_model.h"
#include "platform/env.h"
#include "providers/auth_provider.h"
#include "providers/game_provider.h"
#include "providers/network_monitor.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/home_dialogs.h"
#include "screens/dialogs/money/bind_bank_dialog.h"
#include "screens/dialogs/money/deposit_dialog.h"
#include "screens/dialogs/money/deposit_result.h"
#include "screens/dialogs/money/texts.h"
#include "screens/dialogs/money/withdraw_dialog.h"
#include "screens/hall/pending_deposit_poll.h"
#include "services/api_client.h"
#include "services/auth_service.h"
#include "services/deposit_status_service.h"
#include "services/game_service.h"
#include "shell/dialog_host.h"
#include "shell/message_bar.h"
#include "shell/navigator.h"
#include "shell/page.h"
#include "shell/velmora_app.h"
#include "shell/wrapped_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include "screens/dialogs/money/widgets.h"
#include <QTest>

#include <QCoro/QCoroTask>

namespace mt = money_texts;

// The money dialogs against the development backend with the real clock and HTTP client.
class TestMoneyBackend final : public QObject {
    Q_OBJECT
private:
    // Calls the entry with the app window as parent, then searches the top dialog's content for a
    // D; returns null when nothing opened or the opened content holds no D, which the callers
    // QVERIFY.
    template <typename D> D* openTop(void (*entry)(QWidget*))
    {
        entry(m_app.get());
        QWidget* top = DialogHost::of(m_app.get())->top().content();
        return top ? top->findChild<D*>() : nullptr;
    }
    // Gives an empty string when the bar is missing or hidden, so a comparison with an expected
    // text fails instead of reading text left over from an earlier message.
    QString message() const
    {
        MessageBar* bar = MessageBar::of(m_app.get());
        return bar && bar->isShowing() ? bar->text() : QString();
    }
    // Returns -1 while nobody is signed in, a value that no balance used in these tests takes.
    double points() const
    {
        const auto& user = provider<AuthProvider>().user();
        return user ? user->points() : -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The server must be running before connectBackend reads its base URL; if it fails to
        // start, the whole case stops with the fixture's own error text.
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        connectBackend(m_server.baseUrl());
        m_app = std::make_unique<VelmoraApp>([] { return new Page; });
        m_app->resize(1280, 720);
        m_app->show();
        // Every later test needs loaded payment accounts and a signed-in guest, so both are
        // checked here once rather than in each test.
        QCoro::waitFor(provider<GameProvider>().loadGames());
        QVERIFY(!provider<GameProvider>().paymentAccounts().isEmpty());
        QVERIFY(QCoro::waitFor(provider<AuthProvider>().guestLogin()));
    }
    void cleanupTestCase()
    {
        // The app is destroyed while the backend is still connected, before disconnectBackend
        // runs.
        m_app.reset();
        disconnectBackend();
    }

    void depositIsApprovedShownAndCredited()
    {
        // Read before the deposit so that the credit is checked relative to the current balance,
        // whatever the server started with.
        const double before = points();
        DepositDialog* dialog = openTop<DepositDialog>(&HomeDialogs::showDepositDialog);
        QVERIFY(dialog);
        QTest::keyClicks(dialog->amountInput(), QStringLiteral("5000"));
        QTest::mouseClick(dialog->nextButton(), Qt::LeftButton);
        QTest::keyClicks(dialog->transferInput(), QStringLiteral("12345"));
        // Held as a QPointer because closing may delete the frame; the wait below accepts either a
        // deleted frame or one that is closed.
        QPointer<DialogFrame> frame = dialog->frame();
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!frame || !frame->isOpen(), kGenerousWaitMs);
        QCOMPARE(message(), mt::kDepositSent);
        // The confirmed deposit leaves exactly one pending id, which the poll below checks and the
        // server resolves.
        const QStringList pending = DepositStatusService::getPendingIds();
        QCOMPARE(pending.size(), 1);

        // The poll is parented to the current page but deleted by hand at the end of the test.
        auto* poll = new PendingDepositPoll(m_app->navigator().current());
        poll->check();
        // The first check runs while the server still holds the deposit as pending, so its id must
        // survive the poll unchanged.
        QTRY_VERIFY_WITH_TIMEOUT(!poll->isRunning(), kGenerousWaitMs);
        // Still pending: nothing shown, nothing forgotten.
        QCOMPARE(DepositStatusService::getPendingIds(), pending);

        // Approving on the server lets the second check clear the pending list and credit the
        // amount: for example, 0 before gives 5000 after.
        QVERIFY(m_server.resolveDeposit(pending.at(0), true));
        poll->check();
        QTRY_VERIFY_WITH_TIMEOUT(DepositStatusService::getPendingIds().isEmpty(), kGenerousWaitMs);
        QCOMPARE(points(), before + 5000);
        // The demo configures approval frames: the result dialog with its message.
        DialogHost* host = DialogHost::of(m_app.get());
        // The approval leaves exactly one dialog on the host, and that dialog carries a
        // FrameAnimator.
        QCOMPARE(host->count(), 1);
        QVERIFY(host->top().content()->findChild<FrameAnimator*>());
        // Every WrappedText in the dialog is scanned, since the approval text may sit in any of
        // them.
        bool text = false;
        for (WrappedText* t : host->top().content()->findChildren<WrappedText*>())
            text = text || t->text() == mt::kDepositApproved;
        QVERIFY(text);
        // The result dialog closes by itself within the wait, leaving the host empty.
        QTRY_COMPARE_WITH_TIMEOUT(host->count(), 0, kGenerousWaitMs);
        delete poll;
    }

    void bindThenWithdrawTheMaximum()
    {
        const QString username = provider<AuthProvider>().user()->username();
        // The server balance is set first and then pulled into the app with refreshUser, so the
        // dialog starts from 25000.5.
        QVERIFY(m_server.setPoints(username, 25000.5));
        QCoro::waitFor(provider<AuthProvider>().refreshUser());
        QCOMPARE(points(), 25000.5);

        WithdrawDialog* withdraw = openTop<WithdrawDialog>(&HomeDialogs::showWithdrawDialog);
        QVERIFY(withdraw);
        QTest::mouseClick(withdraw->bindButton(), Qt::LeftButton);
        auto* bind = DialogHost::of(m_app.get())->top().content()->findChild<BindBankDialog*>();
        QVERIFY(bind);
        // The name is typed with surrounding spaces, and the number is what the bank row shows
        // afterwards.
        QTest::keyClicks(bind->nameInput(), QStringLiteral(" Aung "));
        QTest::keyClicks(bind->numberInput(), QStringLiteral("09777"));
        QTest::mouseClick(bind->nextButton(), Qt::LeftButton);
        // Choosing tile index 1 is what makes the row read "Wave Pay : 09777" and leaves boundBank
        // as "wavepay".
        QTest::mouseClick(bind->tiles().at(1), Qt::LeftButton);
        QPointer<DialogFrame> bindFrame = bind->frame();
        QTest::mouseClick(bind->saveButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!bindFrame || !bindFrame->isOpen(), kGenerousWaitMs);
        QCOMPARE(message(), mt::kBindSucceeded);
        QCOMPARE(withdraw->bankRow()->text(), QStringLiteral("Wave Pay : 09777"));

        // The maximum fills in whole units only: a balance of 25000.5 gives "25000".
        QTest::mouseClick(withdraw->maximumButton(), Qt::LeftButton);
        QCOMPARE(withdraw->amountInput()->text(), QStringLiteral("25000"));
        QPointer<DialogFrame> frame = withdraw->frame();
        QTest::mouseClick(withdraw->sendButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!frame || !frame->isOpen(), kGenerousWaitMs);
        QCOMPARE(message(), mt::kWithdrawSent);
        // The backend holds the amount; the reload brings its balance.
        QTRY_COMPARE_WITH_TIMEOUT(points(), 0.5, kGenerousWaitMs);
        QCoro::waitFor(provider<AuthProvider>().refreshUser());
        QCOMPARE(points(), 0.5);
        QCOMPARE(provider<AuthProvider>().user()->boundBank(), QStringLiteral("wavepay"));
    }

    void refusedWithdrawShowsTheBackendsText()
    {
        const QString username = provider<AuthProvider>().user()->username();
        QVERIFY(m_server.setPoints(username, 50000));
        QCoro::waitFor(provider<AuthProvider>().refreshUser());
        // Makes the withdraw route answer 400 with a message. The dialog must show that server
        // text rather than a text of its own.
        QVERIFY(m_server.forceReply("POST", QStringLiteral("/api/user/withdraw"),
                                    {{"status", 400}, {"body", {{"success", false}, {"message", "Withdrawals paused"}}}}));
        WithdrawDialog* withdraw = openTop<WithdrawDialog>(&HomeDialogs::showWithdrawDialog);
        QVERIFY(withdraw);
        QTest::keyClicks(withdraw->amountInput(), QStringLiteral("20000"));
        QTest::mouseClick(withdraw->sendButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(message(), QStringLiteral("Withdrawals paused"), kGenerousWaitMs);
        // On refusal the frame stays open and the balance is untouched.
        QVERIFY(withdraw->frame()->isOpen());
        QCOMPARE(points(), 50000.0);
        // The faults are cleared and the frame is closed so that no forced reply or open dialog
        // outlives this test.
        QVERIFY(m_server.clearFaults());
        withdraw->frame()->close();
    }

private:
    // Declared before m_app, so it is destroyed after the app.
    DevServerFixture m_server;
    std::unique_ptr<VelmoraApp> m_app;
};

QTEST_MAIN(TestMoneyBackend)
#include "test_money_backend.moc"
