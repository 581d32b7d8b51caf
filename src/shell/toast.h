#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

class WrappedText;

// A short message across the middle of the window, over everything, that goes by itself.
// It takes no input. Text is always plain text, on as many lines as it needs, broken between
// words and Burmese syllables.
class Toast final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Toast)
public:
    // Shows text in context's window for durationMs; the toast deletes itself afterwards.
    static Toast* showIn(QWidget* context, const QString& text, const QColor& color, const QFont& font,
                         int durationMs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Toast(const QString& text, const QColor& color, const QFont& font, QWidget* window);
    void place();

    WrappedText* m_text;
};
