#pragma once

// Timing and spread helpers shared by the benchmarks.

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

// The median time in ms of rounds calls of round, each after a call of prepare (not timed).
inline double medianMs(int rounds, const std::function<void()>& prepare, const std::function<void()>& round)
{
    std::vector<double> times;
    times.reserve(std::size_t(std::max(rounds, 1)));
    for (int i = 0; i < std::max(rounds, 1); ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        round();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;
};

inline Spread spreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

// One line: what, then the min, median and max of the runs' values.
inline void printSpread(const char* what, const std::vector<double>& values, const char* unit)
{
    const Spread s = spreadOf(values);
    std::printf("%-44s min %8.3f  median %8.3f  max %8.3f %s\n", what, s.min, s.median, s.max, unit);
}

} // namespace bench
