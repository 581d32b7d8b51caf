/*
 * Renders three lobby pieces. MarqueeText renders its tripled line once into a cached pixmap. A
 * periodic tick sets a linear move from m_from to m_to starting at m_movedAt, offset()
 * interpolates that move from the clock, and a single-shot timer wakes only when the rounded
 * device-pixel shift changes. TempleRoofPainter derives the roof outline and ribs from a size
 * alone. CloudCurtainTransition computes band rectangles and page visibility from the animation
 * value and paints the loaded cloud picture, or flat rectangles without it.
 */
#include "widgets/custom_home_widgets.h"

#include "widgets/device_pixmap.h"
#include "widgets/soft_shadow.h"
#include "widgets/widget_style.h"

#include "platform/clock.h"
#include "platform/env.h"
#include "platform/image_loader.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr char kCloudPicture[] = "assets/images/cloud_transition.png";
// Eases 0 to 1 with zero slope at both ends: 0 → 0, 0.5 → 0.5, 1 → 1.
double sineInOut(double t)
{
    return (1 - std::cos(std::numbers::pi * t)) / 2;
}

} // namespace

MarqueeText::MarqueeText(const QString& text, const TextStyle& style, QWidget* parent)
    : QWidget(parent), m_text(text), m_style(style), m_font(style.font()),
      m_lineWidth(QFontMetricsF(m_font).horizontalAdvance(content(m_text))),
      m_shiftTimer(platform::Env::get().clock().createTimer(this))
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_shiftTimer->setSingleShot(true);
    connect(m_shiftTimer, &platform::Timer::timeout, this, [this] {
        repaintIfMoved();
        scheduleNextShift();
    });
}

MarqueeText::~MarqueeText() = default;

QString MarqueeText::content(const QString& text)
{
    const QString gap(kMarqueeGapSpaces, u' ');
    return text + gap + text + gap + text;
}

void MarqueeText::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    // Clearing the pixmap and the painted shift makes the next repaintIfMoved draw the new text
    // even if the rounded shift is unchanged.
    m_lineWidth = QFontMetricsF(m_font).horizontalAdvance(content(m_text));
    m_line = QPixmap();
    m_paintedShift = -1;
    update();
}

void MarqueeText::setUnderlay(UnderlayCache::Paint underlay)
{
    if (underlay)
        m_underlay.emplace(std::move(underlay));
    else
        m_underlay.reset();
    // Opaque painting is only promised with an underlay, since only then does each frame cover the
    // whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent, m_underlay.has_value());
    update();
}

void MarqueeText::invalidateUnderlay()
{
    if (m_underlay)
        m_underlay->invalidate();
    update();
}

double MarqueeText::maxOffset() const
{
    // Zero when the widget is wider than the line; then every tick jumps back to 0 and the line
    // stays still.
    return std::max(0.0, m_lineWidth - width());
}

double MarqueeText::offset() const
{
    const qint64 elapsed = platform::Env::get().clock().now() - m_movedAt;
    // Progress runs from 0 to 1 over one tick after m_movedAt and then holds, so a late tick never
    // passes m_to.
    const double progress = std::clamp(static_cast<double>(elapsed) / kMarqueeTickMs, 0.0, 1.0);
    return m_from + (m_to - m_from) * progress;
}

bool MarqueeText::isScrolling() const
{
    return m_timer && m_timer->isActive();
}

QSize MarqueeText::sizeHint() const
{
    const QFontMetricsF metrics(m_font);
    return QSizeF(metrics.horizontalAdvance(m_text), metrics.height()).toSize();
}

void MarqueeText::startScrolling()
{
    m_timer = platform::Env::get().clock().periodic(this, kMarqueeTickMs, [this] { tick(); });
}

void MarqueeText::tick()
{
    const double current = offset();
    const double limit = maxOffset();
    // Each tick starts its move at the current interpolated offset, so consecutive moves join
    // without a jump.
    m_movedAt = platform::Env::get().clock().now();
    // At the limit the line jumps back to 0 with no move pending, so the shift timer is stopped.
    if (current >= limit) {
        m_from = m_to = 0;
        m_shiftTimer->stop();
        repaintIfMoved();
        return;
    }
    // A move past the end stops at the end, as a scroll view clamps.
    m_from = current;
    m_to = std::min(current + kMarqueeStep, limit);
    // The last move may have ended on a new pixel: its own wake-up is replaced by the next one.
    repaintIfMoved();
    scheduleNextShift();
}

