#pragma once

#include "config/theme.h"
#include "shell/transition.h"
#include "widgets/box_fit.h"
#include "widgets/widget_underlay.h"

#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace platform {
class Timer;
}

// One line of text scrolling right to left forever: the text three times with gaps, moved
// 1.5 px every 50 ms, jumping back to the start once the end is reached. The line is shaped and
// rendered once into a picture; each frame only moves it, and the marquee wakes only when the
// line reaches another whole device pixel.
class MarqueeText final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MarqueeText)
public:
    MarqueeText(const QString& text, const TextStyle& style, QWidget* parent = nullptr);
    ~MarqueeText() override;

    // A new text keeps the current offset.
    void setText(const QString& text);
    const QString& text() const { return m_text; }
    const QColor& colour() const { return m_style.color; }
    // The scrolled line: the text, 8 spaces, the text, 8 spaces, the text.
    static QString content(const QString& text);

    // Makes the marquee opaque: a frame blits what lies beneath, painted by underlay into a
    // picture that is painted again when the marquee's size, place in its window or pixel ratio
    // change, or after invalidateUnderlay(). Without one the marquee is see-through and Qt
    // repaints what lies beneath on each frame.
    void setUnderlay(UnderlayCache::Paint underlay);
    // What lies beneath has changed.
    void invalidateUnderlay();

    double offset() const;
    double maxOffset() const;
    bool isScrolling() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Under a covering page the line holds where it is until shown again.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void startScrolling();
    void tick();
    int deviceShift() const;
    void repaintIfMoved();
    void scheduleNextShift();
    // The line at the widget's height and device pixel ratio, rendered when either changed.
    const QPixmap& line();

    QString m_text;
    TextStyle m_style;
    QFont m_font;
    double m_lineWidth = 0;
    QPixmap m_line;
    std::optional<UnderlayCache> m_underlay;
    // The offset in device pixels of the last frame drawn.
    int m_paintedShift = -1;
    QPointer<platform::Timer> m_timer;
    platform::Timer* m_shiftTimer;
    double m_from = 0;
    double m_to = 0;
    qint64 m_movedAt = 0;
};

// The green temple roof crowning dark-red frames. It fills a canvas of the size it is given;
// its ridge curve rises up to 10 units above the canvas, so users leave room above it.
class TempleRoofPainter final {
public:
    // One step of the outline from the previous point: a line, or a quadratic curve through control.
    struct Segment {
        bool curve = false;
        QPointF control;
        QPointF end;
    };
    static QPointF outlineStart(const QSizeF& size);
    static QList<Segment> outlineSegments(const QSizeF& size);
    static QPainterPath outline(const QSizeF& size);
    static QList<QLineF> ribs(const QSizeF& size);
    // Shadow, fill, outline and ribs, with the canvas origin at the painter's origin.
    static void paint(QPainter& painter, const QSizeF& size);
};

// The lobby's page transition: two cloud bands close over the old page, the new page is switched
// in behind them at the midpoint, and they slide away (right on the way in, left on the way back).
class CloudCurtainTransition final : public PaintedTransition {
public:
    // Where everything is at one value of the route's animation on a screen of one size.
    struct Layout {
        double eased = 0;
        // The route's own page is visible (from the midpoint on).
        bool pageShown = false;
        bool cloudsShown = false;
        QRectF upperCloud;
        QRectF lowerCloud;
    };
    static Layout layout(double value, const QSizeF& screen);
    // The route's transition: 1400 ms each way, the page below kept visible.
    static Transition route();

    CloudCurtainTransition();
    ~CloudCurtainTransition() override;
    void paint(QPainter& painter, const TransitionFrame& frame) override;
    // Behind the closed clouds the pages change places: the arriving one is seen, and hit, from
    // the midpoint on.
    bool hidesLivePages(double value, bool leaving) const override;

private:
    QImage m_cloud;
    FittedPicture m_upper;
    FittedPicture m_lower;
};
