#pragma once

#include <QEvent>

// Events that carry the user's input (pointer, wheel, keys, shortcuts, touch, pen).
bool isUserInput(QEvent::Type type);
