/*
 * Picks the overlay a win earns and times its count-up. A win is compared with the bet from
 * tierBet, and each tier is turned into a BigWinChoice with that tier's scales. countUpDurationMs,
 * countUpSteps and countUpTick then drive the amount shown on each tick, and the overlay lengths
 * add fixed start and hold times from round_style. Sounds fall back through a chain of GameModel
 * getters, each resolved by resolveGameMedia.
 */
#include "screens/game/round/big_win.h"

#include "screens/game/round/media_urls.h"
#include "screens/game/round/style.h"
#include "screens/game/round/symbol_resolution.h"
#include "screens/game/round/texts.h"

#include <array>
#include <cmath>

namespace gameplay {

namespace {

constexpr double kMegaRatio = 10.0;
constexpr double kSuperRatio = 10.0;
constexpr double kBigRatio = 5.0;

struct ExtraRow {
    double amountAtLeast;
    int extraMs;
};
// Rows run from the largest threshold down, so the first match gives the biggest extra; an amount
// of 7500 skips 50000, 20000 and 10000, matches 5000 and adds 2000 ms.
constexpr std::array<ExtraRow, 5> kCountUpExtras = {{
    {50000, 6000},
    {20000, 4500},
    {10000, 3000},
    {5000, 2000},
    {1000, 1000},
}};

// Earned animations go through percentScale, so a percent below 1 becomes a factor of 1.0.
BigWinChoice choice(const QString& url, int scale, int scaleX, int scaleY, const QString& type)
{
    return {url, percentScale(scale), percentScale(scaleX), percentScale(scaleY), type};
}

// Forced animations divide the raw percent, so a percent of 0 gives a scale of 0.0 rather than
// 1.0.
BigWinChoice forced(const QString& url, int scale, int scaleX, int scaleY, const QString& type)
{
    return {url, scale / 100.0, scaleX / 100.0, scaleY / 100.0, type};
}

} // namespace

BigWinAnimations bigWinAnimations(const GameModel& game)
{
    return {fixUrl(game.superWinAnimUrl()), fixUrl(game.megaWinAnimUrl()), fixUrl(game.bigWinAnimUrl())};
}

double percentScale(int percent)
{
    return percent < 1 ? 1.0 : percent / 100.0;
}

std::optional<BigWinChoice> resolveBigWinAnim(double win, double bet, const GameModel& game)
{
    return resolveBigWinAnim(win, bet, game, bigWinAnimations(game));
}

std::optional<BigWinChoice> resolveBigWinAnim(double win, double bet, const GameModel& game,
                                              const BigWinAnimations& animations)
{
    // With a bet of 10, a win of 100 fails this strict test (100 > 100 is false) but passes the
    // super test when the game has a super URL; a win of 101 with a mega URL gives mega.
    if (win > kMegaRatio * bet && !animations.megaUrl.isEmpty()) {
        return choice(animations.megaUrl, game.megaWinAnimScale(), game.megaWinAnimScaleX(),
                      game.megaWinAnimScaleY(), round_texts::kMegaWin);
    }
    if (win >= kSuperRatio * bet && !animations.superUrl.isEmpty()) {
        return choice(animations.superUrl, game.superWinAnimScale(), game.superWinAnimScaleX(),
                      game.superWinAnimScaleY(), round_texts::kSuperWin);
    }
    if (win >= kBigRatio * bet && !animations.bigUrl.isEmpty()) {
        return choice(animations.bigUrl, game.bigWinAnimScale(), game.bigWinAnimScaleX(),
                      game.bigWinAnimScaleY(), round_texts::kBigWin);
    }
    return std::nullopt;
}

QString forcedAnimType(const QString& url, const BigWinAnimations& animations)
{
    // Super is compared first, so a URL shared by super and mega is typed as super.
    if (url == animations.superUrl) {
        return round_texts::kSuperWin;
    }
    if (url == animations.megaUrl) {
        return round_texts::kMegaWin;
    }
    return round_texts::kBigWin;
}

std::optional<BigWinChoice> forcedJackpotAnim(const GameModel& game)
{
    const BigWinAnimations animations = bigWinAnimations(game);
    if (!animations.superUrl.isEmpty()) {
        return forced(animations.superUrl, game.superWinAnimScale(), game.superWinAnimScaleX(),
                      game.superWinAnimScaleY(), forcedAnimType(animations.superUrl, animations));
    }
    if (!animations.megaUrl.isEmpty()) {
        return forced(animations.megaUrl, game.megaWinAnimScale(), game.megaWinAnimScaleX(),
                      game.megaWinAnimScaleY(), forcedAnimType(animations.megaUrl, animations));
    }
    if (!animations.bigUrl.isEmpty()) {
        return forced(animations.bigUrl, game.bigWinAnimScale(), game.bigWinAnimScaleX(),
                      game.bigWinAnimScaleY(), forcedAnimType(animations.bigUrl, animations));
    }
    return std::nullopt;
}

double tierBet(bool freeAtStart, double freeSpinBetAmount, double currentBet)
{
    return freeAtStart && freeSpinBetAmount > 0 ? freeSpinBetAmount : currentBet;
}

int countUpDurationMs(int animDuration, double amount)
{
    // An animDuration of 0 or below falls back to the style default before the amount's extra is
    // added.
    const int base = animDuration < 1 ? round_style::kDefaultCountUpMs : animDuration;
    for (const ExtraRow& row : kCountUpExtras) {
        if (amount >= row.amountAtLeast) {
            return base + row.extraMs;
        }
    }
    return base;
}

int countUpSteps(int durationMs)
{
    // Integer division drops any remainder, so the ticks may end a little before durationMs; a
    // duration shorter than one tick gives 0 steps.
    return durationMs / round_style::kCountUpTickMs;
}

CountUpTick countUpTick(double total, int steps, int step)
{
    // With no steps or no positive total the increment stays 0, which avoids dividing by zero; the
    // step test below then ends the count.
    const double increment = total > 0 && steps > 0 ? total / steps : 0.0;
    const double shown = increment * step;
    // The finished tick carries total itself rather than an accumulated sum. For example, with
    // total 90 and 3 steps, step 1 shows 30 and step 3 returns 90, finished and redrawn.
    if (shown >= total || step >= steps) {
        return {total, true, true};
    }
    return {shown, false, step % round_style::kCountUpRedrawEvery == 0};
}

QString bigWinSoundUrl(const QString& type, const GameModel& game, const QList<GameModel>& games)
{
    // Each getter in the chain is resolved on its own, game then parent, so a parent's tier sound
    // is chosen before the game's own big-win sound.
    QList<GameMediaGetter> chain;
    if (type == round_texts::kSuperWin) {
        chain.append(&GameModel::superWinSoundUrl);
    } else if (type == round_texts::kMegaWin) {
        chain.append(&GameModel::megaWinSoundUrl);
    }
    chain.append(&GameModel::bigWinSoundUrl);
    chain.append(&GameModel::winSoundUrl);
    for (const GameMediaGetter& field : chain) {
        if (QString url = resolveGameMedia(game, games, field); !url.isEmpty()) {
            return url;
        }
    }
    return {};
}

QString freeSpinSummarySoundUrl(const GameModel& game, const QList<GameModel>& games)
{
    // Here the whole fallback runs inside one getter, so all three of the game's sounds are tried
    // before any of the parent's, unlike in bigWinSoundUrl.
    return resolveGameMedia(game, games, [](const GameModel& g) {
        for (const QString* url : {&g.freeSpinSummarySoundUrl(), &g.bigWinSoundUrl(), &g.winSoundUrl()}) {
            if (!url->isEmpty()) {
                return *url;
            }
        }
        return QString();
    });
}

int bigWinOverlayMs(int countUpMs)
{
    return round_style::kBigWinCountStartMs + countUpMs + round_style::kBigWinHoldMs;
}

int summaryOverlayMs(int countUpMs)
{
    return round_style::kSummaryCountStartMs + countUpMs + round_style::kSummaryHoldMs;
}

} // namespace gameplay
