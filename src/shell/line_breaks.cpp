#include "shell/line_breaks.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>

namespace line_breaks {

namespace {

constexpr char16_t kFirstConsonant = u'\u1000';
constexpr char16_t kLastConsonant = u'\u1021';
constexpr char16_t kVirama = u'\u1039';   // stacks the next consonant below this one
constexpr char16_t kAsat = u'\u103A';     // kills the vowel of the consonant before it
constexpr char16_t kDotBelow = u'\u1037'; // stored between a killed consonant and its asat

bool isConsonant(QChar c)
{
    return c.unicode() >= kFirstConsonant && c.unicode() <= kLastConsonant;
}

// The Burmese syllable rule: a syllable starts at a consonant that is neither stacked under the
// one before (virama before it) nor silenced (asat or virama after it, "ည့်" with the dot
// between). Any other character that is not a Burmese mark (independent vowels, digits,
// punctuation, other scripts) stands alone.
bool startsSyllable(const QString& text, qsizetype at)
{
    if (at == 0)
        return true;
    const QChar c = text.at(at);
    if (isConsonant(c)) {
        const bool stacked = text.at(at - 1) == QChar(kVirama);
        qsizetype after = at + 1;
        if (after < text.size() && text.at(after) == QChar(kDotBelow))
            ++after;
        const QChar next = after < text.size() ? text.at(after) : QChar();
        return !stacked && next != QChar(kAsat) && next != QChar(kVirama);
    }
    return c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_SpacingCombining;
}

// A number stays whole (its digits, and a separator between two of them), and punctuation
// stays with the word it closes or opens: no line starts with "။" or ends with "(".
bool staysWithPrevious(const QString& word, qsizetype at)
{
    const QChar c = word.at(at);
    const QChar before = word.at(at - 1);
    if (c.isDigit()) {
        const bool separator = before == QLatin1Char(',') || before == QLatin1Char('.');
        if (before.isDigit() || (separator && at >= 2 && word.at(at - 2).isDigit()))
            return true;
    }
    switch (c.category()) {
    case QChar::Punctuation_Close:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
        return true;
    default:
        break;
    }
    return before.category() == QChar::Punctuation_Open ||
           before.category() == QChar::Punctuation_InitialQuote;
}

// The word in the pieces a line may break between: Burmese syllables, numbers, single
// characters elsewhere, never inside a character.
QStringList breakUnits(const QString& word)
{
    QStringList units;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word);
    qsizetype from = 0;
    for (qsizetype to = graphemes.toNextBoundary(); to != -1; to = graphemes.toNextBoundary()) {
        const QString grapheme = word.mid(from, to - from);
        if (units.isEmpty() || (startsSyllable(word, from) && !staysWithPrevious(word, from)))
            units.append(grapheme);
        else
            units.last() += grapheme;
        from = to;
    }
    return units;
}

// Cuts a word wider than width into pieces that fit, between syllables; a syllable wider than
// width on its own is cut between characters.
QStringList cutWord(const QString& word, const QFontMetricsF& metrics, double width)
{
    QStringList pieces;
    QString piece;
    const auto add = [&](const QString& unit) {
        if (!piece.isEmpty() && metrics.horizontalAdvance(piece + unit) > width) {
            pieces.append(piece);
            piece.clear();
        }
        piece += unit;
    };
    for (const QString& unit : breakUnits(word)) {
        if (metrics.horizontalAdvance(unit) <= width) {
            add(unit);
            continue;
        }
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, unit);
        qsizetype from = 0;
        for (qsizetype to = graphemes.toNextBoundary(); to != -1; to = graphemes.toNextBoundary()) {
            add(unit.mid(from, to - from));
            from = to;
        }
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    return pieces;
}

} // namespace

QStringList wrapLines(const QString& text, const QFont& font, double width)
{
    const QFontMetricsF metrics(font);
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (metrics.horizontalAdvance(joined) <= width) {
                line = joined;
                continue;
            }
            if (!line.isEmpty())
                lines.append(line);
            QStringList pieces =
                metrics.horizontalAdvance(word) > width ? cutWord(word, metrics, width) : QStringList{word};
            line = pieces.takeLast();
            lines.append(pieces);
        }
        lines.append(line);
    }
    return lines;
}

QStringList wrapLines(const QString& text, const QFont& font, double width, int maxLines)
{
    QStringList lines = wrapLines(text, font, width);
    if (lines.size() <= maxLines)
        return lines;
    if (maxLines < 1)
        return {};
    lines.resize(maxLines);
    const QString ellipsis(QChar(0x2026));
    const double room = width - QFontMetricsF(font).horizontalAdvance(ellipsis);
    const QStringList cut = room > 0 ? wrapLines(lines.last(), font, room) : QStringList();
    lines.last() = (cut.isEmpty() ? QString() : cut.first()) + ellipsis;
    return lines;
}

} // namespace line_breaks
