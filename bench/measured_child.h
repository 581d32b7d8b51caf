#pragma once

// A benchmark's child process measured from outside, through /proc: its CPU time over a span of
// wall time and its resident memory, whatever the program (the client, a baseline, a bare window).

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace bench {

struct Usage {
    double cpuPercent = -1; // of one core
    double rssMb = -1;
};

class MeasuredChild final {
public:
    MeasuredChild(const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& environment);
    ~MeasuredChild();
    MeasuredChild(const MeasuredChild&) = delete;
    MeasuredChild& operator=(const MeasuredChild&) = delete;

    // Waits until the child prints a line starting with "ready" (or, with readyLine false, only
    // until it runs); false when it ended or never said so within timeoutMs.
    bool waitUntilReady(int timeoutMs, bool readyLine = true);
    // Lets it run for settleMs, then measures it over measureMs of wall time.
    Usage measure(int settleMs, int measureMs);
    // What it printed after its ready line.
    QByteArray output();
    // Waits up to timeoutMs for it to end; what it printed after its ready line.
    QByteArray waitForEnd(int timeoutMs);

private:
    std::unique_ptr<QProcess> m_process;
    QByteArray m_output;
};

// Resident MB of a process (its CPU seconds: cpuSecondsOf in child_process.h).
double residentMbOf(qint64 pid);

} // namespace bench
