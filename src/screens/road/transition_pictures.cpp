/*
 * Lists the network frames of a game's animations for pre-caching and warms an ImageLoader with
 * them. animationFrames and ordinaryRoundFrames gather animation addresses from the game's fields,
 * its raw config and its symbols. framesOf then expands each address through AnimationPlan into
 * unique fetched frames with their decode widths. warm precaches the frames not yet cached, and
 * decodeWidthFor looks up a frame's width again.
 */
#include "screens/road/transition_pictures.h"

#include "screens/game/round/media_urls.h"
#include "widgets/animation_player.h"

#include <QSet>

namespace transition_pictures {

namespace {

QString textOf(const nlohmann::json* value)
{
    // A null pointer or a non-string value gives an empty string, which framesOf later skips.
    return value && value->is_string() ? QString::fromStdString(value->get<std::string>()) : QString();
}

} // namespace

namespace {

// Each fetched frame of the animations once, in their order, at the width frame animations
// decode them.
QList<Picture> framesOf(const QStringList& animations)
{
    QList<Picture> frames;
    QSet<QString> seen;
    for (const QString& animation : animations) {
        // Empty entries left by missing or non-string keys are skipped here.
        if (animation.trimmed().isEmpty())
            continue;
        const AnimationPlan plan = AnimationPlan::of(gameplay::fixUrl(animation));
        for (const QString& frame : plan.frames) {
            const platform::ImageSource source = AnimationPlan::sourceOf(frame);
            // Packaged frames are read from the resources when shown; only fetched ones are warmed.
            if (source.kind != platform::ImageSource::Kind::Network || seen.contains(frame))
                continue;
            seen.insert(frame);
            frames.append({source, AnimationPlan::decodeWidthOf(source)});
        }
    }
    return frames;
}

// The symbols' animations under keys, in the symbols' order.
QStringList symbolAnimations(const GameModel& game, std::initializer_list<const char*> keys)
{
    QStringList animations;
    for (const nlohmann::json& symbol : game.symbols()) {
        if (!symbol.is_object())
            continue;
        for (const char* key : keys) {
            const auto found = symbol.find(key);
            // A missing key still appends an empty entry, which keeps one entry per key per symbol
            // until framesOf drops it.
            animations.append(textOf(found != symbol.end() ? &*found : nullptr));
        }
    }
    return animations;
}

} // namespace

QList<Picture> animationFrames(const GameModel& game)
{
    QStringList animations{game.normalWinAnimUrl(), game.bigWinAnimUrl(),        game.megaWinAnimUrl(),
                           game.superWinAnimUrl(),  game.scatterAnimUrl(),       game.freeSpinSummaryAnimUrl(),
                           game.curtainAnimUrl()};
    const nlohmann::json& whole = game.rawConfig();
    if (whole.is_object())
        animations.append(textOf(whole.contains("queenFrameUrl") ? &whole.at("queenFrameUrl") : nullptr));
    animations << symbolAnimations(game, {"animUrl", "fullBodyAnimUrl", "fullBodyNormalWinAnimUrl",
                                          "fullBodyFreeSpinNormalWinAnimUrl", "curtainAnimUrl"});
    return framesOf(animations);
}

QList<Picture> ordinaryRoundFrames(const GameModel& game)
{
    // This is a smaller set than animationFrames: only the three win animations and each symbol's
    // animUrl.
    QStringList animations{game.normalWinAnimUrl(), game.bigWinAnimUrl(), game.megaWinAnimUrl()};
    animations << symbolAnimations(game, {"animUrl"});
    return framesOf(animations);
}

int decodeWidthFor(const QString& address, const QList<Picture>& frames)
{
    for (const Picture& frame : frames) {
        if (frame.source.address == address)
            return frame.decodeWidth;
    }
    // Returns 0 when the address is not among the frames.
    return 0;
}

void warm(platform::ImageLoader& images, const QList<Picture>& frames, QObject* owner)
{
    for (const Picture& frame : frames) {
        // Frames already cached at their decode width are not requested again.
        if (!images.isCached(frame.source, frame.decodeWidth))
            images.precache(frame.source, frame.decodeWidth, 0, owner);
    }
}

} // namespace transition_pictures
