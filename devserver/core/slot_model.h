#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// The slot mathematics of the development backend: weighted reels, wilds that substitute (and carry
// multipliers in free spins), scatters that pay anywhere and award free spins, and "ways" wins
// counted from the leftmost reel. Everything here is a pure function of its inputs and a random
// source, so the return to player can be measured by simulation without any server.

enum class SymbolKind { Normal, Wild, Scatter };

struct SymbolDef {
    std::string name;
    SymbolKind kind = SymbolKind::Normal;
    // pays[n]: for n matching reels, in units of (bet / 80) per way.
    std::array<int, 8> pays{};
    // Relative weight of the symbol in one cell of each reel, in the base game and in free spins.
    std::vector<int> baseWeights;
    std::vector<int> freeWeights;
};

struct SlotConfig {
    int reels = 5;
    int rows = 4;
    std::vector<SymbolDef> symbols;
    // Multipliers a wild cell carries in free spins, with their weights.
    std::vector<std::pair<int, int>> wildMultiplierWeights;
    // Scatter count -> free spins awarded; the largest key not above the count applies.
    std::map<int, int> baseAwards;
    std::map<int, int> freeAwards;
    // Scatter count -> pay as a multiple of the whole bet; the largest key not above the count.
    std::map<int, int> scatterPays;
    int minMatch = 3;
    // A single spin never pays more than this multiple of its bet.
    int maxWinMultiple = 1000;
};

using Grid = std::vector<std::vector<int>>;            // [reel][row] -> symbol index
using CellMultipliers = std::vector<std::vector<int>>; // [reel][row] -> multiplier, 1 when none

struct SpinWinLine {
    int symbol = -1;
    int matchCount = 0;
    std::int64_t ways = 1;
    int wildMultiplier = 1;
    std::int64_t amount = 0;
    bool isScatter = false;
    std::vector<std::pair<int, int>> cells; // (reel, row)
};

struct SpinOutcome {
    std::vector<SpinWinLine> wins;
    std::int64_t totalWin = 0;
    int scatterCount = 0;
    int awardedFreeSpins = 0;
};

struct RtpReport {
    std::int64_t paidSpins = 0;
    std::int64_t freeSpins = 0;
    double totalBet = 0;
    double totalWin = 0;
    std::int64_t freeRounds = 0;
    std::int64_t bigWins = 0;         // spins or rounds paying at least 5 x bet
    std::int64_t multiplierSpins = 0; // free spins whose wins used a wild multiplier
    double rtp() const { return totalBet > 0 ? totalWin / totalBet : 0; }
};

class SlotModel final {
public:
    using Rng = std::mt19937_64;

    // The demo hall's paytable for a grid of the given shape.
    static SlotConfig standardConfig(int reels = 5, int rows = 4);

    static std::optional<int> symbolIndex(const SlotConfig& config, std::string_view name);
    static bool isWild(const SlotConfig& config, int symbol);
    static bool isScatter(const SlotConfig& config, int symbol);

    static Grid drawGrid(const SlotConfig& config, bool freeSpin, Rng& rng);
    // Free spins only: a multiplier for every wild cell, 1 elsewhere.
    static CellMultipliers drawMultipliers(const SlotConfig& config, const Grid& grid, Rng& rng);
    static CellMultipliers unitMultipliers(const SlotConfig& config);
    // A grid that pays nothing and holds no scatter, for closing a client's stray free-spin mode.
    static Grid losingGrid(const SlotConfig& config);

    static SpinOutcome evaluate(const SlotConfig& config, const Grid& grid,
                                const CellMultipliers& multipliers, std::int64_t bet, bool freeSpin);
    static int awardFor(const SlotConfig& config, int scatterCount, bool freeSpin);

    // Plays paidSpins paid spins (and every free-spin round they award) at one bet.
    static RtpReport simulate(const SlotConfig& config, std::int64_t paidSpins, std::uint64_t seed);
};
