/*
 * Turns a bet index and a multiplier index into a spin's bet, and steps the multiplier index with
 * wraparound. The index helpers keep results inside a list, and betAmount clamps a stray index.
 */
#include "screens/game/round/bet_steps.h"

#include <algorithm>

namespace gameplay {

namespace {

int entryAt(const QList<int>& values, int index)
{
    return values.at(std::clamp<qsizetype>(index, 0, values.size() - 1));
}

} // namespace

int lastIndex(qsizetype count)
{
    return count > 0 ? int(count - 1) : 0;
}

int nextMultiplierIndex(int index, qsizetype count)
{
    // A negative index or one at or past the end restarts at 0; with count 5, 4 goes to 0 and 2
    // goes to 3.
    return index < 0 || index >= lastIndex(count) ? 0 : index + 1;
}

int previousMultiplierIndex(int index, qsizetype count)
{
    return index <= 0 || index > lastIndex(count) ? lastIndex(count) : index - 1;
}

double betAmount(const QList<int>& betValues, int betIndex, const QList<int>& multipliers,
                 int multiplierIndex, int baseFactor)
{
    if (betValues.isEmpty() || multipliers.isEmpty()) {
        return 0.0;
    }
    // The qint64 product avoids int overflow; for example, 50 x 80 x 10 gives 40000.
    const qint64 bet =
        qint64(entryAt(betValues, betIndex)) * baseFactor * entryAt(multipliers, multiplierIndex);
    return double(bet);
}

} // namespace gameplay
