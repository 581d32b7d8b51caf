// The hall at rest, as a player reaches it: the client (keyring, preferences, caches, sounds and
// fonts of the production platform) starts at the splash, signs in as a guest on the landing
// screen, waits out the loading screen and rests in the hall with its music playing. Each run
// starts every program in a process of its own, one after another, and measures it from outside
// (CPU over a span of wall time, then resident memory):
//   bare window   a Qt Widgets window of the client's size, linked against Qt Widgets alone;
//   baseline      a window animating what the hall animates, at the hall's rates (the marquee's
//                 1.5 px every 50 ms; every 3 s the badge's swap, its icons sliding past each
//                 other and its numbers cross-fading over 600 ms), with a local copy of the
//                 hall's music file playing through a plain QMediaPlayer and QAudioOutput;
//   hall          the client on the development backend's hall (46 entries: games, rooms,
//                 machines), and on halls of 4 and 16 times as many whole games (184, 736).
// The figures are medians of the runs (min and max beside them); each ratio is taken per run,
// against the baseline of the same run. Needs a display:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/hall_rest_bench [runs]
// HALL_BENCH_PAINTS=1 prints, for each hall run, the widgets painted while it was measured;
// BENCH_TIMERS=1 the timers and animations that run at rest.

#include "bench_home.h"
#include "client_road.h"
#include "devserver_fixture.h"
#include "measured_child.h"
#include "plain_music.h"
#include "scaled_hall.h"

#include "shell/shell_style.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr int kDefaultRuns = 5;
constexpr int kSettleMs = 3'000;
// Two of the user record's 5 s syncs fall in every span.
constexpr int kMeasureMs = 10'000;
constexpr int kGiveUpMs = 90'000;
const std::vector<int> kEntryCounts = {46, 184, 736};
constexpr double kCpuGoal = 1.2;
constexpr double kRssGoal = 2.5;

// With HALL_BENCH_PAINTS set, counts the paint events each widget gets over the span the parent
// measures and prints the busiest to stderr: what repaints at rest.
class PaintCounter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            const auto* widget = static_cast<QWidget*>(watched);
            const QString parent =
                widget->parentWidget()
                    ? QString::fromLatin1(widget->parentWidget()->metaObject()->className())
                    : QString();
            ++m_counts[QStringLiteral("%1 \"%2\" in %3 %4x%5")
                           .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
                                parent)
                           .arg(widget->width())
                           .arg(widget->height())];
        }
        return false;
    }
    void print() const
    {
        std::vector<std::pair<int, QString>> busiest;
        for (auto it = m_counts.begin(); it != m_counts.end(); ++it)
            busiest.emplace_back(it.value(), it.key());
        std::sort(busiest.rbegin(), busiest.rend());
        for (size_t i = 0; i < std::min<size_t>(busiest.size(), 12); ++i)
            std::fprintf(stderr, "%6d paints  %s\n", busiest[i].first, qPrintable(busiest[i].second));
    }

private:
    QHash<QString, int> m_counts;
};

void countPaintsOfTheMeasuredSpan()
{
    if (!qEnvironmentVariableIsSet("HALL_BENCH_PAINTS"))
        return;
    QTimer::singleShot(kSettleMs, qApp, [] {
        auto* paints = new PaintCounter;
        qApp->installEventFilter(paints);
        QTimer::singleShot(kMeasureMs, qApp, [paints] {
            qApp->removeEventFilter(paints);
            paints->print();
            delete paints;
        });
    });
}

void sayReady()
{
    std::printf("ready\n");
    std::fflush(stdout);
    countPaintsOfTheMeasuredSpan();
}

