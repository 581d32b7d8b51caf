#pragma once

#include "models/game_model.h"

#include <QList>

class Page;

// The road's screens as the game lobby opens them.
namespace road_routes {
Page* roomList(const GameModel& game, const QList<GameModel>& allGames);
Page* seatScreen(const GameModel& game, const QList<GameModel>& allGames);
} // namespace road_routes
