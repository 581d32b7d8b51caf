/*
 * A horizontal pager: each page is a child widget placed at index × width − m_offset, and only the
 * current page and its neighbours are built, lazily through the builder, then kept until setPages.
 * m_offset moves by dragging or by animation, while m_current and currentPageChanged change only
 * when an animation ends or a jump lands. The strip filters mouse events on its pages and their
 * children, so a drag that starts on a control turns the pages, and the moves and release of a
 * drag are eaten so that the control sees no tap.
 */
#include "screens/road/page_strip.h"

#include "platform/env.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {
// How far a drag must go, as a share of the page, to turn the page.
constexpr double kTurnShare = 0.2;
// kSettleMs is both the controller's first duration and the length of the slide after a drag is
// released.
constexpr int kSettleMs = 300;
// A move has to go this many pixels from the press before it counts as a drag.
constexpr int kDragSlop = 8;
} // namespace

PageStrip::PageStrip(QWidget* parent)
    : QWidget(parent), m_anim(new platform::AnimController(platform::Env::get().clock(), kSettleMs, this))
{
    connect(m_anim, &platform::AnimController::valueChanged, this, [this] {
        // Interpolates between the two offsets; for example, going from 0 to 800 with the curve at
        // 0.5 gives 400.
        m_offset = m_from + (m_to - m_from) * m_curve.transform(m_anim->value());
        place();
        // When the animation ends, the strip settles on the target that animateToPage stored.
        if (!m_anim->isAnimating())
            settle(m_target);
    });
}

PageStrip::~PageStrip() = default;

void PageStrip::setPages(int count, PageBuilder builder)
{
    // Every built page is deleted; a page already deleted elsewhere leaves a null pointer here,
    // and deleting that does nothing.
    for (auto& [index, page] : m_pages)
        delete page.data();
    m_pages.clear();
    // There is always at least one page: a count of 0 still gives one.
    m_count = std::max(1, count);
    m_builder = std::move(builder);
    m_anim->stop();
    // The current index is clamped to the new count without emitting a signal; for example,
    // current 5 with 3 pages becomes 2.
    m_current = std::clamp(m_current, 0, m_count - 1);
    m_offset = m_current * width();
    ensurePagesNear(m_current);
    place();
}

QWidget* PageStrip::pageWidget(int index) const
{
    const auto found = m_pages.find(index);
    return found == m_pages.end() ? nullptr : found->second.data();
}

void PageStrip::animateToPage(int index, int durationMs, platform::Curve curve)
{
    index = std::clamp(index, 0, m_count - 1);
    m_target = index;
    m_curve = curve;
    m_from = m_offset;
    // Only the target offset is set here; m_current changes when the animation ends.
    m_to = static_cast<double>(index) * width();
    ensurePagesNear(index);
    m_anim->setDuration(durationMs);
    m_anim->forward(0.0);
}

void PageStrip::jumpToPage(int index)
{
    m_anim->stop();
    index = std::clamp(index, 0, m_count - 1);
    m_offset = static_cast<double>(index) * width();
    ensurePagesNear(index);
    place();
    // settle emits only when the index actually changes.
    settle(index);
}

void PageStrip::settle(int index)
{
    if (index == m_current)
        return;
    m_current = index;
    ensurePagesNear(index);
    Q_EMIT currentPageChanged(index);
}

void PageStrip::ensurePagesNear(int index)
{
    if (!m_builder)
        return;
    // From index − 1 to index + 1, clamped; for example, index 0 with 4 pages builds pages 0 and
    // 1.
    for (int i = std::max(0, index - 1); i <= std::min(m_count - 1, index + 1); ++i) {
        if (pageWidget(i))
            continue;
        auto* page = new QWidget(this);
        m_builder(page, i);
        m_pages[i] = page;
        // Drags that start on a page's controls turn the pages too.
        page->installEventFilter(this);
        // Only the children that exist when the page is built get the filter.
        for (QWidget* child : page->findChildren<QWidget*>())
            child->installEventFilter(this);
        page->show();
    }
    place();
}

void PageStrip::place()
{
    const int w = width();
    // A page deleted elsewhere leaves a null QPointer, which is skipped.
    for (auto& [index, page] : m_pages)
        if (page)
            page->setGeometry(static_cast<int>(std::lround(index * w - m_offset)), 0, w, height());
}

void PageStrip::resizeEvent(QResizeEvent* /*event*/)
{
    // When not animating, keeps the current page aligned with the new width.
    if (!m_anim->isAnimating())
        m_offset = static_cast<double>(m_current) * width();
    place();
}

bool PageStrip::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Mapping from global gives the same strip coordinates for an event on any page or child.
        pressAt(mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition()).x());
        return false;
    case QEvent::MouseMove:
        // Moves without the left button held are passed on untouched.
        if (!(static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton))
            return false;
        return dragTo(mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition()).x());
    case QEvent::MouseButtonRelease:
        // A release that ends a drag is no tap on the control under it.
        return releaseAt(mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition()).x());
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void PageStrip::pressAt(double x)
{
    m_dragging = false;
    m_pressX = x;
    m_pressOffset = m_offset;
}

bool PageStrip::dragTo(double x)
{
    const double dx = x - m_pressX;
    // Under the slop, the move passes through to the control; once past it, the rest of the
    // gesture stays a drag.
    if (!m_dragging && std::abs(dx) < kDragSlop)
        return false;
    m_dragging = true;
    m_anim->stop();
    // Clamped to the pages that exist: for example, 3 pages 800 wide allow offsets 0 to 1600.
    m_offset = std::clamp(m_pressOffset - dx, 0.0, static_cast<double>((m_count - 1) * width()));
    place();
    return true;
}

bool PageStrip::releaseAt(double x)
{
    if (!m_dragging)
        return false;
    m_dragging = false;
    const double dx = x - m_pressX;
    int index = m_current;
    // More than 20 % of the width turns the page: at 800 wide, a drag of more than 160 px leftward
    // goes to the next page; animateToPage clamps the result at both ends.
    if (dx < -kTurnShare * width())
        index = m_current + 1;
    else if (dx > kTurnShare * width())
        index = m_current - 1;
    animateToPage(index, kSettleMs, platform::Curve::easeOut());
    return true;
}

// Presses on the strip itself, outside any page, go through the same drag logic.
void PageStrip::mousePressEvent(QMouseEvent* event)
{
    pressAt(event->position().x());
}

void PageStrip::mouseMoveEvent(QMouseEvent* event)
{
    dragTo(event->position().x());
}

void PageStrip::mouseReleaseEvent(QMouseEvent* event)
{
    releaseAt(event->position().x());
}
