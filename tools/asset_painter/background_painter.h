#pragma once

#include <QImage>

// The full-screen pictures (1920 x 1080, opaque).
class BackgroundPainter final {
public:
    BackgroundPainter() = delete;

    static constexpr int Width = 1920;
    static constexpr int Height = 1080;

    // Landing and splash: temples against a gold dusk; the logo sits in the upper middle, the two
    // sign-in buttons at the bottom centre, the side buttons at the top left.
    static QImage landing();
    // Post-login loading: a radiant gate between two gilded towers; logo above, bar at the bottom.
    static QImage loading();
    // Machine hall of the seat screen: back wall, lanterns and a floor for the chairs.
    static QImage hall();
    // Home hall: painted top bar and bottom band around a calm middle for the game cards.
    static QImage gameScreen();
    // Room list fallback: the same bars around a temple plain.
    static QImage roomList();
};
