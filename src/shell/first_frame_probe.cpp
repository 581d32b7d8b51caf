/*
 * Watches a window, when the environment asks for it, for its first paint event, then posts a task
 * that prints the first-frame line, flushes standard output and quits the application.
 */
#include "shell/first_frame_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>

// The window is the probe's QObject parent, so the probe is deleted with it.
FirstFrameProbe::FirstFrameProbe(QWidget& window) : QObject(&window)
{
    window.installEventFilter(this);
}

void FirstFrameProbe::installIfRequested(QWidget& window)
{
    if (qEnvironmentVariableIsSet(kExitAfterFirstFrameVariable))
        new FirstFrameProbe(window);
}

bool FirstFrameProbe::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::Paint || m_seen)
        return false;
    m_seen = true;
    // Queued: the window's children paint and the frame is flushed to the screen first.
    QMetaObject::invokeMethod(
        this,
        [] {
            std::fputs(kFirstFrameLine, stdout);
            std::fflush(stdout);
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
    return false;
}
