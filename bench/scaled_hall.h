#pragma once

#include <nlohmann/json.hpp>

// The demo hall's game list grown to count entries by whole games: each copy of a game is its
// full entry under an id of its own, with its media addresses its own (the same files, asked for
// by another address) and its rooms and machines, so that a bigger hall is a hall of more games
// with pictures of their own. Copies are made in the list's order; the last may stop short of its
// rooms. A count at most the list's size keeps the list.
nlohmann::json gamesWithEntries(const nlohmann::json& games, int count);
