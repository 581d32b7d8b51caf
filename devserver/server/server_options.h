#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// Command line of the development backend:
//   devserver [--port N] [--test] [--demo-delay S] [--data DIR | --no-data] [--media DIR]
//             [--hash-iterations N] [--seed N] [--idle-timeout MS]
struct ServerOptions {
    quint16 port = 8787;
    bool testMode = false;
    // Seconds until a deposit or withdrawal resolves by itself; negative: only the test control
    // resolves it. Defaults to 20 s in the demo and to never with --test.
    int demoDelaySeconds = 20;
    QString dataDir; // empty: state lives in memory only
    QString mediaDir;
    int hashIterations = 120000;
    std::optional<std::uint64_t> seed;
    // A connection that sends no whole request for this long is closed.
    int idleTimeoutMs = 30'000;

    static std::optional<ServerOptions> parse(const QStringList& arguments, const QString& defaultDataDir,
                                              const QString& defaultMediaDir, QString* error);
    static QString usage();
};
