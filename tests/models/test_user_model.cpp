/*
 * Checks UserModel::fromJson and copyWith against the full sample record kRecord. user() reads a
 * record and stops the whole run with qFatal if it is refused, recordWith() copies the sample with
 * one key replaced or removed, and utc() builds expected instants. The rows split keys into
 * lenient ones, which fall back to defaults on odd types, and strict ones, which refuse the whole
 * record with an error quoting the key; dates, the id fallback and copyWith's selective
 * replacement get their own slots. runUserModelTests runs the class through QTest::qExec, so the
 * shared main can add its failure count to the game model's.
 */
#include "json_fixture.h"
#include "models/user_model.h"

#include <QTest>

using nlohmann::json;

namespace {

// A record as the backend sends it.
const char* const kRecord = R"({
    "_id": "u1", "username": "aye", "role": "vip", "points": 1500.5, "phone": "09123", "status": "active",
    "totalDeposit": 100, "totalWithdraw": 20, "totalBet": 300, "totalWin": 250.25, "isGuest": false,
    "avatar": "assets/images/avatars/3.png", "freeSpins": 4, "freeSpinBetAmount": 80.0, "freeSpinGameId": "g1_copy1_copy2",
    "freeSpinTotalWin": 1200, "boundBank": "kpay", "boundAccountName": "Aye", "boundAccountNumber": "0977",
    "lastLogin": "2024-05-01T10:00:00.000Z", "createdAt": "2024-01-01T00:00:00.000Z"
})";

// Checks that expect a readable record go through here; a refusal aborts the entire run with the
// error text instead of failing one check.
UserModel user(const json& record)
{
    QString error;
    std::optional<UserModel> u = UserModel::fromJson(record, &error);
    if (!u) {
        qFatal("record refused: %s", qPrintable(error));
    }
    return *u;
}

// Each call parses kRecord afresh, so one row's edit never leaks into another; empty valueText
// removes the key, matching the tables where empty bytes mean absent.
json recordWith(const char* key, const QByteArray& valueText)
{
    json record = json::parse(kRecord);
    if (valueText.isEmpty()) {
        record.erase(key);
    } else {
        record[key] = parseJson(valueText);
    }
    return record;
}

// Expected instants are built in UTC; QDateTime equality compares instants, so they match times
// the model holds in local time.
QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

} // namespace

// These slots run through qExec in runUserModelTests, called from the shared main, rather than
// through a QTEST_MAIN of their own.
class TestUserModel final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsAWholeRecord();
    void emptyRecordGivesTheDefaults();
    void id_data();
    void id();
    void lenientNumbers_data();
    void lenientNumbers();
    void textRule_data();
    void textRule();
    void strictKeys_data();
    void strictKeys();
    void notAnObjectIsRefused();
    void dates_data();
    void dates();
    void createdAtFallsBackToTheTimeOfReading_data();
    void createdAtFallsBackToTheTimeOfReading();
    void copyWithReplacesOnlyWhatItIsGiven();
};

void TestUserModel::readsAWholeRecord()
{
    const UserModel u = user(json::parse(kRecord));
    QCOMPARE(u.id(), QStringLiteral("u1"));
    QCOMPARE(u.username(), QStringLiteral("aye"));
    QCOMPARE(u.role(), QStringLiteral("vip"));
    // points keeps its fraction as a real.
    QCOMPARE(u.points(), 1500.5);
    QCOMPARE(u.phone(), QStringLiteral("09123"));
    QCOMPARE(u.status(), QStringLiteral("active"));
    QCOMPARE(u.totalDeposit(), 100.0);
    QCOMPARE(u.totalWithdraw(), 20.0);
    QCOMPARE(u.totalBet(), 300.0);
    QCOMPARE(u.totalWin(), 250.25);
    QCOMPARE(u.isGuest(), false);
    QCOMPARE(u.avatar(), QStringLiteral("assets/images/avatars/3.png"));
    QCOMPARE(u.freeSpins(), 4);
    QCOMPARE(u.freeSpinBetAmount(), 80.0);
    // freeSpinGameId is optional text and is set because the record holds a string for it.
    QCOMPARE(u.freeSpinGameId(), std::optional<QString>(QStringLiteral("g1_copy1_copy2")));
    QCOMPARE(u.freeSpinTotalWin(), 1200.0);
    QCOMPARE(u.boundBank(), QStringLiteral("kpay"));
    QCOMPARE(u.boundAccountName(), QStringLiteral("Aye"));
    QCOMPARE(u.boundAccountNumber(), QStringLiteral("0977"));
    QCOMPARE(u.lastLogin(), std::optional<QDateTime>(utc(2024, 5, 1, 10)));
    // createdAt comes from ISO text ending in Z and is compared as an instant.
    QCOMPARE(u.createdAt(), utc(2024, 1, 1));
}

