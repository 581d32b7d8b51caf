/*
 * Polls the deposit status service on a periodic timer and on demand. For each deposit the service
 * reports as resolved, it shows an approved or rejected result from the home page and then drops
 * its pending id. m_running covers one whole poll, including its awaits, so timer ticks or check
 * calls that arrive meanwhile do nothing.
 */
#include "screens/hall/pending_deposit_poll.h"

#include "platform/clock.h"
#include "platform/env.h"
#include "platform/log.h"
#include "providers/auth_provider.h"
#include "providers/provider_scope.h"
#include "screens/dialogs/home_dialogs.h"
#include "screens/dialogs/money/style.h"
#include "screens/dialogs/money/texts.h"
#include "services/deposit_status_service.h"
#include "shell/page.h"

PendingDepositPoll::PendingDepositPoll(Page* home)
    : QObject(home), m_home(home),
      m_timer(platform::Env::get().clock().periodic(this, money_style::kPollPeriodMs, [this] { check(); }))
{
}

PendingDepositPoll::~PendingDepositPoll() = default;

void PendingDepositPoll::check()
{
    if (m_running)
        return;
    checkPendingDeposits();
}

QCoro::Task<> PendingDepositPoll::checkPendingDeposits()
{
    // An unmounted home returns before m_running is set, so a later tick tries again.
    if (!Page::mounted(m_home))
        co_return;
    m_running = true;
    QPointer<PendingDepositPoll> self(this);
    const ApiResult<QList<ResolvedDeposit>> resolved = co_await DepositStatusService::checkResolved();
    // The poll object may be destroyed while it waits, so every later member access goes through
    // self.
    if (!self)
        co_return;
    if (!resolved.ok()) {
        platform::logDebug(money_texts::kPollErrorLog + resolved.error);
        self->m_running = false;
        co_return;
    }
    for (const ResolvedDeposit& deposit : *resolved.value) {
        if (deposit.id.isEmpty())
            continue;
        // Breaking leaves the remaining ids pending, so a later poll reports them instead of
        // losing them.
        if (!Page::mounted(self->m_home))
            break;
        if (deposit.approved) {
            co_await provider<AuthProvider>().refreshUser();
            if (!self || !Page::mounted(self->m_home))
                break;
        }
        HomeDialogs::showDepositResultAnim(self->m_home, deposit.approved,
                                           deposit.approved ? money_texts::kDepositApproved
                                                            : money_texts::kDepositRejected);
        // Forgotten only once shown, so a result is not lost when the home goes away first.
        DepositStatusService::removePendingId(deposit.id);
    }
    if (self)
        self->m_running = false;
}
