#pragma once

#include "providers/network_monitor.h"
#include "screens/game/game_play_screen.h"
#include "screens/game/round/reel_fill.h"
#include "screens/game/round/spin_reply.h"
#include "screens/game/round/spin_round.h"

#include <nlohmann/json.hpp>

// Pairs a round's spin mark with exactly one end mark, whichever way the round leaves.
class SpinMark final {
public:
    SpinMark() { NetworkMonitor::markSpinStart(); }
    ~SpinMark() { end(); }
    SpinMark(const SpinMark&) = delete;
    SpinMark& operator=(const SpinMark&) = delete;

    void end()
    {
        if (!m_open)
            return;
        m_open = false;
        NetworkMonitor::markSpinEnd();
    }

private:
    bool m_open = true;
};

// What one round keeps from its start to its end; lives in the round's own frame.
struct GamePlayScreenState::SpinRoundContext {
    gameplay::SpinRound round;
    // This round's 18 s watchdog; guards the request only.
    QPointer<platform::Timer> watchdog;
    nlohmann::json reply;
    double totalWin = 0.0;
    gameplay::CellMultipliers replyMultipliers;
    QString scatterLandingFallback;
    QString suspenseSound;
    gameplay::ReelGrid target;
    bool fastLanding = false;
    int scatterCount = 0;
    // How many rounds had begun when this round's own watchdog aborted it.
    std::optional<quint64> roundsBegunAtAbort;
    // The round's number in the screen's count of rounds begun (and in its credit ledger).
    quint64 id = 0;

    int reels() const { return round.shape.reels; }
    int rows() const { return round.shape.rows; }
    bool freeAtStart() const { return round.freeAtStart; }
    const nlohmann::json& replyGrid() const { return reply.at("grid"); }
};
