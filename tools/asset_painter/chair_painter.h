#pragma once

#include <QImage>

// The seat in front of each machine, seen from behind as the player walks up to it. Shown
// 145 x 155, with the seated player's picture drawn over it.
class ChairPainter final {
public:
    ChairPainter() = delete;

    static QImage chair();
};
