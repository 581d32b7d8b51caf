/*
 * A full-page pager of paytable pages. Each page is an animation playback fitted into the content
 * area, with a back button near the bottom and, from two pages up, previous and next arrows beside
 * it. Layout is computed in unscaled page units; one scale about the content's centre is applied
 * both to painting and to hit-testing, so taps match what is drawn. m_offset is the fractional
 * page position that slides animate, and m_index follows its nearest page. Each page keeps its own
 * zoom and pan, which change with the wheel and with drags on the backdrop and are clamped so the
 * zoomed page covers the content box. Taps become the back, arrow and backdrop signals.
 */
#include "screens/game/modals/paytable_modal.h"

#include "platform/anim_controller.h"
#include "platform/env.h"
#include "screens/game/canvas/paint.h"
#include "screens/game/modals/paint.h"
#include "screens/game/modals/style.h"
#include "screens/game/modals/texts.h"
#include "widgets/animation_player.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace gameplay {

namespace {

namespace style = modal_style;
namespace texts = modal_texts;
using modal_paint::colour;

QFont backFont()
{
    return modal_paint::font(style::kBackTextSize, QFont::Black);
}

} // namespace

PaytableModal::PaytableModal(QWidget* parent)
    : QWidget(parent), m_slide(new platform::AnimController(platform::Env::get().clock(), style::kPageSlideMs, this))
{
    // paintEvent fills the whole rectangle itself, so no system background is needed.
    setAttribute(Qt::WA_NoSystemBackground);
    connect(m_slide, &platform::AnimController::valueChanged, this, [this](double value) {
        const double eased = platform::Curve::easeInOut().transform(value);
        setOffset(m_slideFrom + (m_slideTo - m_slideFrom) * eased);
    });
}

PaytableModal::~PaytableModal() = default;

QStringList PaytableModal::pagesOf(const QString& resolved)
{
    QStringList pages;
    // Parts are trimmed and blank ones dropped: " a | |b" gives the two pages "a" and "b".
    for (const QString& part : resolved.split(u'|')) {
        if (!part.trimmed().isEmpty())
            pages.append(part.trimmed());
    }
    return pages;
}

void PaytableModal::open(const QStringList& pages, double scale)
{
    // Clearing first means a reopened modal starts at page 0 with fresh views and no slide
    // running.
    discard();
    m_pages = pages;
    m_scale = scale;
    for (const QString& page : pages) {
        PageView view;
        AnimationSpec animation;
        animation.url = page;
        animation.fit = BoxFit::Contain;
        view.playback = std::make_unique<AnimationPlayback>(animation);
        // Every playback change repaints the widget.
        connect(view.playback.get(), &AnimationPlayback::changed, this, qOverload<>(&QWidget::update));
        m_views.push_back(std::move(view));
    }
    QWidget::update();
}

void PaytableModal::refresh(double scale)
{
    // An unchanged scale needs no repaint.
    if (scale == m_scale)
        return;
    m_scale = scale;
    QWidget::update();
}

void PaytableModal::discard()
{
    // The slide stops before the views are cleared, so it cannot move the offset afterwards.
    m_slide->stop();
    m_views.clear();
    m_pages.clear();
    m_offset = 0.0;
    m_index = 0;
    m_pressed.reset();
    m_pressOnBackdrop = false;
    m_dragging = false;
}

double PaytableModal::pageZoom(int page) const
{
    // Out-of-range pages give the neutral zoom and pan rather than failing.
    return page >= 0 && page < pageCount() ? m_views.at(page).zoom : 1.0;
}

QPointF PaytableModal::pagePan(int page) const
{
    return page >= 0 && page < pageCount() ? m_views.at(page).pan : QPointF();
}

QTransform PaytableModal::scaleTransform() const
{
    // The scale is taken about the content centre, which stays put. At scale 0.5 on an 800-wide
    // page the content maps to x 200 to 600.
    const QPointF centre = unscaledContent().center();
    QTransform transform;
    transform.translate(centre.x(), centre.y());
    transform.scale(m_scale, m_scale);
    transform.translate(-centre.x(), -centre.y());
    return transform;
}

