// Start to first painted frame: the client against a bare Qt window of the same size, both
// stopped by FirstFrameProbe; beside them the bare window drawing the splash's one Burmese line,
// which shows what the font system's set-up costs any first frame with text. Run it on a display, e.g.
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/startup_bench [runs]
// Each run starts a new process; the client runs once with a home folder kept across runs and
// once with a fresh one. Medians are printed with their ratio to the bare window.

#include "bench_home.h"
#include "child_process.h"

#include "shell/first_frame_probe.h"
#include "shell/shell_style.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kDefaultRuns = 15;
constexpr int kGiveUpMs = 20'000;

QProcessEnvironment environmentWithHome(const QString& home)
{
    QProcessEnvironment env = bench::homeEnvironment(home);
    env.insert(QString::fromLatin1(FirstFrameProbe::kExitAfterFirstFrameVariable), QStringLiteral("1"));
    return env;
}

// Milliseconds from starting the program to its first-frame line; -1 when it never came.
double timeToFirstFrame(const QString& program, const QStringList& args, const QString& home)
{
    QProcess process;
    process.setProcessEnvironment(environmentWithHome(home));
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    endWithParent(process);
    QElapsedTimer elapsed;
    elapsed.start();
    process.start(program, args);
    QByteArray out;
    double ms = -1;
    while (elapsed.elapsed() < kGiveUpMs && process.state() != QProcess::NotRunning) {
        if (!process.waitForReadyRead(100))
            continue;
        out += process.readAllStandardOutput();
        if (out.contains(FirstFrameProbe::kFirstFrameLine)) {
            ms = double(elapsed.nsecsElapsed()) / 1e6;
            break;
        }
    }
    if (!process.waitForFinished(5'000)) {
        process.kill();
        process.waitForFinished();
    }
    return ms;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void printRow(const char* name, const std::vector<double>& values, double bare)
{
    const double m = median(values);
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    std::printf("%-26s median %7.1f ms  (min %7.1f, max %7.1f)  %5.2fx bare\n", name, m, *lo, *hi, m / bare);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : kDefaultRuns;
    const QString bareWindow = QStringLiteral(VELMORA_BARE_WINDOW_PATH);
    const QString textWindow = QStringLiteral(VELMORA_TEXT_WINDOW_PATH);
    const QString client = QStringLiteral(VELMORA_CLIENT_PATH);
    QTemporaryDir keptHome;

    // Warm-up: system caches, and the kept home's first run.
    timeToFirstFrame(bareWindow, {}, keptHome.path());
    timeToFirstFrame(textWindow, {}, keptHome.path());
    timeToFirstFrame(client, {}, keptHome.path());

    std::vector<double> bare, text, warm, fresh;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir freshHome;
        bare.push_back(timeToFirstFrame(bareWindow, {}, keptHome.path()));
        text.push_back(timeToFirstFrame(textWindow, {}, keptHome.path()));
        warm.push_back(timeToFirstFrame(client, {}, keptHome.path()));
        fresh.push_back(timeToFirstFrame(client, {}, freshHome.path()));
    }
    for (const auto* list : {&bare, &text, &warm, &fresh}) {
        if (std::count(list->begin(), list->end(), -1.0) > 0) {
            std::fprintf(stderr, "a run never painted its first frame (is there a display?)\n");
            return 1;
        }
    }
    const double baseline = median(bare);
    std::printf("start to first frame, %d runs each, window %dx%d\n", runs, kDefaultWindowSize.width(),
                kDefaultWindowSize.height());
    printRow("bare Qt window", bare, baseline);
    printRow("bare window, one text line", text, baseline);
    printRow("client, kept home", warm, baseline);
    printRow("client, fresh home", fresh, baseline);
    return 0;
}
