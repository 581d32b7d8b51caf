#pragma once

#include "shell/shell_style.h"

#include <QColor>
#include <QWidget>

class WrappedText;
namespace platform {
class Timer;
}

// The snack bar along the bottom of the window. One message at a time: a new one replaces the
// current one and restarts its time. Text is always shown as plain text, on as many lines as it
// needs, broken between words and Burmese syllables.
class MessageBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MessageBar)
public:
    // Lays itself along the bottom edge of window.
    explicit MessageBar(QWidget* window);
    ~MessageBar() override;

    // The message bar of w's window.
    static MessageBar* of(const QWidget* w);

    // An invalid background takes the default colour, an invalid text colour the default one.
    void showMessage(const QString& text, const QColor& background = {}, int durationMs = kMessageDurationMs,
                     const QColor& textColour = {}, bool bold = false);
    void hideMessage();

    bool isShowing() const { return !isHidden(); }
    QString text() const;
    QColor background() const { return m_background; }
    QColor textColour() const;
    bool isBold() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    WrappedText* m_text;
    QColor m_background;
    platform::Timer* m_timer;
};
