/*
 * Checks the json_read helpers with Qt Test data-driven slots: each *_data slot fills a table and
 * its partner slot runs once per row, builds a value with the fixture helpers objectWith or
 * parseJson, and compares what the helper returns. The lenient readers whole, real, textForm and
 * the flag checks turn loosely typed values into a number, text or boolean and fall back to the
 * given default on anything they cannot read, while readDate reports both a time and an
 * out-of-range flag. The lookups member, present and firstPresent return pointers that are null
 * when nothing fits. parse and StrictReader report failures through error text instead of
 * throwing, and StrictReader keeps only the first failure across its calls.
 */
#include "json_fixture.h"
#include "utils/json_read.h"

#include <QTest>

#include <climits>
#include <cmath>
#include <limits>

using nlohmann::json;

// QTest::qExec runs these private slots in declaration order, and Qt Test pairs each slot ending
// in _data with the slot of the same stem, which then runs once per row.
class TestJsonRead final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void whole_data();
    void whole();
    void wholeFromValuesBuiltInCode();
    void real_data();
    void real();
    void textForm_data();
    void textForm();
    void flags_data();
    void flags();
    void lookupNeverThrows();
    void firstPresentTakesTheFirstNonNull();
    void readDate_data();
    void readDate();
    void parse_data();
    void parse();
    void parseRefusesDeepNesting();
    void strictReader_data();
    void strictReader();
    void strictReaderValues();
    void strictReaderKeepsTheFirstError();
};

// Rows: the value under "v" as JSON text (empty: absent) and what whole(obj, "v", 5) gives.
void TestJsonRead::whole_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");
    // Absent and null both give the fallback 5, so only a present, readable value changes the
    // result.
    QTest::newRow("absent") << QByteArray() << 5;
    QTest::newRow("null") << QByteArray("null") << 5;
    QTest::newRow("integer") << QByteArray("12") << 12;
    QTest::newRow("negative integer") << QByteArray("-12") << -12;
    QTest::newRow("zero is kept") << QByteArray("0") << 0;
    // Reals are cut toward zero, not rounded: 12.9 gives 12 and -12.9 gives -12.
    QTest::newRow("real truncated") << QByteArray("12.9") << 12;
    QTest::newRow("negative real toward zero") << QByteArray("-12.9") << -12;
    QTest::newRow("real with zero fraction") << QByteArray("6.0") << 6;
    // Text is read only as an integer literal: "6" gives 6 while "6.0" and "12.5" fall back to 5,
    // unlike the JSON number 6.0, which gives 6.
    QTest::newRow("integer text") << QByteArray(R"("6")") << 6;
    QTest::newRow("real text is not whole") << QByteArray(R"("6.0")") << 5;
    QTest::newRow("12.5 text") << QByteArray(R"("12.5")") << 5;
    // Hex text takes either case in prefix and digits, and a sign only before the prefix: "-0x10"
    // gives -16, but "0x-1" and a bare "0x" fall back.
    QTest::newRow("hex") << QByteArray(R"("0x20")") << 32;
    QTest::newRow("hex capital prefix and digits") << QByteArray(R"("0X1F")") << 31;
    QTest::newRow("negative hex") << QByteArray(R"("-0x10")") << -16;
    QTest::newRow("hex without digits") << QByteArray(R"("0x")") << 5;
    QTest::newRow("hex with a sign after the prefix") << QByteArray(R"("0x-1")") << 5;
    // A leading zero is decimal, so "010" gives 10 rather than 8.
    QTest::newRow("leading zero is decimal, not octal") << QByteArray(R"("010")") << 10;
    QTest::newRow("plus sign") << QByteArray(R"("+7")") << 7;
    // Blanks, tabs and newlines around the digits are stripped, but a blank inside or after the
    // sign, a doubled sign or an exponent makes the text unreadable.
    QTest::newRow("blanks around") << QByteArray(R"(" 7 ")") << 7;
    QTest::newRow("tabs and newlines around") << QByteArray(R"("\t7\n")") << 7;
    QTest::newRow("blank inside") << QByteArray(R"("7 8")") << 5;
    QTest::newRow("blank after the sign") << QByteArray(R"("- 7")") << 5;
    QTest::newRow("two signs") << QByteArray(R"("++7")") << 5;
    QTest::newRow("exponent text") << QByteArray(R"("1e3")") << 5;
    QTest::newRow("empty text") << QByteArray(R"("")") << 5;
    QTest::newRow("word") << QByteArray(R"("abc")") << 5;
    // Only ASCII digits count as digits.
    QTest::newRow("non-ASCII digit") << QByteArray(R"("٧")") << 5;
    // Booleans, lists and maps are never read as numbers.
    QTest::newRow("true") << QByteArray("true") << 5;
    QTest::newRow("false") << QByteArray("false") << 5;
    QTest::newRow("list") << QByteArray("[7]") << 5;
    QTest::newRow("map") << QByteArray(R"({"v":7})") << 5;
    // Values beyond int clamp to the limits instead of falling back: 1e30 and 3000000000 give
    // INT_MAX, and the int64 minimum gives INT_MIN.
    QTest::newRow("huge real saturates") << QByteArray("1e30") << INT_MAX;
    QTest::newRow("huge negative real saturates") << QByteArray("-1e30") << INT_MIN;
    QTest::newRow("integer beyond int") << QByteArray("3000000000") << INT_MAX;
    QTest::newRow("unsigned 64-bit maximum") << QByteArray("18446744073709551615") << INT_MAX;
    QTest::newRow("int64 minimum") << QByteArray("-9223372036854775808") << INT_MIN;
    // Text too long for 64 bits still clamps by its sign rather than falling back.
    QTest::newRow("text beyond 64 bits") << QByteArray(R"("99999999999999999999999")") << INT_MAX;
    QTest::newRow("negative text beyond 64 bits") << QByteArray(R"("-99999999999999999999999")") << INT_MIN;
    // The exact int minimum as text must come through unclamped.
    QTest::newRow("int minimum text") << QByteArray(R"("-2147483648")") << INT_MIN;
}

