#pragma once

#include "models/game_model.h"
#include "platform/image_loader.h"

#include <QList>

// What the transition warms for the game: its pictures as the game screen decodes them, so that
// the game finds each in the picture cache once, at the width it draws from, and decodes little
// more while it plays.
namespace transition_pictures {

struct Picture {
    platform::ImageSource source;
    int decodeWidth = 0;
    bool operator==(const Picture&) const = default;
};

// Every frame of the game's frame animations (win overlays, the scatter and summary overlays, the
// curtain, the symbols' animations and tall animations), at the width frame animations decode
// them; each once, in the game's order.
QList<Picture> animationFrames(const GameModel& game);
// The frames of the animations most paid rounds may show: the win overlays up to the mega win and
// the symbols' own animations. The super win, the tall heroes and what only free spins show are
// rare; held from the start they would double what the game keeps at rest, so they load when
// first shown.
QList<Picture> ordinaryRoundFrames(const GameModel& game);
// The width the game decodes a pre-cached address at: an animation's frame at the animation's
// width, any other picture at full size.
int decodeWidthFor(const QString& address, const QList<Picture>& frames);
// Starts loading into the cache each frame it does not hold yet, waiting for none; the loads run
// on their own until owner goes (without one, as long as the loader does).
void warm(platform::ImageLoader& images, const QList<Picture>& frames, QObject* owner = nullptr);

} // namespace transition_pictures
