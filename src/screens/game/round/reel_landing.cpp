/*
 * Plans how the reels stop on the backend's grid and which sounds go with the stop. planLanding
 * walks the target grid column by column, carrying a running scatter count that decides when
 * suspense and the gong begin. tickWaitTarget turns a column's scroll rows into a tick count to
 * wait for, measured against the counts that shuffleReels keeps. The sound helpers try the game,
 * the reply, the parent game or other media fields in turn, and give empty text when none has an
 * address.
 */
#include "screens/game/round/reel_landing.h"

#include "screens/game/round/style.h"
#include "screens/game/round/symbol_resolution.h"
#include "screens/game/round/texts.h"
#include "utils/json_read.h"

#include <algorithm>

namespace gameplay {

namespace {

constexpr int kHighestLandingSound = 5;

QString gameOrReplyThenParent(const GameModel& game, const QList<GameModel>& games,
                              const nlohmann::json& reply, const GameMediaGetter& field,
                              std::string_view replyKey)
{
    // The game's own field comes first. The reply's key is read only when that is empty, and the
    // parent only when both are.
    if (QString own = field(game); !own.isEmpty()) {
        return own;
    }
    if (QString fromReply = json_read::text(reply, replyKey); !fromReply.isEmpty()) {
        return fromReply;
    }
    const GameModel* parent = parentGameModel(game, games);
    return parent ? field(*parent) : QString();
}

} // namespace

int tickWaitTarget(const QList<int>& reelTickCounts, int column, int scrollRows)
{
    // A column with no tick count starts from 0. With 12 ticks so far and 8 scroll rows, the
    // column waits for tick 20.
    return reelTickCounts.value(column, 0) + scrollRows;
}

bool isScatterCell(const SymbolCell& cell)
{
    return cell && isScatterSymbol(*cell);
}

int gongScatterCount(bool freeAtStart)
{
    // In free spins the gong starts one scatter earlier.
    return freeAtStart ? 2 : 3;
}

QList<ColumnLanding> planLanding(const ReelGrid& target, const GridShape& shape, bool fastLanding,
                                 bool freeAtStart)
{
    QList<ColumnLanding> plan;
    bool suspense = false;
    bool gong = false;
    int scatterCount = 0;
    for (int c = 0; c < shape.reels; ++c) {
        ColumnLanding step;
        step.column = c;
        // The first column keeps ColumnLanding's default gap. Later columns use the suspense gap
        // once an earlier column has started suspense.
        if (c > 0) {
            step.gapMs = suspense
                             ? (fastLanding ? round_style::kFastSuspenseLandingGapMs
                                            : round_style::kSuspenseLandingGapMs)
                             : (fastLanding ? round_style::kFastLandingGapMs : round_style::kLandingGapMs);
        }
        // Suspense is set only after a column is examined, so the column that starts it still
        // lands with the normal scroll and brake; only the columns after it change.
        step.scrollRows = shape.rows * (suspense ? round_style::kSuspenseScrollRowsFactor
                                                 : round_style::kLandingScrollRowsFactor);
        // The turbo starts together with the suspense and skips the brake.
        step.brakeMs =
            suspense ? 0 : (fastLanding ? round_style::kFastLandingBrakeMs : round_style::kLandingBrakeMs);
        if (c < target.size()) {
            const ReelColumn& column = target.at(c);
            // Only rows inside both the shape and the column are checked, so a short or missing
            // column adds fewer or no scatters.
            for (int r = 0; r < shape.rows && r < column.size(); ++r) {
                if (isScatterCell(column.at(r))) {
                    ++step.scatters;
                    // Ordinals run across the whole grid: one scatter in column 0 and two in
                    // column 2 give ordinals [1] and [2, 3].
                    step.scatterOrdinals.append(scatterCount + step.scatters);
                }
            }
        }
        scatterCount += step.scatters;
        // Suspense needs two scatters by a column other than the last, since nothing lands after
        // the last one, and it starts only once.
        if (scatterCount >= 2 && c != shape.reels - 1 && !suspense) {
            step.startsSuspense = true;
            suspense = true;
        }
        // The gong starts once, on the column where the running count first reaches the threshold,
        // which may be the last column.
        if (scatterCount >= gongScatterCount(freeAtStart) && !gong) {
            step.startsGong = true;
            gong = true;
        }
        plan.append(step);
    }
    return plan;
}

QString resolveScatterLandingSound(int ordinal, const SymbolList& gameSymbols, const QString& fallback)
{
    // Ordinals above 5 use the fifth sound's search, and ordinals below 1 use the first.
    const int n = std::clamp(ordinal, 1, kHighestLandingSound);
    const auto scatter =
        std::find_if(gameSymbols.cbegin(), gameSymbols.cend(),
                     [](const SymbolEntry& symbol) { return symbol.is_object() && isScatterSymbol(symbol); });
    if (scatter == gameSymbols.cend()) {
        return fallback;
    }
    // The search goes downward from the ordinal and looks only at the first scatter symbol in game
    // order. For ordinal 7, with landingSound5Url and landingSound4Url empty and landingSound3Url
    // set, the third sound is used.
    for (int k = n; k >= 1; --k) {
        const std::string key = "landingSound" + std::to_string(k) + "Url";
        if (QString url = json_read::trimmedText(json_read::member(*scatter, key)); !url.isEmpty()) {
            return url;
        }
    }
    return fallback;
}

QString scatterHitSoundUrl(const QString& url, const GameModel& game, const QList<GameModel>& games)
{
    if (!url.isEmpty()) {
        return url;
    }
    // Four game fields are tried in this order, each through resolveGameMedia, and the first
    // non-empty result wins.
    for (const GameMediaGetter& field :
         {GameMediaGetter(&GameModel::scatterHitSoundUrl), GameMediaGetter(&GameModel::coinSoundUrl),
          GameMediaGetter(&GameModel::winSoundUrl), GameMediaGetter(&GameModel::reelStopUrl)}) {
        if (QString found = resolveGameMedia(game, games, field); !found.isEmpty()) {
            return found;
        }
    }
    return {};
}

QString scatterLandingFallback(const GameModel& game, const QList<GameModel>& games,
                               const nlohmann::json& reply)
{
    return gameOrReplyThenParent(game, games, reply, &GameModel::scatterHitSoundUrl, "scatterHitSoundUrl");
}

QString scatterSuspenseSound(const GameModel& game, const QList<GameModel>& games,
                             const nlohmann::json& reply)
{
    return gameOrReplyThenParent(game, games, reply, &GameModel::scatterSuspenseSoundUrl,
                                 "scatterSuspenseSoundUrl");
}

QString suspenseLoopUrl(const QString& suspenseSound, const GameModel& game, const QList<GameModel>& games)
{
    // Without a suspense sound, the loop falls back to the game's background music.
    return !suspenseSound.isEmpty() ? suspenseSound : resolveGameMedia(game, games, &GameModel::bgmUrl);
}

QString tickWaitTimeoutLine(int column, int target, int got)
{
    // The line gives the timeout text and the column, then the target and the count reached, each
    // after its own label.
    return round_texts::kTickWaitTimeoutLog + QString::number(column) + round_texts::kTickWaitTarget +
           QString::number(target) + round_texts::kTickWaitGot + QString::number(got);
}

} // namespace gameplay