// What the hall animates, in plain Qt: a background picture drawn once into a pixmap; a 180 x 20
// marquee strip whose line, rendered once, moves 1.5 px every 50 ms, repainted as it reaches each
// new pixel; a badge whose icons slide past each other and whose numbers cross-fade over 600 ms
// every 3 s.
class AnimatedBaseline final : public QWidget {
public:
    AnimatedBaseline()
    {
        resize(kDefaultWindowSize);
        setAttribute(Qt::WA_OpaquePaintEvent);
        QFont font;
        font.setPixelSize(10);
        font.setBold(true);
        const QString text = QStringLiteral("Link - https://example.com        ");
        const QFontMetrics metrics(font);
        m_line = QPixmap(QSize(metrics.horizontalAdvance(text) * 3, kStrip.height()) * devicePixelRatioF());
        m_line.setDevicePixelRatio(devicePixelRatioF());
        m_line.fill(Qt::black);
        QPainter painter(&m_line);
        painter.setFont(font);
        painter.setPen(QColor(0xFF, 0xD5, 0x4F));
        painter.drawText(QRect(QPoint(), m_line.deviceIndependentSize().toSize()), Qt::AlignVCenter,
                         text + text + text);
        m_clock.start();
        m_pixel.setTimerType(Qt::PreciseTimer);
        m_pixel.setSingleShot(true);
        connect(&m_pixel, &QTimer::timeout, this, [this] {
            update(kStrip);
            wakeAtNextPixel();
        });
        wakeAtNextPixel();
        m_frames.setTimerType(Qt::PreciseTimer);
        connect(&m_frames, &QTimer::timeout, this, [this] {
            update(kBadge);
            if (m_swapAt.elapsed() > kSwapMs)
                m_frames.stop();
        });
        connect(&m_swap, &QTimer::timeout, this, [this] {
            m_coin = !m_coin;
            m_swapAt.start();
            m_frames.start(16);
        });
        m_swap.start(3000);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        if (m_background.size() != size() * devicePixelRatioF()) {
            m_background = QPixmap(size() * devicePixelRatioF());
            m_background.setDevicePixelRatio(devicePixelRatioF());
            QPainter p(&m_background);
            QLinearGradient gradient(0, 0, width(), height());
            gradient.setColorAt(0, QColor(0x5A, 0x0A, 0x0A));
            gradient.setColorAt(1, QColor(0x1A, 0x00, 0x00));
            p.fillRect(rect(), gradient);
        }
        painter.drawPixmap(event->rect(), m_background,
                           QRectF(QRectF(event->rect()).topLeft() * devicePixelRatioF(),
                                  QSizeF(event->rect().size()) * devicePixelRatioF()));
        if (event->rect().intersects(kStrip)) {
            painter.setClipRect(kStrip);
            painter.drawPixmap(QPointF(kStrip.left() - std::floor(offset()), kStrip.top()), m_line);
            painter.setClipping(false);
        }
        if (event->rect().intersects(kBadge)) {
            const double t = m_swapAt.isValid() ? std::min(1.0, m_swapAt.elapsed() / double(kSwapMs)) : 1.0;
            const QColor coin(0xFF, 0xD7, 0);
            const QColor ingot(0xC0, 0xC0, 0xC0);
            const QString points = QStringLiteral("1,234");
            const QString totalWin = QStringLiteral("2,500");
            painter.setClipRect(kBadge);
            painter.fillRect(kBadge, QColor(0, 0, 0, 100));
            // The new icon slides up into its box from below while the old one leaves upwards.
            const QRectF icon(kBadge.left(), kBadge.top() + 2, 26, 26);
            painter.setClipRect(icon);
            painter.setBrush(m_coin ? coin : ingot);
            painter.drawEllipse(icon.translated(0, (1 - t) * icon.height()));
            if (t < 1) {
                painter.setBrush(m_coin ? ingot : coin);
                painter.drawEllipse(icon.translated(0, -t * icon.height()));
            }
            // The number cross-fades to the other value.
            painter.setClipRect(kBadge);
            painter.setPen(Qt::yellow);
            const QRect number = kBadge.adjusted(34, 0, 0, 0);
            painter.setOpacity(t);
            painter.drawText(number, Qt::AlignVCenter, m_coin ? points : totalWin);
            if (t < 1) {
                painter.setOpacity(1 - t);
                painter.drawText(number, Qt::AlignVCenter, m_coin ? totalWin : points);
            }
        }
    }

private:
    // 1.5 px per 50 ms, wrapping after one copy of the text.
    double offset() const
    {
        return std::fmod(m_clock.elapsed() * kPxPerMs, m_line.deviceIndependentSize().width() / 3);
    }
    void wakeAtNextPixel()
    {
        const double next = (std::floor(m_clock.elapsed() * kPxPerMs) + 1) / kPxPerMs;
        m_pixel.start(std::max(1, int(std::ceil(next - double(m_clock.elapsed())))));
    }

