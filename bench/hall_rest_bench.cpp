// The hall at rest: CPU over a fixed wall time and resident memory, each run in a new process,
// against a bare window and a window that animates what the hall must (a marquee strip, a
// background picture and the badge's swap every 3 s), all interleaved. The hall is the real home
// screen on the development backend, signed in as a guest, with the backend's assets document
// as it is (46 entries) and with its rooms and machines repeated (184 and 736 entries).
// Run it on a display:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/hall_rest_bench [runs]

#include "child_process.h"
#include "devserver_fixture.h"
#include "loopback_env.h"
#include "scaled_hall.h"

#include "platform/env.h"
#include "platform/http_client.h"
#include "platform/image_loader.h"
#include "providers/auth_provider.h"
#include "providers/provider_scope.h"
#include "screens/hall/game_lobby_screen.h"
#include "screens/hall/home_screen.h"
#include "services/api_client.h"
#include "shell/navigator.h"
#include "shell/shell_style.h"
#include "shell/velmora_app.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

constexpr int kDefaultRuns = 5;
constexpr int kSettleMs = 2'500;
constexpr int kMeasureMs = 6'000;
constexpr int kGiveUpMs = 60'000;
const std::vector<int> kEntryCounts = {46, 184, 736};

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// With HALL_BENCH_PAINTS set, counts the paint events each widget gets while the CPU is measured
// and prints the busiest to stderr: what repaints at rest.
class PaintCounter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (counting && event->type() == QEvent::Paint && watched->isWidgetType()) {
            const auto* widget = static_cast<QWidget*>(watched);
            const QString parent = widget->parentWidget() ? QString::fromLatin1(widget->parentWidget()->metaObject()->className()) : QString();
            ++counts[QStringLiteral("%1 \"%2\" in %3 %4x%5")
                         .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(), parent)
                         .arg(widget->width())
                         .arg(widget->height())];
        }
        return false;
    }
    void print() const
    {
        std::vector<std::pair<int, QString>> busiest;
        for (auto it = counts.begin(); it != counts.end(); ++it)
            busiest.emplace_back(it.value(), it.key());
        std::sort(busiest.rbegin(), busiest.rend());
        for (size_t i = 0; i < std::min<size_t>(busiest.size(), 12); ++i)
            std::fprintf(stderr, "%6d paints  %s\n", busiest[i].first, qPrintable(busiest[i].second));
    }
    bool counting = false;
    QHash<QString, int> counts;
};

// Once ready() holds (polled), waits kSettleMs, then prints the CPU share of one core over
// kMeasureMs of wall time and the resident memory at its end, and quits.
void measureWhen(const std::function<bool()>& ready)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, ready] {
        if (!ready())
            return;
        poll->stop();
        QTimer::singleShot(kSettleMs, qApp, [] {
            PaintCounter* paints = nullptr;
            if (qEnvironmentVariableIsSet("HALL_BENCH_PAINTS")) {
                paints = new PaintCounter;
                paints->counting = true;
                qApp->installEventFilter(paints);
            }
            const double cpuFrom = cpuSeconds();
            auto* wall = new QElapsedTimer;
            wall->start();
            QTimer::singleShot(kMeasureMs, Qt::PreciseTimer, qApp, [cpuFrom, wall, paints] {
                const double share = (cpuSeconds() - cpuFrom) / (double(wall->nsecsElapsed()) / 1e9);
                if (paints) {
                    paints->print();
                    delete paints;
                }
                std::printf("at rest: cpu %.3f rss %.2f\n", 100.0 * share, residentMb());
                std::fflush(stdout);
                delete wall;
                qApp->quit();
            });
        });
    });
    poll->start(100);
}

