#include "shell/transition.h"

#include "shell/shell_style.h"

#include <QPainter>

namespace {

// Pages are opaque, so showing the new page under the old one at 1 - v equals fading the new one in.
class FadeTransition final : public PaintedTransition {
public:
    void paint(QPainter& painter, const TransitionFrame& frame) override
    {
        const double opacity = frame.leaving ? frame.value : 1.0 - frame.value;
        if (opacity <= 0.0)
            return;
        painter.setOpacity(opacity);
        painter.drawPixmap(frame.area, frame.snapshot);
    }
    // A page shows whole only once its fade has ended: a tap before then would act on a page
    // still half hidden, such as the second tap of the double tap that brought it.
    bool hidesLivePages(double /*value*/, bool /*leaving*/) const override { return true; }
};

} // namespace

Transition Transition::none()
{
    return {};
}

Transition Transition::standard()
{
    return fade(kStandardTransitionMs);
}

Transition Transition::fade(int inMs, int outMs)
{
    return painted([] { return std::make_unique<FadeTransition>(); }, inMs, outMs, true);
}

Transition Transition::painted(Factory factory, int inMs, int outMs, bool opaque)
{
    Transition t;
    t.m_factory = std::move(factory);
    t.m_inMs = std::max(0, inMs);
    t.m_outMs = outMs < 0 ? t.m_inMs : outMs;
    t.m_opaque = opaque;
    return t;
}
