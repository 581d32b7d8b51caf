/*
 * Parses JSON documents and reads loosely typed values out of them. parse feeds the bytes through
 * BoundedSax, which forwards each event to the library's DOM builder while counting nesting depth,
 * stops past kMaxDepth and keeps the error text. The free readers take a member pointer that may
 * be null, accept both numbers and numeric strings, clamp whole numbers into int and fall back on
 * a default instead of failing. StrictReader instead requires exact types for each key, records
 * only its first error, and lets the caller ask refused() after all reads are done.
 */
#include "utils/json_read.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace json_read {

namespace {

// Saturation bounds for every whole-number reading.
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

// Epoch numbers below this count as seconds, from it on as milliseconds.
constexpr double kMillisecondsFrom = 10000000000.0;
// The representable times: 100,000,000 days either side of 1970-01-01.
constexpr double kMaxEpochMs = 8.64e15;

// The library's DOM builder with a bound on nesting and the decoder's error text kept.
class BoundedSax final {
public:
    // false: the builder reports parse errors through return values instead of throwing.
    explicit BoundedSax(Json& result) : m_dom(result, false) {}

    bool null() { return m_dom.null(); }
    bool boolean(bool v) { return m_dom.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return m_dom.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return m_dom.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return m_dom.number_float(v, s); }
    bool string(Json::string_t& v) { return m_dom.string(v); }
    bool binary(Json::binary_t& v) { return m_dom.binary(v); }
    bool key(Json::string_t& v) { return m_dom.key(v); }
    // The depth is checked before the builder opens the container, so a container nested too deep
    // is never added.
    bool start_object(std::size_t n) { return enter() && m_dom.start_object(n); }
    // leave always succeeds, undoing enter's count as each container closes.
    bool end_object() { return leave() && m_dom.end_object(); }
    bool start_array(std::size_t n) { return enter() && m_dom.start_array(n); }
    bool end_array() { return leave() && m_dom.end_array(); }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& ex)
    {
        // Keeps the library's message for parse to report; the builder's answer decides whether
        // parsing stops.
        m_error = QString::fromUtf8(ex.what());
        return m_dom.parse_error(position, token, ex);
    }

    const QString& error() const { return m_error; }

private:
    bool enter()
    {
        // The outermost container counts as depth 1, so the container that would be level
        // kMaxDepth + 1 is refused.
        if (++m_depth > kMaxDepth) {
            // Returning false ends the SAX parse; parse_error is not called then, so this text is
            // the one parse reports.
            m_error = tooDeepText();
            return false;
        }
        return true;
    }
    bool leave()
    {
        --m_depth;
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> m_dom;
    int m_depth = 0;
    QString m_error;
};

// Compared as long double, so values far beyond int compare exactly: 3e9 gives kIntMax and -3e9
// gives kIntMin.
int clampToInt(long double v)
{
    if (v <= kIntMin) {
        return kIntMin;
    }
    if (v >= kIntMax) {
        return kIntMax;
    }
    return static_cast<int>(v);
}

// -1 for any non-hex character; callers also reject digits at or above their base, such as 'a'
// (10) in base 10.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') {
        return u - '0';
    }
    if (u >= 'a' && u <= 'f') {
        return u - 'a' + 10;
    }
    if (u >= 'A' && u <= 'F') {
        return u - 'A' + 10;
    }
    return -1;
}

// Digits in the given base, saturating once the value leaves int's range.
std::optional<long long> parseDigits(QStringView digits, int base)
{
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    // One above kIntMax, so that a negated saturated magnitude lands exactly on kIntMin, and value
    // * 16 + 15 never comes near overflowing long long.
    constexpr long long kSaturated = static_cast<long long>(kIntMax) + 1;
    long long value = 0;
    for (const QChar c : digits) {
        const int d = hexDigit(c);
        if (d < 0 || d >= base) {
            return std::nullopt;
        }
        // "99999999999" stops growing at 2147483648; clampToInt then turns it into kIntMax, or
        // into kIntMin when negated.
        value = std::min(value * base + d, kSaturated);
    }
    return value;
}

QString keyText(std::string_view key)
{
    // Keys appear inside error messages as UTF-8 text.
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

} // namespace

QString tooDeepText()
{
    return QStringLiteral("document nested deeper than %1 levels").arg(kMaxDepth);
}

std::optional<Json> parse(std::string_view bytes, QString* error)
{
    Json result;
    BoundedSax sax(result);
    // The final true makes the parse strict, so anything after the first value is an error.
    const bool ok = Json::sax_parse(bytes.begin(), bytes.end(), &sax, Json::input_format_t::json, true);
    if (!ok) {
        // The error text is optional; parse still returns nullopt when no pointer is given.
        if (error) {
            *error = sax.error();
        }
        return std::nullopt;
    }
    return result;
}

