/*
 * Unit-tests the backend's rule classes directly, with no running server: bearer-token parsing,
 * upload-name confinement, password hashing, AccountStore naming through change batches and undo,
 * SeatTable occupancy over time, WalletRules withdraw checks, SpinEngine stake and free-spin
 * handling, and HttpRequestReader framing. Each case builds its own objects, so no state passes
 * between cases. The SpinEngine cases pass a seeded RNG and, where they need a fixed outcome, a
 * chosen grid, so results do not vary. Wherever a refusal is expected, the cases also check that
 * balances, free-spin rounds and names stayed as they were.
 */
#include "core/account_store.h"
#include "core/devserver_texts.h"
#include "core/media_names.h"
#include "core/password_hasher.h"
#include "core/seat_table.h"
#include "core/spin_engine.h"
#include "core/wallet_rules.h"
#include "server/http_request_reader.h"

#include <QRegularExpression>
#include <QTest>

using nlohmann::json;

class TestDevserverRules final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bearerTokenNamesAnAccountOnlyWhenReal_data();
    void bearerTokenNamesAnAccountOnlyWhenReal();
    void uploadNamesAreConfined_data();
    void uploadNamesAreConfined();
    void passwordsAreSaltedDigests();
    void namesAreTakenWhateverTheirCaseThroughRenamesAndUndo();
    void guestNamesPassOverTakenOnes_data();
    void guestNamesPassOverTakenOnes();
    void seatsBelongToTheirHolderUntilLeaveOrSilence();
    void withdrawIsRecheckedAgainstTheStoredAccount_data();
    void withdrawIsRecheckedAgainstTheStoredAccount();
    void spinStakeComesFromTheServersOwnRound();
    void strayFreeSpinFlagGetsAQuietLosingSpin();
    void freeSpinFlagThatIsNoBooleanPlaysNothing_data();
    void freeSpinFlagThatIsNoBooleanPlaysNothing();
    void paidSpinsTakeOnlyAllowedAffordableBets_data();
    void paidSpinsTakeOnlyAllowedAffordableBets();
    void requestsAreFramedByTheirHead_data();
    void requestsAreFramedByTheirHead();
};

// Only "Bearer " followed by a non-empty token yields one; the literal words null and undefined, a
// missing scheme and the Basic scheme all yield none.
void TestDevserverRules::bearerTokenNamesAnAccountOnlyWhenReal_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("token");
    QTest::newRow("token") << QByteArray("Bearer abc123") << QByteArray("abc123");
    QTest::newRow("literal null") << QByteArray("Bearer null") << QByteArray();
    QTest::newRow("undefined") << QByteArray("Bearer undefined") << QByteArray();
    QTest::newRow("empty") << QByteArray("Bearer ") << QByteArray();
    QTest::newRow("no scheme") << QByteArray("abc123") << QByteArray();
    QTest::newRow("basic") << QByteArray("Basic YWxhZGRpbg==") << QByteArray();
}

void TestDevserverRules::bearerTokenNamesAnAccountOnlyWhenReal()
{
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, token);
    // value_or maps no token to an empty array, which is what the empty expected column stands
    // for.
    QCOMPARE(AccountStore::bearerToken(header).value_or(QByteArray()), token);
}

// Names are expected to be refused when one percent-decoding exposes a slash, a backslash, "..",
// NUL, a leading dot or a colon, or when they are empty. "%252e%252e" decodes once to "%2e%2e",
// which stays a plain name.
void TestDevserverRules::uploadNamesAreConfined_data()
{
    QTest::addColumn<QByteArray>("rest");
    QTest::addColumn<bool>("refused");
    QTest::newRow("plain") << QByteArray("avatar_1.png") << false;
    QTest::newRow("encoded space") << QByteArray("my%20file.png") << false;
    QTest::newRow("double-encoded dots stay a name") << QByteArray("%252e%252e") << false;
    QTest::newRow("slash") << QByteArray("a/b.png") << true;
    QTest::newRow("encoded slash") << QByteArray("..%2Fstate.json") << true;
    QTest::newRow("backslash") << QByteArray("..%5Cstate.json") << true;
    QTest::newRow("dot dot") << QByteArray("..") << true;
    QTest::newRow("encoded dot dot") << QByteArray("%2e%2e") << true;
    QTest::newRow("NUL") << QByteArray("a.png%00.txt") << true;
    QTest::newRow("hidden") << QByteArray(".state.json") << true;
    QTest::newRow("drive mark") << QByteArray("c:boot.ini") << true;
    QTest::newRow("empty") << QByteArray("") << true;
}

