#pragma once

#include "shell/page.h"

#include <QColor>
#include <QPalette>

// A page filled with one colour, for telling pages apart in a picture of the window.
class ColourPage final : public Page {
public:
    explicit ColourPage(QColor fill)
    {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, fill);
        setPalette(p);
    }
};
