/*
 * Keeps one process-wide record of API reachability, fed by resume, API success and spin start and
 * end, and read by hasInternet and pingApi. Both report online without probing during the resume
 * grace window or while any spin runs, and hasInternet also trusts a success younger than
 * kFreshSuccessMs. A probe failure is reported as offline only once the consecutive failures reach
 * kFailureAllowance.
 */
#include "providers/network_monitor.h"

#include "platform/clock.h"
#include "platform/env.h"
#include "platform/http_client.h"
#include "services/api_client.h"

#include <QUrl>

namespace {

struct MonitorState {
    std::optional<qint64> lastApiSuccess;
    std::optional<qint64> resumeGraceUntil;
    int consecutiveFailures = 0;
    int activeSpins = 0;
};

// A function-local static created on first use and shared by every caller, with no locking.
MonitorState& state()
{
    static MonitorState s;
    return s;
}

qint64 now()
{
    return platform::Env::get().clock().now();
}

bool isUp(const platform::HttpResponse& response)
{
    // Any status from 200 to 499 means the server answered; 5xx replies and transport errors do
    // not.
    return !response.isError() && response.status >= 200 && response.status <= 499;
}

} // namespace

void NetworkMonitor::markAppResumed()
{
    // Probes are skipped until the window ends, and old failures no longer count toward the
    // allowance.
    state().resumeGraceUntil = now() + kResumeGraceMs;
    state().consecutiveFailures = 0;
}

void NetworkMonitor::markApiSuccess()
{
    state().lastApiSuccess = now();
    state().consecutiveFailures = 0;
}

void NetworkMonitor::markSpinStart()
{
    ++state().activeSpins;
}

void NetworkMonitor::markSpinEnd()
{
    // Held at zero, so an unmatched end cannot leave the count negative and block the spin check.
    if (state().activeSpins > 0)
        --state().activeSpins;
}

bool NetworkMonitor::inResumeGrace()
{
    return state().resumeGraceUntil && now() < *state().resumeGraceUntil;
}

int NetworkMonitor::activeSpins()
{
    return state().activeSpins;
}

int NetworkMonitor::consecutiveFailures()
{
    return state().consecutiveFailures;
}

QCoro::Task<bool> NetworkMonitor::hasInternet()
{
    if (inResumeGrace() || state().activeSpins > 0)
        co_return true;
    // A success younger than kFreshSuccessMs answers without a probe; only pingApi goes to the
    // network.
    if (state().lastApiSuccess && now() - *state().lastApiSuccess < kFreshSuccessMs)
        co_return true;
    const bool up = co_await pingApi();
    co_return up;
}

QCoro::Task<bool> NetworkMonitor::pingApi()
{
    if (inResumeGrace() || state().activeSpins > 0)
        co_return true;
    const bool up = co_await rawPing();
    if (up) {
        state().lastApiSuccess = now();
        state().consecutiveFailures = 0;
        co_return true;
    }
    ++state().consecutiveFailures;
    // A failed probe still reports online until the count reaches kFailureAllowance; any success
    // resets it.
    co_return state().consecutiveFailures < kFailureAllowance;
}

QCoro::Task<bool> NetworkMonitor::rawPing()
{
    platform::HttpRequest request;
    request.method = "HEAD";
    // Both tries ask the health path and are each limited to kProbeTimeoutMs.
    request.url = QUrl(ApiClient::apiBaseUrl() + QStringLiteral("/health"));
    request.timeoutMs = kProbeTimeoutMs;
    auto& http = platform::Env::get().http();
    const platform::HttpResponse head = co_await http.send(request);
    if (isUp(head))
        co_return true;
    // Only a reply with a bad status earns a second try; a failed exchange means down.
    if (head.isError())
        co_return false;
    request.method = "GET";
    const platform::HttpResponse get = co_await http.send(request);
    co_return isUp(get);
}

void NetworkMonitor::resetForTests()
{
    // Clears the grace window, the last success, the failure count and the spin count together.
    state() = MonitorState{};
}
