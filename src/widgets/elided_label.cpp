/*
 * Paints the label's text cut with a right-hand ellipsis to fit the contents width minus the
 * margin on both sides, while text() stays whole. The minimum width shrinks to the ellipsis alone.
 */
#include "widgets/elided_label.h"

#include <QPainter>
#include <QStyle>

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

ElidedLabel::~ElidedLabel() = default;

QSize ElidedLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    const int ellipsis = fontMetrics().horizontalAdvance(QStringLiteral("…"));
    // The height stays QLabel's own minimum height.
    return {ellipsis + margins.left() + margins.right() + 2 * margin(), QLabel::minimumSizeHint().height()};
}

QString ElidedLabel::shownText() const
{
    // paintEvent draws exactly this string, so both use the same width.
    const int width = contentsRect().width() - 2 * margin();
    return fontMetrics().elidedText(text(), Qt::ElideRight, width);
}

void ElidedLabel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, box, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}