void TestUserModel::emptyRecordGivesTheDefaults()
{
    // An empty object is still a readable record, in which every key takes its default.
    const UserModel u = user(json::object());
    QCOMPARE(u.id(), QString());
    QCOMPARE(u.username(), QString());
    // role and status default to non-empty texts, while id, username and boundAccountNumber expect
    // a default-constructed QString.
    QCOMPARE(u.role(), QStringLiteral("user"));
    QCOMPARE(u.status(), QStringLiteral("active"));
    QCOMPARE(u.points(), 0.0);
    QCOMPARE(u.isGuest(), false);
    QCOMPARE(u.freeSpins(), 0);
    QCOMPARE(u.freeSpinGameId(), std::optional<QString>());
    QCOMPARE(u.lastLogin(), std::optional<QDateTime>());
    QCOMPARE(u.boundAccountNumber(), QString());
}

void TestUserModel::id_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("id");
    QTest::newRow("only id") << QByteArray(R"({"id": "a"})") << QStringLiteral("a");
    // A non-null _id is preferred over id, and a null _id falls through to id.
    QTest::newRow("_id wins") << QByteArray(R"({"id": "a", "_id": "b"})") << QStringLiteral("b");
    QTest::newRow("null _id falls to id") << QByteArray(R"({"_id": null, "id": "a"})") << QStringLiteral("a");
    // A numeric id comes back as its decimal text.
    QTest::newRow("number") << QByteArray(R"({"_id": 42})") << QStringLiteral("42");
}

void TestUserModel::id()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, id);
    QCOMPARE(user(parseJson(record)).id(), id);
}

// Rows: the value of "points" and of "freeSpins" (as JSON text, empty: absent) and what they give.
void TestUserModel::lenientNumbers_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("freeSpins");
    // The same value goes into each lenient numeric key: points, totalWin and freeSpinTotalWin are
    // reals and freeSpins is a whole number, so one row can expect different results for the two
    // kinds.
    QTest::newRow("absent") << QByteArray() << 0.0 << 0;
    QTest::newRow("null") << QByteArray("null") << 0.0 << 0;
    QTest::newRow("integer") << QByteArray("3") << 3.0 << 3;
    QTest::newRow("real") << QByteArray("3.9") << 3.9 << 3;
    // Decimal text reads as a real but not as a whole number: "1500.75" gives 1500.75 for points
    // and 0 for freeSpins.
    QTest::newRow("numeric text with decimals") << QByteArray(R"("1500.75")") << 1500.75 << 0;
    QTest::newRow("integer text") << QByteArray(R"(" 3 ")") << 3.0 << 3;
    // Hex text is the reverse, giving 16 as a whole number and 0 as a real.
    QTest::newRow("hex text") << QByteArray(R"("0x10")") << 0.0 << 16;
    // Booleans, words, NaN or Infinity text and lists all fall back to 0 without refusing the
    // record.
    QTest::newRow("true") << QByteArray("true") << 0.0 << 0;
    QTest::newRow("word") << QByteArray(R"("many")") << 0.0 << 0;
    QTest::newRow("NaN text") << QByteArray(R"("NaN")") << 0.0 << 0;
    QTest::newRow("Infinity text") << QByteArray(R"("Infinity")") << 0.0 << 0;
    QTest::newRow("list") << QByteArray("[3]") << 0.0 << 0;
}

