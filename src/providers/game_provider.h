#pragma once

#include <QObject>

// Shared hall state, looked up through provider<GameProvider>().
class GameProvider final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GameProvider)
public:
    explicit GameProvider(QObject* parent = nullptr);
    ~GameProvider() override;

Q_SIGNALS:
    // Listeners redraw when the state changes.
    void changed();
};
