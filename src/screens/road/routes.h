#pragma once

// Gives the game lobby its room list and seat screen routes.
void registerRoadRoutes();
