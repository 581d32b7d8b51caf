/*
 * Manages the page stack as a list of entries (page, entering transition, completion, remembered
 * focus) plus a TransitionLayer child that paints animated transitions from a snapshot and an
 * AnimController's value. Every change ends any running transition, takes a snapshot when the new
 * transition animates, edits the stack, reapplies visibility and focus, then starts the transition
 * and signals the change. Entry steps are queued and run from the event loop once the pages the
 * same call removed are destroyed; an application-wide event filter drops user input to the
 * navigator while the transition hides its pages.
 */
#include "shell/navigator.h"

#include "platform/anim_controller.h"
#include "platform/env.h"
#include "shell/input_events.h"
#include "shell/page.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

// Lies above the pages while a transition runs and paints it. The pointer goes through to the
// pages beneath; the navigator's filter holds it back while they are hidden.
class TransitionLayer final : public QWidget {
    Q_DISABLE_COPY_MOVE(TransitionLayer)
public:
    explicit TransitionLayer(Navigator* navigator) : QWidget(navigator), m_navigator(navigator)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_navigator->paintTransition(painter);
    }

private:
    Navigator* m_navigator;
};

Navigator::Navigator(QWidget* parent)
    : QWidget(parent), m_layer(new TransitionLayer(this)),
      m_anim(new platform::AnimController(platform::Env::get().clock(), 0, this))
{
    connect(m_anim, &platform::AnimController::valueChanged, m_layer, [this] { m_layer->update(); });
    connect(m_anim, &platform::AnimController::finished, this, &Navigator::finishTransition);
    // Installed on the whole application, so input sent to any page or its children passes through
    // eventFilter first.
    qApp->installEventFilter(this);
}

Navigator::~Navigator()
{
    // Stops any animation first; the removed pages get onRemoved, and those still alive are then
    // deleted here.
    finishTransition();
    const QList<QPointer<Page>> removed = removeAbove(0, {});
    notifyRemoved(removed);
    for (const QPointer<Page>& page : removed)
        delete page.data();
}

Navigator* Navigator::of(const QWidget* w)
{
    // Walks up the parents first, so a page inside an inner navigator finds that one; only when
    // none encloses w is w's window searched.
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* navigator = qobject_cast<const Navigator*>(p))
            return const_cast<Navigator*>(navigator);
    }
    return w ? w->window()->findChild<Navigator*>() : nullptr;
}

Completion Navigator::push(Page* page, const Transition& transition)
{
    // A null page or one already in a stack is refused: the returned completion is already
    // complete with no result and the stack is unchanged.
    if (!page || page->isMounted()) {
        Completion refused;
        refused.complete({});
        return refused;
    }
    // Taken before finishTransition, so a push during a running transition starts from the frame
    // on screen rather than from the pages beneath.
    const QPixmap snapshot = transition.isAnimated(false) ? snapshotAsSeen() : QPixmap();
    finishTransition();
    const QPointer<Page> covered = current();
    rememberFocusOfTop();
    return bringIn(page, transition, snapshot, {}, covered);
}

Completion Navigator::replace(Page* page, const Transition& transition, const QVariant& result)
{
    if (!page || page->isMounted())
        return push(page, transition);
    const QPixmap snapshot = transition.isAnimated(false) ? snapshotAsSeen() : QPixmap();
    finishTransition();
    // Removes only the top entry, giving its completion result; on an empty stack max keeps
    // keepCount at 0 and nothing is removed.
    const QList<QPointer<Page>> removed = removeAbove(std::max(0, depth() - 1), result);
    return bringIn(page, transition, snapshot, removed, {});
}

Completion Navigator::resetTo(Page* page, const Transition& transition)
{
    if (!page || page->isMounted())
        return push(page, transition);
    const QPixmap snapshot = transition.isAnimated(false) ? snapshotAsSeen() : QPixmap();
    finishTransition();
    Q_EMIT closeDialogsOf(nullptr);
    const QList<QPointer<Page>> removed = removeAbove(0, {});
    return bringIn(page, transition, snapshot, removed, {});
}

Completion Navigator::bringIn(Page* page, const Transition& transition, const QPixmap& snapshot,
                              const QList<QPointer<Page>>& removed, const QPointer<Page>& covered)
{
    attach(page, transition);
    const Completion completion = m_stack.last().completion;
    applyVisibility();
    focusTop();
    // An entering transition always runs forward from 0.0.
    startTransition(transition, false, snapshot, 0.0);
    // Set only when the transition actually animates, so popTo can reverse it from its current
    // frame.
    if (isTransitioning())
        m_arriving = page;
    Q_EMIT currentChanged(page);
    notifyRemoved(removed);
    if (covered)
        covered->onCovered();
    scheduleEntry(page, removed);
    return completion;
}

