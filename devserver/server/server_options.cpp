/*
 * Parses the devserver command line into ServerOptions, starting from the struct's defaults plus
 * the given data and media folders. Arguments are read left to right, and a later option overrides
 * an earlier one, so --data X --no-data ends with no data folder. Each valued option consumes the
 * next argument. An unknown option or a bad value stops parsing and returns nullopt, with the
 * reason written to error when error is not null.
 */
#include "server/server_options.h"

QString ServerOptions::usage()
{
    return QStringLiteral("usage: devserver [--port N] [--test] [--demo-delay S] [--data DIR | --no-data] "
                          "[--media DIR] [--hash-iterations N] [--seed N] [--idle-timeout MS]");
}

std::optional<ServerOptions> ServerOptions::parse(const QStringList& arguments, const QString& defaultDataDir,
                                                  const QString& defaultMediaDir, QString* error)
{
    ServerOptions options;
    options.dataDir = defaultDataDir;
    options.mediaDir = defaultMediaDir;
    bool delayGiven = false;
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // Index 0 is the program name and is skipped.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= arguments.size())
                return std::nullopt;
            // Advances i past the value, so the loop resumes after it. A missing value yields
            // nullopt and the option fails.
            return arguments[++i];
        };
        bool ok = false;
        if (arg == QLatin1String("--test")) {
            options.testMode = true;
        } else if (arg == QLatin1String("--no-data")) {
            options.dataDir.clear();
        } else if (arg == QLatin1String("--port")) {
            const auto v = value();
            // ok stays false when there is no value, and toUInt rejects negative text. So --port
            // alone and --port -1 both fail, while 0 is accepted.
            const uint port = v ? v->toUInt(&ok) : 0;
            if (!ok || port > 65535)
                return fail(QStringLiteral("--port needs a number from 0 to 65535"));
            options.port = static_cast<quint16>(port);
        } else if (arg == QLatin1String("--demo-delay")) {
            const auto v = value();
            // --demo-delay 0 is allowed and means an immediate resolve time, unlike the -1 that
            // --test sets by default.
            const int seconds = v ? v->toInt(&ok) : 0;
            if (!ok || seconds < 0)
                return fail(QStringLiteral("--demo-delay needs a number of seconds"));
            options.demoDelaySeconds = seconds;
            delayGiven = true;
        } else if (arg == QLatin1String("--data")) {
            const auto v = value();
            if (!v || v->isEmpty())
                return fail(QStringLiteral("--data needs a folder"));
            options.dataDir = *v;
        } else if (arg == QLatin1String("--media")) {
            const auto v = value();
            if (!v || v->isEmpty())
                return fail(QStringLiteral("--media needs a folder"));
            options.mediaDir = *v;
        } else if (arg == QLatin1String("--hash-iterations")) {
            const auto v = value();
            const int n = v ? v->toInt(&ok) : 0;
            if (!ok || n < 1)
                return fail(QStringLiteral("--hash-iterations needs a positive number"));
            options.hashIterations = n;
        } else if (arg == QLatin1String("--idle-timeout")) {
            const auto v = value();
            const int ms = v ? v->toInt(&ok) : 0;
            if (!ok || ms < 1)
                return fail(QStringLiteral("--idle-timeout needs a positive number of milliseconds"));
            options.idleTimeoutMs = ms;
        } else if (arg == QLatin1String("--seed")) {
            const auto v = value();
            // seed stays empty unless --seed is given.
            const qulonglong seed = v ? v->toULongLong(&ok) : 0;
            if (!ok)
                return fail(QStringLiteral("--seed needs a number"));
            options.seed = seed;
        } else {
            return fail(QStringLiteral("unknown option ") + arg);
        }
    }
    // --test switches the delay to -1 only when no --demo-delay was given. So --test --demo-delay
    // 5 keeps 5, in either order.
    if (options.testMode && !delayGiven)
        options.demoDelaySeconds = -1;
    return options;
}
