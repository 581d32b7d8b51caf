#pragma once

#include "screens/game/canvas/style.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

namespace gameplay {

// The overlays' amount font: a pixel size, a weight (the heaviest unless told), the given family first when
// there is one (else the default family).
QFont amountFont(double pixelSize, const QString& family, int weight = QFont::Black);
// The glyphs of text in a line box of lineHeight whose top-left corner is at lineTopLeft; the
// leading beyond the font's own height is shared above and below in proportion to its ascent and
// descent.
QPainterPath amountTextPath(const QFont& font, const QString& text, const QPointF& lineTopLeft,
                            double lineHeight);
// The amount view's size: the text's advance by its line box of 1.4 times the font size, padded
// 0.05 of the font size above and 0.15 below.
QSizeF amountViewSize(const QFont& font, const QString& text);

// How an overlay type draws its coloured amount: the outline copy under the fill copy with its
// two shadows.
struct AmountShadow {
    QColor colour;
    QPointF offset;
    double blur = 0;
};
struct AmountStyle {
    QColor fill;
    QColor outline;
    double outlineWidth = 0;
    AmountShadow drop;
    AmountShadow glow;

    static AmountStyle of(const QString& type, const QColor& fill);
};

// Paints the overlays' coloured amounts and the summary's bet line. Their blurred shadows are
// costly, so each text's glyphs, outline and shadows are made once and kept (the shadows at a low
// density: they are soft enough to be scaled up); the count-up changes the text a few times a second,
// so a few recent texts are kept. The outline and the fill are drawn sharp at any scale.
class AmountTextRenderer final {
public:
    AmountTextRenderer() = default;
    AmountTextRenderer(const AmountTextRenderer&) = delete;
    AmountTextRenderer& operator=(const AmountTextRenderer&) = delete;

    static QSizeF amountSize(const QString& text, const QString& family);
    // The amount view with its top-left corner at topLeft, in the painter's units.
    void paintAmount(QPainter& painter, const QPointF& topLeft, const QString& text, const AmountStyle& style,
                     const QString& family);
    static QSizeF betLineSize(const QString& text, const QString& family);
    void paintBetLine(QPainter& painter, const QPointF& topLeft, const QString& text, const QString& family);

    // Texts made ready so far, and how many are kept now.
    int renderCount() const { return m_renders; }
    int cachedCount() const { return static_cast<int>(m_entries.size()); }

private:
    struct Rendered {
        QString key;
        QPainterPath path;
        QPainterPath outline;
        QImage shadows;
        // Where the shadows go relative to the view's top-left corner, in units.
        QRectF shadowRect;
    };
    const Rendered& renderedFor(const QString& key, const std::function<Rendered()>& render);

    // Most recently used first.
    QList<Rendered> m_entries;
    int m_renders = 0;
};

} // namespace gameplay
