#pragma once

#include <QImage>

// The curtain cloud of the lobby transition. The same picture is stretched to the full window
// width over the upper 60 % and the lower 65 %; where the two meet the lower one lies on top, so
// the body is opaque and only the edges are puffs.
class CloudPainter final {
public:
    CloudPainter() = delete;

    static QImage curtain();
};