// The baseline of what the hall animates, in plain Qt: a background picture drawn once into a
// pixmap, a 180 x 20 marquee strip moving a line rendered once at 30 px a second, and a badge
// whose icon and number swap every 3 s over 600 ms. Only what moves is repainted.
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
        m_frames.setTimerType(Qt::PreciseTimer);
        connect(&m_frames, &QTimer::timeout, this, [this] {
            update(kStrip);
            if (m_swapAt.isValid() && m_swapAt.elapsed() <= kSwapMs + 20)
                update(kBadge);
        });
        m_frames.start(16);
        connect(&m_swap, &QTimer::timeout, this, [this] {
            m_coin = !m_coin;
            m_swapAt.start();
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
        painter.drawPixmap(event->rect(), m_background, QRectF(QRectF(event->rect()).topLeft() * devicePixelRatioF(),
                                                                 QSizeF(event->rect().size()) * devicePixelRatioF()));
        if (event->rect().intersects(kStrip)) {
            const double offset = std::fmod(m_clock.elapsed() * 0.03, m_line.deviceIndependentSize().width() / 3);
            painter.setClipRect(kStrip);
            painter.drawPixmap(QPointF(kStrip.left() - offset, kStrip.top()), m_line);
            painter.setClipping(false);
        }
        if (event->rect().intersects(kBadge)) {
            const double t = m_swapAt.isValid() ? std::min(1.0, m_swapAt.elapsed() / double(kSwapMs)) : 1.0;
            painter.setClipRect(kBadge);
            painter.fillRect(kBadge, QColor(0, 0, 0, 100));
            painter.setBrush(m_coin ? QColor(0xFF, 0xD7, 0) : QColor(0xC0, 0xC0, 0xC0));
            painter.drawEllipse(QRectF(kBadge.left(), kBadge.top() + (1 - t) * 26, 26, 26));
            painter.setOpacity(t);
            painter.setPen(Qt::yellow);
            painter.drawText(kBadge.adjusted(34, 0, 0, 0), Qt::AlignVCenter, m_coin ? QStringLiteral("1,234") : QStringLiteral("2,500"));
        }
    }

private:
    static constexpr QRect kStrip{900, 75, 180, 20};
    static constexpr QRect kBadge{105, 650, 140, 30};
    static constexpr int kSwapMs = 600;
    QPixmap m_line;
    QPixmap m_background;
    QElapsedTimer m_clock;
    QElapsedTimer m_swapAt;
    QTimer m_frames;
    QTimer m_swap;
    bool m_coin = true;
};

// The client's API client, but the assets document is read from a file on every request (as it
// would arrive from the network) so that one backend can stand for halls of any size.
class DocumentHttp final : public platform::HttpClient {
public:
    DocumentHttp(std::unique_ptr<platform::HttpClient> network, QString documentPath)
        : m_network(std::move(network)), m_documentPath(std::move(documentPath))
    {
    }
    QCoro::Task<platform::HttpResponse> send(platform::HttpRequest request) override
    {
        if (request.url.path().endsWith(u"/game/assets")) {
            QFile file(m_documentPath);
            platform::HttpResponse response;
            response.status = file.open(QIODevice::ReadOnly) ? 200 : 404;
            response.body = file.readAll();
            co_return response;
        }
        const platform::HttpResponse response = co_await m_network->send(std::move(request));
        co_return response;
    }

private:
    std::unique_ptr<platform::HttpClient> m_network;
    QString m_documentPath;
};

int runHall(QApplication& application, const QString& documentPath, const QString& apiBase)
{
    std::unique_ptr<platform::Env> env = platform::Env::createReal();
    env->setHttp(std::make_unique<DocumentHttp>(std::make_unique<platform::NetworkHttpClient>(env->clock()),
                                                documentPath));
    // A keyring may prompt; the token lives in memory here.
    env->setSecureStore(std::make_unique<MemorySecureStore>());
    platform::Env::install(std::move(env));
    ApiClient::setApiBaseUrlForTests(apiBase);
    prepareStartup(application);
    int rc = 0;
    {
        VelmoraApp app([] { return new HomeScreen; });
        app.show();
        auto signIn = provider<AuthProvider>().guestLogin();
        measureWhen([&app] {
            const auto* home = qobject_cast<HomeScreen*>(app.navigator().current());
            return home && provider<AuthProvider>().user() && !home->lobby()->cards().isEmpty() &&
                   platform::Env::get().images().pendingFetches() == 0;
        });
        rc = application.exec();
    }
    platform::Env::uninstall();
    return rc;
}

