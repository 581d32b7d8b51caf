#pragma once

#include <QColor>
#include <QPixmap>
#include <QSizeF>
#include <QWidget>

// A pixmap of size logical pixels at widget's device pixel ratio, filled: what a widget renders its
// static parts into once and then blits.
inline QPixmap devicePixmap(const QWidget& widget, const QSizeF& size, const QColor& fill = Qt::transparent)
{
    const double ratio = widget.devicePixelRatioF();
    QPixmap picture((size * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    picture.fill(fill);
    return picture;
}
