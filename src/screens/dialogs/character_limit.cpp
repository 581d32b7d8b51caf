#include "screens/dialogs/character_limit.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

bool isCombining(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return c == 0x200C || c == 0x200D; // zero-width non-joiner and joiner
    }
}

char32_t codePointAt(const QString& text, int i)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    return c.unicode();
}

char32_t codePointBefore(const QString& text, int i)
{
    const QChar c = text.at(i - 1);
    if (c.isLowSurrogate() && i >= 2 && text.at(i - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(text.at(i - 2), c);
    return c.unicode();
}

// Where whole characters begin and end: 0, each boundary, the text's length. Qt 6.4 splits a
// Burmese syllable before its medials, asat and some vowel signs, so a boundary before a
// combining mark is dropped: a mark belongs to the letter before it (unless that is a control).
QList<int> characterBounds(const QString& text)
{
    QList<int> bounds{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (int at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        const bool joins = at < text.size() && isCombining(codePointAt(text, at)) &&
                           QChar::category(codePointBefore(text, at)) != QChar::Other_Control;
        if (!joins)
            bounds.append(at);
    }
    if (bounds.last() != text.size())
        bounds.append(static_cast<int>(text.size()));
    return bounds;
}

} // namespace

int characterCount(const QString& text)
{
    return static_cast<int>(characterBounds(text).size()) - 1;
}

LimitedText limitCharacters(const QString& text, int cursor, int limit)
{
    limit = std::max(limit, 0);
    cursor = std::clamp(cursor, 0, static_cast<int>(text.size()));
    const QList<int> bounds = characterBounds(text);
    const int count = static_cast<int>(bounds.size()) - 1;
    if (count <= limit)
        return {text, cursor};
    // The character the cursor stands in or just after ends at bounds[end].
    const int end = static_cast<int>(std::lower_bound(bounds.begin(), bounds.end(), cursor) - bounds.begin());
    const int excess = count - limit;
    if (excess > end) // all before the cursor goes, and of the rest the first limit stay
        return {text.mid(bounds.at(end), bounds.at(end + limit) - bounds.at(end)), 0};
    const int from = bounds.at(end - excess);
    return {text.left(from) + text.mid(bounds.at(end)), from};
}

CharacterLimit::CharacterLimit(int limit, QObject* parent) : QValidator(parent), m_limit(limit) {}

CharacterLimit::~CharacterLimit() = default;

QValidator::State CharacterLimit::validate(QString& input, int& pos) const
{
    LimitedText limited = limitCharacters(input, pos, m_limit);
    input = std::move(limited.text);
    pos = limited.cursor;
    return Acceptable;
}