bool Navigator::pop(const QVariant& result)
{
    if (!canPop())
        return false;
    popTo(depth() - 1, result);
    return true;
}

void Navigator::popUntil(const std::function<bool(const Page&)>& keep)
{
    int keepCount = depth();
    // Counts down to the first entry whose live page satisfies keep, stopping at 1; e.g. depth 4
    // with keep true only for the second page gives keepCount 2, and two pages are popped.
    while (keepCount > 1 && !(m_stack[keepCount - 1].page && keep(*m_stack[keepCount - 1].page)))
        --keepCount;
    if (keepCount == 0)
        return;
    // The page left on top has its dialogs closed even when nothing is popped.
    if (Page* kept = m_stack[keepCount - 1].page)
        Q_EMIT closeDialogsOf(kept);
    if (keepCount < depth())
        popTo(keepCount, {});
}

void Navigator::popToFirst()
{
    popUntil([this](const Page& page) { return m_stack.first().page == &page; });
}

void Navigator::removeAll()
{
    finishTransition();
    Q_EMIT closeDialogsOf(nullptr);
    const QList<QPointer<Page>> removed = removeAbove(0, {});
    Q_EMIT currentChanged(nullptr);
    notifyRemoved(removed);
}

void Navigator::popTo(int keepCount, const QVariant& result)
{
    const Transition transition = m_stack.last().transition;
    // The page still arriving leaves the way it came, from the frame now shown.
    const double from = m_arriving && m_arriving == current() ? m_anim->value() : 1.0;
    finishTransition();
    // The top page is grabbed before it is removed, since the leaving animation paints it over the
    // pages now shown.
    const QPixmap snapshot = transition.isAnimated(true) ? snapshotOfTop() : QPixmap();
    const QList<QPointer<Page>> removed = removeAbove(keepCount, result);
    applyVisibility();
    focusTop();
    startTransition(transition, true, snapshot, from);
    const QPointer<Page> uncovered = current();
    Q_EMIT currentChanged(uncovered);
    notifyRemoved(removed);
    if (uncovered)
        uncovered->onUncovered();
}

Page* Navigator::current() const
{
    return m_stack.isEmpty() ? nullptr : m_stack.last().page.data();
}

QList<Page*> Navigator::pages() const
{
    QList<Page*> list;
    for (const Entry& entry : m_stack) {
        if (entry.page)
            list.append(entry.page);
    }
    return list;
}

bool Navigator::isTransitioning() const
{
    return m_painter != nullptr;
}

bool Navigator::hidesLivePages() const
{
    return m_painter && m_painter->hidesLivePages(m_anim->value(), m_leaving);
}

bool Navigator::eventFilter(QObject* watched, QEvent* event)
{
    // Only user input is held back, and only while the pages are hidden; paint and other events
    // always pass.
    if (!isUserInput(event->type()) || !hidesLivePages())
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Returning true swallows the event; widgets outside the navigator still get theirs.
    return widget && (widget == this || isAncestorOf(widget));
}

void Navigator::resizeEvent(QResizeEvent*)
{
    for (Page* page : findChildren<Page*>(QString(), Qt::FindDirectChildrenOnly))
        page->setGeometry(rect());
    m_layer->setGeometry(rect());
}

QPixmap Navigator::snapshotAsSeen()
{
    // While a transition runs, grab() includes the layer's current frame over the pages.
    return isTransitioning() ? grab() : snapshotOfTop();
}

QPixmap Navigator::snapshotOfTop() const
{
    if (Page* top = current())
        return top->grab();
    // With no page, a window-coloured pixmap at the device pixel ratio, so a transition over an
    // empty stack still has a background.
    const qreal ratio = devicePixelRatioF();
    QPixmap background(size() * ratio);
    background.setDevicePixelRatio(ratio);
    background.fill(palette().color(QPalette::Window));
    return background;
}

void Navigator::rememberFocusOfTop()
{
    if (m_stack.isEmpty() || !m_stack.last().page)
        return;
    QWidget* focused = QApplication::focusWidget();
    if (focused && m_stack.last().page->isAncestorOf(focused))
        m_stack.last().focus = focused;
}

void Navigator::attach(Page* page, const Transition& transition)
{
    page->setParent(this);
    page->setGeometry(rect());
    page->m_navigator = this;
    m_stack.append(Entry{page, transition, Completion(), {}});
    // Queued, so the stack is cleaned from the event loop rather than inside the page's
    // destruction.
    connect(page, &QObject::destroyed, this, &Navigator::onPageDestroyed, Qt::QueuedConnection);
    m_layer->raise();
}

