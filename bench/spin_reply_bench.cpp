// The client's own work on a spin reply, from the parsed reply to the first landing step (reply
// checks, symbol resolution and completion into the target grid, win records, landing schedule),
// against the bare JSON parse of the same reply. The game and the reply are the development
// backend's: its first demo game and the free spin with the most wins among the first seeds, so
// every step has work to do. Each figure is the median of many rounds in this process; five runs,
// the parse and the client's work interleaved, give their min / median / max.
//   build/bench/spin_reply_bench [rounds]

#include "bench_stats.h"
#include "core/demo_catalog.h"
#include "core/slot_model.h"
#include "core/spin_engine.h"
#include "models/game_model.h"
#include "screens/game/round/reel_landing.h"
#include "screens/game/round/spin_reply.h"
#include "screens/game/round/symbol_enrichment_cache.h"
#include "screens/game/round/symbol_resolution.h"
#include "screens/game/round/win_records.h"
#include "utils/json_read.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kDefaultRounds = 2000;
constexpr int kSeedsTried = 300;
constexpr std::int64_t kBet = 800;
constexpr double kTargetMs = 1.0;
constexpr double kTargetRatio = 5.0;
constexpr int kRuns = 5;

struct Fixture {
    QList<GameModel> games;
    GameModel game;
    QByteArray body;
    std::size_t wins = 0;
};

Fixture demoFixture()
{
    const DemoCatalog catalog;
    const nlohmann::json data = catalog.assetsData(
        QStringLiteral("http://127.0.0.1:8787/media"), [](const QString&) { return false; }, false);
    QList<GameModel> games;
    for (const nlohmann::json& entry : data.at("games")) {
        if (std::optional<GameModel> model = GameModel::fromJson(entry)) {
            games.append(*model);
        }
    }
    const GameModel game = games.at(0);
    const SlotConfig& config = *catalog.configFor(game.id());

    nlohmann::json best;
    std::size_t bestWins = 0;
    for (int seed = 1; seed <= kSeedsTried; ++seed) {
        SlotModel::Rng rng(seed);
        const Grid grid = SlotModel::drawGrid(config, true, rng);
        const CellMultipliers multipliers = SlotModel::drawMultipliers(config, grid, rng);
        const SpinOutcome outcome = SlotModel::evaluate(config, grid, multipliers, kBet, true);
        if (outcome.wins.size() > bestWins) {
            bestWins = outcome.wins.size();
            best = {{"grid", SpinEngine::gridJson(config, grid)},
                    {"totalWin", outcome.totalWin},
                    {"wins", SpinEngine::winsJson(config, outcome)},
                    {"wildMultipliers", SpinEngine::multipliersJson(config, grid, multipliers)},
                    {"awardedFreeSpins", outcome.awardedFreeSpins},
                    {"freeSpinsRemaining", 7},
                    {"freeSpinTotalWin", outcome.totalWin},
                    {"freeSpinBetAmount", kBet},
                    {"isJackpot", false}};
        }
    }
    const nlohmann::json reply = {{"success", true}, {"data", best}};
    return {games, game, QByteArray::fromStdString(reply.dump()), bestWins};
}

// What the screen keeps for its game: the completed-symbol cache and the reply-cell resolver.
struct ScreenCaches {
    explicit ScreenCaches(const Fixture& fixture)
        : game(fixture.game), effective(gameplay::effectiveGameSymbols(fixture.game, fixture.games))
    {
    }
    Q_DISABLE_COPY_MOVE(ScreenCaches)

    void buildResolver()
    {
        cells.emplace(effective, [this](const SymbolEntry& symbol) { return complete(symbol); });
    }
    SymbolEntry complete(const SymbolEntry& symbol)
    {
        return enrichment.enrichSymbolForCell(symbol, effective, game.rawConfig());
    }

    const GameModel& game;
    SymbolList effective;
    gameplay::SymbolEnrichmentCache enrichment;
    std::optional<gameplay::ReplyCellResolver> cells;
};