void MarqueeText::scheduleNextShift()
{
    if (m_to <= m_from)
        return;
    // The move is linear: the offset at which the rounded shift next grows gives the time.
    const double ratio = devicePixelRatioF();
    // deviceShift() rounds, so the shift grows at the next half device pixel. With ratio 2, m_from
    // 3.0, m_to 4.5 and a 50 ms tick, the shift is 6, next is 6.5 / 2 = 3.25, progress is (3.25 −
    // 3) / 1.5 ≈ 0.167, and the wake-up comes ceil(8.33) = 9 ms after m_movedAt.
    const double next = (deviceShift() + 0.5) / ratio;
    const double progress = (next - m_from) / (m_to - m_from);
    // The next pixel lies beyond this move, so the next tick schedules it instead.
    if (progress > 1.0)
        return;
    const qint64 at = m_movedAt + static_cast<qint64>(std::ceil(progress * kMarqueeTickMs));
    const qint64 now = platform::Env::get().clock().now();
    m_shiftTimer->start(static_cast<int>(std::max<qint64>(1, at - now)));
}

void MarqueeText::showEvent(QShowEvent*)
{
    if (m_timer && !m_timer->isActive())
        m_timer->start(kMarqueeTickMs);
}

void MarqueeText::hideEvent(QHideEvent*)
{
    // Freezing both ends at the current offset keeps offset() constant however long the widget
    // stays hidden.
    m_from = m_to = offset();
    if (m_timer)
        m_timer->stop();
    m_shiftTimer->stop();
}

void MarqueeText::paintEvent(QPaintEvent*)
{
    // Scrolling starts once the first frame is drawn.
    if (!m_timer)
        startScrolling();
    // Recorded before drawing so that repaintIfMoved compares against the shift this frame used.
    m_paintedShift = deviceShift();
    const QPixmap* beneath = m_underlay ? &m_underlay->picture(*this) : nullptr;
    QPainter painter(this);
    if (beneath)
        painter.drawPixmap(QPoint(0, 0), *beneath);
    const double ratio = devicePixelRatioF();
    painter.drawPixmap(QPointF(-m_paintedShift / ratio, 0), line());
}

int MarqueeText::deviceShift() const
{
    // Whole device pixels: a fractional offset would resample the line on every frame.
    return static_cast<int>(std::lround(offset() * devicePixelRatioF()));
}

void MarqueeText::repaintIfMoved()
{
    // Frames between two device pixels would draw the same picture.
    if (deviceShift() != m_paintedShift)
        update();
}

const QPixmap& MarqueeText::line()
{
    const double ratio = devicePixelRatioF();
    // The pixmap is one pixel wider than the rounded-up advance; it is reused only while both its
    // logical size and its pixel ratio match.
    const QSizeF size(std::ceil(m_lineWidth) + 1, height());
    if (!m_line.isNull() && m_line.deviceIndependentSize() == size && m_line.devicePixelRatio() == ratio)
        return m_line;
    const QFontMetricsF metrics(m_font);
    m_line = devicePixmap(*this, size);
    QPainter painter(&m_line);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_font);
    painter.setPen(m_style.color);
    const double baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    painter.drawText(QPointF(0, baseline), content(m_text));
    return m_line;
}

QPointF TempleRoofPainter::outlineStart(const QSizeF& size)
{
    return {0, size.height()};
}

QList<TempleRoofPainter::Segment> TempleRoofPainter::outlineSegments(const QSizeF& size)
{
    const double w = size.width();
    const double h = size.height();
    // From the bottom-left, the outline curves to an eave at (0.1w, h−15), rises to (0.15w, 10),
    // arches to (0.85w, 10), drops to (0.9w, h−15), curves to the bottom-right corner and closes
    // along the bottom. At its middle the arch reaches y = 0.25·10 + 0.5·(−10) + 0.25·10 = 0.
    return {
        {true, {0.05 * w, h - 15}, {0.1 * w, h - 15}},
        {false, {}, {0.15 * w, 10}},
        {true, {0.5 * w, -10}, {0.85 * w, 10}},
        {false, {}, {0.9 * w, h - 15}},
        {true, {0.95 * w, h - 15}, {w, h}},
        {false, {}, {0, h}},
    };
}

QPainterPath TempleRoofPainter::outline(const QSizeF& size)
{
    QPainterPath path(outlineStart(size));
    for (const Segment& segment : outlineSegments(size)) {
        if (segment.curve)
            path.quadTo(segment.control, segment.end);
        else
            path.lineTo(segment.end);
    }
    path.closeSubpath();
    return path;
}