    static constexpr QRect kStrip{900, 75, 180, 20};
    static constexpr QRect kBadge{105, 650, 140, 30};
    static constexpr int kSwapMs = 600;
    static constexpr double kPxPerMs = 1.5 / 50;
    QPixmap m_line;
    QPixmap m_background;
    QElapsedTimer m_clock;
    QElapsedTimer m_swapAt;
    QTimer m_pixel;
    QTimer m_frames;
    QTimer m_swap;
    bool m_coin = true;
};

int runBaseline(QApplication& application, const QString& musicFile)
{
    AnimatedBaseline window;
    window.show();
    // The hall's music: a local copy of the same file, looping, through Qt's own player.
    bench::playPlainly(musicFile, 1.0, &window, &sayReady, [](const QString& error) {
        std::fprintf(stderr, "baseline music: %s\n", qPrintable(error));
    });
    return application.exec();
}

int runHall(QApplication& application, const QString& apiBase, const QString& document)
{
    client_road::Client client(apiBase, document);
    if (!client.reachHall())
        return 3;
    sayReady();
    client_road::printRunningTimersAfter(kSettleMs);
    return application.exec();
}

int runChild(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.value(2) == u"baseline")
        return runBaseline(application, args.value(3));
    if (args.value(2) == u"hall")
        return runHall(application, args.value(3), args.value(4));
    return 2;
}

struct Run {
    QString program;
    QStringList arguments;
    bool saysReady = true;
};

