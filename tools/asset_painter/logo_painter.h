#pragma once

#include "picture_text.h"

#include <QImage>
#include <QVector>

// The hall's centre logo: a gilded temple crest over the name on a lacquered plaque. Transparent
// around the shape; shown up to 55 % of the window wide.
class LogoPainter final {
public:
    LogoPainter() = delete;

    static QImage centreLogo();
    static QVector<PictureText> centreLogoTexts();
};
