#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>
#include <string_view>

// The one place where values of parsed backend documents are read. The backend is lenient about
// types: numbers arrive as numbers or numeric text, flags as true or "true", and absent and null
// keys mean the same. Every reader here accepts any JSON value and never throws; a value of the
// wrong kind gives the caller's fallback. The few keys that must have one exact JSON type are
// read through StrictReader, which remembers the first offender so that the caller can refuse the
// whole record.
//
// Value readers take `const Json*`: nullptr and a JSON null both mean "absent", so the result of
// present()/member() can be passed on without checks.
namespace json_read {

using Json = nlohmann::json;

// Deepest nesting that parse() accepts. Backend documents nest a handful of levels; copying or
// printing a document nested tens of thousands deep overflows the stack.
inline constexpr int kMaxDepth = 64;

// Parses a whole document. On failure gives nothing and, when asked, the decoder's error text
// (for a syntax error: "... syntax error while parsing value - invalid literal; last read: '<'").
std::optional<Json> parse(std::string_view bytes, QString* error = nullptr);

// The error text parse() gives for a document nested deeper than kMaxDepth.
QString tooDeepText();

// ---- lookup (never throws, whatever `object` holds) ----

// The value under key, a JSON null included; nullptr when object is not an object or lacks key.
const Json* member(const Json& object, std::string_view key);
// The value under key when it is present and not null.
const Json* present(const Json& object, std::string_view key);
// The first of keys whose value is present and not null (an empty text still wins).
const Json* firstPresent(const Json& object, std::initializer_list<std::string_view> keys);

// ---- texts ----

// The usual text of a value: a text as it stands, 12 as "12", 12.0 as "12.0", true as "true",
// lists and maps as compact JSON, "" for absent and null.
QString textForm(const Json* value);
inline QString textForm(const Json& value)
{
    return textForm(&value);
}
// textForm() trimmed of white space.
QString trimmedText(const Json* value);
// Absent, null, or a text form that is empty after trimming.
bool isBlank(const Json* value);
// Text rule: the text form of the value; absent or null gives fallback. Not trimmed.
QString text(const Json* value, const QString& fallback = {});
QString text(const Json& object, std::string_view key, const QString& fallback = {});

// ---- whole numbers ----

// An integer text: optional sign, decimal digits or "0x" followed by hex digits, blanks around
// allowed. "010" is ten (never octal). Values outside int saturate at its limits.
std::optional<int> parseWhole(QStringView text);
// Whole-number rule: an integer as it is, a real truncated toward zero (saturated at int's limits
// first), an integer text parsed; nothing for any other value (booleans, other texts, lists, maps).
std::optional<int> toWhole(const Json* value);
int whole(const Json* value, int fallback);
int whole(const Json& object, std::string_view key, int fallback);

// ---- reals ----

// A decimal real text ("12.5", "-3", ".5", "1e3"), blanks around allowed. Hex, "inf" and "nan"
// and anything that overflows a double are refused.
std::optional<double> parseReal(QStringView text);
// Real rule: a number as a real, a numeric text parsed; nothing for other values. Never gives a
// non-finite value.
std::optional<double> toReal(const Json* value);
double real(const Json* value, double fallback);
double real(const Json& object, std::string_view key, double fallback);

// ---- flags ----

// The JSON value true or the text "true".
bool isTrue(const Json* value);
// The JSON value false or the text "false".
bool isFalse(const Json* value);
// A number numerically equal to n (1.0 counts as 1), or a text exactly equal to n's decimal form.
bool equalsNumber(const Json* value, int n);

// ---- dates ----

// An ISO-8601 date, or date and time with optional fraction and offset; nothing when it does not
// parse. The result is in local time.
std::optional<QDateTime> parseIsoDateTime(const QString& text);

// Date rule, for values that may be ISO text or an epoch number.
struct DateReading {
    std::optional<QDateTime> time; // nothing for absent, empty or unparsable values
    bool outOfRange = false;       // a number beyond the representable times
};
// Numbers are truncated; below 10000000000 they count as seconds since 1970-01-01 UTC, otherwise as
// milliseconds. Other values: their text form, parsed as ISO-8601. Times are local.
DateReading readDate(const Json* value);

// ---- strict keys ----

// Reads keys that must hold one exact JSON type. Absent and null take the default; any other type
// records an error (the first one wins) and gives the default, so reading can go on and the caller
// decides at the end whether the record stands. A record that is not an object is an error too.
class StrictReader final {
public:
    explicit StrictReader(const Json& object);

    // A JSON text.
    QString text(std::string_view key, const QString& fallback = {});
    // A JSON text, or nothing when absent.
    std::optional<QString> optionalText(std::string_view key);
    // A JSON boolean.
    bool flag(std::string_view key, bool fallback = false);
    // The date rule; a number out of range is an error.
    std::optional<QDateTime> date(std::string_view key);

    bool failed() const { return !m_error.isEmpty(); }
    // The first error, naming the key: `"phone" must be a string, not number`.
    const QString& error() const { return m_error; }
    // failed(), handing the error to *error when there is one and error is not null.
    bool refused(QString* error) const;

private:
    void fail(std::string_view key, const char* expected, const Json& got);

    const Json& m_object;
    QString m_error;
};

} // namespace json_read