bench::Usage measureOnce(const Run& run, const QString& home)
{
    bench::MeasuredChild child(run.program, run.arguments, bench::homeEnvironment(home));
    if (!child.waitUntilReady(kGiveUpMs, run.saysReady))
        return {};
    return child.measure(kSettleMs, kMeasureMs);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void printRow(const char* name, const std::vector<double>& values, const char* unit)
{
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    std::printf("  %-34s median %7.2f %s  (min %7.2f, max %7.2f)\n", name, median(values), unit, *lo, *hi);
}

std::vector<double> ratios(const std::vector<double>& values, const std::vector<double>& bases)
{
    std::vector<double> out;
    for (size_t i = 0; i < values.size(); ++i)
        out.push_back(values[i] / bases[i]);
    return out;
}

bool writeDocument(const QString& path, const nlohmann::json& document)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray::fromStdString(document.dump())) >= 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 2 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);

    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : kDefaultRuns;
    DevServerFixture server;
    if (!server.start()) {
        std::fprintf(stderr, "the development backend did not start: %s\n", qPrintable(server.error()));
        return 2;
    }
    const nlohmann::json document = server.call("GET", QStringLiteral("/api/game/assets")).json;
    if (!document.contains("data")) {
        std::fprintf(stderr, "no assets document\n");
        return 2;
    }
    QTemporaryDir work;
    const QString self = QCoreApplication::applicationFilePath();
    const QString child = QStringLiteral("--child");
    std::map<QString, Run> programs;
    programs[QStringLiteral("bare")] = {QStringLiteral(VELMORA_BARE_WINDOW_PATH), {}, false};
    const QString music =
        bench::localCopyOf(server, server.siteUrl() + QStringLiteral("/sounds/bgm.mp3"), work.path());
    if (music.isEmpty()) {
        std::fprintf(stderr, "the hall's music could not be fetched\n");
        return 2;
    }
    programs[QStringLiteral("baseline")] = {self, {child, QStringLiteral("baseline"), music}};
    for (const int count : kEntryCounts) {
        QString path;
        if (count != kEntryCounts.front()) {
            nlohmann::json scaled = document;
            scaled["data"]["games"] = gamesWithEntries(document["data"]["games"], count);
            path = work.filePath(QStringLiteral("assets-%1.json").arg(count));
            if (!writeDocument(path, scaled))
                return 2;
        }
        programs[QString::number(count)] = {self, {child, QStringLiteral("hall"), server.baseUrl(), path}};
    }
    const QString home = work.filePath(QStringLiteral("home"));

    // Warm-up: the system's file caches and the kept home's disk cache, as on a second start.
    measureOnce(programs[QString::number(kEntryCounts.front())], home);
    std::map<QString, std::vector<bench::Usage>> samples;
    for (int i = 0; i < runs; ++i)
        for (const auto& [name, run] : programs) {
            samples[name].push_back(measureOnce(run, home));
            if (samples[name].back().cpuPercent < 0) {
                std::fprintf(stderr, "a run never came to rest (%s; is there a display?)\n",
                             qPrintable(name));
                return 2;
            }
        }
    const auto column = [&samples](const QString& name, double bench::Usage::*field) {
        std::vector<double> values;
        for (const bench::Usage& usage : samples[name])
            values.push_back(usage.*field);
        return values;
    };

    const QString hall = QString::number(kEntryCounts.front());
    const std::vector<double> baselineCpu = column(QStringLiteral("baseline"), &bench::Usage::cpuPercent);
    const std::vector<double> bareRss = column(QStringLiteral("bare"), &bench::Usage::rssMb);
    std::printf("hall at rest, %d runs each, window %dx%d; CPU over %d ms after %d ms of rest\n", runs,
                kDefaultWindowSize.width(), kDefaultWindowSize.height(), kMeasureMs, kSettleMs);
    std::printf("CPU, %% of one core\n");
    printRow("bare window", column(QStringLiteral("bare"), &bench::Usage::cpuPercent), "%");
    printRow("baseline (animation and music)", baselineCpu, "%");
    for (const int count : kEntryCounts) {
        const QByteArray name = QStringLiteral("hall, %1 entries").arg(count).toUtf8();
        printRow(name.constData(), column(QString::number(count), &bench::Usage::cpuPercent), "%");
    }
    const std::vector<double> cpuRatio = ratios(column(hall, &bench::Usage::cpuPercent), baselineCpu);
    printRow("hall against baseline (goal <= 1.2)", cpuRatio, "x");
    std::printf("resident memory\n");
    printRow("bare window", bareRss, "MB");
    printRow("baseline (animation and music)", column(QStringLiteral("baseline"), &bench::Usage::rssMb),
             "MB");
    for (const int count : kEntryCounts) {
        const QByteArray name = QStringLiteral("hall, %1 entries").arg(count).toUtf8();
        printRow(name.constData(), column(QString::number(count), &bench::Usage::rssMb), "MB");
    }
    const std::vector<double> rssRatio = ratios(column(hall, &bench::Usage::rssMb), bareRss);
    printRow("hall against bare window (goal <= 2.5)", rssRatio, "x");
    printRow("baseline against bare window",
             ratios(column(QStringLiteral("baseline"), &bench::Usage::rssMb), bareRss), "x");
    for (const int count : kEntryCounts)
        if (count != kEntryCounts.front()) {
            const QByteArray name =
                QStringLiteral("hall, %1 against %2 entries").arg(count).arg(hall).toUtf8();
            printRow(name.constData(),
                     ratios(column(QString::number(count), &bench::Usage::rssMb),
                            column(hall, &bench::Usage::rssMb)),
                     "x");
        }
    return median(cpuRatio) <= kCpuGoal && median(rssRatio) <= kRssGoal ? 0 : 1;
}
