#pragma once

#include "models/game_model.h"
#include "screens/game/round/reel_fill.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

// The reels' landing, left to right: each column's gap, scroll and brake, the scatters it brings
// with their landing sounds, and where the scatter suspense and the gong begin. All of it follows
// from the target grid and two flags of the round, so the whole schedule is known before the
// first column stops; the round runs it with its waits and checks.
namespace gameplay {

struct ColumnLanding {
    int column = 0;
    // Wait before this column's stop; none for the first column.
    int gapMs = 0;
    // Rows the column must scroll past its count when the wait begins.
    int scrollRows = 0;
    // The brake before the column stops; none under the scatter turbo.
    int brakeMs = 0;
    // Scatters in the column, and their ordinals in the round (one landing sound each, in order).
    int scatters = 0;
    QList<int> scatterOrdinals;
    // The scatter turbo and suspense loop start after this column, for the columns after it.
    bool startsSuspense = false;
    // The gong celebration starts after this column.
    bool startsGong = false;

    bool operator==(const ColumnLanding&) const = default;
};

// The landing of target for a screen of shape. fastLanding: the round began in free spins or
// auto-spin. Suspense starts at the column where the second scatter has landed, when a column
// remains; the gong at the third scatter (the second in a round that began in free spins).
QList<ColumnLanding> planLanding(const ReelGrid& target, const GridShape& shape, bool fastLanding,
                                 bool freeAtStart);

// The count a column's scroll wait runs to: its count when the wait begins (0 for a column without
// one) plus the step's scroll rows.
int tickWaitTarget(const QList<int>& reelTickCounts, int column, int scrollRows);

// A slot holding a scatter ("isScatter" true or "true").
bool isScatterCell(const SymbolCell& cell);
// Scatters needed for the gong.
int gongScatterCount(bool freeAtStart);

// The landing sound of the scatter with this ordinal (1 for the round's first): the first scatter
// of the game's own symbols offers "landingSound<n>Url" for n from the ordinal (held to 1..5) down
// to 1; the first non-blank one, trimmed, else fallback.
QString resolveScatterLandingSound(int ordinal, const SymbolList& gameSymbols, const QString& fallback);
// What a landed scatter plays when its landing sound is empty: the first non-empty of the
// scatter-hit, coin, win and reel-stop sounds (each the game's, else the parent's); empty plays
// nothing.
QString scatterHitSoundUrl(const QString& url, const GameModel& game, const QList<GameModel>& games);

// The landing sound fallback and the suspense sound of a round: the game's own value, else the
// reply's ("scatterHitSoundUrl", "scatterSuspenseSoundUrl"), else the parent game's.
QString scatterLandingFallback(const GameModel& game, const QList<GameModel>& games,
                               const nlohmann::json& reply);
QString scatterSuspenseSound(const GameModel& game, const QList<GameModel>& games,
                             const nlohmann::json& reply);
// The suspense loop plays the suspense sound, else the game's music (the parent's when empty).
QString suspenseLoopUrl(const QString& suspenseSound, const GameModel& game, const QList<GameModel>& games);

// The debug line of a scroll wait that gave up; got is -1 for a column without a count.
QString tickWaitTimeoutLine(int column, int target, int got);

} // namespace gameplay
