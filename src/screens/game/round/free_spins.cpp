/*
 * Reads free-spin data from a spin's JSON reply and turns it into award counts, award-stage steps,
 * sound choices and the next FreeSpinState. followFreeSpinReply is the core: it starts from the
 * state after the reels landed and applies the reply's remaining count. It then flags entering or
 * leaving, updates the client's session sum and, on leaving, picks the summary total. The media
 * lookups pair two GameModel getters through eitherOf and resolve them with resolveGameMedia.
 */
#include "screens/game/round/free_spins.h"

#include "screens/game/round/style.h"
#include "screens/game/round/symbol_resolution.h"
#include "screens/game/round/texts.h"
#include "utils/json_read.h"

#include <algorithm>

namespace gameplay {

namespace {

// The first field when the game has it, else the second.
GameMediaGetter eitherOf(const QString& (GameModel::*first)() const,
                         const QString& (GameModel::*second)() const)
{
    // Both fields are read from the same game, so a game that has only its second field set is
    // chosen over the parent's first field.
    return [first, second](const GameModel& game) {
        return !(game.*first)().isEmpty() ? (game.*first)() : (game.*second)();
    };
}

int wholeFromText(const nlohmann::json& reply, std::string_view key)
{
    // When parsing yields no value, the count is 0.
    return json_read::parseWhole(json_read::textForm(json_read::member(reply, key))).value_or(0);
}

} // namespace

int awardCountForScatters(int scatterCount)
{
    // Five or more scatters share the top count, so the switch handles only 2 to 4.
    if (scatterCount >= 5) {
        return 20;
    }
    switch (scatterCount) {
    case 4:
        return 15;
    case 3:
        return 8;
    case 2:
        return 5;
    default:
        return 0;
    }
}

int awardCount(const nlohmann::json& reply, bool freeAfterLanding, int scatterCount)
{
    const int awarded = wholeFromText(reply, "awardedFreeSpins");
    // A nonzero award in the reply always wins. The scatter table fills in only during free spins,
    // with at least 2 scatters and an award of 0; for example, 3 scatters with no field give 8.
    if (freeAfterLanding && scatterCount >= 2 && awarded == 0) {
        return awardCountForScatters(scatterCount);
    }
    return awarded;
}

QString retriggerMessage(int count)
{
    return QString::number(count) + round_texts::kRetriggeredSuffix;
}

QString awardSoundUrl(const GameModel& game, const QList<GameModel>& games)
{
    return resolveGameMedia(game, games, eitherOf(&GameModel::scatterHitSoundUrl, &GameModel::coinSoundUrl));
}

QString awardOverlaySoundUrl(const GameModel& game, const QList<GameModel>& games)
{
    const QString pair = resolveGameMedia(
        game, games, eitherOf(&GameModel::scatterAnimSoundUrl, &GameModel::freeSpinStartSoundUrl));
    return !pair.isEmpty() ? pair : resolveGameMedia(game, games, &GameModel::winSoundUrl);
}

QString freeSpinMusicUrl(const GameModel& game, const QList<GameModel>& games)
{
    return resolveGameMedia(game, games, eitherOf(&GameModel::freeSpinBgmUrl, &GameModel::bgmUrl));
}

QList<AwardStep> awardStageSteps(bool retrigger)
{
    using K = AwardStep::Kind;
    // A retrigger skips the gong and the final wait, and shows its notice before the celebration
    // wait.
    if (retrigger) {
        return {{K::AwardSound},
                {K::RetriggerNotice},
                {K::Wait, round_style::kAwardCelebrationMs},
                {K::AwardOverlay}};
    }
    return {{K::Gong},
            {K::AwardSound},
            {K::Wait, round_style::kAwardCelebrationMs},
            {K::AwardOverlay},
            {K::Wait, round_style::kAfterNewAwardMs}};
}

FreeSpinCounts readFreeSpinCounts(const nlohmann::json& reply)
{
    return {json_read::real(reply, "freeSpinTotalWin", 0.0), wholeFromText(reply, "freeSpinsRemaining")};
}

FreeSpinFollow followFreeSpinReply(const FreeSpinState& afterLanding, const nlohmann::json& reply, bool shown,
                                   bool freeAtStart, double totalWin, double currentBet)
{
    const FreeSpinCounts counts = readFreeSpinCounts(reply);
    // The copy keeps the landing state's remaining count, bet and totals unless the steps below
    // replace them.
    FreeSpinFollow follow{afterLanding};
    FreeSpinState& state = follow.state;
    // When the screen is not shown, the mode stays as it was after landing, so this reply reports
    // no change.
    if (shown) {
        state.remaining = counts.remaining;
        state.mode = counts.remaining > 0;
    }
    if (!afterLanding.mode && state.mode) {
        follow.change = FreeSpinChange::Entering;
        state.sessionWin = 0.0;
        // The bet is fixed only on entering; later replies keep it.
        state.betAmount = json_read::real(reply, "freeSpinBetAmount", currentBet);
    } else if (afterLanding.mode && !state.mode) {
        follow.change = FreeSpinChange::Leaving;
    }
    // This runs after the reset on entering, so the spin that enters free spins adds its win only
    // if it began in them.
    if (freeAtStart && totalWin > 0) {
        state.sessionWin += totalWin;
    }
    if (follow.change == FreeSpinChange::Leaving) {
        // For example, a session sum of 120, a previous total of 150 and a reply total of 0 give
        // 150.
        follow.summaryTotal = std::max({state.sessionWin, afterLanding.totalWin, counts.replyTotal});
    }
    return follow;
}

FreeSpinState afterSummary(FreeSpinState state)
{
    // Mode, remaining count and bet pass through unchanged.
    state.sessionWin = 0.0;
    state.totalWin = 0.0;
    return state;
}

} // namespace gameplay