// objectWith leaves "v" out when the bytes are empty, so the absent row reaches the fallback
// through a missing key.
void TestJsonRead::whole()
{
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    QCOMPARE(json_read::whole(objectWith("v", value), "v", 5), expected);
}

void TestJsonRead::wholeFromValuesBuiltInCode()
{
    // Parsed documents cannot hold these, values put together in code can.
    const json nan = std::numeric_limits<double>::quiet_NaN();
    const json inf = std::numeric_limits<double>::infinity();
    // The pointer overload gives the fallback for NaN, infinity and a null pointer, whereas a
    // finite huge real clamps.
    QCOMPARE(json_read::whole(&nan, 5), 5);
    QCOMPARE(json_read::whole(&inf, 5), 5);
    QCOMPARE(json_read::whole(nullptr, 5), 5);
    // The keyed overload on a value that is not an object gives the fallback instead of throwing.
    QCOMPARE(json_read::whole(json(7), "v", 5), 5); // not an object
}

void TestJsonRead::real_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<double>("expected");
    // The fallback here is -1.0, so every row expecting -1.0 is a value the reader cannot use.
    QTest::newRow("absent") << QByteArray() << -1.0;
    QTest::newRow("null") << QByteArray("null") << -1.0;
    QTest::newRow("real") << QByteArray("0.35") << 0.35;
    QTest::newRow("integer") << QByteArray("7") << 7.0;
    QTest::newRow("real text") << QByteArray(R"("12.5")") << 12.5;
    // Text is read as a decimal real with optional surrounding blanks, exponent, leading point and
    // sign.
    QTest::newRow("blanks around") << QByteArray(R"(" 3 ")") << 3.0;
    QTest::newRow("exponent") << QByteArray(R"("1e3")") << 1000.0;
    QTest::newRow("leading point") << QByteArray(R"(".5")") << 0.5;
    QTest::newRow("plus sign") << QByteArray(R"("+2")") << 2.0;
    QTest::newRow("negative") << QByteArray(R"("-2.25")") << -2.25;
    QTest::newRow("two signs") << QByteArray(R"("+-1")") << -1.0;
    // A comma decimal and hex text are refused; unlike whole, real takes no hex.
    QTest::newRow("comma decimal") << QByteArray(R"("1,5")") << -1.0;
    QTest::newRow("hex") << QByteArray(R"("0x10")") << -1.0;
    QTest::newRow("word") << QByteArray(R"("loud")") << -1.0;
    QTest::newRow("empty") << QByteArray(R"("")") << -1.0;
    // NaN and infinity spellings in either case, and an exponent too large for a double, are
    // refused, so these text rows never yield a non-finite result.
    QTest::newRow("NaN text refused") << QByteArray(R"("NaN")") << -1.0;
    QTest::newRow("nan text refused") << QByteArray(R"("nan")") << -1.0;
    QTest::newRow("Infinity text refused") << QByteArray(R"("Infinity")") << -1.0;
    QTest::newRow("inf text refused") << QByteArray(R"("-inf")") << -1.0;
    QTest::newRow("overflowing text refused") << QByteArray(R"("1e400")") << -1.0;
    QTest::newRow("true") << QByteArray("true") << -1.0;
    QTest::newRow("list") << QByteArray("[1]") << -1.0;
}

