#pragma once

#include "models/game_model.h"

#include <QList>
#include <QString>

#include <optional>

// The big-win and free-spin summary overlays: which animation a win earns (big, mega or super by
// its ratio to the bet), the bet it is judged against, the sound each plays, and the count-up of
// the amount with its timing.
namespace gameplay {

struct BigWinChoice {
    QString url;
    double scale = 1.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    // round_texts::kBigWin, kMegaWin or kSuperWin.
    QString type;
    bool operator==(const BigWinChoice&) const = default;
};

// The game's own three animations, resolved to addresses with fixUrl.
struct BigWinAnimations {
    QString superUrl;
    QString megaUrl;
    QString bigUrl;
};
BigWinAnimations bigWinAnimations(const GameModel& game);

// First rule that holds: above 10x the bet with a mega animation, mega; from 10x with a super
// animation, super; from 5x with a big animation, big; else none. So super wins only at exactly
// 10x when the game has a mega animation.
std::optional<BigWinChoice> resolveBigWinAnim(double win, double bet, const GameModel& game);
std::optional<BigWinChoice> resolveBigWinAnim(double win, double bet, const GameModel& game,
                                              const BigWinAnimations& animations);
// A jackpot without an earned animation forces the first of super, mega and big that the game
// has, with that tier's percent scales divided by 100 as they are; none when it has none.
std::optional<BigWinChoice> forcedJackpotAnim(const GameModel& game);
// The type of a forced animation: super or mega when it is that animation, else big.
QString forcedAnimType(const QString& url, const BigWinAnimations& animations);

// The bet a win is judged against: in a round that began in free spins, their bet when it is
// known (above 0); otherwise the bet shown now.
double tierBet(bool freeAtStart, double freeSpinBetAmount, double currentBet);

// A tier's percent value as a factor; below 1 gives 1.0.
double percentScale(int percent);

// The count-up: the game's animation duration (2500 below 1) plus an extra by the amount, in
// kCountUpTickMs steps.
int countUpDurationMs(int animDuration, double amount);
int countUpSteps(int durationMs);
struct CountUpTick {
    double shown = 0.0;
    bool finished = false;
    // Redraw only on every third step and on the last.
    bool redraw = false;
    bool operator==(const CountUpTick&) const = default;
};
// The amount shown at step (1 for the first tick) of steps counting up to total. A total of 0 or
// below counts nothing: the first tick ends the count.
CountUpTick countUpTick(double total, int steps, int step);

// The overlays' sounds, each resolved game then parent: the tier's sound, else the big-win sound
// (super and mega), else the win sound; the summary's sound, else the big-win, else the win
// sound of the game, then the same chain of the parent.
QString bigWinSoundUrl(const QString& type, const GameModel& game, const QList<GameModel>& games);
QString freeSpinSummarySoundUrl(const GameModel& game, const QList<GameModel>& games);

// From the overlay's start to its fade-out, without the fade itself.
int bigWinOverlayMs(int countUpMs);
int summaryOverlayMs(int countUpMs);

} // namespace gameplay
