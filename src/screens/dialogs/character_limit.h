#pragma once

#include <QString>
#include <QValidator>

// A text cut to a number of whole characters, with the cursor that goes with it.
struct LimitedText {
    QString text;
    int cursor = 0;
};

// The number of whole characters (grapheme clusters) in text: an emoji with its modifiers or a
// Burmese syllable with its stacked marks counts once.
int characterCount(const QString& text);

// text brought to at most limit whole characters. The characters just before cursor, the ones
// typed or pasted last, go first, then those at the end; no character is ever cut in half.
LimitedText limitCharacters(const QString& text, int cursor, int limit);

// Holds a line edit to a number of whole characters, whether typed, pasted or set. Qt's own
// maximum length counts UTF-16 units and so cuts an emoji in half.
class CharacterLimit final : public QValidator {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CharacterLimit)
public:
    CharacterLimit(int limit, QObject* parent = nullptr);
    ~CharacterLimit() override;

    int limit() const { return m_limit; }
    State validate(QString& input, int& pos) const override;

private:
    int m_limit;
};
