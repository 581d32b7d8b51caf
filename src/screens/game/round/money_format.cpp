/*
 * Formats money amounts and reads colour text for the game screen. formatMM floors the amount into
 * a 64-bit integer and groups the digits without the sign. It then puts the sign back and, when
 * asked, swaps ASCII digits for Myanmar ones; isMM makes that choice from the game's sample credit
 * text. hexToColor normalises its text to ARGB hex for parseHex and falls back on any failure.
 */
#include "screens/game/round/money_format.h"

#include "screens/game/round/game_texts.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace gameplay {

namespace {

constexpr char16_t kFirstMyanmarDigit = u'\u1040';
constexpr char16_t kLastMyanmarDigit = u'\u1049';

// floor(amount) as a 64-bit integer; NaN and infinities count as 0 and the rest is held inside
// the range before the conversion, which is undefined outside it.
qint64 flooredWhole(double amount)
{
    if (!std::isfinite(amount)) {
        return 0;
    }
    const double floored = std::floor(amount);
    // 2^63 is exactly representable as a double, so comparing against it before the cast keeps
    // every converted value inside qint64. -2^63 itself still converts exactly.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (floored >= kTwoTo63) {
        return std::numeric_limits<qint64>::max();
    }
    if (floored < -kTwoTo63) {
        return std::numeric_limits<qint64>::min();
    }
    return qint64(floored);
}

QString groupThousands(const QString& digits)
{
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits from it to the end.
        // For "1234567" that is before indices 1 and 4, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped.append(u',');
        }
        grouped.append(digits.at(i));
    }
    return grouped;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}

// Hex digits only (white space around allowed), at most 64 bits of them.
std::optional<quint64> parseHex(const QString& text)
{
    const QString digits = text.trimmed();
    // Sixteen hex digits are the most that fit in 64 bits, so the accumulation below stays within
    // quint64.
    if (digits.isEmpty() || digits.size() > 16) {
        return std::nullopt;
    }
    quint64 value = 0;
    for (const QChar c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * 16 + quint64(digit);
    }
    return value;
}

} // namespace

bool isMM(const QString& topBarDummyCredit)
{
    const QString& credit = topBarDummyCredit.isEmpty() ? game_texts::kDefaultDummyCredit : topBarDummyCredit;
    for (const QChar c : credit) {
        // U+1040 to U+1049 are the ten Myanmar digits, and one of them anywhere in the text is
        // enough.
        if (c.unicode() >= kFirstMyanmarDigit && c.unicode() <= kLastMyanmarDigit) {
            return true;
        }
    }
    return false;
}

QString formatMM(double amount, bool myanmarDigits)
{
    const qint64 whole = flooredWhole(amount);
    QString digits = QString::number(whole);
    // The sign comes off before grouping so it is not counted as a digit. -1234.5 floors to -1235
    // and formats as "-1,235".
    const bool negative = digits.startsWith(u'-');
    if (negative) {
        digits.remove(0, 1);
    }
    QString text = groupThousands(digits);
    if (negative) {
        text.prepend(u'-');
    }
    if (myanmarDigits) {
        for (QChar& c : text) {
            if (c >= u'0' && c <= u'9') {
                // Myanmar digits run in the same order as ASCII ones, so '7' maps to U+1040 + 7.
                c = QChar(char16_t(kFirstMyanmarDigit + (c.unicode() - u'0')));
            }
        }
    }
    return text;
}

QColor hexToColor(const QString& text, const QColor& fallback)
{
    if (text.isEmpty()) {
        return fallback;
    }
    // Six- or seven-character text gets an opaque "ff" alpha in front before the "#" is removed.
    // "#112233" becomes "ff#112233", then "ff112233".
    QString hex = text.size() == 6 || text.size() == 7 ? QStringLiteral("ff") + text : text;
    const qsizetype hash = hex.indexOf(u'#');
    if (hash >= 0) {
        hex.remove(hash, 1);
    }
    const std::optional<quint64> value = parseHex(hex);
    if (!value) {
        return fallback;
    }
    // Only the low 32 bits are kept and read as AARRGGBB, so longer hex text loses its leading
    // digits.
    const auto argb = quint32(*value & 0xFFFFFFFFu);
    return QColor::fromRgba(argb);
}

} // namespace gameplay
