/*
 * Turns one spin request into a JSON reply and updates the account it is played for. play first
 * requires a boolean "isFreeSpin", then lets the account's own pending round choose the path. With
 * a round pending for this game, it plays a free spin at the round's bet. A stray free-spin
 * request gets a losing grid. Anything else is a paid spin at a checked stake. SlotModel draws and
 * evaluates the grid; gridJson, winsJson and multipliersJson render it, and result gathers them
 * into the one reply shape. Free-spin wins build up in account.freeSpins and reach the balance
 * only through forfeit, when the round ends or is replaced.
 */
#include "core/spin_engine.h"

#include "core/devserver_texts.h"

#include <cmath>

using nlohmann::json;

namespace {

// play sends this body with status 400.
json failure(const char* message)
{
    return {{"success", false}, {"message", message}};
}

json success(json data)
{
    return {{"success", true}, {"data", std::move(data)}};
}

// Free-spin replies pass the round's remaining spins, running total and bet. A paid spin passes a
// total of 0 and its own bet. The stray free-spin reply passes all zeros, which also keeps
// isJackpot false. With a bet of 800 and maxWinMultiple 1000, a win of 800000 or more is flagged.
json result(const SlotConfig& config, const Grid& grid, const SpinOutcome& outcome, int remaining,
            std::int64_t roundTotal, std::int64_t roundBet)
{
    return {
        {"grid", SpinEngine::gridJson(config, grid)},
        {"totalWin", outcome.totalWin},
        {"wins", SpinEngine::winsJson(config, outcome)},
        {"awardedFreeSpins", outcome.awardedFreeSpins},
        {"freeSpinsRemaining", remaining},
        {"freeSpinTotalWin", roundTotal},
        {"freeSpinBetAmount", roundBet},
        // A spin that reaches the cap on its pay (a forced grid can) is the jackpot.
        {"isJackpot", roundBet > 0 && outcome.totalWin >= roundBet * config.maxWinMultiple},
    };
}

} // namespace

// The coin is the outer loop, so the list runs 80, 160, 320, 480, 800, then 400, 800, and so on up
// to 50 x 80 x 10 = 40000. Some stakes appear twice (1 x 10 and 10 x 1 both give 800).
// isAllowedBet only tests membership, so the repeats make no difference.
std::vector<std::int64_t> SpinEngine::allowedBets()
{
    std::vector<std::int64_t> bets;
    for (int coin : {1, 5, 10, 20, 50}) {
        for (int multiplier : {1, 2, 4, 6, 10})
            bets.push_back(std::int64_t{coin} * 80 * multiplier);
    }
    return bets;
}

// Any JSON number counts, integer or floating, if its value equals a stake exactly. So 800 and
// 800.0 pass, while 800.5, "800" and true fail.
bool SpinEngine::isAllowedBet(const json& bet)
{
    if (!bet.is_number())
        return false;
    const double value = bet.get<double>();
    if (!std::isfinite(value))
        return false;
    for (std::int64_t allowed : allowedBets()) {
        if (value == static_cast<double>(allowed))
            return true;
    }
    return false;
}

// Reels come first, then rows, and each cell becomes its symbol's name. at() throws for an index
// outside config.symbols.
json SpinEngine::gridJson(const SlotConfig& config, const Grid& grid)
{
    json reels = json::array();
    for (const auto& reel : grid) {
        json column = json::array();
        for (int symbol : reel)
            column.push_back(config.symbols.at(symbol).name);
        reels.push_back(column);
    }
    return reels;
}

// Each cell is written as "reel-row", for example "2-3". A win with a negative symbol index is
// named "scatter".
json SpinEngine::winsJson(const SlotConfig& config, const SpinOutcome& outcome)
{
    json wins = json::array();
    for (const SpinWinLine& win : outcome.wins) {
        json positions = json::array();
        for (const auto& [reel, row] : win.cells)
            positions.push_back(std::to_string(reel) + "-" + std::to_string(row));
        wins.push_back({
            {"symbol", win.symbol >= 0 ? config.symbols.at(win.symbol).name : std::string("scatter")},
            {"positions", positions},
            {"winAmount", win.amount},
            {"wildMultiplier", win.wildMultiplier},
            {"isScatter", win.isScatter},
            {"matchCount", win.matchCount},
            {"ways", win.ways},
        });
    }
    return wins;
}

// Only wild cells whose multiplier is above 1 are listed, keyed "reel_row" (an underscore, unlike
// the dash in winsJson). play attaches this map to free-spin replies only.
json SpinEngine::multipliersJson(const SlotConfig& config, const Grid& grid,
                                 const CellMultipliers& multipliers)
{
    json map = json::object();
    for (int reel = 0; reel < static_cast<int>(grid.size()); ++reel) {
        for (int row = 0; row < static_cast<int>(grid[reel].size()); ++row) {
            if (SlotModel::isWild(config, grid[reel][row]) && multipliers[reel][row] > 1)
                map[std::to_string(reel) + "_" + std::to_string(row)] = multipliers[reel][row];
        }
    }
    return map;
}

