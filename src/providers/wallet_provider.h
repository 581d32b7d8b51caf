#pragma once

#include <QObject>

// Shared wallet state, looked up through provider<WalletProvider>().
class WalletProvider final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WalletProvider)
public:
    explicit WalletProvider(QObject* parent = nullptr);
    ~WalletProvider() override;

Q_SIGNALS:
    // Listeners redraw when the state changes.
    void changed();
};
