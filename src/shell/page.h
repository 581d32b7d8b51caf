#pragma once

#include <QPointer>
#include <QWidget>

class Navigator;

// A page of the navigator's stack. The navigator owns it from push to removal and calls:
// - onShown() once, from the event loop right after the page entered the stack (after every page
//   that the same call removed has been destroyed): the page's entry steps;
// - onCovered() / onUncovered() when a page is pushed above it / the pages above it are removed;
// - onRemoved() when it leaves the stack: its dialogs are closed already, isMounted() is false;
//   it is deleted afterwards from the event loop, so a page may remove itself from its handlers.
// Pages below the top stay alive, with their timers, while hidden.
class Page : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Page)
public:
    explicit Page(QWidget* parent = nullptr);
    ~Page() override;

    // The navigator whose stack holds the page; null before push and after removal.
    Navigator* navigator() const;
    // In a navigator's stack (a removed page stays unmounted while it waits for deletion).
    bool isMounted() const { return !m_navigator.isNull(); }
    // The top page of its navigator.
    bool isCurrent() const;

    // The re-check after every co_await of a page's sequence: the page lives and is mounted.
    template <typename P> static bool mounted(const QPointer<P>& page) { return page && page->isMounted(); }

protected:
    virtual void onShown() {}
    virtual void onCovered() {}
    virtual void onUncovered() {}
    virtual void onRemoved() {}

private:
    friend class Navigator;
    QPointer<Navigator> m_navigator;
    bool m_entered = false;
};
