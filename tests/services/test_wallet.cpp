/*
 * Exercises the wallet's deposit and withdrawal calls and the pending-deposit list against the
 * fake HTTP routes, secure store and preferences that TestEnv supplies. Each test gets a fresh
 * TestEnv in init and drops it in cleanup. AuthService's memory is also reset, so no token is
 * present unless a test stores one. Routes map a method and path to a canned JSON reply, and the
 * tests then inspect the recorded requests: URL, body, Authorization header and timeout. Pending
 * ids live as JSON text in preferences under DepositStatusService::kPendingKey, so those tests
 * check the stored text as well as the parsed list.
 */
#include "test_env.h"

#include "providers/wallet_provider.h"
#include "services/auth_service.h"
#include "services/deposit_status_service.h"
#include "services/wallet_service.h"

#include <QTest>

// Deposit and withdrawal requests and the tracking of pending deposits.
class TestWallet final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        // Without this reset, state AuthService keeps in memory from an earlier test would outlive
        // the fresh environment, and the failure rows depend on there being no token.
        AuthService::resetMemoryForTests();
    }
    void cleanup() { m_env.reset(); }

    void depositSendsTheWalletRequest()
    {
        // The token put in the secure store is what the Authorization header must carry as "Bearer
        // tok" below.
        m_env->secure().values.insert(auth_keys::kSecureToken, QStringLiteral("tok"));
        m_env->http().setRoute("POST", QStringLiteral("/user/deposit"),
                               FakeReply::json(200, R"({"success":true,"transaction":{"_id":"t1"}})"));
        const auto result = m_env->await(WalletService::selfDeposit(1000, QStringLiteral("kpay"),
                                                                    QStringLiteral("Trx: 123")));
        QVERIFY(result && result->ok());
        const auto& request = m_env->http().requests().first();
        QCOMPARE(request.url.toString(), QStringLiteral(VELMORA_API_BASE_URL "/user/deposit"));
        // The integer 1000 goes out as a JSON double, 1000.0, and the body is compared byte for
        // byte, so the key order amount, paymentMethod, note is part of the contract.
        QCOMPARE(request.body, QByteArray(R"({"amount":1000.0,"paymentMethod":"kpay","note":"Trx: 123"})"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok"));
        // Wallet posts use a 15000 ms timeout, where the transaction list below uses 10000.
        QCOMPARE(request.timeoutMs, 15000);
    }

    // Each row gives the route, the reply status and body, and the expected error. A message in
    // the body becomes the error even on a 200 or a 401. A bare {} body gives the action's fixed
    // text whatever the status, for example 500 gives "Deposit failed" and 400 gives "Withdraw
    // failed".
    void failuresCarryTheMessageOrTheFixedText_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("deposit refused") << "/user/deposit" << 200 << QByteArray(R"({"success":false,"message":"x"})")
                                         << "x";
        QTest::newRow("deposit bare") << "/user/deposit" << 500 << QByteArray("{}") << "Deposit failed";
        QTest::newRow("withdraw bare") << "/user/withdraw" << 400 << QByteArray("{}") << "Withdraw failed";
        QTest::newRow("withdraw without token")
            << "/user/withdraw" << 401 << QByteArray(R"({"success":false,"message":"Unauthorized"})")
            << "Unauthorized";
    }
    void failuresCarryTheMessageOrTheFixedText()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        m_env->http().setRoute("POST", path, FakeReply::json(status, body));
        // The route picks the call, so one data table covers both actions with the same amount and
        // an empty note.
        const auto result = path.endsWith(u"deposit")
            ? m_env->await(WalletService::selfDeposit(5000, QStringLiteral("kpay"), QString()))
            : m_env->await(WalletService::selfWithdraw(5000, QStringLiteral("kpay"), QString()));
        QVERIFY(result && !result->ok());
        QCOMPARE(result->error, error);
        // Without a stored token the wallet headers still name one: "null".
        QCOMPARE(m_env->http().requests().first().header("Authorization"), QByteArray("Bearer null"));
    }

    void providerGivesTheTransactionIdOrKeepsTheError()
    {
        WalletProvider wallet;
        int notified = 0;
        // Counts changed signals; one deposit call is expected to emit exactly two.
        connect(&wallet, &WalletProvider::changed, this, [&] { ++notified; });
        m_env->http().setRoute("POST", QStringLiteral("/user/deposit"),
                               FakeReply::json(200, R"({"success":true,"transaction":{"_id":77}})", 30));
        // A numeric _id of 77 comes back as the text "77", so ids are always strings whatever JSON
        // type the server sends.
        QCOMPARE(m_env->await(wallet.deposit(QStringLiteral("kpay"), QStringLiteral("Trx: 1"), 500)).value(),
                 std::optional<QString>(QStringLiteral("77")));
        QCOMPARE(notified, 2);
        QCOMPARE(m_env->http().requests().last().body,
                 QByteArray(R"({"amount":500.0,"paymentMethod":"kpay","note":"Trx: 1"})"));

        // No transaction: an empty id, which the pending list ignores.
        m_env->http().setRoute("POST", QStringLiteral("/user/deposit"), FakeReply::json(200, R"({"success":true})"));
        const auto empty = m_env->await(wallet.deposit(QStringLiteral("kpay"), QString(), 500)).value();
        QCOMPARE(empty, std::optional<QString>(QString()));
        // A success without a transaction still yields an id, an empty one. Feeding it to the
        // pending list must leave the list unchanged.
        DepositStatusService::addPendingId(*empty);
        QVERIFY(DepositStatusService::getPendingIds().isEmpty());

        m_env->http().setRoute("POST", QStringLiteral("/user/deposit"),
                               FakeReply::json(200, R"({"success":false,"message":"Exception: x"})"));
        // On failure the provider answers nullopt and keeps the error. The message "Exception: x"
        // is stored as "x", with its prefix stripped.
        QCOMPARE(m_env->await(wallet.deposit(QStringLiteral("kpay"), QString(), 500)).value(), std::nullopt);
        QCOMPARE(wallet.error(), std::optional<QString>(QStringLiteral("x")));

        m_env->http().setRoute("POST", QStringLiteral("/user/withdraw"), FakeReply::json(200, R"({"success":true})"));
        const auto withdrawn =
            m_env->await(wallet.withdraw(QStringLiteral("wave"), QStringLiteral("0911"), 12500.5));
        // A successful withdraw answers true and clears the error left by the failed deposit
        // above.
        QCOMPARE(withdrawn, std::optional(true));
        QCOMPARE(wallet.error(), std::nullopt);
        // A fractional amount is sent unrounded, and the note field carries the number passed as
        // the withdraw target.
        QCOMPARE(m_env->http().requests().last().body,
                 QByteArray(R"({"amount":12500.5,"paymentMethod":"wave","note":"0911"})"));
    }

    // Trace: "a" is added, the empty id is skipped, "b" is appended, and the second "a" is dropped
    // as a duplicate. The first-insertion order a, b survives and is stored as the JSON array text
    // ["a","b"].
    void pendingIdsKeepOrderAndOneCopy()
    {
        DepositStatusService::addPendingId(QStringLiteral("a"));
        DepositStatusService::addPendingId(QString());
        DepositStatusService::addPendingId(QStringLiteral("b"));
        DepositStatusService::addPendingId(QStringLiteral("a"));
        QCOMPARE(DepositStatusService::getPendingIds(), QStringList({"a", "b"}));
        QCOMPARE(m_env->prefs().text(DepositStatusService::kPendingKey), QStringLiteral(R"(["a","b"])"));
        DepositStatusService::removePendingId(QStringLiteral("a"));
        QCOMPARE(DepositStatusService::getPendingIds(), QStringList({"b"}));
    }

    // Three broken stored forms: text that does not parse, an object instead of an array, and an
    // array holding a non-string.
    void brokenPendingValueReadsAsNothing_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("not JSON") << "[a";
        QTest::newRow("not a list") << R"({"a":1})";
        QTest::newRow("not texts") << R"(["a",1])";
    }
    void brokenPendingValueReadsAsNothing()
    {
        QFETCH(QString, stored);
        m_env->prefs().setValue(DepositStatusService::kPendingKey, stored);
        // A broken stored value reads as an empty list rather than an error.
        QCOMPARE(DepositStatusService::getPendingIds(), QStringList());
        // Adding after a broken value starts a fresh list holding only the new id.
        DepositStatusService::addPendingId(QStringLiteral("n"));
        QCOMPARE(DepositStatusService::getPendingIds(), QStringList({"n"}));
    }

    // With no pending ids, checkResolved succeeds with an empty list and sends no request at all.
    void nothingPendingSendsNothing()
    {
        const auto result = m_env->await(DepositStatusService::checkResolved());
        QVERIFY(result && result->ok() && result->value->isEmpty());
        QVERIFY(m_env->http().requests().isEmpty());
    }

    // Trace of the five pending ids against the reply. A is a completed self_deposit, so it is
    // approved with amount 5000. B is still pending and is skipped. C is approved but is a
    // withdraw, so it is skipped. D is a rejected self_deposit, so it is not approved, and its
    // amount is null because the field is absent. E is not in the data. "noise" is not an object
    // and is ignored.
    void resolutionFindsApprovedAndRejectedDepositsOnly()
    {
        for (const char* id : {"A", "B", "C", "D", "E"})
            DepositStatusService::addPendingId(QString::fromLatin1(id));
        // The route includes the query, so checkResolved must ask for exactly limit=50.
        m_env->http().setRoute("GET", QStringLiteral("/user/transactions?limit=50"), FakeReply::json(200, R"({
            "success": true,
            "data": [
                {"_id": "A", "type": "self_deposit", "status": "completed", "amount": 5000},
                {"_id": "B", "type": "self_deposit", "status": "pending", "amount": 100},
                {"_id": "C", "type": "withdraw", "status": "approved", "amount": 7},
                {"_id": "D", "type": "self_deposit", "status": "rejected"},
                "noise"
            ]})"));
        const auto result = m_env->await(DepositStatusService::checkResolved());
        QVERIFY(result && result->ok());
        const QList<ResolvedDeposit> found = *result->value;
        QCOMPARE(found.size(), 2);
        QCOMPARE(found[0].id, QStringLiteral("A"));
        QVERIFY(found[0].approved);
        QVERIFY(found[0].amount == nlohmann::json(5000));
        QCOMPARE(found[1].id, QStringLiteral("D"));
        QVERIFY(!found[1].approved);
        QVERIFY(found[1].amount.is_null());
        // The caller removes what it has shown; nothing is forgotten here.
        QCOMPARE(DepositStatusService::getPendingIds().size(), 5);
        QCOMPARE(m_env->http().requests().first().timeoutMs, 10000);
    }

    // Both a failing status and a success whose data is not an array make the check fail. The
    // status case carries the fixed text "Failed to load transactions".
    void resolutionFailsWithTheTransactionListFailure()
    {
        DepositStatusService::addPendingId(QStringLiteral("A"));
        m_env->http().setRoute("GET", QStringLiteral("/user/transactions?limit=50"), FakeReply::json(401, "{}"));
        auto result = m_env->await(DepositStatusService::checkResolved());
        QVERIFY(result && !result->ok());
        QCOMPARE(result->error, QStringLiteral("Failed to load transactions"));

        m_env->http().setRoute("GET", QStringLiteral("/user/transactions?limit=50"),
                               FakeReply::json(200, R"({"success":true,"data":{"_id":"A"}})"));
        result = m_env->await(DepositStatusService::checkResolved());
        QVERIFY(result && !result->ok());
    }

private:
    std::unique_ptr<TestEnv> m_env;
};

// QTEST_GUILESS_MAIN is used because these tests need no widgets.
QTEST_GUILESS_MAIN(TestWallet)
#include "test_wallet.moc"
