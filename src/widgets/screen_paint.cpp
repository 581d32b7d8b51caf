#include "widgets/screen_paint.h"

#include "widgets/box_fit.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>

namespace screen_paint {

QFont styled(int pixelSize, int weight)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

void drawFitted(QPainter& painter, const QImage& image, const QRectF& box)
{
    const QSizeF size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRectF(box.center().x() - size.width() / 2.0, box.center().y() - size.height() / 2.0,
                             size.width(), size.height()),
                      image);
}

void drawCover(QPainter& painter, const QRectF& area, const QImage& image)
{
    if (image.isNull() || area.isEmpty())
        return;
    const auto [source, target] = fittedRects(BoxFit::Cover, Qt::AlignCenter, QSizeF(image.size()), area);
    painter.drawImage(target, image, source);
}

QRectF logoRect(const QImage& image, double width, double screenWidth, double top)
{
    if (image.isNull() || image.width() == 0)
        return {};
    const double height = width * image.height() / image.width();
    return {(screenWidth - width) / 2.0, top, width, height};
}

namespace {

// Cuts a word wider than width into pieces that fit, between whole characters.
QStringList cutWord(const QString& word, const QFontMetricsF& metrics, double width)
{
    QStringList pieces;
    QString piece;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word);
    qsizetype from = 0;
    for (qsizetype to = graphemes.toNextBoundary(); to != -1; to = graphemes.toNextBoundary()) {
        const QString grapheme = word.mid(from, to - from);
        from = to;
        if (!piece.isEmpty() && metrics.horizontalAdvance(piece + grapheme) > width) {
            pieces.append(piece);
            piece.clear();
        }
        piece += grapheme;
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    return pieces;
}

} // namespace

QStringList wrapLines(const QString& text, const QFont& font, double width)
{
    const QFontMetricsF metrics(font);
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (metrics.horizontalAdvance(joined) <= width) {
                line = joined;
                continue;
            }
            if (!line.isEmpty())
                lines.append(line);
            QStringList pieces =
                metrics.horizontalAdvance(word) > width ? cutWord(word, metrics, width) : QStringList{word};
            line = pieces.takeLast();
            lines.append(pieces);
        }
        lines.append(line);
    }
    return lines;
}

} // namespace screen_paint
