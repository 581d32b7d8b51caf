#include "providers/game_provider.h"

GameProvider::GameProvider(QObject* parent) : QObject(parent) {}

GameProvider::~GameProvider() = default;