// What the round does between the reply's arrival and its first landing step.
std::size_t clientWork(nlohmann::json data, const Fixture& fixture, ScreenCaches& screen)
{
    const gameplay::GridShape shape = gameplay::gridShape(fixture.game);
    gameplay::SpinReplyCheck check = gameplay::validateSpinReply(std::move(data), shape);
    if (!check.reply) {
        std::fprintf(stderr, "reply refused: %s\n", qPrintable(check.error));
        std::exit(2);
    }
    if (!screen.cells->serves(gameplay::effectiveGameSymbols(fixture.game, fixture.games))) {
        std::fprintf(stderr, "the resolver no longer serves the game\n");
        std::exit(2);
    }
    const gameplay::ReelGrid target = gameplay::buildTargetGrid(check.reply->grid(), shape, *screen.cells);
    const QList<gameplay::WinRecord> records =
        gameplay::buildWinList(*json_read::member(check.reply->data, "wins"), check.reply->totalWin, shape);
    const QList<gameplay::ColumnLanding> landing = gameplay::planLanding(target, shape, true, true);
    return std::size_t(target.size()) + std::size_t(records.size()) + std::size_t(landing.size());
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : kDefaultRounds;
    const Fixture fixture = demoFixture();
    const std::string body = fixture.body.toStdString();

    nlohmann::json parsed = *json_read::parse(body);
    const nlohmann::json data = parsed.at("data");
    nlohmann::json copy;
    std::size_t sink = 0;
    // A screen's first reply. The screen builds and warms up the resolver when it opens, and its
    // initial fill leaves completed symbols in the cache; at worst, both are built at the reply.
    std::unique_ptr<ScreenCaches> fresh;
    const auto firstReply = [&](bool prepared) {
        return bench::medianMs(
            rounds,
            [&] {
                copy = data;
                fresh = std::make_unique<ScreenCaches>(fixture);
                if (prepared) {
                    for (const SymbolEntry& symbol : fresh->effective) {
                        fresh->complete(symbol);
                    }
                    fresh->buildResolver();
                    fresh->cells->warmUp();
                }
            },
            [&] {
                if (!fresh->cells) {
                    fresh->buildResolver();
                }
                sink += clientWork(std::move(copy), fixture, *fresh);
            });
    };
    ScreenCaches screen(fixture);
    screen.buildResolver();
    std::vector<double> parse, later, first, worst, laterRatio, firstRatio, worstRatio;
    for (int run = 0; run < kRuns; ++run) {
        parse.push_back(bench::medianMs(rounds, [] {}, [&] { parsed = *json_read::parse(body); }));
        first.push_back(firstReply(true));
        worst.push_back(firstReply(false));
        later.push_back(bench::medianMs(
            rounds, [&] { copy = data; }, [&] { sink += clientWork(std::move(copy), fixture, screen); }));
        laterRatio.push_back(later.back() / parse.back());
        firstRatio.push_back(first.back() / parse.back());
        worstRatio.push_back(worst.back() / parse.back());
    }

    std::printf("spin reply of %lld bytes, %zu wins, %d rounds, %d runs\n", static_cast<long long>(body.size()),
                fixture.wins, rounds, kRuns);
    bench::printSpread("bare JSON parse", parse, "ms");
    bench::printSpread("every later reply", later, "ms");
    bench::printSpread("  against the parse", laterRatio, "x");
    bench::printSpread("a screen's first reply", first, "ms");
    bench::printSpread("  against the parse (target <= 5)", firstRatio, "x");
    bench::printSpread("first reply with nothing prepared", worst, "ms");
    bench::printSpread("  against the parse", worstRatio, "x");
    const double firstMs = bench::spreadOf(first).median;
    const bool met = firstMs < kTargetMs && bench::spreadOf(firstRatio).median <= kTargetRatio;
    std::printf("target (under %.1f ms and within %.0fx of the parse): %s\n", kTargetMs, kTargetRatio,
                met ? "met" : "missed");
    return sink > 0 ? 0 : 1;
}
