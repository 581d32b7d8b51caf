#pragma once

#include "platform/anim_controller.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>

// A horizontal page view: pages side by side, one page wide each, made on demand as the view
// reaches them. It follows drags of every pointer kind and moves between pages with an animation.
// Shared by the room list and the seat screen.
class PageStrip final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageStrip)
public:
    // Fills the page widget made for one page index.
    using PageBuilder = std::function<void(QWidget* page, int index)>;

    explicit PageStrip(QWidget* parent = nullptr);
    ~PageStrip() override;

    // Drops the pages made so far; the view keeps its page when it still exists.
    void setPages(int count, PageBuilder builder);
    int pageCount() const { return m_count; }
    int currentPage() const { return m_current; }
    // The page widget of index, when it has been made.
    QWidget* pageWidget(int index) const;
    bool isMoving() const { return m_anim->isAnimating(); }

    void animateToPage(int index, int durationMs, platform::Curve curve);
    void jumpToPage(int index);

Q_SIGNALS:
    void currentPageChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void ensurePagesNear(int index);
    void settle(int index);
    void pressAt(double x);
    // True once the pointer has moved far enough to drag.
    bool dragTo(double x);
    // True when the release ended a drag.
    bool releaseAt(double x);

    int m_count = 0;
    int m_current = 0;
    double m_offset = 0;
    double m_from = 0;
    double m_to = 0;
    PageBuilder m_builder;
    std::map<int, QPointer<QWidget>> m_pages;
    platform::AnimController* m_anim;
    platform::Curve m_curve;
    int m_target = 0;
    bool m_dragging = false;
    double m_pressX = 0;
    double m_pressOffset = 0;
};
