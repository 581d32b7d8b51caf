#pragma once

#include <QFont>
#include <QStringList>

// Where multi-line text breaks. Burmese words run together without spaces, and Qt's own wrapping
// breaks them inside syllables and numbers.
namespace line_breaks {
// The text's lines within width: its own line breaks kept, then filled word by word at spaces,
// a word wider than a line cut between syllables (Burmese), whole numbers or characters.
QStringList wrapLines(const QString& text, const QFont& font, double width);
// The same lines, at most maxLines of them: when the text needs more, the last one shown ends in
// an ellipsis, what it keeps of its line cut where a line may break.
QStringList wrapLines(const QString& text, const QFont& font, double width, int maxLines);
} // namespace line_breaks
