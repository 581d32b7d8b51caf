#pragma once

#include "models/game_model.h"

#include <functional>

class Page;

// The game page the transition screen opens for a taken machine. main registers GamePlayScreen;
// tests may put their own.
class GamePageFactory final {
public:
    using Factory = std::function<Page*(const GameModel&)>;
    GamePageFactory() = delete;

    static void set(Factory factory);
    // A new game page for game; null when no factory is registered.
    static Page* make(const GameModel& game);
};
