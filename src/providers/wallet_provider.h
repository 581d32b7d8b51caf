#pragma once

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// Shared wallet state: the deposit and withdraw dialogs call it and it keeps the last failure text.
class WalletProvider final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WalletProvider)
public:
    explicit WalletProvider(QObject* parent = nullptr);
    ~WalletProvider() override;

    // Failure text of the last deposit or withdrawal, without "Exception: ".
    const std::optional<QString>& error() const { return m_error; }

    // The new transaction's id (empty when the reply names none), or nothing on failure.
    QCoro::Task<std::optional<QString>> deposit(QString paymentMethod, QString note, double amount);
    QCoro::Task<bool> withdraw(QString paymentMethod, QString note, double amount);

Q_SIGNALS:
    // Listeners redraw when the state changes.
    void changed();

private:
    void startRequest();
    void fail(const QString& text);

    std::optional<QString> m_error;
};
