#pragma once

#include <QString>

class QWidget;

// A short message in the middle of the screen over a clear barrier, closing itself after a
// moment; a tap outside closes it earlier. Only this message is ever closed by its own timer.
namespace center_message {
void show(QWidget* over, const QString& text, int closeAfterMs);
} // namespace center_message
