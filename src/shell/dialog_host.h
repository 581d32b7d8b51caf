#pragma once

#include "shell/completion.h"
#include "shell/dialog_layer.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class Navigator;

// Names one open dialog; copies name the same one. Closing a closed dialog does nothing.
class DialogHandle final {
public:
    DialogHandle() = default;

    bool isOpen() const { return m_layer && !m_closed.isDone(); }
    void close(const QVariant& result = {}) const;
    // Completes when the dialog closes: with close()'s result, or with none (barrier, Escape,
    // its page removed, closeAll()).
    Completion closed() const { return m_closed; }
    // Null once the dialog has closed.
    QWidget* content() const { return isOpen() ? m_layer->content() : nullptr; }

private:
    friend class DialogHost;
    QPointer<DialogLayer> m_layer;
    Completion m_closed;
};

// The in-window modal layers above the pages. A dialog belongs to the page that was on top when
// it opened: it is hidden while another page covers that page and closes when the page leaves
// the stack. Dialogs stack; only the top one gets input, nothing below it does.
class DialogHost final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogHost)
public:
    DialogHost(Navigator* navigator, QWidget* parent);
    ~DialogHost() override;

    // The host of w's window.
    static DialogHost* of(const QWidget* w);

    // Shows content (the host owns it) over the current page.
    DialogHandle open(QWidget* content, const DialogOptions& options = {});
    void closeAll();
    int count() const { return static_cast<int>(m_layers.size()); }
    // The dialog that gets input now, if any.
    DialogHandle top() const;

Q_SIGNALS:
    // A dialog opened or closed.
    void layersChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class DialogHandle;
    void close(DialogLayer* layer, const QVariant& result);
    void closeOwnedBy(Page* owner);
    void updateShown();
    DialogLayer* topShown() const;
    DialogHandle handleOf(DialogLayer* layer) const;

    QPointer<Navigator> m_navigator;
    QList<QPointer<DialogLayer>> m_layers;
};
