/*
 * Stores tap regions in registration order and searches from the newest, so later regions lie on
 * top.
 */
#include "screens/game/canvas/hit_map.h"

#include <algorithm>

namespace gameplay {

void HitMap::add(CanvasAction action, const QRectF& rect, bool takesLongPress)
{
    // Normalized so a rect with negative width or height still contains points.
    m_regions.append({action, rect.normalized(), takesLongPress});
}

std::optional<HitRegion> HitMap::hitAt(const QPointF& point) const
{
    const auto it = std::find_if(m_regions.crbegin(), m_regions.crend(),
                                 [&](const HitRegion& region) { return region.rect.contains(point); });
    if (it == m_regions.crend())
        return std::nullopt;
    return *it;
}

std::optional<QRectF> HitMap::rectOf(CanvasAction action) const
{
    // When an action is registered more than once, its last added rect is returned.
    const auto it = std::find_if(m_regions.crbegin(), m_regions.crend(),
                                 [&](const HitRegion& region) { return region.action == action; });
    if (it == m_regions.crend())
        return std::nullopt;
    return it->rect;
}

} // namespace gameplay
