/*
 * Computes and paints the loading progress bar. It turns an eased progress value into a whole
 * percent and places the bar's box centred on the screen. paint draws the frame image over the
 * whole box. It then stretches the fill image over a left-anchored share of the inset area. Last,
 * it builds the percentage label as a text path, so it can be stroked into a layered shadow on two
 * diagonals before the label colour is filled.
 */
#include "widgets/loading_bar.h"

#include "config/theme.h"
#include "widgets/widget_style.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace loading_bar {

using namespace loading_bar_style;

int percentOf(double eased)
{
    // Truncation means 0.999 gives 99, so 100 shows only once eased reaches 1.0. A negative value
    // or an overshoot clamps to 0 or 100.
    return std::clamp(static_cast<int>(std::trunc(eased * 100.0)), 0, 100);
}

double fillFraction(int percent)
{
    return std::clamp(percent / 100.0, 0.0, 1.0);
}

QRectF boxFor(double screenWidth, double bottom)
{
    const double width = screenWidth * kWidthFraction;
    // x splits the leftover width evenly on both sides; y puts the box's bottom edge exactly at
    // bottom.
    return {(screenWidth - width) / 2.0, bottom - kHeight, width, static_cast<double>(kHeight)};
}

namespace {

QFont labelFont()
{
    QFont font = AppTheme::darkTheme().font(kLabelSize, QFont::Black);
    font.setLetterSpacing(QFont::AbsoluteSpacing, kLabelSpacing);
    return font;
}

// A soft shadow of the text path: a few widening strokes at falling opacity stand in for the blur.
void paintShadow(QPainter& painter, const QPainterPath& path, QPointF offset)
{
    painter.save();
    painter.translate(offset);
    QColor shadow = QColor::fromRgba(kLabelShadow);
    for (int step = kLabelShadowBlur; step >= 1; --step) {
        // Wider strokes get less alpha: step s uses the base alpha / (s + 1). For example, a base
        // of 0.6 gives 0.2 at step 2 and 0.3 at step 1.
        shadow.setAlphaF(QColor::fromRgba(kLabelShadow).alphaF() / (step + 1));
        painter.strokePath(path, QPen(shadow, step, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    // The glyph shapes themselves get the shadow colour at full alpha, over the strokes.
    painter.fillPath(path, QColor::fromRgba(kLabelShadow));
    painter.restore();
}

} // namespace

void paint(QPainter& painter, const QRectF& box, int percent, const QImage& frame, const QImage& fill)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!frame.isNull())
        painter.drawImage(box, frame);
    const QRectF inner = box.adjusted(kInsetX, kInsetY, -kInsetX, -kInsetY);
    const double fillWidth = inner.width() * fillFraction(percent);
    // At 0 percent the width is 0 and the fill is skipped entirely.
    if (!fill.isNull() && fillWidth > 0)
        painter.drawImage(QRectF(inner.topLeft(), QSizeF(fillWidth, inner.height())), fill);

    const QString label = QString::number(percent) + QString::fromUtf8(kPercentSign);
    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    // The label is centred on the box horizontally, and its top sits kLabelAbove above the box's
    // top edge; adding the ascent turns that top into a baseline.
    const QPointF baseline(box.center().x() - metrics.horizontalAdvance(label) / 2.0,
                           box.top() - kLabelAbove + metrics.ascent());
    QPainterPath path;
    path.addText(baseline, font, label);
    painter.setRenderHint(QPainter::Antialiasing);
    // Shadows are offset both down-right and up-left, so the label is outlined on both diagonals.
    paintShadow(painter, path, QPointF(kLabelShadowOffset, kLabelShadowOffset));
    paintShadow(painter, path, QPointF(-kLabelShadowOffset, -kLabelShadowOffset));
    painter.fillPath(path, QColor::fromRgba(kLabelColour));
    painter.restore();
}

} // namespace loading_bar
