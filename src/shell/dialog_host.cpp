/*
 * Keeps a stack of DialogLayer children above the navigator's pages. open() wraps the content in a
 * layer owned by the current page, remembers which widget of this window had focus, and returns a
 * DialogHandle that shares the layer's Completion. Navigator signals drive what is shown (on a
 * page change) and what closes (when a page leaves). An application-wide event filter drops user
 * input aimed at the pages or at any layer below the topmost shown one. close() completes the
 * layer, schedules its deletion and puts focus back where it was.
 */
#include "shell/dialog_host.h"

#include "shell/input_events.h"
#include "shell/navigator.h"
#include "shell/page.h"

#include <QApplication>

void DialogHandle::close(const QVariant& result) const
{
    if (!m_layer)
        return;
    if (auto* host = qobject_cast<DialogHost*>(m_layer->parentWidget()))
        host->close(m_layer, result);
}

DialogHost::DialogHost(Navigator* navigator, QWidget* parent) : QWidget(parent), m_navigator(navigator)
{
    // Stays hidden until some layer shows, so it does not cover the pages.
    hide();
    if (navigator) {
        connect(navigator, &Navigator::currentChanged, this, &DialogHost::updateShown);
        connect(navigator, &Navigator::closeDialogsOf, this, &DialogHost::closeOwnedBy);
    }
    qApp->installEventFilter(this);
}

DialogHost::~DialogHost()
{
    // The layers go with the host; their waiters learn that they closed without a result.
    for (const QPointer<DialogLayer>& layer : std::as_const(m_layers)) {
        if (layer)
            layer->completion().complete({});
    }
}

DialogHost* DialogHost::of(const QWidget* w)
{
    // Searches all of the window's descendants and returns the first host found, or null.
    return w ? w->window()->findChild<DialogHost*>() : nullptr;
}

DialogHandle DialogHost::open(QWidget* content, const DialogOptions& options)
{
    Page* owner = m_navigator ? m_navigator->current() : nullptr;
    auto* layer = new DialogLayer(content, options, owner, this);
    // A barrier tap or Escape closes the dialog without a result.
    connect(layer, &DialogLayer::dismissRequested, this, [this, layer] { close(layer, {}); });
    QWidget* focused = QApplication::focusWidget();
    // Only focus inside this window is remembered for restoring later.
    if (focused && focused->window() == window())
        layer->focusBefore() = focused;
    // Layers fill the host; resizeEvent keeps them that way.
    layer->setGeometry(rect());
    m_layers.append(layer);
    updateShown();
    Q_EMIT layersChanged();
    return handleOf(layer);
}

void DialogHost::closeAll()
{
    closeOwnedBy(nullptr);
}

DialogHandle DialogHost::top() const
{
    return handleOf(topShown());
}

DialogHandle DialogHost::handleOf(DialogLayer* layer) const
{
    DialogHandle handle;
    if (layer) {
        handle.m_layer = layer;
        // The handle keeps its own copy of the completion, so it still reports the end after the
        // layer is deleted.
        handle.m_closed = layer->completion();
    }
    return handle;
}

void DialogHost::close(DialogLayer* layer, const QVariant& result)
{
    if (!layer || !m_layers.contains(layer))
        return;
    // Focus is checked before hiding, because hiding a focused widget moves focus away.
    const bool hadFocus = layer->isAncestorOf(QApplication::focusWidget()) || layer->hasFocus();
    const QPointer<QWidget> focusBefore = layer->focusBefore();
    m_layers.removeAll(layer);
    layer->hide();
    // Deleted from the event loop: the dialog may be closing itself from one of its handlers.
    layer->deleteLater();
    // Waiters run later from the event loop, so they see the host with this layer already removed.
    layer->completion().complete(result);
    updateShown();
    Q_EMIT layersChanged();
    // Focus is restored only when this dialog held it and no other dialog is shown now; otherwise
    // updateShown has already focused the new top.
    if (!hadFocus || topShown())
        return;
    if (focusBefore)
        focusBefore->setFocus(Qt::OtherFocusReason);
    else if (Page* page = m_navigator ? m_navigator->current() : nullptr)
        page->setFocus(Qt::OtherFocusReason);
}

void DialogHost::closeOwnedBy(Page* owner)
{
    // Iterates a copy, top first, because close() removes entries from m_layers.
    const QList<QPointer<DialogLayer>> layers = m_layers;
    for (auto it = layers.crbegin(); it != layers.crend(); ++it) {
        DialogLayer* layer = *it;
        if (layer && (!owner || layer->owner() == owner))
            close(layer, {});
    }
}

void DialogHost::updateShown()
{
    m_layers.removeIf([](const QPointer<DialogLayer>& l) { return l.isNull(); });
    Page* current = m_navigator ? m_navigator->current() : nullptr;
    bool any = false;
    for (const QPointer<DialogLayer>& layer : std::as_const(m_layers)) {
        // An ownerless layer shows over any page; an owned one shows only while its page is
        // current.
        const bool shown = !layer->hasOwner() || layer->owner() == current;
        layer->setVisible(shown);
        any = any || shown;
    }
    // The host is visible only while at least one layer is shown.
    setVisible(any);
    if (DialogLayer* top = topShown()) {
        top->raise();
        if (!top->isAncestorOf(QApplication::focusWidget()))
            top->setFocus(Qt::OtherFocusReason);
    }
}

DialogLayer* DialogHost::topShown() const
{
    for (auto it = m_layers.crbegin(); it != m_layers.crend(); ++it) {
        if (*it && !(*it)->isHidden())
            return *it;
    }
    return nullptr;
}

bool DialogHost::eventFilter(QObject* watched, QEvent* event)
{
    if (!isUserInput(event->type()))
        return false;
    DialogLayer* top = topShown();
    if (!top)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Input to the top layer or inside it passes, as does input to widgets outside both the pages
    // and this host.
    if (!widget || widget == top || top->isAncestorOf(widget))
        return false;
    const bool inPages = m_navigator && (widget == m_navigator || m_navigator->isAncestorOf(widget));
    const bool inLowerDialog = widget == this || isAncestorOf(widget);
    return inPages || inLowerDialog;
}

void DialogHost::resizeEvent(QResizeEvent*)
{
    for (const QPointer<DialogLayer>& layer : std::as_const(m_layers)) {
        if (layer)
            layer->setGeometry(rect());
    }
}
