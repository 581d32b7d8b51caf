#pragma once

class QWindow;

namespace platform {

// SIGTERM and SIGINT end the event loop the way closing the window does. The handler only writes
// a byte to a socket pair that the event loop reads; call once, after the application exists.
void quitOnTerminationSignals();

// Ends the event loop when another X client destroys window's native window (Qt reports no such
// thing, and the app would run on without a window). Nothing off X11.
void quitWhenNativeWindowDestroyed(QWindow& window);

} // namespace platform
