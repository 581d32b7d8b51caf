#pragma once

#include "core/account.h"
#include "core/slot_model.h"

#include <optional>

#include <nlohmann/json.hpp>

// One spin of an account at a machine. Whether it is free, and at what stake, comes from the
// account's own pending round, never from the request: "isFreeSpin" and, in free spins,
// "betAmount" are only the client's hints.
class SpinEngine final {
public:
    struct Reply {
        int status = 200;
        nlohmann::json body;
    };

    // The 25 stakes the client can offer: coin {1, 5, 10, 20, 50} x 80 x multiplier {1, 2, 4, 6, 10}.
    static std::vector<std::int64_t> allowedBets();
    static bool isAllowedBet(const nlohmann::json& bet);

    // A request whose "isFreeSpin" is not a JSON boolean gets 400, and nothing is played.
    static Reply play(Account& account, const QString& gameId, const SlotConfig& config,
                      const nlohmann::json& request, SlotModel::Rng& rng,
                      const std::optional<Grid>& forcedGrid);

    // Drops the pending round, crediting what it has won so far.
    static void forfeit(Account& account);

    static nlohmann::json gridJson(const SlotConfig& config, const Grid& grid);
    static nlohmann::json winsJson(const SlotConfig& config, const SpinOutcome& outcome);
    static nlohmann::json multipliersJson(const SlotConfig& config, const Grid& grid,
                                          const CellMultipliers& multipliers);
    // Parses a list of reels of symbol names of the config's shape.
    static std::optional<Grid> parseGrid(const SlotConfig& config, const nlohmann::json& grid);
};
