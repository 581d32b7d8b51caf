#pragma once

#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QSizeF>

class QPainter;

// How a picture is fitted into the box it is given.
enum class BoxFit { Fill, Contain, Cover, FitWidth, FitHeight, None, ScaleDown };

// The part of the picture that is drawn and the size it is drawn at.
struct FittedSizes {
    QSizeF source;
    QSizeF destination;
};

FittedSizes fitSizes(BoxFit fit, const QSizeF& picture, const QSizeF& box);
// Both rectangles of one fitted drawing: the source within the picture, the target within box,
// each placed by alignment.
std::pair<QRectF, QRectF> fittedRects(BoxFit fit, Qt::Alignment alignment, const QSizeF& picture, const QRectF& box);

// Draws pictures fitted into boxes, keeping the last scaled result so that a repaint of an
// unchanged picture in an unchanged box only blits.
class FittedPicture final {
public:
    void paint(QPainter& painter, const QImage& image, const QRectF& box, BoxFit fit,
               Qt::Alignment alignment = Qt::AlignCenter);

private:
    qint64 m_imageKey = 0;
    QSize m_targetPixels;
    QRectF m_sourceRect;
    QPixmap m_scaled;
};
