#pragma once

#include <QCoro/QCoroTask>

#include <optional>

// The one place that decides whether the player may be treated as online. Recent evidence
// (a resume, a spin in flight, a recent success) is trusted before probing, and only the
// third failed probe in a row answers false.
class NetworkMonitor final {
public:
    NetworkMonitor() = delete;

    static constexpr int kResumeGraceMs = 15'000;
    static constexpr int kFreshSuccessMs = 30'000;
    static constexpr int kFailureAllowance = 3;
    static constexpr int kProbeTimeoutMs = 6'000;

    static void markAppResumed();
    static void markApiSuccess();
    static void markSpinStart();
    static void markSpinEnd();

    static QCoro::Task<bool> hasInternet();
    static QCoro::Task<bool> pingApi();

    static bool inResumeGrace();
    static int activeSpins();
    static int consecutiveFailures();

    // For tests: back to the state of a fresh process.
    static void resetForTests();

private:
    static QCoro::Task<bool> rawPing();
};