// QCOMPARE on doubles uses Qt's fuzzy comparison, so 0.35 matches despite binary rounding.
void TestJsonRead::real()
{
    QFETCH(QByteArray, value);
    QFETCH(double, expected);
    QCOMPARE(json_read::real(objectWith("v", value), "v", -1.0), expected);
}

void TestJsonRead::textForm_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected");
    // Strings come back exactly as stored, blanks included.
    QTest::newRow("text as it stands") << QByteArray(R"(" a ")") << QStringLiteral(" a ");
    QTest::newRow("Burmese text") << QByteArray(R"("ကျပ်")") << QStringLiteral("ကျပ်");
    QTest::newRow("integer") << QByteArray("12") << QStringLiteral("12");
    // Numbers keep their JSON spelling, so 12.0 stays "12.0" rather than becoming "12".
    QTest::newRow("real keeps its point") << QByteArray("12.0") << QStringLiteral("12.0");
    QTest::newRow("negative") << QByteArray("-3") << QStringLiteral("-3");
    QTest::newRow("true") << QByteArray("true") << QStringLiteral("true");
    QTest::newRow("false") << QByteArray("false") << QStringLiteral("false");
    // Null has no text form and expects a default-constructed QString.
    QTest::newRow("null") << QByteArray("null") << QString();
    // Lists and maps are written compactly, without the blanks of the input.
    QTest::newRow("list") << QByteArray(R"([1, "a"])") << QStringLiteral(R"([1,"a"])");
    QTest::newRow("map") << QByteArray(R"({"k": 1})") << QStringLiteral(R"({"k":1})");
}

void TestJsonRead::textForm()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);
    // The bytes are parsed straight into a value, so this table has no absent row.
    QCOMPARE(json_read::textForm(parseJson(value)), expected);
}

// Rows: value, isTrue, isFalse, equalsNumber(1), equalsNumber(0).
void TestJsonRead::flags_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("isTrue");
    QTest::addColumn<bool>("isFalse");
    QTest::addColumn<bool>("isOne");
    QTest::addColumn<bool>("isZero");
    // isTrue and isFalse accept a boolean or its exact lower-case text; "True" matches neither.
    QTest::newRow("true") << QByteArray("true") << true << false << false << false;
    QTest::newRow("true text") << QByteArray(R"("true")") << true << false << false << false;
    QTest::newRow("True text") << QByteArray(R"("True")") << false << false << false << false;
    QTest::newRow("false") << QByteArray("false") << false << true << false << false;
    QTest::newRow("false text") << QByteArray(R"("false")") << false << true << false << false;
    // equalsNumber compares numerically, so 1.0 counts as 1 and -0.0 as 0; integer text counts,
    // but "1.0" text does not, the same integer-only rule the whole rows show for text.
    QTest::newRow("1") << QByteArray("1") << false << false << true << false;
    QTest::newRow("1.0") << QByteArray("1.0") << false << false << true << false;
    QTest::newRow("1 text") << QByteArray(R"("1")") << false << false << true << false;
    QTest::newRow("1.0 text") << QByteArray(R"("1.0")") << false << false << false << false;
    QTest::newRow("0") << QByteArray("0") << false << false << false << true;
    QTest::newRow("-0.0") << QByteArray("-0.0") << false << false << false << true;
    QTest::newRow("0 text") << QByteArray(R"("0")") << false << false << false << true;
    // Null satisfies none of the four checks.
    QTest::newRow("null") << QByteArray("null") << false << false << false << false;
}

void TestJsonRead::flags()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, isTrue);
    QFETCH(bool, isFalse);
    QFETCH(bool, isOne);
    QFETCH(bool, isZero);
    const json v = parseJson(value);
    QCOMPARE(json_read::isTrue(&v), isTrue);
    QCOMPARE(json_read::isFalse(&v), isFalse);
    QCOMPARE(json_read::equalsNumber(&v, 1), isOne);
    QCOMPARE(json_read::equalsNumber(&v, 0), isZero);
}