void TestDevserverRules::uploadNamesAreConfined()
{
    QFETCH(QByteArray, rest);
    QFETCH(bool, refused);
    QCOMPARE(MediaNames::isRefused(rest, false), refused);
}

void TestDevserverRules::passwordsAreSaltedDigests()
{
    // The same password hashed twice gets two different 16-byte salts and so two different
    // digests. verify accepts only the matching password, and a default PasswordDigest verifies
    // nothing, not even an empty password.
    const PasswordDigest a = PasswordHasher::hash(QStringLiteral("secret12"), 500);
    const PasswordDigest b = PasswordHasher::hash(QStringLiteral("secret12"), 500);
    QCOMPARE(a.salt.size(), 16);
    QVERIFY(a.salt != b.salt);
    QVERIFY(a.digest != b.digest);
    QVERIFY(!a.digest.contains("secret12"));
    QVERIFY(PasswordHasher::verify(QStringLiteral("secret12"), a));
    QVERIFY(!PasswordHasher::verify(QStringLiteral("secret13"), a));
    QVERIFY(!PasswordHasher::verify(QStringLiteral(""), PasswordDigest{}));
}

void TestDevserverRules::namesAreTakenWhateverTheirCaseThroughRenamesAndUndo()
{
    AccountStore store(1);
    // Changes between beginChanges and keepChanges are kept; undoChanges rolls the store back to
    // that last keep.
    store.beginChanges();
    Account& user = store.createUser(QStringLiteral("Alice"), QStringLiteral("pw123456"), QString(), 0, 0);
    Account* guest = store.createGuest(0, 0);
    QVERIFY(guest);
    const QString guestName = guest->username;
    // Guest names are "guest" followed by exactly eight digits.
    QVERIFY2(QRegularExpression(QStringLiteral("^guest[0-9]{8}$")).match(guestName).hasMatch(),
             qPrintable(guestName));
    store.keepChanges();
    // nameTaken ignores letter case, while byName finds only the exact spelling.
    QVERIFY(store.nameTaken(QStringLiteral("ALICE")));
    QCOMPARE(store.byName(QStringLiteral("Alice")), &user);
    QCOMPARE(store.byName(QStringLiteral("alice")), nullptr);

    // A binding renames the guest; undone, its old name is taken again and the new one free.
    store.touch(*guest);
    store.rename(*guest, QStringLiteral("Bobby"));
    QVERIFY(store.nameTaken(QStringLiteral("bobby")));
    QVERIFY(!store.nameTaken(guestName));
    // Rolls back the rename: "Bobby" is free again and the guest's old name reaches it again.
    store.undoChanges();
    QVERIFY(!store.nameTaken(QStringLiteral("bobby")));
    QCOMPARE(store.byName(guestName), guest);

    // An account created and undone leaves its name free.
    store.createUser(QStringLiteral("Carol"), QStringLiteral("pw123456"), QString(), 0, 0);
    store.undoChanges();
    QVERIFY(!store.nameTaken(QStringLiteral("carol")));
    QCOMPARE(store.byName(QStringLiteral("Carol")), nullptr);
}

void TestDevserverRules::guestNamesPassOverTakenOnes_data()
{
    QTest::addColumn<QString>("player");   // the holder of the first pick's name; empty: a guest drawn 7
    QTest::addColumn<QList<int>>("picks"); // the new guest's draws; the last one repeats
    QTest::addColumn<QString>("given");    // empty: the sign-in is refused
    // The holder guest draws 7 and takes guest00000007; the new guest draws 7, finds it taken,
    // then draws 8. In the last row every draw is 7, so no free name is ever found and createGuest
    // returns null.
    QTest::newRow("first pick is a guest's name") << QString() << QList<int>{7, 8} << "guest00000008";
    QTest::newRow("first pick is a player's name in another case")
        << "Guest00000007" << QList<int>{7, 8} << "guest00000008";
    QTest::newRow("every pick taken") << QString() << QList<int>{7} << QString();
}

