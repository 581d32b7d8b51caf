/*
 * Draws a yellow double chevron that bobs up and down. An AnimController on the environment clock
 * repaints the widget on each value change, and the motion runs only while the widget is shown.
 * Mouse events pass through to whatever lies beneath.
 */
#include "widgets/bouncing_arrow.h"

#include "platform/anim_controller.h"
#include "platform/env.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kBounceMs = 600;
constexpr double kRange = 10;
constexpr int kIconSize = 50;
constexpr QRgb kYellowAccent = 0xFFFFFF00;
} // namespace

BouncingArrow::BouncingArrow(QWidget* parent)
    : QWidget(parent), m_anim(new platform::AnimController(platform::Env::get().clock(), kBounceMs, this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The height leaves kRange above and below the icon for the bounce, plus 4 px of margin on
    // each side, giving 58 by 78.
    setFixedSize(kIconSize + 8, kIconSize + 2 * static_cast<int>(kRange) + 8);
    connect(m_anim, &platform::AnimController::valueChanged, this, qOverload<>(&QWidget::update));
}

BouncingArrow::~BouncingArrow() = default;

double BouncingArrow::shift() const
{
    // The eased value t gives -10 + 20t pixels: t = 0 is 10 px up and t = 1 is 10 px down.
    return -kRange + 2 * kRange * platform::Curve::easeInOut().transform(m_anim->value());
}

void BouncingArrow::showEvent(QShowEvent* /*event*/)
{
    // The bounce restarts from the top each time the widget is shown.
    m_anim->setValue(0.0);
    m_anim->repeat(true);
}

void BouncingArrow::hideEvent(QHideEvent* /*event*/)
{
    m_anim->stop();
}

void BouncingArrow::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF icon((width() - kIconSize) / 2.0, (height() - kIconSize) / 2.0 + shift(), kIconSize, kIconSize);
    QPainterPath chevrons;
    // Two chevrons start at 18% and 46% of the icon height, each 26% tall and inset 22% from both
    // sides.
    for (const double top : {0.18, 0.46}) {
        chevrons.moveTo(icon.left() + 0.22 * kIconSize, icon.top() + top * kIconSize);
        chevrons.lineTo(icon.center().x(), icon.top() + (top + 0.26) * kIconSize);
        chevrons.lineTo(icon.right() - 0.22 * kIconSize, icon.top() + top * kIconSize);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 140), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The shadow is a darker, wider stroke 2 px lower. It is drawn first so the yellow stroke
    // covers it.
    p.drawPath(chevrons.translated(0, 2));
    p.setPen(QPen(QColor::fromRgba(kYellowAccent), 5.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(chevrons);
}
