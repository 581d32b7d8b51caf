#pragma once

#include <QList>

// The bet of a spin: a coin value times a fixed factor times a multiplier. The bottom bar's max
// bet, + and - change the indices; the bet menu picks the coin value.
namespace gameplay {

inline const QList<int> kBetValues = {1, 5, 10, 20, 50};
inline const QList<int> kMultipliers = {1, 2, 4, 6, 10};
inline constexpr int kBetBaseFactor = 80;

// The last index of a list of count entries (0 for an empty one).
int lastIndex(qsizetype count);
// One step up, wrapping from the last index to the first.
int nextMultiplierIndex(int index, qsizetype count);
// One step down, wrapping from the first index to the last.
int previousMultiplierIndex(int index, qsizetype count);

// betValues[betIndex] x baseFactor x multipliers[multiplierIndex], in integers; an index out of
// range counts as the nearest valid one, an empty list as 0.
double betAmount(const QList<int>& betValues, int betIndex, const QList<int>& multipliers,
                 int multiplierIndex, int baseFactor = kBetBaseFactor);

} // namespace gameplay