void TestDevserverRules::guestNamesPassOverTakenOnes()
{
    QFETCH(QString, player);
    QFETCH(QList<int>, picks);
    QFETCH(QString, given);
    QList<int> draws = picks;
    if (player.isEmpty())
        draws.prepend(7);
    // Returns draws from the front while more than one remains, then repeats the last forever: {7,
    // 7, 8} yields 7, 7, 8, 8 and so on.
    AccountStore store(1, [&draws] {
        return static_cast<std::uint32_t>(draws.size() > 1 ? draws.takeFirst() : draws.constFirst());
    });
    store.beginChanges();
    const QString password = QStringLiteral("pw123456");
    Account* holder =
        player.isEmpty() ? store.createGuest(0, 0) : &store.createUser(player, password, QString(), 0, 0);
    QVERIFY(holder);
    const QString holderName = holder->username;
    // A draw of 7 becomes the zero-padded name guest00000007.
    QCOMPARE(holderName, player.isEmpty() ? QStringLiteral("guest00000007") : player);

    const Account* guest = store.createGuest(0, 0);
    QCOMPARE(guest ? guest->username : QString(), given);
    // A refused guest adds no account, leaving only the holder.
    QCOMPARE(store.all().size(), given.isEmpty() ? std::size_t{1} : std::size_t{2});
    // The first account is still the one its name reaches, and a player still signs in with it.
    QCOMPARE(store.byName(holderName), holder);
    if (!player.isEmpty())
        QCOMPARE(store.login(player, password), holder);
    if (guest)
        QCOMPARE(store.byName(given), guest);
}

