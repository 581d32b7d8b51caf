/*
 * WrappedLines holds a text, a font and a line-height factor, and lazily caches the lines for the
 * last width asked and the text's natural line height and ascent. setText and setFont drop both
 * caches; setLineHeight drops neither, as pitch is worked out on each call. WrappedText owns one
 * WrappedLines and feeds it the contents width on each layout query and paint. It also passes font
 * changes on, so the caches follow style sheets.
 */
#include "widgets/wrapped_text.h"

#include "widgets/screen_paint.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOption>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

WrappedLines::WrappedLines(QString text, QFont font, double lineHeight)
    : m_text(std::move(text)), m_font(std::move(font)), m_lineHeight(lineHeight)
{
}

void WrappedLines::setText(const QString& text)
{
    m_text = text;
    forget();
}

void WrappedLines::setFont(const QFont& font)
{
    m_font = font;
    forget();
}

void WrappedLines::setLineHeight(double lineHeight)
{
    m_lineHeight = lineHeight;
}

void WrappedLines::forget()
{
    m_wrappedWidth = -1;
    m_wrapped.clear();
    m_natural.reset();
}

QPair<double, double> WrappedLines::natural() const
{
    if (!m_natural) {
        QString oneLine = m_text;
        // Newlines become spaces so the whole text is measured as one QTextLine, taking in every
        // face that draws it.
        oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
        QTextLayout layout(oneLine, m_font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        const QFontMetricsF metrics(m_font);
        // The larger of the laid-out line and the font's metrics wins for both height and ascent;
        // without a valid line the metrics alone are used.
        m_natural = line.isValid() ? qMakePair(std::max(line.height(), metrics.height()),
                                               std::max(line.ascent(), metrics.ascent()))
                                   : qMakePair(metrics.height(), metrics.ascent());
    }
    return *m_natural;
}

const QStringList& WrappedLines::at(double width) const
{
    // Only the last width is kept and compared exactly, so alternating widths wrap each time;
    // widths below 1 are wrapped at 1.
    if (width != m_wrappedWidth) {
        m_wrappedWidth = width;
        m_wrapped = screen_paint::wrapLines(m_text, m_font, std::max(1.0, width));
    }
    return m_wrapped;
}

double WrappedLines::pitch() const
{
    // Factor 1.6 at 20 px gives 32 unless the glyphs stand taller; the widget starts with factor
    // 0, which leaves the natural height.
    return std::max(m_lineHeight * QFontInfo(m_font).pixelSize(), natural().first);
}

int WrappedLines::height(double width) const
{
    // An empty result still counts as one line; 3 lines at pitch 32.4 give ceil(97.2) = 98.
    const qsizetype lines = std::max<qsizetype>(1, at(width).size());
    return static_cast<int>(std::ceil(lines * pitch()));
}

int WrappedLines::widest() const
{
    // Runs of spaces are shown as one, as the wrapping joins words with one.
    const QFontMetricsF metrics(m_font);
    double widest = 0;
    for (const QString& paragraph : m_text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(paragraph.simplified()));
    return static_cast<int>(std::ceil(widest));
}

void WrappedLines::paint(QPainter& painter, const QRectF& area, Qt::Alignment alignment) const
{
    const QFontMetricsF metrics(m_font);
    painter.setFont(m_font);
    const double step = pitch();
    const auto [height, ascent] = natural();
    double top = area.top();
    for (const QString& line : at(area.width())) {
        const double free = area.width() - metrics.horizontalAdvance(line);
        double left = area.left();
        if (alignment & Qt::AlignHCenter)
            left += free / 2;
        else if (alignment & Qt::AlignRight)
            left += free;
        // Each line is centred vertically within its pitch: pitch 32, height 24 and ascent 19 put
        // the baseline at top + 23.
        painter.drawText(QPointF(left, top + (step - height) / 2 + ascent), line);
        top += step;
    }
}

// ---- widget ----

WrappedText::WrappedText(const QString& text, QWidget* parent) : QWidget(parent), m_lines(text, font(), 0)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

WrappedText::~WrappedText() = default;

void WrappedText::setColour(QRgb colour)
{
    m_colour = QColor::fromRgba(colour);
    update();
}

void WrappedText::setText(const QString& text)
{
    m_lines.setText(text);
    updateGeometry();
    update();
}

QColor WrappedText::colour() const
{
    return m_colour.isValid() ? m_colour : palette().color(QPalette::WindowText);
}

void WrappedText::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void WrappedText::setLineHeight(double lineHeight)
{
    m_lines.setLineHeight(lineHeight);
    updateGeometry();
    update();
}

QStringList WrappedText::lines() const
{
    return m_lines.at(contentsRect().width());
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
    const int width = m_lines.widest() + marginsWidth();
    return {width, heightForWidth(width)};
}

QSize WrappedText::minimumSizeHint() const
{
    // Any width the layout can spare: the text wraps into it. The height comes from
    // heightForWidth; one at the narrowest width would make the layout that tall.
    return {marginsWidth() + QFontMetrics(font()).averageCharWidth(),
            static_cast<int>(std::ceil(m_lines.pitch())) + marginsHeight()};
}

int WrappedText::heightForWidth(int width) const
{
    // The layout's width includes the margins, so they are removed before wrapping and added back
    // to the height.
    return m_lines.height(width - marginsWidth()) + marginsHeight();
}

void WrappedText::changeEvent(QEvent* event)
{
    // A style sheet's font arrives here too, when the widget is polished.
    if (event->type() == QEvent::FontChange) {
        // Setting the font drops both caches, so the wrapping and the pitch are measured again in
        // the new face.
        m_lines.setFont(font());
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void WrappedText::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    if (testAttribute(Qt::WA_StyledBackground)) {
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }
    QRectF area = contentsRect();
    const double shown = m_lines.height(area.width());
    // Centring applies only when the block is shorter than the area; a taller block starts at the
    // top.
    if ((m_alignment & Qt::AlignVCenter) && shown < area.height())
        area.setTop(area.top() + (area.height() - shown) / 2);
    painter.setPen(colour());
    m_lines.paint(painter, area, m_alignment);
}
