#include "spin_room.h"

#include "providers/auth_provider.h"

#include <nlohmann/json.hpp>

namespace {

// One spin as the scripted backend plays it: booked (the bet taken unless free, and credited
// added) when its request arrives, then answered after delayMs with a status and the win, or
// failed with a transport error when status is 0.
struct SpinScript {
    bool booked = true;
    double win = 0.0;
    double credited = 0.0;
    int status = 200;
    QString error;
    int delayMs = 50;
    QByteArray extra;
};

// One event of a row, in order.
struct Step {
    enum Kind {
        Spin,         // the player taps spin
        Advance,      // ms pass
        UntilRest,    // until no round runs
        UntilMeSent,  // until the next user reload (a sync tick) goes out
        SlowNextMe,   // the next user reload is answered after ms
        CreditIsHeld, // the credit shown and the held points equal the backend's balance now
        AutoSpin,     // the player starts auto-spin of ms spins
        NextRest,     // until the next rest outside free spins (a round, or an aborted one, ended)
        CreditIs,     // the credit shown, the held points and the backend's balance are amount
        ChargedShows, // at an error rest whose reload has not answered: the credit and the held points
                      // are amount, what the round charged
        DepositAtMe,  // amount reaches the backend's balance as the next user reload arrives there
        Refresh,      // another screen asks for a reload (as the hall's deposit poll does)
        UntilRefreshed,
        UntilFreeSpinsLeft, // until a reply ends free spins; its round runs on towards the summary
        BeforeSummary,      // that round has not shown its summary: the credit shown is amount, the
                            // held points the backend's balance
    };
    Kind kind = Spin;
    int ms = 0;
    double amount = 0.0;
};

Step creditIs(double amount)
{
    return {Step::CreditIs, 0, amount};
}

const QString kTimeout = QStringLiteral("Request timeout: timed out after 20000 ms");

SpinScript booked(double win = 0.0, int status = 200, int delayMs = 50)
{
    return {true, win, win, status, {}, delayMs, {}};
}

// A paid spin that awards free spins of the player's bet.
SpinScript awarding(int count)
{
    const QByteArray extra = R"("awardedFreeSpins":)" + QByteArray::number(count) +
                             R"(,"freeSpinsRemaining":)" + QByteArray::number(count) +
                             R"(,"freeSpinBetAmount":80)";
    return {true, 0.0, 0.0, 200, {}, 50, extra};
}

QCoro::Task<> refreshInto(AuthProvider& auth, bool& answered)
{
    co_await auth.refreshUser();
    answered = true;
}

SpinScript failing(bool isBooked, const QString& error, int delayMs)
{
    return {isBooked, 0.0, 0.0, 0, error, delayMs, {}};
}

// A free spin: the backend credits the session's total with the last one.
SpinScript freeSpin(double win, int remaining, double total, int delayMs)
{
    const QByteArray extra = R"("freeSpinsRemaining":)" + QByteArray::number(remaining) +
                             R"(,"freeSpinTotalWin":)" + QByteArray::number(total);
    return {true, win, remaining == 0 ? total : 0.0, 200, {}, delayMs, extra};
}

// The backend's balance, moved by the spins it books; /auth/me answers the balance of the
// moment the request reaches it, however late the answer arrives.
class ScriptedBank final {
public:
    ScriptedBank(SpinRoom& room, double balance, int meDelayMs, QList<SpinScript> spins)
        : m_balance(balance), m_meDelayMs(meDelayMs), m_spins(std::move(spins))
    {
        FakeHttpClient& http = room.hall.env.http();
        http.setHandler("GET", QStringLiteral("/auth/me"), [this](const platform::HttpRequest&) {
            m_balance += std::exchange(m_depositAtMe, 0.0);
            const QByteArray user = R"({"_id":"u1","username":"n","points":)" +
                                    QByteArray::number(m_balance, 'f', 2) + R"(,"status":"active"})";
            const int delay = m_nextMeDelayMs.value_or(m_meDelayMs);
            m_nextMeDelayMs.reset();
            return FakeReply::json(200, R"({"success":true,"user":)" + user + "}", delay);
        });
        http.setHandler("POST", QStringLiteral("/game/spin"),
                        [this](const platform::HttpRequest& request) { return playSpin(request); });
    }