void TestJsonRead::lookupNeverThrows()
{
    const json object = parseJson(R"({"a": null, "b": 2})");
    // member finds a key even when its value is null, while present treats a null value as
    // missing.
    QVERIFY(json_read::member(object, "a"));
    QVERIFY(!json_read::present(object, "a"));
    // present returns a pointer into the object, dereferenced here to read 2.
    QCOMPARE(json_read::present(object, "b")->get<int>(), 2);
    QVERIFY(!json_read::member(object, "c"));
    // A list, a string, null and a number have no members: each lookup yields a null pointer and
    // text falls back, with nothing thrown.
    for (const char* other : {"[1, 2]", R"("b")", "null", "3"}) {
        const json v = parseJson(other);
        QVERIFY(!json_read::member(v, "b"));
        QVERIFY(!json_read::firstPresent(v, {"a", "b"}));
        QCOMPARE(json_read::text(v, "b", QStringLiteral("fb")), QStringLiteral("fb"));
    }
}

void TestJsonRead::firstPresentTakesTheFirstNonNull()
{
    const json object = parseJson(R"({"a": null, "b": "", "c": "x"})");
    // firstPresent skips null values but not empty text, so "b" wins before "c" is reached and
    // gives an empty string, not the fallback.
    QCOMPARE(json_read::text(json_read::firstPresent(object, {"a", "b", "c"}), QStringLiteral("fb")),
             QString(""));
    // The order of the given keys decides: the missing "z" is skipped, and "c" comes before "b".
    QCOMPARE(json_read::text(json_read::firstPresent(object, {"z", "c", "b"})), QStringLiteral("x"));
    // When every key is missing or null, the result is a null pointer.
    QVERIFY(!json_read::firstPresent(object, {"a", "z"}));
}

// Rows: the value, the expected instant in UTC (invalid: nothing), and whether it is out of range.
void TestJsonRead::readDate_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QDateTime>("expected");
    QTest::addColumn<bool>("outOfRange");
    // This is the reference instant that the seconds, milliseconds and ISO rows all resolve to.
    const QDateTime may1 = QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC);
    QTest::newRow("absent") << QByteArray() << QDateTime() << false;
    QTest::newRow("null") << QByteArray("null") << QDateTime() << false;
    // Numbers up to 9999999999 are seconds and numbers from 10000000000 on are milliseconds, so
    // 1714557600 and 1714557600000 name the same instant.
    QTest::newRow("seconds") << QByteArray("1714557600") << may1 << false;
    QTest::newRow("milliseconds of the same instant") << QByteArray("1714557600000") << may1 << false;
    // The fraction of a real seconds value is dropped.
    QTest::newRow("real seconds truncated") << QByteArray("1714557600.9") << may1 << false;
    QTest::newRow("last value read as seconds")
        << QByteArray("9999999999") << QDateTime::fromSecsSinceEpoch(9999999999LL, Qt::UTC) << false;
    QTest::newRow("first value read as milliseconds")
        << QByteArray("10000000000") << QDateTime::fromMSecsSinceEpoch(10000000000LL, Qt::UTC) << false;
    // Negative numbers are seconds before the epoch, so -86400 is one day before it.
    QTest::newRow("negative seconds")
        << QByteArray("-86400") << QDateTime(QDate(1969, 12, 31), QTime(0, 0), Qt::UTC) << false;
    QTest::newRow("ISO with Z") << QByteArray(R"("2024-05-01T10:00:00.000Z")") << may1 << false;
    // An ISO offset is applied: 16:30 at +06:30 is 10:00 UTC.
    QTest::newRow("ISO with offset") << QByteArray(R"("2024-05-01T16:30:00+06:30")") << may1 << false;
    // ISO text without a zone is taken as local time; converting the expected value to UTC lets
    // the row pass in any machine zone.
    QTest::newRow("ISO local date only")
        << QByteArray(R"("2024-05-01")") << QDateTime(QDate(2024, 5, 1), QTime(0, 0), Qt::LocalTime).toUTC()
        << false;
    // Unreadable text and booleans give no time and are not flagged, since outOfRange is set only
    // by numbers too far from the epoch.
    QTest::newRow("not a date") << QByteArray(R"("yesterday")") << QDateTime() << false;
    QTest::newRow("empty text") << QByteArray(R"("")") << QDateTime() << false;
    QTest::newRow("boolean") << QByteArray("true") << QDateTime() << false;
    // A number just past the accepted range in either direction, or a huge real, gives no time and
    // sets outOfRange, which keeps it apart from an unreadable value.
    QTest::newRow("milliseconds past the last time") << QByteArray("8640000000000001") << QDateTime() << true;
    QTest::newRow("seconds before the first time") << QByteArray("-8640000000001") << QDateTime() << true;
    QTest::newRow("huge real") << QByteArray("1e300") << QDateTime() << true;
}

