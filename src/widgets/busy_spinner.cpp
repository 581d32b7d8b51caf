/*
 * Draws a 270-degree arc that turns while the widget is shown. The animation controller is looped
 * in showEvent and stopped in hideEvent, and each change of its value triggers a repaint.
 */
#include "widgets/busy_spinner.h"

#include "platform/anim_controller.h"
#include "platform/env.h"

#include <QPainter>

namespace {
constexpr int kTurnMs = 1000;
constexpr qreal kStroke = 4.0;
constexpr int kArcDegrees = 270;
} // namespace

BusySpinner::BusySpinner(QColor color, int diameter, QWidget* parent)
    : QWidget(parent), m_color(color), m_diameter(diameter),
      m_turn(new platform::AnimController(platform::Env::get().clock(), kTurnMs, this))
{
    setFixedSize(diameter, diameter);
    // The spinner never takes mouse events, so clicks reach what lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_turn, &platform::AnimController::valueChanged, this, [this] { update(); });
}

BusySpinner::~BusySpinner() = default;

void BusySpinner::showEvent(QShowEvent* /*event*/)
{
    m_turn->repeat();
}

void BusySpinner::hideEvent(QHideEvent* /*event*/)
{
    m_turn->stop();
}

void BusySpinner::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_color, kStroke, Qt::SolidLine, Qt::RoundCap));
    const qreal half = kStroke / 2.0;
    // drawArc counts sixteenths of a degree counter-clockwise, so negating the value turns the arc
    // clockwise; a value of 0.25 gives a start of −1440, a quarter turn.
    const int start = static_cast<int>(-m_turn->value() * 360.0 * 16.0);
    // Insetting by half the stroke keeps the whole pen width inside the widget.
    painter.drawArc(QRectF(rect()).adjusted(half, half, -half, -half), start, kArcDegrees * 16);
}
