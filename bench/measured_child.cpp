/*
 * Starts a program as a child process with the given environment, tied to the parent's life, and
 * reads its usage from outside: CPU seconds through cpuSecondsOf, resident memory from /proc. The
 * constructor starts it; waitUntilReady comes next, then measure, output or waitForEnd. Stdout
 * read while waiting is kept in m_output, so what follows the ready line is not lost. Every wait
 * runs a nested event loop instead of blocking.
 */
#include "measured_child.h"

#include "child_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <unistd.h>

namespace bench {

namespace {

// Waits with the event loop running, so that the parent's other children (the backend and its
// request log) are served meanwhile.
void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

double residentMbOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A line reads like "VmRSS:    12345 kB"; the first word after the label is in kB, so 12345
    // gives 12.06 MB. -1 when the file cannot be opened, as once the process is gone.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

MeasuredChild::MeasuredChild(const QString& program, const QStringList& arguments,
                             const QProcessEnvironment& environment)
    : m_process(std::make_unique<QProcess>())
{
    m_process->setProcessEnvironment(environment);
    // Its stderr says why a run never came to rest.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    endWithParent(*m_process);
    m_process->start(program, arguments);
}

MeasuredChild::~MeasuredChild()
{
    // A child that already ended needs nothing; otherwise it gets SIGTERM, and SIGKILL only if it
    // is still up after 5 s.
    if (m_process->state() == QProcess::NotRunning)
        return;
    m_process->terminate();
    if (!m_process->waitForFinished(5'000)) {
        m_process->kill();
        m_process->waitForFinished();
    }
}

bool MeasuredChild::waitUntilReady(int timeoutMs, bool readyLine)
{
    if (!m_process->waitForStarted(timeoutMs))
        return false;
    QElapsedTimer waited;
    waited.start();
    while (readyLine && m_process->state() == QProcess::Running && waited.elapsed() < timeoutMs) {
        waitMs(100);
        m_output += m_process->readAllStandardOutput();
        const qsizetype at = m_output.indexOf("ready");
        // "ready" counts only at the start of a line: "loading\nready\n" matches at 8, and
        // m_output keeps what follows.
        if (at >= 0 && (at == 0 || m_output.at(at - 1) == '\n')) {
            m_output = m_output.mid(m_output.indexOf('\n', at) + 1);
            return true;
        }
    }
    // With readyLine true this is reached only when the child ended or time ran out, so false;
    // with readyLine false the loop never runs and being alive is enough.
    return !readyLine && m_process->state() == QProcess::Running;
}

Usage MeasuredChild::measure(int settleMs, int measureMs)
{
    const qint64 pid = m_process->processId();
    waitMs(settleMs);
    Usage usage;
    const double cpuFrom = cpuSecondsOf(pid);
    QElapsedTimer wall;
    wall.start();
    waitMs(measureMs);
    const double cpuTo = cpuSecondsOf(pid);
    // The measured wall time divides, not measureMs, since the nested loop can return late: 0.8
    // CPU seconds over 10.0 s gives 8 %. cpuPercent stays -1 if a reading failed or the child died
    // meanwhile.
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    usage.rssMb = residentMbOf(pid);
    if (cpuFrom >= 0 && cpuTo >= 0 && m_process->state() == QProcess::Running)
        usage.cpuPercent = 100.0 * (cpuTo - cpuFrom) / seconds;
    return usage;
}

QByteArray MeasuredChild::output()
{
    m_output += m_process->readAllStandardOutput();
    return m_output;
}

QByteArray MeasuredChild::waitForEnd(int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (m_process->state() != QProcess::NotRunning && waited.elapsed() < timeoutMs)
        waitMs(100);
    return output();
}

} // namespace bench
