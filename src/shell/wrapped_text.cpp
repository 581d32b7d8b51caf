/*
 * Draws plain text wrapped into the given width and says how high that makes it. linesAt caches
 * the wrap for the last width asked for, and natural caches the height and ascent measured from
 * one unwrapped line; forgetLayout drops both whenever the text or the font changes. pitch, the
 * distance between baselines, is the larger of the set line height times the font's pixel size and
 * the natural height, and textHeight is the line count times pitch. heightForWidth, sizeHint and
 * paintEvent all go through these, so the size a layout gets matches what is drawn.
 */
#include "shell/wrapped_text.h"

#include "shell/line_breaks.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOption>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

WrappedText::WrappedText(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Tells layouts to ask heightForWidth, so the widget grows as its lines wrap.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

WrappedText::~WrappedText() = default;

void WrappedText::setText(const QString& text)
{
    m_text = text;
    // The cached lines and natural metrics both depend on the text.
    forgetLayout();
    updateGeometry();
    update();
}

void WrappedText::setColour(QRgb colour)
{
    m_colour = QColor::fromRgba(colour);
    // A colour change only repaints; it moves no line.
    update();
}

QColor WrappedText::colour() const
{
    // m_colour stays invalid until setColour is called.
    return m_colour.isValid() ? m_colour : palette().color(QPalette::WindowText);
}

void WrappedText::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void WrappedText::setLineHeight(double lineHeight)
{
    // No cache is cleared: the cached lines and natural metrics do not depend on the line height;
    // only pitch changes.
    m_lineHeight = lineHeight;
    updateGeometry();
    update();
}

QStringList WrappedText::lines() const
{
    // The width inside the contents margins, the same one paintEvent wraps to.
    return linesAt(contentsRect().width());
}

const QStringList& WrappedText::linesAt(int width) const
{
    if (width != m_wrappedWidth) {
        m_wrappedWidth = width;
        // A zero or negative width is wrapped as 1 px.
        m_wrapped = line_breaks::wrapLines(m_text, font(), std::max(1, width));
    }
    return m_wrapped;
}

int WrappedText::textHeight(int width) const
{
    // At least one line, so an empty text is still one line high. Three lines at a pitch of 18.4
    // give ceil(55.2) = 56.
    const qsizetype count = std::max<qsizetype>(1, linesAt(width).size());
    return static_cast<int>(std::ceil(count * pitch()));
}

double WrappedText::pitch() const
{
    // With the default line height of 0 this is the natural height. At 1.5 and a 14 px font it
    // gives 21, unless the natural height is taller.
    return std::max(m_lineHeight * QFontInfo(font()).pixelSize(), natural().first);
}

QPair<double, double> WrappedText::natural() const
{
    if (!m_natural) {
        QString oneLine = m_text;
        // The whole text on a single line, so the measurement covers every face that draws any
        // part of it.
        oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
        QTextLayout layout(oneLine, font());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const QFontMetricsF metrics(font());
        // Never below the font's own metrics; when no line could be created, those metrics alone.
        m_natural = line.isValid() ? qMakePair(std::max(line.height(), metrics.height()),
                                               std::max(line.ascent(), metrics.ascent()))
                                   : qMakePair(metrics.height(), metrics.ascent());
    }
    return *m_natural;
}

void WrappedText::forgetLayout()
{
    // -1 forces the next linesAt call to wrap again.
    m_wrappedWidth = -1;
    m_wrapped.clear();
    m_natural.reset();
}

int WrappedText::marginsWidth() const
{
    const QMargins margins = contentsMargins();
    return margins.left() + margins.right();
}

int WrappedText::marginsHeight() const
{
    const QMargins margins = contentsMargins();
    return margins.top() + margins.bottom();
}

QSize WrappedText::sizeHint() const
{
    // Runs of spaces are shown as one, as the wrapping joins words with one.
    const QFontMetricsF metrics(font());
    double widest = 0;
    for (const QString& paragraph : m_text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(paragraph.simplified()));
    // Each paragraph is measured on one line, so the hint is the width at which none of them needs
    // to wrap; a 200 px widest paragraph with 4 px margins each side gives 208.
    const int width = static_cast<int>(std::ceil(widest)) + marginsWidth();
    return {width, heightForWidth(width)};
}

QSize WrappedText::minimumSizeHint() const
{
    // Any width the layout can spare: the text wraps into it. The height comes from
    // heightForWidth; one at the narrowest width would make the layout that tall.
    return {marginsWidth() + QFontMetrics(font()).averageCharWidth(),
            static_cast<int>(std::ceil(pitch())) + marginsHeight()};
}

int WrappedText::heightForWidth(int width) const
{
    // The margins come off the width before wrapping and go back onto the height: at width 208
    // with 4 px margins all round, the text wraps in 200 and 8 is added.
    return textHeight(width - marginsWidth()) + marginsHeight();
}

void WrappedText::changeEvent(QEvent* event)
{
    // A style sheet's font arrives here too, when the widget is polished.
    if (event->type() == QEvent::FontChange) {
        // A new font changes both the wrap and the line metrics.
        forgetLayout();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void WrappedText::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // Draws the style sheet's box first, so the text lies over it.
    if (testAttribute(Qt::WA_StyledBackground)) {
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }
    const QRect area = contentsRect();
    const int shown = textHeight(area.width());
    double top = area.top();
    // Only text shorter than the area is centred; taller text starts at the top.
    if ((m_alignment & Qt::AlignVCenter) && shown < area.height())
        top += (area.height() - shown) / 2.0;

    const QFontMetricsF metrics(font());
    const double step = pitch();
    const auto [height, ascent] = natural();
    painter.setFont(font());
    painter.setPen(colour());
    for (const QString& line : linesAt(area.width())) {
        // The space left on this line, shared out by the horizontal alignment.
        const double free = area.width() - metrics.horizontalAdvance(line);
        double left = area.left();
        if (m_alignment & Qt::AlignHCenter)
            left += free / 2;
        else if (m_alignment & Qt::AlignRight)
            left += free;
        // The natural height is centred within each pitch step: with a step of 21, a height of 19
        // and an ascent of 15, the baseline lies 16 px below the line's top.
        painter.drawText(QPointF(left, top + (step - height) / 2 + ascent), line);
        top += step;
    }
}
