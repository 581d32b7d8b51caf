#pragma once

#include <QColor>
#include <QString>

// The game screen's money text and the colour values of the game configuration.
namespace gameplay {

// True when the game's sample credit text (or "100000" when it is empty) holds a Myanmar digit.
bool isMM(const QString& topBarDummyCredit);
// The amount rounded down (toward minus infinity), with "," between groups of three digits, in
// Myanmar digits when asked. A non-finite amount formats as 0; amounts beyond the 64-bit range
// are held at its limits.
QString formatMM(double amount, bool myanmarDigits);

// Six hex digits (with or without "#") give an opaque colour, eight carry their alpha first; the
// text is not trimmed. Other lengths parse as they stand, so "#" and three digits is transparent.
// Empty or unparsable text gives fallback.
QColor hexToColor(const QString& text, const QColor& fallback);

} // namespace gameplay