    double balance() const { return m_balance; }
    void slowNextMe(int ms) { m_nextMeDelayMs = ms; }
    void depositAtNextMe(double amount) { m_depositAtMe = amount; }

private:
    FakeReply playSpin(const platform::HttpRequest& request)
    {
        const SpinScript spin = m_spins.value(m_played++, SpinScript{false, 0.0, 0.0, 500, {}, 50, {}});
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString());
        if (spin.booked) {
            if (!body.value("isFreeSpin", false))
                m_balance -= body.value("betAmount", 0.0);
            m_balance += spin.credited;
        }
        if (spin.status == 0)
            return FakeReply::failure(spin.error, spin.delayMs);
        if (spin.status != 200)
            return FakeReply::json(spin.status, R"({"success":false,"message":"down"})", spin.delayMs);
        QByteArray extra = R"("totalWin":)" + QByteArray::number(spin.win);
        if (spin.win > 0)
            extra += R"(,"wins":[{"symbol":"lion","positions":["0-0"],"winAmount":)" +
                     QByteArray::number(spin.win) + "}]";
        if (!spin.extra.isEmpty())
            extra += "," + spin.extra;
        return FakeReply::json(200, SpinRoom::reply(SpinRoom::plainGrid(), extra), spin.delayMs);
    }

    double m_balance;
    int m_meDelayMs;
    std::optional<int> m_nextMeDelayMs;
    double m_depositAtMe = 0.0;
    QList<SpinScript> m_spins;
    int m_played = 0;
};

} // namespace

Q_DECLARE_METATYPE(SpinScript)
Q_DECLARE_METATYPE(Step)