const Json* member(const Json& object, std::string_view key)
{
    // A non-object has no members, so every key lookup on it gives null.
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// A member whose value is JSON null counts as absent.
const Json* present(const Json& object, std::string_view key)
{
    const Json* v = member(object, key);
    return v && !v->is_null() ? v : nullptr;
}

// Tries the keys in the order given and returns the first one that is present and not null.
const Json* firstPresent(const Json& object, std::initializer_list<std::string_view> keys)
{
    for (const std::string_view key : keys) {
        if (const Json* v = present(object, key)) {
            return v;
        }
    }
    return nullptr;
}

// Strings give their content without quotes; other values give their compact JSON text, so 42
// gives "42", true gives "true" and [1,2] gives "[1,2]".
QString textForm(const Json* value)
{
    if (!value || value->is_null() || value->is_discarded()) {
        return {};
    }
    if (value->is_string()) {
        return QString::fromStdString(value->get_ref<const Json::string_t&>());
    }
    // Invalid UTF-8 can only come from values built in code; replace it rather than throw.
    return QString::fromStdString(value->dump(-1, ' ', false, Json::error_handler_t::replace));
}

QString trimmedText(const Json* value)
{
    return textForm(value).trimmed();
}

bool isBlank(const Json* value)
{
    // Only a text can read as blank: numbers, flags, lists and maps always have a text form.
    if (!value || value->is_null() || value->is_discarded())
        return true;
    // "   " is blank, while 0 and false are not.
    return value->is_string() && trimmedText(value).isEmpty();
}

// Only a missing or null value takes the fallback; an empty string comes back as an empty text.
QString text(const Json* value, const QString& fallback)
{
    if (!value || value->is_null()) {
        return fallback;
    }
    return textForm(value);
}

QString text(const Json& object, std::string_view key, const QString& fallback)
{
    return text(present(object, key), fallback);
}

// Accepts surrounding space, an optional sign, then an optional 0x prefix: "-0x1F" gives -31, " 12
// " gives 12, while "1.5", "+" and "0x" give nullopt.
std::optional<int> parseWhole(QStringView text)
{
    QStringView rest = text.trimmed();
    bool negative = false;
    if (rest.startsWith(u'+') || rest.startsWith(u'-')) {
        negative = rest.front() == u'-';
        rest = rest.mid(1);
    }
    int base = 10;
    if (rest.startsWith(u"0x") || rest.startsWith(u"0X")) {
        base = 16;
        rest = rest.mid(2);
    }
    const std::optional<long long> magnitude = parseDigits(rest, base);
    if (!magnitude) {
        return std::nullopt;
    }
    // The magnitude is at most kIntMax + 1, so negating it cannot overflow.
    return clampToInt(static_cast<long double>(negative ? -*magnitude : *magnitude));
}

// Whole numbers clamp into int; floats truncate toward zero (2.9 gives 2, -2.9 gives -2) unless
// not finite; strings go through parseWhole; booleans, arrays and objects give nullopt.
std::optional<int> toWhole(const Json* value)
{
    if (!value) {
        return std::nullopt;
    }
    if (value->is_number_unsigned()) {
        return clampToInt(static_cast<long double>(value->get<Json::number_unsigned_t>()));
    }
    if (value->is_number_integer()) {
        return clampToInt(static_cast<long double>(value->get<Json::number_integer_t>()));
    }
    if (value->is_number_float()) {
        const double d = value->get<double>();
        if (!std::isfinite(d)) {
            return std::nullopt;
        }
        return clampToInt(std::trunc(static_cast<long double>(d)));
    }
    if (value->is_string()) {
        return parseWhole(textForm(value));
    }
    return std::nullopt;
}

int whole(const Json* value, int fallback)
{
    // The fallback covers every case toWhole refuses, including a null pointer.
    return toWhole(value).value_or(fallback);
}

int whole(const Json& object, std::string_view key, int fallback)
{
    return whole(present(object, key), fallback);
}

// A leading '+' is removed here because from_chars does not take one; "++1" and "+-1" are refused.
std::optional<double> parseReal(QStringView text)
{
    QStringView rest = text.trimmed();
    if (rest.startsWith(u'+')) {
        rest = rest.mid(1);
        if (rest.startsWith(u'+') || rest.startsWith(u'-')) {
            return std::nullopt;
        }
    }
    if (rest.isEmpty()) {
        return std::nullopt;
    }
    std::string ascii;
    ascii.reserve(rest.size());
    for (const QChar c : rest) {
        // from_chars reads single bytes, so any character outside ASCII refuses the whole text.
        if (c.unicode() > 0x7F) {
            return std::nullopt;
        }
        ascii.push_back(static_cast<char>(c.unicode()));
    }
    double result = 0;
    const char* end = ascii.data() + ascii.size();
    const auto [ptr, ec] = std::from_chars(ascii.data(), end, result, std::chars_format::general);
    // Refuses trailing text ("1.5x"), and "inf" or "nan", which from_chars reads but are not
    // finite; "1e3" gives 1000.
    if (ec != std::errc() || ptr != end || !std::isfinite(result)) {
        return std::nullopt;
    }
    return result;
}

std::optional<double> toReal(const Json* value)
{
    if (!value) {
        return std::nullopt;
    }
    // Integer, unsigned and float values are all read as double.
    if (value->is_number()) {
        const double d = value->get<double>();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    if (value->is_string()) {
        return parseReal(textForm(value));
    }
    return std::nullopt;
}

double real(const Json* value, double fallback)
{
    return toReal(value).value_or(fallback);
}

double real(const Json& object, std::string_view key, double fallback)
{
    return real(present(object, key), fallback);
}

bool isTrue(const Json* value)
{
    if (!value) {
        return false;
    }
    // Only boolean true or the exact string "true": "TRUE", "1" and 1 are not true, and isFalse
    // can reject the same value.
    return (value->is_boolean() && value->get<bool>()) || (value->is_string() && *value == "true");
}

bool isFalse(const Json* value)
{
    if (!value) {
        return false;
    }
    return (value->is_boolean() && !value->get<bool>()) || (value->is_string() && *value == "false");
}

bool equalsNumber(const Json* value, int n)
{
    if (!value) {
        return false;
    }
    if (value->is_number()) {
        // Numbers compare as doubles, so 2.0 equals 2; strings must equal QString::number(n)
        // exactly, so "02" and " 2" do not.
        return value->get<double>() == static_cast<double>(n);
    }
    return value->is_string() && textForm(value) == QString::number(n);
}

std::optional<QDateTime> parseIsoDateTime(const QString& text)
{
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        return std::nullopt;
    }
    // A valid timestamp is returned in local time.
    return parsed.toLocalTime();
}

DateReading readDate(const Json* value)
{
    if (!value || value->is_null()) {
        return {};
    }
    if (value->is_number()) {
        // Whole numbers are exact up to 2^53 as doubles, well past the range limit below.
        const double n = std::trunc(value->get<double>());
        // 1700000000 is below the threshold, so it is read as seconds and becomes 1.7e12 ms;
        // negative numbers are always below it and count as seconds.
        const double ms = n < kMillisecondsFrom ? n * 1000.0 : n;
        if (!std::isfinite(ms) || std::fabs(ms) > kMaxEpochMs) {
            // Only numbers can be out of range; an unparsable string gives no time without that
            // flag.
            return {std::nullopt, true};
        }
        return {QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms)), false};
    }
    const QString form = textForm(value);
    // A non-string non-number, such as true, reaches the ISO parse as its text form and gives no
    // time.
    if (form.isEmpty()) {
        return {};
    }
    return {parseIsoDateTime(form), false};
}

