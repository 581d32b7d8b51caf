// libFuzzer target: arbitrary bytes through the document parser into both model readers and the
// symbol operations. Built by scripts/fuzz-models only, never by the normal build.
#include "models/game_model.h"
#include "models/user_model.h"
#include "utils/json_read.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void exerciseGame(const nlohmann::json& entry)
{
    const std::optional<GameModel> game = GameModel::fromJson(entry);
    if (!game) {
        return;
    }
    (void)game->level();
    (void)game->parentGameId();
    (void)game->isChildOf(*game);
    for (const SymbolEntry& symbol : game->symbols()) {
        (void)GameModel::enrichSymbol(symbol, game->symbols(), game->rawConfig());
    }
    (void)GameModel::enrichSymbol(entry, game->symbols(), game->rawConfig());
}

void exercise(const nlohmann::json& value)
{
    exerciseGame(value);
    (void)UserModel::fromJson(value);
    (void)GameModel::normalizeSymbolsList(value);
    if (const nlohmann::json* user = json_read::present(value, "user")) {
        (void)UserModel::fromJson(*user);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<nlohmann::json> document = json_read::parse(bytes);
    if (!document) {
        return 0;
    }
    exercise(*document);
    // A list is read like the assets document's "games": every element on its own.
    if (document->is_array()) {
        for (const nlohmann::json& element : *document) {
            exercise(element);
        }
    }
    return 0;
}
