#pragma once

#include <QObject>
#include <QPointer>

#include "shell/page.h"

#include <QCoro/QCoroTask>

class Page;
namespace platform {
class Timer;
}

// The home's poll of the deposits sent from this machine: every 8 s, and when asked, it reports
// each one the backend has decided with its result animation over whatever screen is on top.
// A tick is skipped while the previous poll still waits, so a decision is reported once.
class PendingDepositPoll final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PendingDepositPoll)
public:
    // Starts the 8 s timer; home is the screen the results are shown from.
    explicit PendingDepositPoll(Page* home);
    ~PendingDepositPoll() override;

    // One poll now, unless one is running.
    void check();
    bool isRunning() const { return m_running; }

private:
    QCoro::Task<> checkPendingDeposits();

    QPointer<Page> m_home;
    platform::Timer* m_timer;
    bool m_running = false;
};