QRectF PaytableModal::unscaledContent() const
{
    // A desktop window has no system insets: the safe area is the whole page.
    return QRectF(rect());
}

QRectF PaytableModal::contentRect() const
{
    return scaleTransform().mapRect(unscaledContent());
}

QSizeF PaytableModal::backButtonSize() const
{
    const QFontMetricsF metrics(backFont());
    return {metrics.horizontalAdvance(texts::kBackToGame) + 2 * style::kBackPaddingH,
            metrics.height() + 2 * style::kBackPaddingV};
}

std::optional<QRectF> PaytableModal::unscaledControl(Control control) const
{
    // With a single page only Back has a box; the arrows return nothing.
    const bool arrows = pageCount() >= 2;
    if (control != Control::Back && !arrows)
        return std::nullopt;
    const QRectF content = unscaledContent();
    const QSizeF back = backButtonSize();
    const double arrowsWidth = arrows ? 2 * (style::kArrowSize + style::kNavGap) : 0.0;
    const double rowHeight = std::max<double>(back.height(), arrows ? style::kArrowSize : 0.0);
    // The row [previous][gap][back][gap][next] is centred as a group. With back 200, arrows 60,
    // gap 10 and centre 500: left = 330, previous 330–390, back 400–600, next 610–670.
    const double left = content.center().x() - (back.width() + arrowsWidth) / 2;
    // The row's vertical middle sits kNavRowBottom plus half the row height above the content's
    // bottom.
    const double middle = content.bottom() - style::kNavRowBottom - rowHeight / 2;
    const QSizeF arrow(style::kArrowSize, style::kArrowSize);
    switch (control) {
    case Control::Previous:
        return QRectF(QPointF(left, middle - arrow.height() / 2), arrow);
    case Control::Back: {
        const double backLeft = left + (arrows ? style::kArrowSize + style::kNavGap : 0.0);
        return QRectF(QPointF(backLeft, middle - back.height() / 2), back);
    }
    case Control::Next:
        return QRectF(QPointF(left + arrowsWidth / 2 + back.width() + style::kNavGap, middle - arrow.height() / 2),
                      arrow);
    }
    // Only reached with a value outside the enum.
    return std::nullopt;
}

std::optional<QRectF> PaytableModal::controlRect(Control control) const
{
    const std::optional<QRectF> box = unscaledControl(control);
    if (!box)
        return std::nullopt;
    return scaleTransform().mapRect(*box);
}

std::optional<PaytableModal::Control> PaytableModal::controlAt(const QPointF& point) const
{
    // The controls do not overlap, so the order does not change the result.
    for (const Control control : {Control::Previous, Control::Back, Control::Next}) {
        const std::optional<QRectF> box = controlRect(control);
        if (box && box->contains(point))
            return control;
    }
    return std::nullopt;
}

void PaytableModal::runControl(Control control)
{
    switch (control) {
    case Control::Back:
        Q_EMIT backTapped();
        return;
    case Control::Next: {
        // A handler of arrowTapped may delete this modal; the guard then skips the paging.
        const QPointer<PaytableModal> self(this);
        Q_EMIT arrowTapped();
        if (self)
            showNext();
        return;
    }
    case Control::Previous: {
        const QPointer<PaytableModal> self(this);
        Q_EMIT arrowTapped();
        if (self)
            showPrevious();
        return;
    }
    }
}

void PaytableModal::showNext()
{
    if (pageCount() == 0)
        return;
    // The last page wraps to the first by jumping without animation, rather than sliding back
    // across every page.
    if (m_index < pageCount() - 1)
        slideTo(m_index + 1);
    else
        jumpTo(0);
}

