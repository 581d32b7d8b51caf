#pragma once

#include <QObject>

// Shared sign-in state, looked up through provider<AuthProvider>().
class AuthProvider final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AuthProvider)
public:
    explicit AuthProvider(QObject* parent = nullptr);
    ~AuthProvider() override;

Q_SIGNALS:
    // Listeners redraw when the state changes.
    void changed();
};