void TestUserModel::lenientNumbers()
{
    QFETCH(QByteArray, value);
    QFETCH(double, points);
    QFETCH(int, freeSpins);
    QCOMPARE(user(recordWith("points", value)).points(), points);
    QCOMPARE(user(recordWith("freeSpins", value)).freeSpins(), freeSpins);
    // totalWin and freeSpinTotalWin reuse the points column, so they must follow the same
    // real-number rule.
    QCOMPARE(user(recordWith("totalWin", value)).totalWin(), points);
    QCOMPARE(user(recordWith("freeSpinTotalWin", value)).freeSpinTotalWin(), points);
}

void TestUserModel::textRule_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("role");
    // role is lenient text: absent or null gives the default "user", empty text stays empty, and a
    // number or boolean is written out as text.
    QTest::newRow("absent") << QByteArray() << QStringLiteral("user");
    QTest::newRow("null") << QByteArray("null") << QStringLiteral("user");
    QTest::newRow("empty") << QByteArray(R"("")") << QString("");
    QTest::newRow("number") << QByteArray("7") << QStringLiteral("7");
    QTest::newRow("boolean") << QByteArray("true") << QStringLiteral("true");
}

void TestUserModel::textRule()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, role);
    QCOMPARE(user(recordWith("role", value)).role(), role);
}

// Rows: a strict key, a value, and whether the record can still be read.
void TestUserModel::strictKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("readable");
    // Any value for a strict text key that is neither a string nor null refuses the record.
    const QList<QByteArray> wrongForTexts = {"12", "true", "[]", R"({"a": 1})"};
    // Each strict text key gets three accepted rows and four refused ones.
    for (const char* key : {"phone", "status", "avatar", "boundBank", "boundAccountName",
                            "boundAccountNumber", "freeSpinGameId"}) {
        QTest::addRow("%s absent", key) << QString(key) << QByteArray() << true;
        QTest::addRow("%s null", key) << QString(key) << QByteArray("null") << true;
        QTest::addRow("%s empty text", key) << QString(key) << QByteArray(R"("")") << true;
        for (const QByteArray& wrong : wrongForTexts) {
            QTest::addRow("%s %s", key, wrong.constData()) << QString(key) << wrong << false;
        }
    }
    // isGuest takes only a real boolean or null; its text form and 1 refuse the record.
    QTest::newRow("isGuest true") << QStringLiteral("isGuest") << QByteArray("true") << true;
    QTest::newRow("isGuest null") << QStringLiteral("isGuest") << QByteArray("null") << true;
    QTest::newRow("isGuest true text") << QStringLiteral("isGuest") << QByteArray(R"("true")") << false;
    QTest::newRow("isGuest one") << QStringLiteral("isGuest") << QByteArray("1") << false;
    // The lenient keys never fail.
    QTest::newRow("username list") << QStringLiteral("username") << QByteArray("[1]") << true;
    QTest::newRow("points map") << QStringLiteral("points") << QByteArray("{}") << true;
}

void TestUserModel::strictKeys()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, value);
    QFETCH(bool, readable);
    QString error;
    // qPrintable's buffer lives to the end of the full expression, which is long enough for
    // recordWith to use the key.
    const std::optional<UserModel> u = UserModel::fromJson(recordWith(qPrintable(key), value), &error);
    QCOMPARE(u.has_value(), readable);
    // The error must quote the key exactly when the record is refused, so an accepted record
    // leaves no quoted key in it.
    QCOMPARE(error.contains(QLatin1Char('"') + key + QLatin1Char('"')), !readable);
}

void TestUserModel::notAnObjectIsRefused()
{
    // A list, null or a bare string is never a record: fromJson returns nothing and fills the
    // error.
    for (const char* text : {"[]", "null", R"("u1")"}) {
        QString error;
        QVERIFY(!UserModel::fromJson(parseJson(text), &error));
        QVERIFY(!error.isEmpty());
    }
}

