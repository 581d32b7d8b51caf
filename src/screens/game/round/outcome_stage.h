#pragma once

#include "models/game_model.h"
#include "screens/game/round/spin_reply.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The outcome of a landed spin, in its fixed order: the steps with their holds and session
// checks (as data the round runs), the choice between a plain and a big win, the holds that
// depend on the round, and the credit of the win.
namespace gameplay {

enum class OutcomeStep {
    AwardCount = 1,
    WinList,
    AwardStage,
    FreeSpinCounts,
    ShowWin,
    FollowFreeSpinCount,
    EnterOrLeaveFreeSpins,
    SessionWin,
    SummaryTotal,
    DefaultWinText,
    WinSoundsAndMultipliers,
    StatusRedraw,
    StartWinCycle,
    BigWinChoice,
    MultiplierPops,
    WinPresentation,
    Credit,
    FreeSpinSummary,
    RefreshUser,
    ResetFailureCount,
    HandOff,
    EndSteps,
};

// How long a step holds the round.
enum class OutcomeHold {
    None,
    Fixed,           // holdMs
    AwardStage,      // the award stage's own waits and overlay
    WinPresentation, // none for a loss, the plain-win hold, or the big-win overlay then 200 ms
    SummaryOverlay,  // as long as the summary overlay
};

struct OutcomeStepPlan {
    OutcomeStep step;
    OutcomeHold hold = OutcomeHold::None;
    int holdMs = 0;
    // After the hold, a round no longer current ends here (its end steps still run).
    bool sessionCheck = false;
};
// The 22 steps in their order; their numbers are the enum's values.
const QList<OutcomeStepPlan>& outcomeSteps();

// Multiplier pops pending: a free spin that wins with some reply multiplier above 1. The win
// amount is then shown only after the pops.
bool popPending(bool freeAtStart, const CellMultipliers& replyMultipliers, double totalWin);
// "isJackpot" true or "true".
bool isJackpot(const nlohmann::json& reply);
// A big win needs an earned animation or a jackpot, and no free spins awarded in the same spin.
bool isBigWin(bool hasBigWinChoice, bool jackpot, int awardCount);

enum class WinCase {
    Loss,
    PlainWin,
    BigWin,
};
WinCase winCase(double totalWin, bool bigWin);
// The status line after a losing spin.
QString losingStatus(bool freeSpinMode);
// The plain win's hold: 1200 ms in a multiplier round, 900 ms in auto-spin or free spins, else
// 1500 ms.
int plainWinHoldMs(bool multiplierRound, bool autoSpin, bool freeSpinMode);
// The per-cell win animations show for a win when the game has one.
bool normalWinAnimVisible(double totalWin, const GameModel& game);
// The plain win's sound: the game's normal-win sound, else the win sound (the game's, else the
// parent's).
QString normalWinSoundUrl(const GameModel& game, const QList<GameModel>& games);
// The reels keep scrolling between free spins.
bool keepShuffling(bool freeAtStart, bool freeSpinMode);

// The credit of the round's win (only while the screen is shown).
struct CreditInputs {
    double lastWinAmount = 0.0;
    bool shown = true;
    bool freeAtStart = false;
    bool freeSpinMode = false;
    double totalWin = 0.0;
    std::optional<double> displayCredit;
    double replyFreeTotal = 0.0;
};
struct CreditDecision {
    // The new displayed credit, also written to the held points; nothing leaves both.
    std::optional<double> displayCredit;
    // The free-spin total to store; nothing leaves it.
    std::optional<double> freeSpinTotalWin;
    bool operator==(const CreditDecision&) const = default;
};
// In free spins the backend's session total is stored and the balance waits for the summary;
// a paid win is added to the displayed credit.
CreditDecision creditRound(const CreditInputs& in);

} // namespace gameplay
