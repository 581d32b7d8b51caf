#pragma once

#include <nlohmann/json.hpp>

// The demo hall's game list with its rooms and machines repeated under new ids until it holds
// count entries: a backend with many rooms per game. Fewer entries than given keep the list.
nlohmann::json gamesWithEntries(const nlohmann::json& games, int count);