void TestDevserverRules::seatsBelongToTheirHolderUntilLeaveOrSilence()
{
    // Times are in milliseconds. Account b's leave and its heartbeat at 80000 are both ignored, so
    // the seat's expiry counts from a's heartbeat at 60000: it is held one millisecond before
    // 60000 + kExpiryMs and free at exactly that time. At 200000 b takes it, and b's own leave
    // frees it at once. A forced seat reports HeldByOther even to a, long after any expiry.
    SeatTable seats;
    const QString m = QStringLiteral("savanna_copy1_copy1");
    QCOMPARE(seats.occupy(m, QStringLiteral("a"), 0), SeatTable::OccupyResult::Taken);
    QCOMPARE(seats.occupy(m, QStringLiteral("b"), 1000), SeatTable::OccupyResult::HeldByOther);
    QCOMPARE(seats.occupy(m, QStringLiteral("a"), 1000), SeatTable::OccupyResult::Taken);
    seats.leave(m, QStringLiteral("b")); // another account cannot free it
    QVERIFY(seats.isOccupied(m, 2000));
    seats.heartbeat(m, QStringLiteral("b"), 80'000); // nor keep it alive
    seats.heartbeat(m, QStringLiteral("a"), 60'000);
    QVERIFY(seats.isOccupied(m, 60'000 + SeatTable::kExpiryMs - 1));
    QVERIFY(!seats.isOccupied(m, 60'000 + SeatTable::kExpiryMs));
    QCOMPARE(seats.occupy(m, QStringLiteral("b"), 200'000), SeatTable::OccupyResult::Taken);
    seats.leave(m, QStringLiteral("b"));
    QVERIFY(!seats.isOccupied(m, 200'001));
    seats.setForced(m, true);
    QCOMPARE(seats.occupy(m, QStringLiteral("a"), 10'000'000), SeatTable::OccupyResult::HeldByOther);
}

void TestDevserverRules::withdrawIsRecheckedAgainstTheStoredAccount_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("accepted") << QByteArray(R"({"amount":10000.0,"paymentMethod":"kpay","note":"0911"})")
                              << QString();
    QTest::newRow("zero") << QByteArray(R"({"amount":0,"paymentMethod":"kpay","note":"0911"})")
                          << QString::fromUtf8(DevTexts::kEnterAmount);
    QTest::newRow("text amount") << QByteArray(R"({"amount":"20000","paymentMethod":"kpay","note":"0911"})")
                                 << QString::fromUtf8(DevTexts::kEnterAmount);
    QTest::newRow("below minimum") << QByteArray(R"({"amount":9999.5,"paymentMethod":"kpay","note":"0911"})")
                                   << QString::fromUtf8(DevTexts::kWithdrawMinimum);
    QTest::newRow("above balance") << QByteArray(R"({"amount":50000.5,"paymentMethod":"kpay","note":"0911"})")
                                   << QString::fromUtf8(DevTexts::kNotEnoughPoints);
    QTest::newRow("other destination")
        << QByteArray(R"({"amount":20000,"paymentMethod":"kpay","note":"0999"})")
        << QString::fromUtf8(DevTexts::kWithdrawTargetMismatch);
}

void TestDevserverRules::withdrawIsRecheckedAgainstTheStoredAccount()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, refusal);
    Account account;
    account.points = 50000;
    account.boundBank = QStringLiteral("kpay");
    account.boundAccountNumber = QStringLiteral("0911");
    const auto result = WalletRules::checkWithdraw(json::parse(body.toStdString()), account);
    QCOMPARE(result ? QString::fromUtf8(*result) : QString(), refusal);

    // An account with no binding is refused with the bind-first message before anything else is
    // checked.
    Account unbound;
    unbound.points = 50000;
    QCOMPARE(QString::fromUtf8(
                 WalletRules::checkWithdraw(json::parse(R"({"amount":20000})"), unbound).value_or("")),
             QString::fromUtf8(DevTexts::kBindBankFirst));
}

void TestDevserverRules::spinStakeComesFromTheServersOwnRound()
{
    const SlotConfig config = SlotModel::standardConfig();
    SlotModel::Rng rng(5);
    Account account;
    account.points = 1000;
    // A pending round of two spins at a stored bet of 4000 on this machine.
    account.freeSpins = FreeSpinRound{QStringLiteral("savanna_copy1_copy1"), 2, 4000, 0};
    // The client says paid and a huge bet: the server plays its own free spin at the stored bet.
    const json request = {{"betAmount", 40000.0}, {"gameId", "savanna_copy1_copy1"}, {"isFreeSpin", false}};
    const auto first = SpinEngine::play(account, QStringLiteral("savanna_copy1_copy1"), config, request, rng,
                                        SlotModel::losingGrid(config));
    QCOMPARE(first.status, 200);
    QCOMPARE(first.body["data"]["freeSpinBetAmount"].get<std::int64_t>(), std::int64_t{4000});
    QCOMPARE(first.body["data"]["freeSpinsRemaining"].get<int>(), 1);
    QCOMPARE(account.points, 1000.0);
    QVERIFY(first.body["data"]["wildMultipliers"].is_object());

    // A losing grid with lion in the first row of the first three reels; value() throws if the
    // symbol is absent from the config.
    Grid winning = SlotModel::losingGrid(config);
    for (int reel = 0; reel < 3; ++reel)
        winning[reel][0] = SlotModel::symbolIndex(config, "lion").value();
    const auto last =
        SpinEngine::play(account, QStringLiteral("savanna_copy1_copy1"), config, request, rng, winning);
    const std::int64_t win = last.body["data"]["totalWin"].get<std::int64_t>();
    QVERIFY(win > 0);
    QCOMPARE(last.body["data"]["freeSpinsRemaining"].get<int>(), 0);
    QCOMPARE(last.body["data"]["freeSpinTotalWin"].get<std::int64_t>(), win);
    // The round's winnings are credited when it ends, and the round is gone.
    QCOMPARE(account.points, 1000.0 + double(win));
    QVERIFY(!account.freeSpins);
}

void TestDevserverRules::strayFreeSpinFlagGetsAQuietLosingSpin()
{
    const SlotConfig config = SlotModel::standardConfig();
    SlotModel::Rng rng(5);
    Account account;
    account.points = 500;
    const json request = {{"betAmount", 80.0}, {"gameId", "buffalo_copy1_copy1"}, {"isFreeSpin", true}};
    // With no round pending, a request flagged as a free spin is answered 200 with nothing won,
    // nothing charged and nothing added to the total bet.
    const auto reply =
        SpinEngine::play(account, QStringLiteral("buffalo_copy1_copy1"), config, request, rng, std::nullopt);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.body["data"]["totalWin"].get<int>(), 0);
    QCOMPARE(reply.body["data"]["wins"].size(), std::size_t{0});
    QCOMPARE(reply.body["data"]["freeSpinsRemaining"].get<int>(), 0);
    QCOMPARE(account.points, 500.0);
    QCOMPARE(account.totalBet, 0.0);
}

void TestDevserverRules::freeSpinFlagThatIsNoBooleanPlaysNothing_data()
{
    QTest::addColumn<QByteArray>("flag"); // empty: the key is missing
    QTest::newRow("text") << QByteArray(R"("yes")");
    QTest::newRow("number") << QByteArray("1");
    QTest::newRow("null") << QByteArray("null");
    QTest::newRow("missing") << QByteArray();
}

void TestDevserverRules::freeSpinFlagThatIsNoBooleanPlaysNothing()
{
    QFETCH(QByteArray, flag);
    const SlotConfig config = SlotModel::standardConfig();
    SlotModel::Rng rng(5);
    Account account;
    account.points = 1000;
    account.freeSpins = FreeSpinRound{QStringLiteral("savanna_copy1_copy1"), 2, 4000, 0};
    // The flag is spliced in as raw JSON, and an empty flag omits the key altogether.
    const json request =
        json::parse(R"({"betAmount":80.0,"gameId":"savanna_copy1_copy1")" +
                    (flag.isEmpty() ? std::string() : ",\"isFreeSpin\":" + flag.toStdString()) + "}");
    const auto reply =
        SpinEngine::play(account, QStringLiteral("savanna_copy1_copy1"), config, request, rng, std::nullopt);
    // Every flag that is not a boolean is refused with the invalid-request message, and the
    // pending round stays at 2 spins.
    QCOMPARE(reply.status, 400);
    QCOMPARE(QString::fromStdString(reply.body["message"].get<std::string>()),
             QString::fromUtf8(DevTexts::kInvalidRequest));
    // Neither the pending round nor the balance moved.
    QCOMPARE(account.freeSpins->remaining, 2);
    QCOMPARE(account.points, 1000.0);
    QCOMPARE(account.totalBet, 0.0);
}

void TestDevserverRules::paidSpinsTakeOnlyAllowedAffordableBets_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<QByteArray>("bet");
    QTest::addColumn<int>("status");
    QTest::addColumn<double>("left"); // the balance after the losing spin, or after its refusal
    // A losing spin leaves the points minus the bet, e.g. 5000 - 80 = 4920. 80, 400, 4000, 4800
    // and 8000 are allowed steps, while 81 is not. 4800 points can place a 4800 bet, leaving 0,
    // but 4799 cannot. A text or negative bet, or one beyond the balance, is refused with the
    // points unchanged.
    QTest::newRow("smallest, as a real") << 5000.0 << QByteArray("80.0") << 200 << 4920.0;
    QTest::newRow("as an integer") << 5000.0 << QByteArray("400") << 200 << 4600.0;
    QTest::newRow("largest affordable") << 5000.0 << QByteArray("4000.0") << 200 << 1000.0;
    QTest::newRow("points equal to the bet") << 4800.0 << QByteArray("4800.0") << 200 << 0.0;
    QTest::newRow("points one below the bet") << 4799.0 << QByteArray("4800.0") << 400 << 4799.0;
    QTest::newRow("not a step") << 5000.0 << QByteArray("81.0") << 400 << 5000.0;
    QTest::newRow("negative") << 5000.0 << QByteArray("-80.0") << 400 << 5000.0;
    QTest::newRow("text") << 5000.0 << QByteArray("\"80\"") << 400 << 5000.0;
    QTest::newRow("allowed but unaffordable") << 5000.0 << QByteArray("8000.0") << 400 << 5000.0;
}

void TestDevserverRules::paidSpinsTakeOnlyAllowedAffordableBets()
{
    QFETCH(double, points);
    QFETCH(QByteArray, bet);
    QFETCH(int, status);
    QFETCH(double, left);
    const SlotConfig config = SlotModel::standardConfig();
    SlotModel::Rng rng(3);
    Account account;
    account.points = points;
    const json request =
        json::parse("{\"betAmount\":" + bet.toStdString() + R"(,"gameId":"g","isFreeSpin":false})");
    const auto reply =
        SpinEngine::play(account, QStringLiteral("g"), config, request, rng, SlotModel::losingGrid(config));
    QCOMPARE(reply.status, status);
    QCOMPARE(account.points, left);
}

void TestDevserverRules::requestsAreFramedByTheirHead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Per request taken: "<body>/keep" or "<body>/close"; then "more" or the refusal's status.
    QTest::addColumn<QString>("outcomes");
    // The first request is complete with its 2-byte body and keeps the connection; the second head
    // has not ended, so the reader asks for more.
    QTest::newRow("two pipelined, the second half sent")
        << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}GET /b HTTP/1.1\r\nHost: x\r\n")
        << "{}/keep more";
    // A lower-case header name is honoured: 10 bytes are declared, only 5 have come, so no request
    // is ready.
    QTest::newRow("body still coming")
        << QByteArray("POST /a HTTP/1.1\r\ncontent-length: 10\r\n\r\n{\"a\":") << "more";
    QTest::newRow("close asked for") << QByteArray("GET /a HTTP/1.1\r\nConnection: close\r\n\r\n")
                                     << "/close more";
    // With no Connection header, HTTP/1.0 defaults to close.
    QTest::newRow("HTTP/1.0 closes by default") << QByteArray("GET /a HTTP/1.0\r\n\r\n") << "/close more";
    // The declared length alone, one byte over the cap, earns 413 before any body arrives.
    QTest::newRow("body over the cap, refused from the head")
        << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 1048577\r\n\r\n{") << "413";
    // Chunked transfer is refused with 411 instead of being decoded.
    QTest::newRow("chunked body") << QByteArray("POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n")
                                  << "411";
    QTest::newRow("two different lengths")
        << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n{}") << "400";
    QTest::newRow("negative length") << QByteArray("POST /a HTTP/1.1\r\nContent-Length: -1\r\n\r\n") << "400";
    QTest::newRow("not a request line") << QByteArray("hello\r\n\r\n") << "400";
    // More than 70000 bytes with no end to the head earns 431.
    QTest::newRow("endless head") << QByteArray("GET /a HTTP/1.1\r\nX: ") + QByteArray(70000, 'x') << "431";
    QTest::newRow("bare line feeds") << QByteArray("GET /a HTTP/1.1\nHost: x\n\n") << "400";
    // A bare line feed in the head is refused even before the head has ended.
    QTest::newRow("bare line feed, head not yet ended")
        << QByteArray("GET /a HTTP/1.1\r\nHost: x\n") << "400";
    // Line feeds inside the body are taken as plain bytes.
    QTest::newRow("line feed in the body")
        << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 3\r\n\r\na\nb") << "a\nb/keep more";
}

void TestDevserverRules::requestsAreFramedByTheirHead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, outcomes);
    HttpRequestReader reader;
    reader.feed(bytes);
    QStringList seen;
    // Takes every ready request in turn and stops at the first NeedMore or refusal.
    for (;;) {
        HttpRequestReader::Request request;
        const auto outcome = reader.next(&request);
        if (outcome == HttpRequestReader::Outcome::Ready) {
            seen << QString::fromLatin1(request.body) + (request.keepAlive ? "/keep" : "/close");
            continue;
        }
        seen << (outcome == HttpRequestReader::Outcome::NeedMore ? QStringLiteral("more")
                                                                 : QString::number(reader.refusal().status));
        break;
    }
    QCOMPARE(seen.join(QLatin1Char(' ')), outcomes);
}

QTEST_GUILESS_MAIN(TestDevserverRules)
#include "test_devserver_rules.moc"
