#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class AnimationPlayback;
namespace platform {
class AnimController;
}

namespace gameplay {

// The game's paytable: a dark surround and, scaled about the page centre, one page at a time with
// a row of gold buttons (previous, back, next) near the bottom. The pager is moved only by the
// arrows; each page zooms with the wheel about the pointer and pans by dragging while zoomed. The
// page shown survives any number of refreshes and starts at the first page on every open().
class PaytableModal final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PaytableModal)
public:
    enum class Control { Previous, Back, Next };

    explicit PaytableModal(QWidget* parent);
    ~PaytableModal() override;

    // The resolved paytable text's pages: split at "|", blank parts dropped.
    static QStringList pagesOf(const QString& resolved);

    // Opens on the first page, unzoomed.
    void open(const QStringList& pages, double scale);
    // Keeps the page shown and the zooms (a rebuild of the screen).
    void refresh(double scale);
    // Drops the pager and the pages' players.
    void discard();

    int pageCount() const { return static_cast<int>(m_pages.size()); }
    // The page the pager is nearest to.
    int pageIndex() const { return m_index; }
    // Where the pager stands, in pages (fractional while it slides).
    double pagerOffset() const { return m_offset; }
    double pageZoom(int page) const;
    QPointF pagePan(int page) const;
    // In the modal's own coordinates, the scale applied; nothing when the control is not shown.
    std::optional<QRectF> controlRect(Control control) const;
    // The pager's area, the scale applied.
    QRectF contentRect() const;

Q_SIGNALS:
    void backdropTapped();
    // An arrow was tapped; the pager moves right after this signal.
    void arrowTapped();
    void backTapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct PageView {
        std::unique_ptr<AnimationPlayback> playback;
        double zoom = 1.0;
        QPointF pan;
    };

    QTransform scaleTransform() const;
    QRectF unscaledContent() const;
    QSizeF backButtonSize() const;
    std::optional<QRectF> unscaledControl(Control control) const;
    std::optional<Control> controlAt(const QPointF& point) const;
    void runControl(Control control);
    void showNext();
    void showPrevious();
    void slideTo(int page);
    void jumpTo(int page);
    void setOffset(double offset);
    void clampPan(PageView& view) const;
    void paintPage(QPainter& painter, int page, const QRectF& box);
    void paintControls(QPainter& painter);

    QStringList m_pages;
    std::vector<PageView> m_views;
    double m_scale = 1.0;
    double m_offset = 0.0;
    int m_index = 0;
    double m_slideFrom = 0.0;
    double m_slideTo = 0.0;
    platform::AnimController* m_slide;
    std::optional<Control> m_pressed;
    bool m_pressOnBackdrop = false;
    bool m_dragging = false;
    QPointF m_pressAt;
    QPointF m_lastDragAt;
};

} // namespace gameplay
