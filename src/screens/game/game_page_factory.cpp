/*
 * Keeps one page factory in a function-local static: set replaces it, and make calls it or returns
 * null while none is set.
 */
#include "screens/game/game_page_factory.h"

namespace {

GamePageFactory::Factory& registered()
{
    static GamePageFactory::Factory factory;
    return factory;
}

} // namespace

void GamePageFactory::set(Factory factory)
{
    registered() = std::move(factory);
}

Page* GamePageFactory::make(const GameModel& game)
{
    const Factory& factory = registered();
    return factory ? factory(game) : nullptr;
}