StrictReader::StrictReader(const Json& object) : m_object(object)
{
    if (!object.is_object()) {
        // Recorded at once; every later lookup then finds nothing and returns its fallback.
        m_error = QStringLiteral("record must be an object, not %1").arg(QLatin1String(object.type_name()));
    }
}

bool StrictReader::refused(QString* error) const
{
    // The error is copied only when reading failed.
    if (failed() && error) {
        *error = m_error;
    }
    return failed();
}

QString StrictReader::text(std::string_view key, const QString& fallback)
{
    const Json* v = present(m_object, key);
    if (!v) {
        // An absent or null key is not an error.
        return fallback;
    }
    if (!v->is_string()) {
        // A wrong type is recorded but reading goes on with the fallback, so the caller checks
        // refused() once at the end.
        fail(key, "string", *v);
        return fallback;
    }
    return textForm(v);
}

std::optional<QString> StrictReader::optionalText(std::string_view key)
{
    const Json* v = present(m_object, key);
    if (!v) {
        return std::nullopt;
    }
    if (!v->is_string()) {
        fail(key, "string", *v);
        return std::nullopt;
    }
    return textForm(v);
}

bool StrictReader::flag(std::string_view key, bool fallback)
{
    const Json* v = present(m_object, key);
    if (!v) {
        return fallback;
    }
    // Strict: the string "true" is refused here, unlike isTrue.
    if (!v->is_boolean()) {
        fail(key, "boolean", *v);
        return fallback;
    }
    return v->get<bool>();
}

std::optional<QDateTime> StrictReader::date(std::string_view key)
{
    const DateReading reading = readDate(present(m_object, key));
    // Only an out-of-range number is an error here, and only when no earlier error was recorded.
    if (reading.outOfRange && !failed()) {
        m_error = QStringLiteral("\"%1\" is outside the range of times").arg(keyText(key));
    }
    return reading.time;
}

void StrictReader::fail(std::string_view key, const char* expected, const Json& got)
{
    // The first error wins; later ones are dropped.
    if (failed()) {
        return;
    }
    // For example: "name" must be a string, not number.
    m_error = QStringLiteral("\"%1\" must be a %2, not %3")
                  .arg(keyText(key), QLatin1String(expected), QLatin1String(got.type_name()));
}

} // namespace json_read
