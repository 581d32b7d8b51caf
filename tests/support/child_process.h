#pragma once

#include <QProcess>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

// Makes a child started by process end with this process, whatever way this one ends (a crash, a
// SIGKILL at ctest's time-out), so no backend outlives the test or benchmark that started it. The
// kernel sends the signal when the thread that starts the child ends: start it from a thread that
// lives as long as the child should. Header-only, so benchmarks that link no test support use it too.
inline void endWithParent(QProcess& process)
{
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have died between the fork and the line above: nothing would come then.
        if (::getppid() != parent)
            ::_exit(127);
    });
}