void TestJsonRead::readDate()
{
    QFETCH(QByteArray, value);
    QFETCH(QDateTime, expected);
    QFETCH(bool, outOfRange);
    const json object = objectWith("v", value);
    // present turns absent and null into a null pointer, which readDate must accept without a time
    // and without a flag.
    const json_read::DateReading reading = json_read::readDate(json_read::present(object, "v"));
    QCOMPARE(reading.outOfRange, outOfRange);
    QCOMPARE(reading.time.has_value(), expected.isValid());
    if (reading.time) {
        // Each returned time must be in local time; comparing its toUTC form keeps the expected
        // UTC values valid whatever the machine's zone.
        QCOMPARE(reading.time->timeSpec(), Qt::LocalTime);
        QCOMPARE(reading.time->toUTC(), expected);
    }
}

void TestJsonRead::parse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("errorPart");
    // errorPart only has to be contained in the reported error, and an empty QString is contained
    // in any text, so success rows accept whatever error is left.
    QTest::newRow("object") << QByteArray(R"({"a": [1, 2.0, "x"]})") << true << QString();
    // For input that is not JSON, the error carries the json library's own message.
    QTest::newRow("HTML page") << QByteArray("<html></html>") << false
                               << QStringLiteral(
                                      "syntax error while parsing value - invalid literal; last read: '<'");
    // Empty input and bytes trailing a complete value are both refused.
    QTest::newRow("empty") << QByteArray() << false << QStringLiteral("parse error");
    QTest::newRow("trailing bytes") << QByteArray("{} x") << false << QStringLiteral("parse error");
    // A number too large for a double is refused rather than read as infinity, and the message
    // quotes the literal.
    QTest::newRow("number overflow") << QByteArray("[1e400]") << false << QStringLiteral("1e400");
    // A string holding ill-formed UTF-8 is refused, with a message that mentions UTF-8.
    QTest::newRow("ill-formed UTF-8") << QByteArray("[\"\xC3\"]") << false << QStringLiteral("UTF-8");
    // 64 levels of nesting are accepted and 65 are refused with the fixed tooDeepText message, so
    // 64 is the depth limit.
    QTest::newRow("64 levels") << QByteArray(64, '[') + QByteArray(64, ']') << true << QString();
    QTest::newRow("65 levels") << QByteArray(65, '[') + QByteArray(65, ']') << false
                               << json_read::tooDeepText();
}

void TestJsonRead::parse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(QString, errorPart);
    QString error;
    // parse reports failure by returning no value and filling the error string, never by throwing.
    const std::optional<json> result = json_read::parse(bytes.toStdString(), &error);
    QCOMPARE(result.has_value(), ok);
    QVERIFY2(error.contains(errorPart), qPrintable(error));
    if (ok) {
        // On success the result must equal what json::parse gives for the same bytes, so the extra
        // checks change nothing in accepted input.
        COMPARE_JSON(*result, json::parse(bytes.toStdString()));
    }
}

void TestJsonRead::parseRefusesDeepNesting()
{
    // Deep enough to overflow the stack when such a document is copied or printed.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    QString error;
    // 200000 levels must be refused with the same message as the 65-level row, and without the
    // test itself crashing.
    QVERIFY(!json_read::parse(deep, &error));
    QCOMPARE(error, json_read::tooDeepText());
}

