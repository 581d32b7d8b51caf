/*
 * Drives the deposit, withdraw and withdraw record dialogs through MoneyFixture, which prepares
 * app state, opens dialogs through HomeDialogs entry points, counts clicks, keeps the last shown
 * message and its colour, and answers HTTP requests from routes scripted with FakeReply. Each test
 * builds its own fixture and calls start, which takes optional JSON fragments as its first and
 * second arguments. Routes are set before the dialog sends. run and runUntil pump the event loop
 * so that delayed replies arrive. Pure static helpers of WithdrawDialog are checked directly from
 * data tables. The other tests check sent request bodies, DepositStatusService pending ids,
 * AuthProvider points and on-screen layout boxes.
 */
#include "money_fixture.h"

#include "models/user_model.h"
#include "providers/auth_provider.h"
#include "screens/dialogs/home_dialogs.h"
#include "screens/dialogs/money/deposit_dialog.h"
#include "screens/dialogs/money/texts.h"
#include "screens/dialogs/money/widgets.h"
#include "screens/dialogs/money/withdraw_dialog.h"
#include "screens/dialogs/money/withdraw_record_dialog.h"
#include "services/deposit_status_service.h"
#include "shell/shell_style.h"
#include "shell/wrapped_text.h"
#include "widgets/elided_label.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>

#include <algorithm>

namespace mt = money_texts;

// The deposit, withdraw and withdraw record dialogs against scripted replies.
class TestDepositWithdraw final : public QObject {
    Q_OBJECT
private:
    // Opens the deposit dialog, types the amount and presses next. It returns the dialog whichever
    // step it ended on, so callers check step() themselves. It returns nullptr only when opening
    // fails. The default "5000" matches the 5000.0 that depositBody expects.
    static DepositDialog* toStep2(MoneyFixture& f, const QString& amount = QStringLiteral("5000"))
    {
        DepositDialog* dialog = f.open<DepositDialog>(&HomeDialogs::showDepositDialog);
        if (!dialog)
            return nullptr;
        QTest::keyClicks(dialog->amountInput(), amount);
        MoneyFixture::click(dialog->nextButton());
        return dialog;
    }

    // Builds the expected request body by plain concatenation, because bodies are compared byte
    // for byte: key order and the "5000.0" number format must match what the dialog writes. The
    // note goes in unescaped, so this only suits notes without quotes or backslashes.
    static QByteArray depositBody(const QByteArray& note)
    {
        return "{\"amount\":5000.0,\"paymentMethod\":\"kpay\",\"note\":\"" + note + "\"}";
    }