QList<QPointer<Page>> Navigator::removeAbove(int keepCount, const QVariant& topResult)
{
    QList<QPointer<Page>> removed;
    bool top = true;
    while (depth() > keepCount) {
        Entry entry = m_stack.takeLast();
        // Only the topmost removed entry gets topResult; deeper ones complete with no result.
        const QVariant result = top ? topResult : QVariant();
        top = false;
        if (!entry.page) {
            entry.completion.complete({});
            continue;
        }
        Page* page = entry.page;
        Q_EMIT closeDialogsOf(page);
        // Cleared before completing, so the completion's handlers already see the page unmounted.
        page->m_navigator = nullptr;
        page->hide();
        entry.completion.complete(result);
        // The deferred deletion keeps the QPointer in removed non-null until then, which is what
        // runPendingEntries waits on.
        page->deleteLater();
        removed.append(page);
    }
    return removed;
}

void Navigator::notifyRemoved(const QList<QPointer<Page>>& removed)
{
    for (const QPointer<Page>& page : removed) {
        if (page)
            page->onRemoved();
    }
}

void Navigator::focusTop()
{
    if (m_stack.isEmpty() || !m_stack.last().page)
        return;
    const Entry& top = m_stack.last();
    if (top.focus)
        top.focus->setFocus(Qt::OtherFocusReason);
    else
        top.page->setFocus(Qt::OtherFocusReason);
}

void Navigator::applyVisibility()
{
    // Walks from the top down, showing pages until one whose transition is opaque; e.g. A, B
    // opaque, C not opaque shows C and B and hides A.
    bool shown = true;
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it) {
        if (!it->page)
            continue;
        it->page->setVisible(shown);
        if (shown && it->transition.isOpaque())
            shown = false;
    }
}

void Navigator::startTransition(const Transition& transition, bool leaving, const QPixmap& snapshot,
                                double from)
{
    // Nothing animates: no painter, no layer, and isTransitioning stays false.
    if (!transition.isAnimated(leaving))
        return;
    m_painter = transition.create();
    m_leaving = leaving;
    m_snapshot = snapshot;
    m_anim->setDuration(transition.durationMs(false));
    m_anim->setReverseDuration(transition.durationMs(true));
    m_layer->setGeometry(rect());
    m_layer->show();
    m_layer->raise();
    m_layer->update();
    if (leaving)
        m_anim->reverse(from);
    else
        m_anim->forward(from);
}

void Navigator::finishTransition()
{
    if (!m_painter)
        return;
    m_anim->stop();
    m_painter.reset();
    m_snapshot = QPixmap();
    // Cleared so a later pop cannot reverse from a stale frame.
    m_arriving = nullptr;
    m_layer->hide();
}

void Navigator::paintTransition(QPainter& painter) const
{
    if (!m_painter)
        return;
    m_painter->paint(painter, TransitionFrame{m_layer->rect(), m_anim->value(), m_leaving, m_snapshot});
}

void Navigator::scheduleEntry(Page* page, const QList<QPointer<Page>>& waitFor)
{
    // Entries drain in order, and the queue stops at the first entry still waiting, so none runs
    // ahead of an earlier one.
    m_pendingEntries.append(PendingEntry{page, waitFor});
    QMetaObject::invokeMethod(this, &Navigator::runPendingEntries, Qt::QueuedConnection);
}

void Navigator::runPendingEntries()
{
    while (!m_pendingEntries.isEmpty()) {
        const PendingEntry& next = m_pendingEntries.first();
        // The pages a call removed are gone before the page it brought in starts.
        if (std::any_of(next.waitFor.begin(), next.waitFor.end(),
                        [](const QPointer<Page>& p) { return !p.isNull(); }))
            return;
        const QPointer<Page> page = next.page;
        m_pendingEntries.removeFirst();
        // Skipped when the page left the stack or was destroyed before its turn; m_entered keeps
        // onShown to one call per page.
        if (page && page->isMounted() && !page->m_entered) {
            page->m_entered = true;
            page->onShown();
        }
    }
}

void Navigator::onPageDestroyed()
{
    // A page deleted by someone else while mounted leaves the stack without a result.
    const qsizetype before = m_stack.size();
    for (const Entry& entry : std::as_const(m_stack)) {
        if (entry.page.isNull())
            entry.completion.complete({});
    }
    m_stack.removeIf([](const Entry& e) { return e.page.isNull(); });
    // Visibility and the signal change only when a dead entry was actually dropped.
    if (m_stack.size() != before) {
        applyVisibility();
        Q_EMIT currentChanged(current());
    }
    // A destroyed page may be what a pending entry was waiting for.
    runPendingEntries();
}