// Rows: which strict reader, the value, whether the record stands.
void TestJsonRead::strictReader_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("ok");
    // text and optionalText accept absent, null or any string, empty included, and mark the record
    // as failed for any other type.
    const QList<std::pair<QByteArray, bool>> textCases = {
        {"", true},    {"null", true},  {R"("x")", true}, {R"("")", true},
        {"12", false}, {"true", false}, {"[]", false},    {"{}", false},
    };
    // Both text readers share the case table; addRow names each row by kind and value and writes
    // "absent" for empty bytes.
    for (const QString& kind : {QStringLiteral("text"), QStringLiteral("optionalText")}) {
        for (const auto& [value, ok] : textCases) {
            QTest::addRow("%s %s", qPrintable(kind), value.isEmpty() ? "absent" : value.constData())
                << kind << value << ok;
        }
    }
    // flag accepts only a real boolean or nothing, so boolean text and 1 fail here even though
    // isTrue and equalsNumber accept them.
    const QList<std::pair<QByteArray, bool>> flagCases = {
        {"", true}, {"null", true}, {"true", true}, {"false", true}, {R"("true")", false}, {"1", false},
    };
    for (const auto& [value, ok] : flagCases) {
        QTest::addRow("flag %s", value.isEmpty() ? "absent" : value.constData())
            << QStringLiteral("flag") << value << ok;
    }
    // date fails the record only for an out-of-range number, so unparsable text is let through
    // without a time.
    QTest::newRow("date text") << QStringLiteral("date") << QByteArray(R"("2024-05-01")") << true;
    QTest::newRow("date unparsable text") << QStringLiteral("date") << QByteArray(R"("x")") << true;
    // 1e17, read as milliseconds, lies beyond even the 8640000000000001 that the readDate rows
    // flag.
    QTest::newRow("date out of range") << QStringLiteral("date") << QByteArray("1e17") << false;
}

void TestJsonRead::strictReader()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, value);
    QFETCH(bool, ok);
    const json object = objectWith("k", value);
    // StrictReader does not throw on a wrong type; it records the failure, and failed and error
    // report it afterwards.
    json_read::StrictReader strict(object);
    if (kind == QLatin1String("text")) {
        strict.text("k");
    } else if (kind == QLatin1String("optionalText")) {
        strict.optionalText("k");
    } else if (kind == QLatin1String("flag")) {
        strict.flag("k");
    } else {
        strict.date("k");
    }
    // Any failure message must quote the key, here as "k".
    QCOMPARE(strict.failed(), !ok);
    if (!ok) {
        QVERIFY2(strict.error().contains(QLatin1String("\"k\"")), qPrintable(strict.error()));
    }
}

void TestJsonRead::strictReaderValues()
{
    const json object = parseJson(R"({"t": "x", "e": "", "n": null, "f": false, "d": 0})");
    json_read::StrictReader strict(object);
    // Each reader returns the value when it fits and the fallback for absent or null, and empty
    // text counts as a value.
    QCOMPARE(strict.text("t", QStringLiteral("fb")), QStringLiteral("x"));
    QCOMPARE(strict.text("e", QStringLiteral("fb")), QString(""));
    QCOMPARE(strict.text("n", QStringLiteral("fb")), QStringLiteral("fb"));
    QCOMPARE(strict.text("absent", QStringLiteral("fb")), QStringLiteral("fb"));
    QCOMPARE(strict.optionalText("t"), std::optional<QString>(QStringLiteral("x")));
    QCOMPARE(strict.optionalText("n"), std::optional<QString>());
    // The fallback true is used only for null, so a stored false still comes back false.
    QCOMPARE(strict.flag("f", true), false);
    QCOMPARE(strict.flag("n", true), true);
    // A numeric 0 is read as the epoch; fromMSecsSinceEpoch without a zone gives local time,
    // matching readDate's result.
    QCOMPARE(strict.date("d"), std::optional<QDateTime>(QDateTime::fromMSecsSinceEpoch(0)));
    // None of these readings fails the record.
    QVERIFY(!strict.failed());
}

void TestJsonRead::strictReaderKeepsTheFirstError()
{
    const json object = parseJson(R"({"a": 1, "b": true, "c": "ok"})");
    json_read::StrictReader strict(object);
    QCOMPARE(strict.text("c"), QStringLiteral("ok"));
    QVERIFY(!strict.failed());
    // "a" and "b" are both of the wrong type, but only the first error is kept.
    strict.text("a");
    strict.text("b");
    // The message quotes the key and names the JSON type it found.
    QCOMPARE(strict.error(), QStringLiteral("\"a\" must be a string, not number"));
    QString error;
    // refused copies the stored error out and returns true once any failure has been recorded.
    QVERIFY(strict.refused(&error));
    QCOMPARE(error, strict.error());

    const json list = parseJson("[1]");
    // A record that is not an object fails before any read is made.
    json_read::StrictReader notARecord(list);
    // refused also accepts a null error pointer.
    QVERIFY(notARecord.refused(nullptr));
    QCOMPARE(notARecord.error(), QStringLiteral("record must be an object, not array"));
}

// QTEST_GUILESS_MAIN gives this test its own main with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestJsonRead)
#include "test_json_read.moc"