QList<QLineF> TempleRoofPainter::ribs(const QSizeF& size)
{
    QList<QLineF> lines;
    // Seven vertical lines at tenths 0.2w to 0.8w, each from y 15 to h−15.
    for (int i = 2; i <= 8; ++i) {
        const double x = i / 10.0 * size.width();
        lines.append(QLineF(x, 15, x, size.height() - 15));
    }
    return lines;
}

void TempleRoofPainter::paint(QPainter& painter, const QSizeF& size)
{
    const QPainterPath path = outline(size);
    // The shadow goes first so the fill, outline and ribs cover it; save and restore return the
    // caller's pen, brush and hints.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    soft_shadow::drawElevationShadow(painter, path, QColor::fromRgba(kRoofShadow), kRoofShadowElevation);
    painter.fillPath(path, QColor::fromRgba(kRoofFill));
    painter.setPen(QPen(QColor::fromRgba(kYellowAccent), kRoofStrokeWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    QColor rib = QColor::fromRgba(kYellowAccent);
    rib.setAlphaF(kRibOpacity);
    painter.setPen(QPen(rib, kRibWidth));
    painter.drawLines(ribs(size));
    painter.restore();
}

CloudCurtainTransition::Layout CloudCurtainTransition::layout(double value, const QSizeF& screen)
{
    const double w = screen.width();
    const double h = screen.height();
    const bool firstHalf = value <= 0.5;
    // phase rises from 0 to 1 over the first half and falls back over the second, so the bands are
    // closed (eased 1) exactly at value 0.5; a phase outside 0..1 is clamped.
    const double phase = firstHalf ? 2 * value : 2 - 2 * value;
    Layout result;
    result.eased = sineInOut(std::clamp(phase, 0.0, 1.0));
    const double c = 1 - result.eased;
    // Before the midpoint the bands come in from the left; after it they move off to the right.
    const double side = firstHalf ? -1.0 : 1.0;
    // lift is zero at both ends and at the midpoint, and peaks at a quarter of kCloudLift. At
    // value 0.25, phase 0.5 gives eased 0.5 and c 0.5, putting the upper band at x =
    // −kUpperCloudTravel·w/2 and the lower band at −w/2.
    const double lift = kCloudLift * result.eased * c;
    result.pageShown = value >= 0.5;
    result.cloudsShown = result.eased > 0;
    result.upperCloud = QRectF(side * kUpperCloudTravel * w * c, lift, w, kUpperCloudHeight * h);
    const double lowerHeight = kLowerCloudHeight * h;
    // The lower band's bottom edge lies (lift - 10) above the screen's bottom.
    result.lowerCloud = QRectF(side * w * c, h - (lift - kLowerCloudSink) - lowerHeight, w, lowerHeight);
    return result;
}

Transition CloudCurtainTransition::route()
{
    return Transition::painted([] { return std::make_unique<CloudCurtainTransition>(); }, kCloudCurtainMs,
                               kCloudCurtainMs, false);
}

CloudCurtainTransition::CloudCurtainTransition()
{
    // A failed or absent result leaves m_cloud null, and paint then fills the bands with a flat
    // colour.
    const auto cloud = platform::Env::get().images().tryNow(
        platform::ImageSource::packaged(QString::fromLatin1(kCloudPicture)));
    if (cloud && cloud->ok())
        m_cloud = cloud->image;
}

CloudCurtainTransition::~CloudCurtainTransition() = default;

bool CloudCurtainTransition::hidesLivePages(double value, bool leaving) const
{
    // Only pageShown is read, and it depends on value alone, so an empty size is enough. The
    // snapshot covers the live pages while arriving before the midpoint, and while leaving from
    // the midpoint on.
    return leaving == layout(value, QSizeF()).pageShown;
}

void CloudCurtainTransition::paint(QPainter& painter, const TransitionFrame& frame)
{
    const Layout at = layout(frame.value, frame.area.size());
    // The navigator shows the end state live; the picture of the other page covers it for as long
    // as that page is the one to be seen.
    if (hidesLivePages(frame.value, frame.leaving))
        painter.drawPixmap(frame.area, frame.snapshot);
    if (!at.cloudsShown)
        return;
    painter.save();
    painter.translate(frame.area.topLeft());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QColor missing = QColor::fromRgba(kMissingCloud);
    if (m_cloud.isNull()) {
        painter.fillRect(at.upperCloud, missing);
        painter.fillRect(at.lowerCloud, missing);
    } else {
        // Each band has its own FittedPicture, so the two differently sized boxes never replace
        // each other's scaled result.
        m_upper.paint(painter, m_cloud, at.upperCloud, BoxFit::Fill);
        m_lower.paint(painter, m_cloud, at.lowerCloud, BoxFit::Fill);
    }
    painter.restore();
}