void PaytableModal::showPrevious()
{
    if (pageCount() == 0)
        return;
    if (m_index > 0)
        slideTo(m_index - 1);
    else
        jumpTo(pageCount() - 1);
}

void PaytableModal::slideTo(int page)
{
    // Starting from the current offset lets an interrupted slide carry on from where it stopped.
    m_slideFrom = m_offset;
    m_slideTo = page;
    m_slide->stop();
    m_slide->forward(0.0);
}

void PaytableModal::jumpTo(int page)
{
    m_slide->stop();
    setOffset(page);
}

void PaytableModal::setOffset(double offset)
{
    m_offset = offset;
    // The index follows the nearer page, also halfway through a slide.
    m_index = std::clamp(static_cast<int>(std::lround(offset)), 0, std::max(0, pageCount() - 1));
    QWidget::update();
}

void PaytableModal::clampPan(PageView& view) const
{
    const QSizeF box = unscaledContent().size();
    // At zoom z the page is z times the box, so pan may run from (1 − z)·size up to 0. A 1000-wide
    // box at zoom 2 allows x from −1000 to 0; at zoom 1 both limits are 0.
    const double minX = box.width() - view.zoom * box.width();
    const double minY = box.height() - view.zoom * box.height();
    view.pan = QPointF(std::clamp(view.pan.x(), minX, 0.0), std::clamp(view.pan.y(), minY, 0.0));
}

void PaytableModal::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A smaller page leaves less room to pan.
    for (PageView& view : m_views)
        clampPan(view);
}

void PaytableModal::paintPage(QPainter& painter, int page, const QRectF& box)
{
    PageView& view = m_views.at(page);
    painter.save();
    // Pan and then zoom are applied about the box's top-left.
    painter.translate(box.topLeft() + view.pan);
    painter.scale(view.zoom, view.zoom);
    const QRectF local(QPointF(0, 0), box.size());
    // A page that reports a fallback shows the missing-page text in its place, panned and zoomed
    // the same way.
    if (view.playback->showsFallback()) {
        painter.setFont(modal_paint::font(style::kMissingPageTextSize, QFont::Normal));
        canvas_paint::drawText(painter, local, Qt::AlignCenter, texts::kMissingPage, colour(style::kWhite));
    } else {
        view.playback->paint(painter, local);
    }
    painter.restore();
}

void PaytableModal::paintControls(QPainter& painter)
{
    if (const std::optional<QRectF> back = unscaledControl(Control::Back)) {
        modal_paint::drawGoldButton(painter, *back);
        painter.setFont(backFont());
        canvas_paint::drawText(painter, *back, Qt::AlignCenter, texts::kBackToGame, colour(style::kGoldInk), 1,
                               colour(style::kGoldInkLight));
    }
    for (const Control arrow : {Control::Previous, Control::Next}) {
        const std::optional<QRectF> box = unscaledControl(arrow);
        if (!box)
            continue;
        modal_paint::drawGoldButton(painter, *box);
        const bool left = arrow == Control::Previous;
        QRectF icon(0, 0, style::kArrowIcon, style::kArrowIcon);
        icon.moveCenter(box->center() + QPointF(left ? -style::kArrowNudge : style::kArrowNudge, 0));
        modal_paint::drawPlayArrow(painter, icon, colour(style::kGoldInk), left);
    }
}

void PaytableModal::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The surround is filled before scaling, so everything outside the scaled content shows it.
    painter.fillRect(rect(), colour(style::kPaytableSurround));
    painter.setTransform(scaleTransform());
    const QRectF content = unscaledContent();
    if (m_pages.isEmpty()) {
        painter.setFont(modal_paint::font(style::kNoPagesTextSize, QFont::Normal));
        canvas_paint::drawText(painter, content, Qt::AlignCenter, texts::kNoPages, colour(style::kNoPagesText));
    } else {
        painter.save();
        painter.setClipRect(content);
        // Only floor(offset) and the page after it can be visible. At offset 1.3 page 1 starts 0.3
        // widths to the left and page 2 starts at 0.7 widths.
        const int first = static_cast<int>(std::floor(m_offset));
        for (const int page : {first, first + 1}) {
            if (page < 0 || page >= pageCount())
                continue;
            const QRectF box = content.translated((page - m_offset) * content.width(), 0);
            // At a whole offset the next page only touches the content's edge, and intersects
            // skips it.
            if (box.intersects(content))
                paintPage(painter, page, box);
        }
        painter.restore();
    }
    // The controls are drawn after the clip is restored, in the same scaled coordinates as the
    // pages.
    paintControls(painter);
}

