#pragma once

#include "core/demo_media.h"

#include <QImage>
#include <QString>

// The machine cabinet around and behind the reels: the glossy tiles behind the symbols, the top
// and bottom bar panels, the tall full-body animation of the king symbol and the velvet curtain
// that hides it while the free-spin reels run.
class CabinetPainter final {
public:
    // The curtain's frames are overlay frames of this name.
    static inline const QString kCurtainName = QStringLiteral("curtain");

    // "tile" behind ordinary symbols, "burst" behind celebrated scatters.
    static QImage cellBackground(const QString& kind);
    static QImage topBar(const DemoTheme& theme);
    static QImage bottomBar(const DemoTheme& theme);
    // The hero's tall window; the win variant, played when the hero wins in free spins, shines
    // brighter and names the win.
    static QImage fullBodyFrame(const DemoTheme& theme, int frame, int frames, bool win = false);
    // A glowing gold rim with sparkles running round it, laid over the tall window.
    static QImage fullBodyBorder(int frame, int frames);
    static QImage curtainFrame(int frame, int frames);
};