int runChild(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QString mode = QString::fromLocal8Bit(argv[2]);
    if (mode == u"hall" && argc > 4)
        return runHall(application, QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    std::unique_ptr<QWidget> window;
    if (mode == u"animated") {
        window = std::make_unique<AnimatedBaseline>();
    } else {
        window = std::make_unique<QWidget>();
        window->resize(kDefaultWindowSize);
    }
    window->show();
    measureWhen([] { return true; });
    return application.exec();
}

struct Sample {
    double cpu = -1;
    double rss = -1;
};

Sample runOnce(const QStringList& args, const QString& home)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false"));
    process.setProcessEnvironment(env);
    // The paint counts are the children's stderr; otherwise it is only noise.
    if (qEnvironmentVariableIsSet("HALL_BENCH_PAINTS"))
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    else
        process.setStandardErrorFile(QProcess::nullDevice());
    endWithParent(process);
    process.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--child")} + args);
    if (!process.waitForFinished(kGiveUpMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    Sample sample;
    const QByteArray out = process.readAllStandardOutput();
    std::sscanf(out.constData() + std::max<qsizetype>(0, out.indexOf("at rest:")), "at rest: cpu %lf rss %lf",
                &sample.cpu, &sample.rss);
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void printRow(const char* name, const std::vector<double>& values, const char* unit, double base, const char* baseName)
{
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    const double m = median(values);
    std::printf("  %-22s median %7.2f %s  (min %7.2f, max %7.2f)", name, m, unit, *lo, *hi);
    if (base > 0)
        std::printf("  %5.2fx %s", m / base, baseName);
    std::printf("\n");
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 2 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);

    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : kDefaultRuns;
    DevServerFixture server;
    if (!server.start({QStringLiteral("--no-data")})) {
        std::fprintf(stderr, "the development backend did not start: %s\n", qPrintable(server.error()));
        return 1;
    }
    const nlohmann::json document = server.call("GET", QStringLiteral("/api/game/assets")).json;
    if (!document.contains("data")) {
        std::fprintf(stderr, "no assets document\n");
        return 1;
    }
    QTemporaryDir work;
    std::map<int, QString> documents;
    for (const int count : kEntryCounts) {
        nlohmann::json scaled = document;
        scaled["data"]["games"] = gamesWithEntries(document["data"]["games"], count);
        documents[count] = work.filePath(QStringLiteral("assets-%1.json").arg(count));
        QFile file(documents[count]);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::fromStdString(scaled.dump())) < 0)
            return 1;
    }
    const QString home = work.filePath(QStringLiteral("home"));
    const auto hallArgs = [&](int count) {
        return QStringList{QStringLiteral("hall"), documents[count], server.baseUrl()};
    };

    // Warm-up: system caches and the kept home's picture cache.
    runOnce(hallArgs(kEntryCounts.front()), home);
    std::map<QString, std::vector<Sample>> samples;
    for (int i = 0; i < runs; ++i) {
        samples[QStringLiteral("bare")].push_back(runOnce({QStringLiteral("bare")}, home));
        samples[QStringLiteral("animated")].push_back(runOnce({QStringLiteral("animated")}, home));
        for (const int count : kEntryCounts)
            samples[QString::number(count)].push_back(runOnce(hallArgs(count), home));
    }
    for (const auto& [name, list] : samples)
        for (const Sample& sample : list)
            if (sample.cpu < 0 || sample.rss < 0) {
                std::fprintf(stderr, "a run never came to rest (%s; is there a display?)\n", qPrintable(name));
                return 1;
            }
    const auto column = [&samples](const QString& name, double Sample::*field) {
        std::vector<double> values;
        for (const Sample& sample : samples[name])
            values.push_back(sample.*field);
        return values;
    };
    const QString first = QString::number(kEntryCounts.front());
    std::printf("hall at rest, %d runs each, window %dx%d; CPU over %d ms after %d ms of rest\n", runs,
                kDefaultWindowSize.width(), kDefaultWindowSize.height(), kMeasureMs, kSettleMs);
    std::printf("CPU, %% of one core\n");
    const double animatedCpu = median(column(QStringLiteral("animated"), &Sample::cpu));
    printRow("bare window", column(QStringLiteral("bare"), &Sample::cpu), "%", animatedCpu, "animated");
    printRow("animated baseline", column(QStringLiteral("animated"), &Sample::cpu), "%", animatedCpu, "animated");
    printRow("hall, 46 entries", column(first, &Sample::cpu), "%", animatedCpu, "animated");
    std::printf("resident memory\n");
    const double bareRss = median(column(QStringLiteral("bare"), &Sample::rss));
    printRow("bare window", column(QStringLiteral("bare"), &Sample::rss), "MB", bareRss, "bare");
    printRow("animated baseline", column(QStringLiteral("animated"), &Sample::rss), "MB", bareRss, "bare");
    const double firstRss = median(column(first, &Sample::rss));
    for (const int count : kEntryCounts) {
        const QByteArray name = QStringLiteral("hall, %1 entries").arg(count).toUtf8();
        printRow(name.constData(), column(QString::number(count), &Sample::rss), "MB", bareRss, "bare");
    }
    for (const int count : kEntryCounts)
        if (count != kEntryCounts.front())
            std::printf("  hall, %d entries against %d: %.2fx\n", count, kEntryCounts.front(),
                        median(column(QString::number(count), &Sample::rss)) / firstRss);
    return 0;
}