// The credit the game screen shows against the balance the backend holds, whatever order the
// spin replies and the user reloads arrive in; on the virtual clock, against a scripted backend.
class TestGameCredit final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void creditEndsAtTheBackendsBalance_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<double>("balance");
        QTest::addColumn<int>("meDelayMs");
        QTest::addColumn<QList<SpinScript>>("spins");
        QTest::addColumn<QList<Step>>("steps");
        const QByteArray thousand = R"("points":1000.0)";
        // The watchdog aborts at 18 s, its reload answers at 18.5 s, the request times out at 20 s
        // and the reload after it answers at 20.5 s.
        const QList<Step> watchdogThenTimeOut{{Step::Spin},
                                              {Step::Advance, 18'600},
                                              {Step::CreditIsHeld},
                                              {Step::Advance, 1'500},
                                              {Step::CreditIsHeld}};

        // The tick's answer left before the charge and arrives after the round ended: the next
        // charge must not start from it.
        QTest::newRow("sync in flight across a charge")
            << thousand << 1000.0 << 3'000 << QList<SpinScript>{booked(), booked()}
            << QList<Step>{{Step::UntilMeSent},    {Step::Spin}, {Step::UntilRest},
                           {Step::Advance, 1'500}, {Step::Spin}, {Step::UntilRest}};
        // The backend credits the free-spin total with the last free spin; the summary's reload is
        // asked for while a tick is out and waits for an answer of its own.
        QTest::newRow("refresh asked during an in-flight reload")
            << QByteArray(R"("points":1000.0,"freeSpins":2,"freeSpinGameId":"g1","freeSpinBetAmount":80)")
            << 1000.0 << 9'900
            << QList<SpinScript>{freeSpin(100.0, 1, 100.0, 4'000), freeSpin(200.0, 0, 300.0, 50)}
            << QList<Step>{};
        // A 500 after the backend ran the spin; its reload answers 9 s later, after the next round.
        QTest::newRow("late reload after a later round ended")
            << thousand << 1000.0 << 5 << QList<SpinScript>{booked(200.0, 500, 100), booked()}
            << QList<Step>{{Step::SlowNextMe, 9'000},
                           {Step::Spin},
                           {Step::Advance, 500},
                           {Step::Spin},
                           {Step::UntilRest}};
        // The watchdog's reload shows the backend's balance; the time-out then gives nothing back.
        QTest::newRow("time-out refund, spin booked")
            << thousand << 1000.0 << 500 << QList<SpinScript>{failing(true, kTimeout, 20'000)}
            << watchdogThenTimeOut;
        QTest::newRow("time-out refund, spin not booked")
            << thousand << 1000.0 << 500 << QList<SpinScript>{failing(false, kTimeout, 20'000)}
            << watchdogThenTimeOut;
        // The refund shows at once; the reload that follows takes it back.
        QTest::newRow("connection reset refund, spin booked")
            << thousand << 1000.0 << 5
            << QList<SpinScript>{failing(true, QStringLiteral("Socket error: Connection reset by peer"),
                                         1'000)}
            << QList<Step>{{Step::Spin}, {Step::UntilRest}};
        // A win the reply never told: a tick is out when the reload is asked for.
        QTest::newRow("500 after the backend ran the spin")
            << thousand << 1000.0 << 3'000 << QList<SpinScript>{booked(200.0, 500, 100)}
            << QList<Step>{{Step::UntilMeSent}, {Step::Spin}};
        // The tap is refused on the reloaded balance; the late time-out gives back nothing.
        QTest::newRow("no-funds tap between a watchdog abort and its time-out")
            << QByteArray(R"("points":100.0)") << 100.0 << 500
            << QList<SpinScript>{failing(true, kTimeout, 20'000)}
            << QList<Step>{{Step::Spin},         {Step::Advance, 18'600}, {Step::Spin},
                           {Step::CreditIsHeld}, {Step::Advance, 1'500},  {Step::CreditIsHeld}};

        // Auto-spin: a 500 after the backend ran the spin and booked a win of 40; its reload answers
        // 3 s late, while the retry spins; the retry wins 100.
        QTest::newRow("500 hiding a win, answered during the retry")
            << thousand << 1000.0 << 5 << QList<SpinScript>{booked(), booked(40.0, 500, 50), booked(100.0)}
            << QList<Step>{{Step::AutoSpin, 2},       {Step::NextRest}, creditIs(920.0),
                           {Step::SlowNextMe, 3'000}, {Step::NextRest}, {Step::ChargedShows, 0, 840.0},
                           {Step::NextRest},          creditIs(900.0)};
        // A deposit reaches the backend while a big win is presented; the sync tick in mid-round
        // brings it before the win is credited.
        QTest::newRow("answer in mid-round of an auto spin")
            << thousand << 1000.0 << 5 << QList<SpinScript>{booked(), booked(5'000.0)}
            << QList<Step>{
                   {Step::AutoSpin, 2},           {Step::NextRest}, creditIs(920.0),  {Step::Advance, 50},
                   {Step::DepositAtMe, 0, 500.0}, {Step::NextRest}, creditIs(6'340.0)};
        // Two free spins won by a paid spin, every reload 4 s late: the summary waits for its own.
        QTest::newRow("slow summary reload after free spins")
            << thousand << 1000.0 << 4'000
            << QList<SpinScript>{awarding(2), freeSpin(100.0, 1, 100.0, 50), freeSpin(200.0, 0, 300.0, 50)}
            << QList<Step>{{Step::Spin}, {Step::NextRest}, creditIs(1'220.0)};
        // The round's reload is 3 s late; a deposit then reaches the backend and a reload asked for
        // meanwhile waits for one of its own.
        QTest::newRow("refresh asked during a refresh's reload")
            << thousand << 1000.0 << 5 << QList<SpinScript>{booked()}
            << QList<Step>{{Step::SlowNextMe, 3'000}, {Step::Spin},           {Step::UntilRest},
                           {Step::Advance, 50},       creditIs(920.0),        {Step::DepositAtMe, 0, 500.0},
                           {Step::Refresh},           {Step::UntilRefreshed}, creditIs(1'420.0)};
        // The last free spin's reply books the session's total; the tick sent after it answers
        // during the win's 1.5 s hold (the reply 2.9 s late puts it there): the credit keeps the paid
        // round's figure until the summary's reload.
        QTest::newRow("sync tick between the last free spin and its summary")
            << thousand << 1000.0 << 5
            << QList<SpinScript>{awarding(2), freeSpin(100.0, 1, 100.0, 50), freeSpin(200.0, 0, 300.0, 2'900)}
            << QList<Step>{{Step::Spin},        {Step::UntilFreeSpinsLeft},      {Step::UntilMeSent},
                           {Step::Advance, 50}, {Step::BeforeSummary, 0, 920.0}, {Step::NextRest},
                           creditIs(1'220.0)};
    }
    void creditEndsAtTheBackendsBalance()
    {
        QFETCH(QByteArray, user);
        QFETCH(double, balance);
        QFETCH(int, meDelayMs);
        QFETCH(QList<SpinScript>, spins);
        QFETCH(QList<Step>, steps);
        // A short summary count-up; a big win from five times the bet.
        SpinRoom room(R"("animDuration":1000,"bigWinAnimUrl":"/media/big.png")", user);
        QVERIFY(room.signedIn);
        ScriptedBank bank(room, balance, meDelayMs, spins);
        AuthProvider& auth = provider<AuthProvider>();
        // Empty while the credit and the held points are the backend's balance.
        const auto mismatch = [&](const char* when) {
            if (room.credit() == bank.balance() && room.heldPoints() == bank.balance())
                return QString();
            return QStringLiteral("%1: credit %2, held %3, backend %4")
                .arg(QLatin1String(when))
                .arg(room.credit(), 0, 'f', 2)
                .arg(room.heldPoints(), 0, 'f', 2)
                .arg(bank.balance(), 0, 'f', 2);
        };
        bool refreshed = false;
        for (const Step& step : steps) {
            switch (step.kind) {
            case Step::Spin:
                room.state().spin();
                break;
            case Step::Advance:
                room.clock().advance(step.ms);
                break;
            case Step::UntilRest:
                QVERIFY(room.runUntil([&] { return !room.state().isSpinning(); }));
                break;
            case Step::UntilMeSent: {
                const int sent = room.meRequests();
                QVERIFY(room.runUntil([&] { return room.meRequests() > sent; }));
                break;
            }
            case Step::SlowNextMe:
                bank.slowNextMe(step.ms);
                break;
            case Step::CreditIsHeld:
                QVERIFY2(mismatch("meanwhile").isEmpty(), qPrintable(mismatch("meanwhile")));
                break;
            case Step::AutoSpin:
                room.state().startAutoSpin(step.ms);
                break;
            case Step::NextRest: {
                const auto atRest = [&] {
                    return !room.state().isSpinning() && !room.state().isFreeSpinMode() &&
                           !room.state().freeSpinSummaryVisible();
                };
                if (atRest())
                    QVERIFY(room.runUntil([&] { return room.state().isSpinning(); }));
                QVERIFY(room.runUntil(atRest));
                break;
            }
            case Step::CreditIs:
                QCOMPARE(bank.balance(), step.amount);
                [[fallthrough]];
            case Step::ChargedShows:
                QCOMPARE(room.credit(), step.amount);
                QCOMPARE(room.heldPoints(), step.amount);
                break;
            case Step::Refresh:
                refreshInto(auth, refreshed);
                break;
            case Step::UntilRefreshed:
                QVERIFY(room.runUntil([&] { return refreshed; }));
                break;
            case Step::DepositAtMe:
                bank.depositAtNextMe(step.amount);
                break;
            case Step::UntilFreeSpinsLeft:
                if (!room.state().isFreeSpinMode())
                    QVERIFY(room.runUntil([&] { return room.state().isFreeSpinMode(); }));
                QVERIFY(room.runUntil([&] { return !room.state().isFreeSpinMode(); }));
                break;
            case Step::BeforeSummary:
                QVERIFY(room.state().isSpinning());
                QVERIFY(!room.state().freeSpinSummaryVisible());
                QCOMPARE(room.credit(), step.amount);
                QCOMPARE(room.heldPoints(), bank.balance());
                break;
            }
        }
        // At rest: no round, no free spins, no spin or user reload owed.
        room.clock().advance(1'000);
        QVERIFY(room.runUntil([&] {
            return !room.state().isSpinning() && !room.state().isFreeSpinMode() && !auth.isReloading() &&
                   NetworkMonitor::activeSpins() == 0;
        }));
        QVERIFY2(mismatch("at the end").isEmpty(), qPrintable(mismatch("at the end")));
        QCOMPARE(room.spinRequests(), spins.size());
    }
};

QTEST_MAIN(TestGameCredit)
#include "test_game_credit.moc"
