#pragma once

#include <QFont>
#include <QStringList>

// Where multi-line text breaks. Burmese words run together without spaces, and Qt's own wrapping
// breaks them inside syllables and numbers.
namespace line_breaks {
// The text's lines within width: its own line breaks kept, then filled word by word at spaces,
// a word wider than a line cut between syllables (Burmese), whole numbers or characters.
QStringList wrapLines(const QString& text, const QFont& font, double width);
} // namespace line_breaks
