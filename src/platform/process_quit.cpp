/*
 * Turns termination signals, and the destruction of the native X window, into a quit of the Qt
 * event loop. The signal handler only writes a byte to a non-blocking socket pair; a socket
 * notifier on the other end drains it and quits, so the Qt work happens on the event loop. A
 * native event filter, a child of the window, watches X destroy notifications for that window's id
 * and queues a quit.
 */
#include "platform/process_quit.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWindow>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include <xcb/xproto.h>

namespace platform {

namespace {

// [0] is written by the signal handler, [1] read on the event loop.
int g_quitSocket[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    // write(2) is async-signal-safe; when the socket is full a quit is already on its way.
    [[maybe_unused]] const ssize_t written = ::write(g_quitSocket[0], &byte, 1);
}

// Reads until the non-blocking socket is empty, so bytes from several signals leave nothing behind
// to wake the notifier again.
void drainQuitSocket()
{
    char bytes[64];
    while (::read(g_quitSocket[1], bytes, sizeof bytes) > 0) {
    }
}

class NativeWindowWatch final : public QObject, public QAbstractNativeEventFilter {
    Q_DISABLE_COPY_MOVE(NativeWindowWatch)
public:
    explicit NativeWindowWatch(QWindow& window)
        : QObject(&window), m_window(static_cast<xcb_window_t>(window.winId()))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit of response_type marks an event sent by another client, so it is masked off
        // before the type is compared.
        if ((event->response_type & ~0x80) != XCB_DESTROY_NOTIFY ||
            static_cast<const xcb_destroy_notify_event_t*>(message)->window != m_window)
            return false;
        // Not from inside Qt's handling of the X event.
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
        return false;
    }

private:
    const xcb_window_t m_window;
};

} // namespace

void quitOnTerminationSignals()
{
    // A second call returns at once; so does a failed socketpair, and then the signals keep their
    // default action.
    if (g_quitSocket[0] >= 0 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_quitSocket) != 0)
        return;
    auto* notifier =
        new QSocketNotifier(g_quitSocket[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        drainQuitSocket();
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

void quitWhenNativeWindowDestroyed(QWindow& window)
{
    if (QGuiApplication::platformName() == u"xcb")
        new NativeWindowWatch(window);
}

} // namespace platform
