#pragma once

#include "models/game_model.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

// Free spins as the replies decide them: the award a spin presents, the award stage's steps,
// entering and leaving the mode by the reply's remaining count, the client's sum of the session's
// wins and the total the summary shows.
namespace gameplay {

// The free spins a reply presents: its "awardedFreeSpins", or, during free spins when it names
// none, the count for the scatters landed (2: 5, 3: 8, 4: 15, 5 or more: 20).
int awardCount(const nlohmann::json& reply, bool freeAfterLanding, int scatterCount);
int awardCountForScatters(int scatterCount);
// "5 FREE SPINS RETRIGGERED!"
QString retriggerMessage(int count);

// The award stage, before the overlay's own steps.
struct AwardStep {
    enum class Kind {
        Gong,            // the scatter celebration, redrawn when shown
        AwardSound,      // scatter-hit sound, else coin sound
        RetriggerNotice, // status line, remaining count raised by the award, celebration
        Wait,            // holdMs, then a session check
        AwardOverlay,    // the overlay, as long as it lasts, then a session check
    };
    Kind kind;
    int holdMs = 0;
    bool operator==(const AwardStep&) const = default;
};
QList<AwardStep> awardStageSteps(bool retrigger);

// The sounds and music of free spins. Each pair is asked of the game, and of the parent game when
// the game gives neither: the award stage's sound (scatter hit, else coin), the award overlay's
// (scatter animation, else free-spin start; else the win sound) and the free-spin music (its own,
// else the game's music).
QString awardSoundUrl(const GameModel& game, const QList<GameModel>& games);
QString awardOverlaySoundUrl(const GameModel& game, const QList<GameModel>& games);
QString freeSpinMusicUrl(const GameModel& game, const QList<GameModel>& games);

// What the free spins hold between spins.
struct FreeSpinState {
    bool mode = false;
    int remaining = 0;
    // The backend's total of the session (the previous reply's until the credit step).
    double totalWin = 0.0;
    // The client's sum of the session's wins.
    double sessionWin = 0.0;
    double betAmount = 0.0;
    bool operator==(const FreeSpinState&) const = default;
};

// The reply's "freeSpinTotalWin" (real) and "freeSpinsRemaining" (integer text), 0 when absent.
struct FreeSpinCounts {
    double replyTotal = 0.0;
    int remaining = 0;
};
FreeSpinCounts readFreeSpinCounts(const nlohmann::json& reply);

enum class FreeSpinChange {
    None,
    Entering,
    Leaving,
};

struct FreeSpinFollow {
    FreeSpinState state;
    FreeSpinChange change = FreeSpinChange::None;
    // What the summary shows when leaving: the largest of the session sum (with this spin's win),
    // the previous reply's total and this reply's.
    double summaryTotal = 0.0;
};

// The mode follows the reply's remaining count (only while the screen is shown, as the change is
// a redraw). Entering resets the session sum and fixes the bet: the reply's "freeSpinBetAmount",
// else currentBet. A spin that began in free spins adds its win to the session sum.
FreeSpinFollow followFreeSpinReply(const FreeSpinState& afterLanding, const nlohmann::json& reply, bool shown,
                                   bool freeAtStart, double totalWin, double currentBet);

// After the summary: the session's sums go back to 0.
FreeSpinState afterSummary(FreeSpinState state);

} // namespace gameplay
