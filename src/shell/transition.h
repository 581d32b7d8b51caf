#pragma once

#include <QPixmap>
#include <QRect>

#include <functional>
#include <memory>

class QPainter;

// What a page transition sees on each tick. The navigator shows the end state at once (the new
// top page live underneath); the transition paints over it, using the picture of the page that
// is no longer live to keep it visible for as long as it wants.
struct TransitionFrame {
    QRect area;
    // The route's animation: rises from 0 to 1 while its page enters, falls from 1 to 0 while it leaves.
    double value = 0.0;
    // The route's page is leaving (it was popped); otherwise it is entering.
    bool leaving = false;
    // Entering: the page below as it was when the route's page arrived (the window background
    // when there was none). Leaving: the route's page as it was when it was removed.
    QPixmap snapshot;
};

// A transition that paints over the pages (the fade, the cloud curtain).
class PaintedTransition {
public:
    virtual ~PaintedTransition() = default;
    virtual void paint(QPainter& painter, const TransitionFrame& frame) = 0;
    // The live pages take no input at this value: the picture of the other page hides them, or
    // they are not yet shown whole, so a tap lands only on a page the player fully sees.
    virtual bool hidesLivePages(double /*value*/, bool /*leaving*/) const { return false; }
};

// How a page enters and leaves: none, a fade with its own in and out durations, or a painted one.
class Transition final {
public:
    using Factory = std::function<std::unique_ptr<PaintedTransition>()>;

    static Transition none();
    // The app's ordinary page change: a 300 ms fade.
    static Transition standard();
    // The entering page fades in over inMs; when popped it fades out over outMs (-1: inMs).
    static Transition fade(int inMs, int outMs = -1);
    // A non-opaque route keeps the page below it shown once it has entered.
    static Transition painted(Factory factory, int inMs, int outMs = -1, bool opaque = false);

    int durationMs(bool leaving) const { return leaving ? m_outMs : m_inMs; }
    bool isAnimated(bool leaving) const { return m_factory && durationMs(leaving) > 0; }
    bool isOpaque() const { return m_opaque; }
    std::unique_ptr<PaintedTransition> create() const { return m_factory ? m_factory() : nullptr; }

private:
    Factory m_factory;
    int m_inMs = 0;
    int m_outMs = 0;
    bool m_opaque = true;
};
