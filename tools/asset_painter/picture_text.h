#pragma once

#include <QFont>
#include <QPainterPath>
#include <QString>

// A text painted on a picture, as placed: the packaged-picture tests check it against its plate
// at the size the client shows the picture.
struct PictureText {
    QString text;
    QFont font;          // pixel size in the picture's pixels
    QPainterPath glyphs; // in the picture's pixels
    qreal outline = 0;   // a solid outline of this width drawn around the glyphs
    QPainterPath plate;  // the face the text is read on, inside its rim

    // Everything solid of the lettering: the glyphs grown by their outline.
    QPainterPath ink() const;
};