// Needs exactly config.reels arrays, each of exactly config.rows known symbol names. Any mismatch
// returns nullopt rather than a partial grid; with a 5 x 4 config, a reel of 3 cells fails.
std::optional<Grid> SpinEngine::parseGrid(const SlotConfig& config, const json& value)
{
    if (!value.is_array() || static_cast<int>(value.size()) != config.reels)
        return std::nullopt;
    Grid grid;
    for (const json& reel : value) {
        if (!reel.is_array() || static_cast<int>(reel.size()) != config.rows)
            return std::nullopt;
        std::vector<int> column;
        for (const json& cell : reel) {
            if (!cell.is_string())
                return std::nullopt;
            const auto index = SlotModel::symbolIndex(config, cell.get<std::string>());
            if (!index)
                return std::nullopt;
            column.push_back(*index);
        }
        grid.push_back(column);
    }
    return grid;
}

// The stake is not added to totalBet here, because the paid spin that opened the round already
// counted it.
void SpinEngine::forfeit(Account& account)
{
    if (!account.freeSpins)
        return;
    account.points += static_cast<double>(account.freeSpins->totalWin);
    account.totalWin += static_cast<double>(account.freeSpins->totalWin);
    account.freeSpins.reset();
}

SpinEngine::Reply SpinEngine::play(Account& account, const QString& gameId, const SlotConfig& config,
                                   const json& request, SlotModel::Rng& rng,
                                   const std::optional<Grid>& forcedGrid)
{
    const auto flag = request.find("isFreeSpin");
    if (flag == request.end() || !flag->is_boolean())
        return {400, failure(DevTexts::kInvalidRequest)};
    // A round counts only for the same gameId with spins left. A round open on another game sends
    // this request down the paid path.
    const bool pending =
        account.freeSpins && account.freeSpins->gameId == gameId && account.freeSpins->remaining > 0;
    if (pending) {
        FreeSpinRound& round = *account.freeSpins;
        // A forced grid replaces only the draw. Multipliers for its wilds are still drawn at
        // random.
        const Grid grid = forcedGrid ? *forcedGrid : SlotModel::drawGrid(config, true, rng);
        const CellMultipliers multipliers = SlotModel::drawMultipliers(config, grid, rng);
        const SpinOutcome outcome = SlotModel::evaluate(config, grid, multipliers, round.bet, true);
        // A spin that uses one and retriggers adds to the rest: with 3 remaining and 5 awarded, 3
        // - 1 + 5 = 7.
        round.remaining = round.remaining - 1 + outcome.awardedFreeSpins;
        round.totalWin += outcome.totalWin;
        json data = result(config, grid, outcome, round.remaining, round.totalWin, round.bet);
        data["wildMultipliers"] = multipliersJson(config, grid, multipliers);
        // Free-spin wins are credited together when the round ends.
        if (round.remaining <= 0)
            forfeit(account);
        return {200, success(data)};
    }

    if (flag->get<bool>()) {
        // The client believes in free spins the server does not hold: a quiet losing spin ends its
        // free-spin mode, where an error would make it retry for ever.
        const Grid grid = SlotModel::losingGrid(config);
        const SpinOutcome none;
        return {200, success(result(config, grid, none, 0, 0, 0))};
    }

    const auto betIt = request.find("betAmount");
    if (betIt == request.end() || !isAllowedBet(*betIt))
        return {400, failure(DevTexts::kBadBet)};
    // The value matched one of the integral stakes, so the cast loses nothing.
    const auto bet = static_cast<std::int64_t>(betIt->get<double>());
    if (account.points < static_cast<double>(bet))
        return {400, failure(DevTexts::kNotEnoughPoints)};

    const Grid grid = forcedGrid ? *forcedGrid : SlotModel::drawGrid(config, false, rng);
    const SpinOutcome outcome =
        SlotModel::evaluate(config, grid, SlotModel::unitMultipliers(config), bet, false);
    // Only the net change is applied: a bet of 800 that wins 1200 raises points by 400.
    account.points += static_cast<double>(outcome.totalWin - bet);
    account.totalBet += static_cast<double>(bet);
    account.totalWin += static_cast<double>(outcome.totalWin);
    int remaining = 0;
    if (outcome.awardedFreeSpins > 0) {
        forfeit(account); // a round left open on another machine is settled first
        // The new round keeps this paid bet for all its spins and starts with a total of 0.
        account.freeSpins = FreeSpinRound{gameId, outcome.awardedFreeSpins, bet, 0};
        remaining = outcome.awardedFreeSpins;
    }
    return {200, success(result(config, grid, outcome, remaining, 0, bet))};
}
