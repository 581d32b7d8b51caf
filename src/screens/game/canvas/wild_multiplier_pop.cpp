/*
 * Gives a multiplier badge's entrance as a pure function of elapsed time, and tracks per-key start
 * times across repaints. at clamps time to the pop length and fades opacity over the fade span.
 * Scale and vertical shift move in two phases: first growing to a peak, then settling back to
 * rest. WildMultiplierPops records a key's start the first time elapsed is asked for it and marks
 * it used; sweep then drops every key not asked for since the previous sweep. So a paint should
 * call elapsed for each shown badge and sweep afterwards.
 */
#include "screens/game/canvas/wild_multiplier_pop.h"

#include "platform/anim_controller.h"
#include "screens/game/canvas/cell_style.h"

#include <algorithm>

namespace gameplay {

namespace {

namespace style = cell_style;

double lerp(double from, double to, double t)
{
    return from + (to - from) * t;
}

double bounceOut(double t)
{
    // Piecewise parabolas that rise from 0 at t 0 to exactly 1 at t 1; at t 1 the last branch
    // gives 0.015625 + 0.984375.
    constexpr double k = 7.5625;
    constexpr double d = 2.75;
    if (t < 1 / d)
        return k * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return k * t * t + 0.984375;
}

double progress(qint64 elapsedMs, int fromMs, int toMs)
{
    // Fraction of the span covered, clamped to [0, 1]: elapsed 150 in the span 100 to 300 gives
    // 0.25.
    return std::clamp(double(elapsedMs - fromMs) / (toMs - fromMs), 0.0, 1.0);
}

} // namespace

WildMultiplierPop WildMultiplierPop::at(qint64 elapsedMs)
{
    WildMultiplierPop pop;
    const qint64 t = std::clamp<qint64>(elapsedMs, 0, style::kPopMs);
    pop.opacity = progress(t, 0, style::kPopFadeMs);
    if (t < style::kPopGrowMs) {
        const double p = progress(t, 0, style::kPopGrowMs);
        pop.scale = lerp(style::kPopScaleFrom, style::kPopScalePeak, platform::Curve::easeOutBack().transform(p));
        pop.shiftY = lerp(style::kPopShiftFrom, style::kPopShiftPeak, platform::Curve::easeOut().transform(p));
    } else if (t < style::kPopSettleMs) {
        const double p = progress(t, style::kPopGrowMs, style::kPopSettleMs);
        pop.scale = lerp(style::kPopScalePeak, 1.0, platform::Curve::easeIn().transform(p));
        pop.shiftY = lerp(style::kPopShiftPeak, 0.0, bounceOut(p));
    }
    return pop;
}

bool WildMultiplierPop::settled(qint64 elapsedMs)
{
    return elapsedMs >= style::kPopSettleMs;
}

qint64 WildMultiplierPops::elapsed(const QString& key, qint64 nowMs)
{
    auto it = m_starts.find(key);
    // A first request stores nowMs as the start, so it returns 0.
    if (it == m_starts.end())
        it = m_starts.insert(key, {nowMs, false});
    it->used = true;
    return nowMs - it->atMs;
}

void WildMultiplierPops::sweep()
{
    for (auto it = m_starts.begin(); it != m_starts.end();) {
        // Entries not used since the previous sweep are erased; the rest are unmarked for the next
        // round.
        if (!it->used) {
            it = m_starts.erase(it);
            continue;
        }
        it->used = false;
        ++it;
    }
}

bool WildMultiplierPops::anyRunning(qint64 nowMs) const
{
    // A badge is running while its time since start is short of the settle time.
    return std::any_of(m_starts.cbegin(), m_starts.cend(),
                       [nowMs](const Start& start) { return !WildMultiplierPop::settled(nowMs - start.atMs); });
}

} // namespace gameplay
