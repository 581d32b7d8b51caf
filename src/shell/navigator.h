#pragma once

#include "shell/completion.h"
#include "shell/transition.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class Page;
class TransitionLayer;
namespace platform {
class AnimController;
}

// The stack of pages inside the window. Every call changes the stack at once; the transition
// only paints over the result. A call made while a transition runs ends that transition first:
// a page brought in then starts from what was on screen, and popping the page that is still
// arriving turns its transition back from where it was. The pages take input while a transition
// runs only once it shows them (a fade at its end, the cloud curtain from its midpoint).
class Navigator final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Navigator)
public:
    explicit Navigator(QWidget* parent = nullptr);
    ~Navigator() override;

    // The navigator of the page holding w, else the one of w's window.
    static Navigator* of(const QWidget* w);

    // Puts page on top (the navigator owns it). Completes when the page leaves the stack: with
    // pop()'s result, or with no result when it is removed otherwise.
    Completion push(Page* page, const Transition& transition = Transition::none());
    // Removes the top page (its completion gets result) and puts page in its place.
    Completion replace(Page* page, const Transition& transition = Transition::none(),
                       const QVariant& result = {});
    // Removes every page, then puts page as the only one.
    Completion resetTo(Page* page, const Transition& transition = Transition::none());
    // Removes the top page, leaving with the transition it entered with. The first page is never
    // popped: false, and nothing happens.
    bool pop(const QVariant& result = {});
    // Closes the top page's dialogs and removes pages until keep(top) holds, never the first page.
    void popUntil(const std::function<bool(const Page&)>& keep);
    void popToFirst();
    // Closes every dialog and removes every page, the first one too, leaving the stack empty:
    // the end of the app, with each page's leaving steps run while the event loop still does.
    void removeAll();

    Page* current() const;
    QList<Page*> pages() const;
    int depth() const { return static_cast<int>(m_stack.size()); }
    bool canPop() const { return depth() > 1; }
    bool isTransitioning() const;

Q_SIGNALS:
    void currentChanged(Page* page);
    // The dialogs opened over owner must close now (null: every dialog).
    void closeDialogsOf(Page* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Entry {
        QPointer<Page> page;
        Transition transition;
        Completion completion;
        QPointer<QWidget> focus;
    };
    struct PendingEntry {
        QPointer<Page> page;
        QList<QPointer<Page>> waitFor;
    };
    friend class TransitionLayer;

    // The running transition hides the live pages behind the picture of another: no input now.
    bool hidesLivePages() const;
    QPixmap snapshotOfTop() const;
    // The window's picture, with the running transition's frame over the pages.
    QPixmap snapshotAsSeen();
    void rememberFocusOfTop();
    void attach(Page* page, const Transition& transition);
    Completion bringIn(Page* page, const Transition& transition, const QPixmap& snapshot,
                       const QList<QPointer<Page>>& removed, const QPointer<Page>& covered);
    QPointer<Page> unmount(Entry& entry, const QVariant& result);
    void notifyRemoved(const QList<QPointer<Page>>& removed);
    void focusTop();
    void applyVisibility();
    void startTransition(const Transition& transition, bool leaving, const QPixmap& snapshot, double from);
    void finishTransition();
    void scheduleEntry(Page* page, const QList<QPointer<Page>>& waitFor);
    void runPendingEntries();
    void onPageDestroyed();
    void popTo(int keepCount, const QVariant& result);
    void paintTransition(QPainter& painter) const;
    QList<QPointer<Page>> removeAbove(int keepCount, const QVariant& topResult);

    QList<Entry> m_stack;
    QList<PendingEntry> m_pendingEntries;
    TransitionLayer* m_layer;
    platform::AnimController* m_anim;
    std::unique_ptr<PaintedTransition> m_painter;
    QPixmap m_snapshot;
    bool m_leaving = false;
    // The page the running transition brings in; none while one leaves.
    QPointer<Page> m_arriving;
};
