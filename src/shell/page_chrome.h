#pragma once

#include <QObject>

// The band of controls a page wears over its artwork when a screen above the page's own folder
// makes it (the hall's chrome on the room list), so the page never includes its maker.
class PageChrome : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageChrome)
public:
    using QObject::QObject;
    ~PageChrome() override = default;

    // The signed-in user or the hall state changed.
    virtual void refresh() = 0;
    // The page changed size or rebuilt its content.
    virtual void layOut() = 0;
    // The page is leaving: stop whatever runs.
    virtual void stop() = 0;
    // What the page shows beneath the chrome changed (its background picture arrived).
    virtual void backdropChanged() = 0;
};