// Rows: the value of "lastLogin" and the instant it gives (invalid: nothing), or a refused record.
void TestUserModel::dates_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QDateTime>("lastLogin");
    QTest::newRow("absent") << QByteArray() << true << QDateTime();
    // lastLogin follows readDate, so seconds, milliseconds and offset ISO text all name one
    // instant.
    QTest::newRow("seconds") << QByteArray("1714557600") << true << utc(2024, 5, 1, 10);
    QTest::newRow("the same instant in milliseconds")
        << QByteArray("1714557600000") << true << utc(2024, 5, 1, 10);
    QTest::newRow("ISO with offset") << QByteArray(R"("2024-05-01T16:30:00+06:30")") << true
                                     << utc(2024, 5, 1, 10);
    // Unreadable or empty text leaves lastLogin unset but keeps the record.
    QTest::newRow("not a date") << QByteArray(R"("last tuesday")") << true << QDateTime();
    QTest::newRow("empty") << QByteArray(R"("")") << true << QDateTime();
    // Only an out-of-range number refuses the record, with an error that names lastLogin.
    QTest::newRow("out of range") << QByteArray("9e15") << false << QDateTime();
}

void TestUserModel::dates()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, readable);
    QFETCH(QDateTime, lastLogin);
    QString error;
    const std::optional<UserModel> u = UserModel::fromJson(recordWith("lastLogin", value), &error);
    QCOMPARE(u.has_value(), readable);
    if (!u) {
        QVERIFY2(error.contains(QLatin1String("lastLogin")), qPrintable(error));
        return;
    }
    QCOMPARE(u->lastLogin().has_value(), lastLogin.isValid());
    if (u->lastLogin()) {
        QCOMPARE(*u->lastLogin(), lastLogin);
        // The model keeps times in local time, whatever zone the input was written in.
        QCOMPARE(u->lastLogin()->timeSpec(), Qt::LocalTime);
    }
}

void TestUserModel::createdAtFallsBackToTheTimeOfReading_data()
{
    QTest::addColumn<QByteArray>("value");
    // Each row gives createdAt no readable instant.
    QTest::newRow("absent") << QByteArray();
    QTest::newRow("null") << QByteArray("null");
    QTest::newRow("not a date") << QByteArray(R"("soon")");
}

void TestUserModel::createdAtFallsBackToTheTimeOfReading()
{
    QFETCH(QByteArray, value);
    // The fallback is the clock at the moment of reading, so it has to fall between two clock
    // readings taken around fromJson.
    const QDateTime before = QDateTime::currentDateTime();
    const UserModel u = user(recordWith("createdAt", value));
    const QDateTime after = QDateTime::currentDateTime();
    QVERIFY(u.createdAt() >= before && u.createdAt() <= after);
}

void TestUserModel::copyWithReplacesOnlyWhatItIsGiven()
{
    const UserModel u = user(json::parse(kRecord));
    // copyWith takes designated initializers: named fields replace values, unnamed ones keep the
    // source's, and the source itself stays unchanged.
    const UserModel richer = u.copyWith({.points = 99.5});
    QCOMPARE(richer.points(), 99.5);
    QCOMPARE(richer.id(), u.id());
    QCOMPARE(richer.avatar(), u.avatar());
    QCOMPARE(richer.boundBank(), u.boundBank());
    QCOMPARE(richer.freeSpinGameId(), u.freeSpinGameId());
    QCOMPARE(richer.lastLogin(), u.lastLogin());
    QCOMPARE(richer.createdAt(), u.createdAt());
    // The original still holds its own points after the copy.
    QCOMPARE(u.points(), 1500.5);

    // An empty string is a value to set, not a sign to keep the old one, so boundAccountNumber
    // becomes empty.
    const UserModel bound = u.copyWith({.boundAccountName = QStringLiteral("Ko"),
                                        .boundAccountNumber = QString(""),
                                        .boundBank = "wavepay"});
    QCOMPARE(bound.boundAccountName(), QStringLiteral("Ko"));
    QCOMPARE(bound.boundAccountNumber(), QString(""));
    QCOMPARE(bound.boundBank(), QStringLiteral("wavepay"));
    QCOMPARE(bound.avatar(), u.avatar());
    QCOMPARE(bound.points(), u.points());

    QCOMPARE(u.copyWith({.avatar = QStringLiteral("assets/images/avatars/7.png")}).avatar(),
             QStringLiteral("assets/images/avatars/7.png"));
}

// Returns qExec's result, which is zero when every test function passed, so main can add it to the
// game model tests' result.
int runUserModelTests(int argc, char** argv)
{
    TestUserModel tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "test_user_model.moc"