    // The right column of the withdraw dialog as laid out now: each control's box in the
    // scroll area's view.
    static QList<QRect> rightColumn(WithdrawDialog* dialog, QScrollArea* scroll)
    {
        // The first box is the scroll content widget's own geometry, so a content widget that
        // widens shows up even when the controls stay where they were.
        QList<QRect> boxes{scroll->widget()->geometry()};
        // Looked up by object name; if it is absent, the loop below records an empty box for it.
        auto* notice = dialog->findChild<WrappedText*>(QStringLiteral("withdrawNotice"));
        for (QWidget* w :
             std::initializer_list<QWidget*>{notice, dialog->recordButton(), dialog->bindButton(),
                                             dialog->clearButton(), dialog->maximumButton()})
            boxes << (w ? QRect(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size()) : QRect());
        return boxes;
    }

private Q_SLOTS:
    // Rows expected to stay on step 1 are refused. Besides the empty and letter inputs, "inf" and
    // "nan" are refused even though they parse as doubles, and so are zero and negative values.
    // Any positive finite amount, even the fraction 0.5, moves on to step 2.
    void amountMustBePositiveAndFinite_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("step");
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("letters") << "abc" << 1;
        QTest::newRow("zero") << "0" << 1;
        QTest::newRow("negative") << "-5" << 1;
        QTest::newRow("inf") << "inf" << 1;
        QTest::newRow("nan") << "nan" << 1;
        QTest::newRow("tiny") << "0.5" << 2;
        QTest::newRow("whole") << "5000" << 2;
    }
    void amountMustBePositiveAndFinite()
    {
        QFETCH(QString, amount);
        QFETCH(int, step);
        MoneyFixture f;
        QVERIFY(f.start());
        DepositDialog* dialog = toStep2(f, amount);
        QVERIFY(dialog);
        QCOMPARE(dialog->step(), step);
        // The amount prompt appears only on refusal; passing to step 2 shows no message.
        QCOMPARE(f.message(), step == 1 ? mt::kEnterAmount : QString());
        // The opening click, and the step button's only when it passed.
        QCOMPARE(f.clicks(), step == 1 ? 1 : 2);
    }

    void sendsTheExactBodyAndTracksTheId()
    {
        MoneyFixture f;
        QVERIFY(f.start());
        // A success reply whose transaction id is the number 77; the test later expects it tracked
        // as the string "77".
        f.hall.env.http().setRoute("POST", QStringLiteral("/user/deposit"),
                                   FakeReply::json(200, R"({"success":true,"transaction":{"_id":77}})", 30));
        DepositDialog* dialog = toStep2(f);
        QVERIFY(dialog);
        // Six digits are typed but the field keeps five, so the transfer input is capped at five
        // characters.
        QTest::keyClicks(dialog->transferInput(), QStringLiteral("123456"));
        QCOMPARE(dialog->transferInput()->text(), QStringLiteral("12345"));
        QPointer<DialogFrame> frame = dialog->frame();
        // The second click lands while the first request is in flight; the single request counted
        // below shows it sends nothing more.
        MoneyFixture::click(dialog->confirmButton());
        QVERIFY(dialog->isSubmitting());
        MoneyFixture::click(dialog->confirmButton());
        // Held in a QPointer because closing may destroy the frame; the condition accepts either a
        // destroyed or a closed frame.
        QVERIFY(f.runUntil([&] { return !frame || !frame->isOpen(); }));
        const QList<platform::HttpRequest> sent = f.requestsTo(QStringLiteral("/user/deposit"));
        QCOMPARE(sent.size(), 1);
        // The note is the "Trx: " prefix followed by the five-character number.
        QCOMPARE(sent.at(0).body, QByteArray(R"({"amount":5000.0,"paymentMethod":"kpay","note":"Trx: 12345"})"));
        QCOMPARE(DepositStatusService::getPendingIds(), QStringList{QStringLiteral("77")});
        QCOMPARE(f.message(), mt::kDepositSent);
        QCOMPARE(f.messageColour(), kMessageSuccess);
    }

    void replyVariants_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QStringList>("pending");
        // Only a success reply that carries a transaction _id closes the dialog and tracks the id.
        // Success without an id reports kFailed. A non-empty backend message is shown as is,
        // whatever the status. An empty message falls back to kFailed. The row with no message
        // field expects the literal "Deposit failed".
        QTest::newRow("id") << 200 << QByteArray(R"({"success":true,"transaction":{"_id":"t9"}})") << mt::kDepositSent
                            << true << QStringList{"t9"};
        QTest::newRow("no id") << 200 << QByteArray(R"({"success":true,"message":"ok"})") << mt::kFailed << false
                               << QStringList{};
        QTest::newRow("refused") << 400 << QByteArray(R"({"success":false,"message":"Amount too large"})")
                                 << "Amount too large" << false << QStringList{};
        QTest::newRow("not success") << 200 << QByteArray(R"({"success":false,"message":"x"})") << "x" << false
                                     << QStringList{};
        QTest::newRow("empty message") << 400 << QByteArray(R"({"success":false,"message":""})") << mt::kFailed
                                       << false << QStringList{};
        QTest::newRow("no message") << 500 << QByteArray(R"({"success":false})") << "Deposit failed" << false
                                    << QStringList{};
    }
    void replyVariants()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(bool, closes);
        QFETCH(QStringList, pending);
        MoneyFixture f;
        QVERIFY(f.start());
        f.hall.env.http().setRoute("POST", QStringLiteral("/user/deposit"), FakeReply::json(status, body, 30));
        DepositDialog* dialog = toStep2(f);
        QVERIFY(dialog);
        QTest::keyClicks(dialog->transferInput(), QStringLiteral("54321"));
        QPointer<DialogFrame> frame = dialog->frame();
        MoneyFixture::click(dialog->confirmButton());
        // Waits for a message rather than for the frame to close, because the failing rows keep
        // the dialog open.
        QVERIFY(f.runUntil([&] { return !f.message().isEmpty(); }));
        QCOMPARE(f.message(), message);
        QCOMPARE(!frame || !frame->isOpen(), closes);
        QCOMPARE(DepositStatusService::getPendingIds(), pending);
        // After a failure the dialog stays on step 2 with the typed number and leaves the
        // submitting state, so the user can send again without retyping.
        if (!closes) {
            QCOMPARE(dialog->step(), 2);
            QCOMPARE(dialog->transferInput()->text(), QStringLiteral("54321"));
            QVERIFY(!dialog->isSubmitting());
        }
    }

    void idIsTrackedWhenClosedDuringTheRequest()
    {
        MoneyFixture f;
        QVERIFY(f.start());
        // Delayed 500, while the test pumps only 100 before closing, so the reply arrives after
        // the frame is gone.
        f.hall.env.http().setRoute("POST", QStringLiteral("/user/deposit"),
                                   FakeReply::json(200, R"({"success":true,"transaction":{"_id":"late"}})", 500));
        DepositDialog* dialog = toStep2(f);
        QVERIFY(dialog);
        QTest::keyClicks(dialog->transferInput(), QStringLiteral("11111"));
        MoneyFixture::click(dialog->confirmButton());
        f.run(100);
        dialog->frame()->close();
        // Cleared so the final check proves that no message is shown for a reply to a closed
        // dialog, while the id is still tracked.
        f.clearMessage();
        f.run(1000);
        QCOMPARE(DepositStatusService::getPendingIds(), QStringList{QStringLiteral("late")});
        QCOMPARE(f.message(), QString());
    }

    void transferNumberNeedsFiveAfterTrimming()
    {
        MoneyFixture f;
        QVERIFY(f.start());
        DepositDialog* dialog = toStep2(f);
        QVERIFY(dialog);
        // Five characters as typed but three after trimming, so the check runs on the trimmed
        // text. It refuses before any request and never enters the submitting state.
        QTest::keyClicks(dialog->transferInput(), QStringLiteral(" 123 "));
        MoneyFixture::click(dialog->confirmButton());
        QCOMPARE(f.message(), mt::kTransferTooShort);
        QVERIFY(f.requestsTo(QStringLiteral("/user/deposit")).isEmpty());
        QVERIFY(!dialog->isSubmitting());
    }

    // What a paste into the transfer field shows and what the request carries: whole
    // characters only, counted as characters by the five-character check too.
    void pastedTransferNumberKeepsWholeCharacters_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("body"); // empty: refused, nothing sent
        // Five U+1F4B0 in UTF-8.
        const QByteArray bags =
            "\xF0\x9F\x92\xB0\xF0\x9F\x92\xB0\xF0\x9F\x92\xB0\xF0\x9F\x92\xB0\xF0\x9F\x92\xB0";
        // Six pasted emoji are cut to five whole ones: the cap counts characters, not UTF-16
        // units, so no surrogate pair is split. The body carries the emoji as raw UTF-8.
        QTest::newRow("five emoji") << "💰💰💰💰💰" << "💰💰💰💰💰" << depositBody("Trx: " + bags);
        QTest::newRow("six emoji") << "💰💰💰💰💰💰" << "💰💰💰💰💰" << depositBody("Trx: " + bags);
        // Two emoji and a letter make five UTF-16 units but three characters, so the
        // five-character check refuses it.
        QTest::newRow("three characters in five units") << "💰💰a" << "💰💰a" << QByteArray();
    }
    void pastedTransferNumberKeepsWholeCharacters()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QFETCH(QByteArray, body);
        MoneyFixture f;
        QVERIFY(f.start());
        f.hall.env.http().setRoute(
            "POST", QStringLiteral("/user/deposit"),
            FakeReply::json(200, R"({"success":true,"transaction":{"_id":"t1"}})", 30));
        DepositDialog* dialog = toStep2(f);
        QVERIFY(dialog);
        // Uses the real application clipboard and the paste shortcut, so the text goes through the
        // line edit's own paste handling instead of per-key input.
        QGuiApplication::clipboard()->setText(pasted);
        dialog->transferInput()->setFocus();
        QTest::keySequence(dialog->transferInput(), QKeySequence::Paste);
        QCOMPARE(dialog->transferInput()->text(), shown);
        MoneyFixture::click(dialog->confirmButton());
        // On refusal the message is set during the click, so runUntil returns at once.
        QVERIFY(f.runUntil([&] { return !f.message().isEmpty(); }));
        const QList<platform::HttpRequest> sent = f.requestsTo(QStringLiteral("/user/deposit"));
        if (body.isEmpty()) {
            QCOMPARE(f.message(), mt::kTransferTooShort);
            QVERIFY(sent.isEmpty());
            return;
        }
        QCOMPARE(f.message(), mt::kDepositSent);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).body, body);
    }

    void accountsTilesChipsAndCopy()
    {
        MoneyFixture f;
        QVERIFY(f.start());
        DepositDialog* dialog = f.open<DepositDialog>(&HomeDialogs::showDepositDialog);
        QVERIFY(dialog);
        // The entry that is not an object still gets a tile, read as an empty account.
        QCOMPARE(dialog->accountTiles().size(), 3);
        // Eight preset chips, running from "2K" to "500K"; clicking the second one fills in 5000.
        QCOMPARE(dialog->chips().size(), 8);
        QCOMPARE(dialog->chips().at(0)->text(), QStringLiteral("2K"));
        QCOMPARE(dialog->chips().at(7)->text(), QStringLiteral("500K"));
        MoneyFixture::click(dialog->chips().at(1));
        QCOMPARE(dialog->amountInput()->text(), QStringLiteral("5000"));
        // Selecting another account tile clears the amount typed so far.
        MoneyFixture::click(dialog->accountTiles().at(1));
        QCOMPARE(dialog->selectedAccount(), 1);
        QCOMPARE(dialog->amountInput()->text(), QString());
        QTest::keyClicks(dialog->amountInput(), QStringLiteral("100"));
        MoneyFixture::click(dialog->nextButton());
        // The tile read from a non-object entry shows "-" for both its name and its number.
        QCOMPARE(dialog->accountNameText(), QStringLiteral("-"));
        QCOMPARE(dialog->accountNumberText(), QStringLiteral("-"));
        // The clipboard is seeded so the check can show that copying an empty number overwrites it
        // with an empty string, yet still reports kCopied.
        f.hall.env.clipboard().setText(QStringLiteral("before"));
        MoneyFixture::click(dialog->copyButton());
        QCOMPARE(f.hall.env.clipboard().text(), QString());
        QCOMPARE(f.message(), mt::kCopied);
        // Going back returns to step 1, keeps the typed amount and restores the deposit title.
        MoneyFixture::click(dialog->backButton());
        QCOMPARE(dialog->step(), 1);
        QCOMPARE(dialog->amountInput()->text(), QStringLiteral("100"));
        QCOMPARE(dialog->frame()->title(), mt::kDepositTitle);
    }

    void noAccountsShowsTheNotice()
    {
        MoneyFixture f;
        // The second start argument empties the account list. Next then stays on step 1 with no
        // message, and the notice is found among the WrappedText children.
        QVERIFY(f.start({}, R"("paymentAccounts":[])"));
        DepositDialog* dialog = f.open<DepositDialog>(&HomeDialogs::showDepositDialog);
        QVERIFY(dialog);
        MoneyFixture::click(dialog->nextButton());
        QCOMPARE(dialog->step(), 1);
        QCOMPARE(f.message(), QString());
        const QList<WrappedText*> texts = dialog->findChildren<WrappedText*>();
        QVERIFY(std::any_of(texts.begin(), texts.end(),
                            [](WrappedText* t) { return t->text() == mt::kNoDepositAccounts; }));
    }

    // ---- withdraw ----

    void withdrawChecksInOrder_data()
    {
        // checkWithdraw returns a message on failure and nothing on success, shown here as an
        // empty expected message. The rows fix the check order: amount, then minimum, then
        // balance, then bound account. At 10000 against a balance of 10000 it passes, so both the
        // minimum and the balance limit are inclusive. With 5000 against 100 the minimum is
        // reported, not the balance.
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << 0.0 << 50000.0 << "555" << mt::kEnterAmount;
        QTest::newRow("9999") << 9999.0 << 50000.0 << "555" << mt::kBelowMinimum;
        QTest::newRow("10000 of 10000") << 10000.0 << 10000.0 << "555" << "";
        QTest::newRow("balance before account") << 20000.0 << 15000.0 << "" << mt::kNotEnoughPoints;
        QTest::newRow("no account") << 20000.0 << 50000.0 << "" << mt::kPleaseBind;
        QTest::newRow("minimum before balance") << 5000.0 << 100.0 << "" << mt::kBelowMinimum;
    }
    void withdrawChecksInOrder()
    {
        QFETCH(double, amount);
        QFETCH(double, balance);
        QFETCH(QString, number);
        QFETCH(QString, message);
        // value_or turns a passing check into an empty string to match the empty rows.
        QCOMPARE(WithdrawDialog::checkWithdraw(amount, balance, number).value_or(QString()), message);
    }

    void methodIdFallsBack_data()
    {
        // A bound id is kept even when it is unknown. With no bound id, the pick follows the
        // method table's order, not the list's order, so {bank, cbpay} yields "cbpay". With
        // nothing allowed, it falls back to "kpay".
        QTest::addColumn<QString>("bound");
        QTest::addColumn<QStringList>("allowed");
        QTest::addColumn<QString>("id");
        QTest::newRow("bound") << "wavepay" << QStringList{"kpay"} << "wavepay";
        QTest::newRow("unknown bound kept") << "abc" << QStringList{"kpay"} << "abc";
        QTest::newRow("first allowed in table order") << "" << QStringList{"bank", "cbpay"} << "cbpay";
        QTest::newRow("none allowed") << "" << QStringList{} << "kpay";
    }
    void methodIdFallsBack()
    {
        QFETCH(QString, bound);
        QFETCH(QStringList, allowed);
        QFETCH(QString, id);
        QCOMPARE(WithdrawDialog::methodId(bound, payment_methods::allowed(allowed)), id);
    }

    void bankRowTexts_data()
    {
        // A known id maps to its display name, and an unknown id is upper-cased, so "abc" becomes
        // "ABC". An empty id leaves a bare " : " prefix. An empty number makes bankRowText return
        // nothing, which value_or maps to kNoBoundAccount.
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("kpay") << "kpay" << "555" << "KBZ Pay : 555";
        QTest::newRow("unknown") << "abc" << "555" << "ABC : 555";
        QTest::newRow("no bank id") << "" << "555" << " : 555";
        QTest::newRow("no number") << "kpay" << "" << mt::kNoBoundAccount;
    }
    void bankRowTexts()
    {
        QFETCH(QString, bank);
        QFETCH(QString, number);
        QFETCH(QString, text);
        QCOMPARE(WithdrawDialog::bankRowText(bank, number).value_or(mt::kNoBoundAccount), text);
    }

    void maximumAndSliderUseTheFlooredBalance_data()
    {
        // Both helpers floor the balance, so 15000.5 gives "15000" and 20000.99 gives "20000". The
        // slider end is never below 1, so balances of 0 and 0.4 both give 1 while the text shows
        // "0".
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<int>("sliderEnd");
        QTest::newRow("half") << 15000.5 << "15000" << 15000;
        QTest::newRow("just below whole") << 20000.99 << "20000" << 20000;
        QTest::newRow("zero") << 0.0 << "0" << 1;
        QTest::newRow("below one") << 0.4 << "0" << 1;
    }
    void maximumAndSliderUseTheFlooredBalance()
    {
        QFETCH(double, balance);
        QFETCH(QString, maximum);
        QFETCH(int, sliderEnd);
        QCOMPARE(WithdrawDialog::maximumText(balance), maximum);
        QCOMPARE(WithdrawDialog::sliderMaximum(balance), sliderEnd);
    }

    void maximumPassesItsOwnBalanceCheck()
    {
        MoneyFixture f;
        QVERIFY(f.start(R"("boundBank":"kpay","boundAccountNumber":"555")"));
        // The fractional balance shows that the floored maximum of 15000 stays within the 15000.5
        // balance and passes checkWithdraw.
        provider<AuthProvider>().updatePoints(15000.5);
        f.hall.env.http().setRoute("POST", QStringLiteral("/user/withdraw"),
                                   FakeReply::json(200, R"({"success":true})", 30));
        WithdrawDialog* dialog = f.open<WithdrawDialog>(&HomeDialogs::showWithdrawDialog);
        QVERIFY(dialog);
        QCOMPARE(dialog->bankRow()->text(), QStringLiteral("KBZ Pay : 555"));
        MoneyFixture::click(dialog->maximumButton());
        QCOMPARE(dialog->amountInput()->text(), QStringLiteral("15000"));
        QCOMPARE(dialog->amountShown()->text(), QStringLiteral("15000"));
        QCOMPARE(dialog->slider()->maximum(), 15000);
        QCOMPARE(dialog->slider()->value(), 15000);
        // Moving the slider writes its value back into the amount field, so the two stay in sync
        // both ways.
        dialog->slider()->setValue(12345);
        QCOMPARE(dialog->amountInput()->text(), QStringLiteral("12345"));
        // Clearing resets the shown amount to "0", not to empty text.
        MoneyFixture::click(dialog->clearButton());
        QCOMPARE(dialog->amountShown()->text(), QStringLiteral("0"));
        MoneyFixture::click(dialog->maximumButton());
        MoneyFixture::click(dialog->sendButton());
        QVERIFY(f.runUntil([&] { return !f.message().isEmpty(); }));
        QCOMPARE(f.message(), mt::kWithdrawSent);
        // The note carries the bound account number, and the method is the bound bank id.
        QCOMPARE(f.requestsTo(QStringLiteral("/user/withdraw")).at(0).body,
                 QByteArray(R"({"amount":15000.0,"paymentMethod":"kpay","note":"555"})"));
    }

    void successLowersTheBalanceAtOnceAndReloads()
    {
        MoneyFixture f;
        // Only a number is bound, with no bank id.
        QVERIFY(f.start(R"("boundAccountNumber":"0977")"));
        provider<AuthProvider>().updatePoints(50000);
        f.hall.env.http().setRoute("POST", QStringLiteral("/user/withdraw"),
                                   FakeReply::json(200, R"({"success":true})", 30));
        WithdrawDialog* dialog = f.open<WithdrawDialog>(&HomeDialogs::showWithdrawDialog);
        QVERIFY(dialog);
        QTest::keyClicks(dialog->amountInput(), QStringLiteral("10000"));
        QPointer<DialogFrame> frame = dialog->frame();
        MoneyFixture::click(dialog->sendButton());
        QVERIFY(f.runUntil([&] { return !frame || !frame->isOpen(); }));
        // 50000 less 10000 is 40000, deducted locally before any reload.
        QCOMPARE(provider<AuthProvider>().user()->points(), 40000.0);
        QCOMPARE(f.message(), mt::kWithdrawSent);
        QCOMPARE(f.messageColour(), kMessageSuccess);
        // No bound bank id: the first allowed method of the default list.
        QCOMPARE(f.requestsTo(QStringLiteral("/user/withdraw")).at(0).body,
                 QByteArray(R"({"amount":10000.0,"paymentMethod":"kpay","note":"0977"})"));
        // A successful withdrawal then reloads the user through /auth/me; this is awaited after
        // the dialog has closed.
        QVERIFY(f.runUntil([&] { return !f.requestsTo(QStringLiteral("/auth/me")).isEmpty(); }));
    }

    void refusedWithdrawKeepsTheDialogAndBalance_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("backend text") << QByteArray(R"({"success":false,"message":"No bank account bound"})")
                                      << "No bank account bound";
        // An empty backend message falls back to kFailed, as it does for deposits.
        QTest::newRow("empty text") << QByteArray(R"({"success":false,"message":""})") << mt::kFailed;
    }
    void refusedWithdrawKeepsTheDialogAndBalance()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        MoneyFixture f;
        QVERIFY(f.start(R"("boundBank":"kpay","boundAccountNumber":"555")"));
        provider<AuthProvider>().updatePoints(50000);
        f.hall.env.http().setRoute("POST", QStringLiteral("/user/withdraw"), FakeReply::json(400, body, 30));
        WithdrawDialog* dialog = f.open<WithdrawDialog>(&HomeDialogs::showWithdrawDialog);
        QVERIFY(dialog);
        QTest::keyClicks(dialog->amountInput(), QStringLiteral("20000"));
        MoneyFixture::click(dialog->sendButton());
        QVERIFY(f.runUntil([&] { return !f.message().isEmpty(); }));
        QCOMPARE(f.message(), message);
        QCOMPARE(f.messageColour(), kMessageFailure);
        // A refusal keeps the dialog open with the typed amount, shows the failure colour and
        // leaves the balance untouched.
        QVERIFY(dialog->frame()->isOpen());
        QCOMPARE(dialog->amountInput()->text(), QStringLiteral("20000"));
        QCOMPARE(provider<AuthProvider>().user()->points(), 50000.0);
    }

    void failedCheckSendsNothing()
    {
        MoneyFixture f;
        QVERIFY(f.start());
        provider<AuthProvider>().updatePoints(15000);
        WithdrawDialog* dialog = f.open<WithdrawDialog>(&HomeDialogs::showWithdrawDialog);
        QVERIFY(dialog);
        // Nothing is bound, so the row shows the kNoBoundAccount text.
        QCOMPARE(dialog->bankRow()->text(), mt::kNoBoundAccount);
        QTest::keyClicks(dialog->amountInput(), QStringLiteral("20000"));
        MoneyFixture::click(dialog->sendButton());
        // 20000 against 15000 fails the balance check before the account check. The count of 1 is
        // only the opening click, so a refused send click is not counted.
        QCOMPARE(f.message(), mt::kNotEnoughPoints);
        QCOMPARE(f.clicks(), 1);
        QVERIFY(f.requestsTo(QStringLiteral("/user/withdraw")).isEmpty());
    }

    void longAmountScrollsInItsFieldOnly()
    {
        MoneyFixture f;
        QVERIFY(f.start(R"("boundBank":"kpay","boundAccountNumber":"555")"));
        WithdrawDialog* dialog = f.open<WithdrawDialog>(&HomeDialogs::showWithdrawDialog);
        QVERIFY(dialog);
        auto* scroll = dialog->findChild<QScrollArea*>();
        QVERIFY(scroll);
        f.run(100);
        const QList<QRect> before = rightColumn(dialog, scroll);
        // Ten thousand digits test that a very long amount neither widens the column nor adds a
        // horizontal scroll.
        const QString digits(10'000, QLatin1Char('9'));
        dialog->amountInput()->setText(digits);
        f.run(100);
        QCOMPARE(rightColumn(dialog, scroll), before);
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        // The first box is skipped because it is the content widget itself, which may extend below
        // the viewport.
        for (const QRect& box : before.mid(1))
            QVERIFY2(scroll->viewport()->rect().contains(box), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                              .arg(box.x())
                                                                              .arg(box.y())
                                                                              .arg(box.width())
                                                                              .arg(box.height())));
        // The label keeps the full text but displays an elided version.
        QCOMPARE(dialog->amountShown()->text(), digits);
        auto* shown = qobject_cast<ElidedLabel*>(dialog->amountShown());
        QVERIFY(shown);
        QVERIFY(shown->shownText().endsWith(QStringLiteral("…")));
        MoneyFixture::click(dialog->sendButton());
        // This oversized amount is refused with the amount prompt.
        QCOMPARE(f.message(), mt::kEnterAmount);
    }

    void longAccountNumberIsCutWithAnEllipsis()
    {
        MoneyFixture f;
        // A 300-digit bound number shows that the bank row elides its text and that the bind
        // button stays visible.
        const QByteArray number(300, '7');
        QVERIFY(f.start(R"("boundBank":"kpay","boundAccountNumber":")" + number + R"(")"));
        WithdrawDialog* dialog = f.open<WithdrawDialog>(&HomeDialogs::showWithdrawDialog);
        QVERIFY(dialog);
        auto* scroll = dialog->findChild<QScrollArea*>();
        QVERIFY(scroll);
        f.run(100);
        auto* bank = qobject_cast<ElidedLabel*>(dialog->bankRow());
        QVERIFY(bank);
        QCOMPARE(bank->text(), QStringLiteral("KBZ Pay : ") + QString::fromLatin1(number));
        QVERIFY(bank->shownText().startsWith(QStringLiteral("KBZ Pay : 777")));
        QVERIFY(bank->shownText().endsWith(QStringLiteral("…")));
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        const QRect bind(dialog->bindButton()->mapTo(scroll->viewport(), QPoint(0, 0)),
                         dialog->bindButton()->size());
        QVERIFY(scroll->viewport()->rect().contains(bind));
    }

    void closedWithdrawalsShowTheNotice()
    {
        MoneyFixture f;
        // With an empty withdraw method list the dialog builds no amount input, and send still
        // reports the amount prompt.
        QVERIFY(f.start({}, R"("withdrawMethods":[])"));
        WithdrawDialog* dialog = f.open<WithdrawDialog>(&HomeDialogs::showWithdrawDialog);
        QVERIFY(dialog);
        QVERIFY(!dialog->amountInput());
        MoneyFixture::click(dialog->sendButton());
        QCOMPARE(f.message(), mt::kEnterAmount);
    }

    void recordSendsNothingAndItsPageButtonsDoNothing()
    {
        MoneyFixture f;
        QVERIFY(f.start(R"("boundBank":"kpay","boundAccountNumber":"555")"));
        WithdrawDialog* withdraw = f.open<WithdrawDialog>(&HomeDialogs::showWithdrawDialog);
        QVERIFY(withdraw);
        // The record dialog opens on top, so the host holds two dialogs.
        MoneyFixture::click(withdraw->recordButton());
        DialogHost* host = DialogHost::of(f.context());
        QCOMPARE(host->count(), 2);
        auto* recordFrame = qobject_cast<DialogFrame*>(host->top().content());
        QVERIFY(recordFrame);
        QCOMPARE(recordFrame->title(), mt::kRecordTitle);
        auto* record = recordFrame->findChild<WithdrawRecordDialog*>();
        QVERIFY(record);
        const int clicks = f.clicks();
        // With no records, both page buttons do nothing: no click is counted, no dialog opens and
        // no request is sent.
        MoneyFixture::click(record->nextPageButton());
        MoneyFixture::click(record->previousPageButton());
        QCOMPARE(f.clicks(), clicks);
        QCOMPARE(host->count(), 2);
        QVERIFY(f.hall.env.http().requests().isEmpty());
        bool shown = false;
        // Any label showing kNoRecords counts as the empty-state text.
        for (QLabel* l : recordFrame->findChildren<QLabel*>())
            shown = shown || l->text() == mt::kNoRecords;
        QVERIFY(shown);
        // Closing the record dialog removes only that one and leaves the withdraw dialog open
        // beneath it.
        MoneyFixture::click(recordFrame->closeButton());
        QCOMPARE(host->count(), 1);
        QVERIFY(withdraw->frame()->isOpen());
    }
};

QTEST_MAIN(TestDepositWithdraw)
#include "test_deposit_withdraw.moc"
