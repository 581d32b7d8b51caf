#pragma once

#include <QFile>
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

// The processor seconds a process has used (user and system, every thread, ended ones too); -1
// when it cannot be read.
inline double cpuSecondsOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The command name may hold spaces: the fields count from after its closing parenthesis,
    // where utime and stime are the 12th and 13th.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) / double(::sysconf(_SC_CLK_TCK));
}