void PaytableModal::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Only the press is recorded here; the release decides whether it was a tap.
    m_pressed = controlAt(event->position());
    m_pressOnBackdrop = !m_pressed;
    m_dragging = false;
    m_pressAt = event->position();
    m_lastDragAt = event->position();
}

void PaytableModal::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || !m_pressOnBackdrop || pageCount() == 0)
        return;
    const QPointF at = event->position();
    // Movement below the threshold is ignored until it is first exceeded; after that every move
    // counts as dragging.
    if (!m_dragging && QLineF(m_pressAt, at).length() < style::kDragThreshold)
        return;
    m_dragging = true;
    PageView& view = m_views.at(m_index);
    // The pager itself never follows a drag; only a zoomed page pans.
    if (view.zoom <= style::kMinZoom || m_slide->isAnimating()) {
        // The last position still advances, so when panning does apply the page does not leap by
        // the skipped distance.
        m_lastDragAt = at;
        return;
    }
    // Pan is in unscaled units while the pointer moves in widget pixels, so at scale 0.5 a
    // 10-pixel move pans 20.
    view.pan += (at - m_lastDragAt) / m_scale;
    m_lastDragAt = at;
    clampPan(view);
    QWidget::update();
}

void PaytableModal::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const std::optional<Control> pressed = m_pressed;
    const bool onBackdrop = m_pressOnBackdrop;
    const bool dragged = m_dragging;
    // The press state is read and cleared first, so the next press starts clean whatever the
    // signal handlers do.
    m_pressed.reset();
    m_pressOnBackdrop = false;
    m_dragging = false;
    const std::optional<Control> released = controlAt(event->position());
    if (onBackdrop) {
        // A backdrop press counts as a tap only without a drag and with the release off every
        // control.
        if (!dragged && !released)
            Q_EMIT backdropTapped();
        return;
    }
    // A press that slides off its control is no tap.
    if (pressed && released == pressed)
        runControl(*pressed);
}

void PaytableModal::wheelEvent(QWheelEvent* event)
{
    // Accepted even when ignored, so the wheel never reaches the widgets underneath.
    event->accept();
    if (pageCount() == 0 || m_slide->isAnimating() || event->angleDelta().y() == 0)
        return;
    bool invertible = false;
    // The pointer is mapped back into unscaled content units, the units that zoom and pan use.
    const QPointF at = scaleTransform().inverted(&invertible).map(event->position());
    const QRectF content = unscaledContent();
    if (!invertible || !content.contains(at))
        return;
    PageView& view = m_views.at(m_index);
    // 120 per notch: one notch up with a step of 1.2 takes zoom 1 to 1.2, within the min and max.
    const double notches = event->angleDelta().y() / 120.0;
    const double zoom = std::clamp(view.zoom * std::pow(style::kZoomStep, notches), style::kMinZoom, style::kMaxZoom);
    // The point under the pointer stays where it is.
    const QPointF local = at - content.topLeft();
    // The page point under the pointer is (local − pan) / zoom, and the new pan puts it back under
    // local. With local x 100, pan 0 and zoom going from 1 to 2, pan becomes −100 and the point
    // stays at 100; the clamp after this may shift it near the edges.
    view.pan = local - (local - view.pan) * (zoom / view.zoom);
    view.zoom = zoom;
    clampPan(view);
    QWidget::update();
}

} // namespace gameplay
