/*
 * Runs the wallet service's deposit and withdraw requests and keeps the last failure text for the
 * dialogs. Each request clears the error and emits changed, then awaits the service. On failure it
 * stores the text through fail(); otherwise it emits changed again.
 */
#include "providers/wallet_provider.h"

#include "services/wallet_service.h"
#include "utils/json_read.h"

#include <QPointer>

WalletProvider::WalletProvider(QObject* parent) : QObject(parent) {}

WalletProvider::~WalletProvider() = default;

void WalletProvider::startRequest()
{
    m_error.reset();
    Q_EMIT changed();
}

void WalletProvider::fail(const QString& text)
{
    QString shown = text;
    shown.remove(QStringLiteral("Exception: "));
    m_error = shown;
    Q_EMIT changed();
}

QCoro::Task<std::optional<QString>> WalletProvider::deposit(QString paymentMethod, QString note, double amount)
{
    // The provider may be destroyed during the await; the guard turns that into a plain failure
    // result without touching any member.
    QPointer<WalletProvider> self(this);
    startRequest();
    const auto result = co_await WalletService::selfDeposit(amount, paymentMethod, note);
    if (!self)
        co_return std::nullopt;
    if (!result.ok()) {
        fail(result.error);
        co_return std::nullopt;
    }
    Q_EMIT changed();
    const json_read::Json* transaction = json_read::member(*result.value, "transaction");
    // A missing transaction or _id member still counts as success and yields an empty string,
    // unlike failure, which yields nullopt.
    const json_read::Json* id = transaction ? json_read::member(*transaction, "_id") : nullptr;
    co_return id ? json_read::textForm(id) : QString();
}

QCoro::Task<bool> WalletProvider::withdraw(QString paymentMethod, QString note, double amount)
{
    QPointer<WalletProvider> self(this);
    startRequest();
    const auto result = co_await WalletService::selfWithdraw(amount, paymentMethod, note);
    if (!self)
        co_return false;
    if (!result.ok()) {
        fail(result.error);
        co_return false;
    }
    Q_EMIT changed();
    co_return true;
}
