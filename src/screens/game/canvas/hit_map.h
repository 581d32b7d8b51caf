#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>

// The game canvas's tappable regions, registered in page units while painting, bottom first.
namespace gameplay {

enum class CanvasAction {
    ExitHotSpot,
    MenuButton,
    BetDown,
    BetUp,
    CoinValue,
    MaxBet,
    Spin,
    // The top menu's entries.
    TopMenuPaytable,
    TopMenuSettings,
};

struct HitRegion {
    CanvasAction action;
    QRectF rect;
    bool takesLongPress = false;
};

class HitMap final {
public:
    void clear() { m_regions.clear(); }
    // A region that takes no input now is simply not added: taps there reach what lies below.
    void add(CanvasAction action, const QRectF& rect, bool takesLongPress = false);
    // The topmost region under point.
    std::optional<HitRegion> hitAt(const QPointF& point) const;
    std::optional<QRectF> rectOf(CanvasAction action) const;
    const QList<HitRegion>& regions() const { return m_regions; }

private:
    QList<HitRegion> m_regions;
};

} // namespace gameplay
