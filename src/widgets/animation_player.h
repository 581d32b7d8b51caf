#pragma once

#include "widgets/box_fit.h"

#include "platform/image_loader.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

class ImageSlot;
namespace platform {
class Timer;
}

// One frame animation address with how to show it. The key is the player's identity: a player
// given an animation with another key starts afresh; with the same key it keeps a running sequence.
struct AnimationSpec {
    QString url = {};
    BoxFit fit = BoxFit::Contain;
    std::optional<int> frameDurationMs = {};
    std::optional<int> startDelayMs = {};
    QString key = {};
};

// What an address is shown as.
struct AnimationPlan {
    enum class Kind { Fallback, Sequence, NetworkImage, PackagedImage };
    Kind kind = Kind::Fallback;
    // The frames of a sequence, untrimmed, blank parts left out.
    QStringList frames;

    static AnimationPlan of(const QString& url);
    // Where a frame (or the single picture) is read from, and the width it is decoded at: network
    // frames at most kAnimationDecodeWidth wide, packaged ones at full size.
    static platform::ImageSource sourceOf(const QString& frame);
    static int decodeWidthOf(const platform::ImageSource& source);
};

// Cycles the frames of a sequence forever: frame 0 for the start delay plus one frame duration,
// each later frame for one duration. Its frames, duration and delay are read once, at creation.
// Network frames are decoded at most 400 px wide. A frame that is loading leaves the previous one
// shown; a frame that failed shows nothing while it is current.
class SequenceAnimator final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SequenceAnimator)
public:
    SequenceAnimator(const QStringList& frames, BoxFit fit, std::optional<int> frameDurationMs,
                     std::optional<int> startDelayMs, QObject* parent = nullptr);
    ~SequenceAnimator() override;

    int frameCount() const { return static_cast<int>(m_sources.size()); }
    // The frame shown now (0 during the start delay).
    int shownIndex() const { return m_started ? m_index : 0; }
    bool isStarted() const { return m_started; }
    // The interval actually used: the given duration, or 120 ms when none or not positive.
    int frameIntervalMs() const { return m_intervalMs; }
    const QImage& currentImage() const;

    void setFit(BoxFit fit) { m_fit = fit; }
    void paint(QPainter& painter, const QRectF& box);

Q_SIGNALS:
    void changed();

private:
    void start();
    void advance();
    void showCurrent();

    QList<platform::ImageSource> m_sources;
    BoxFit m_fit;
    int m_intervalMs;
    int m_index = 0;
    bool m_started = false;
    QPointer<platform::Timer> m_delayTimer;
    QPointer<platform::Timer> m_frameTimer;
    ImageSlot* m_frame;
    FittedPicture m_painter;
};

// What one address shows, as a paintable object: a sequence, a single picture or the caller's
// fallback. AnimationPlayer shows it in a widget tree; painted canvases keep one per key in an
// AnimationPlayerRegistry.
class AnimationPlayback final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnimationPlayback)
public:
    explicit AnimationPlayback(const AnimationSpec& animation, QObject* parent = nullptr);
    ~AnimationPlayback() override;

    // A new animation for the same player: a running sequence goes on with its frames (only the fit
    // follows), a single picture changes to the new address keeping the old one while it loads,
    // anything else starts over. An unchanged animation costs nothing and signals nothing.
    void update(const AnimationSpec& animation);

    AnimationPlan::Kind kind() const { return m_kind; }
    // The caller's fallback is due: the address is not playable, or its single picture failed.
    bool showsFallback() const;
    SequenceAnimator* sequence() const { return m_sequence; }
    // The single picture's slot (null for a sequence or a fallback).
    const ImageSlot* picture() const { return m_picture; }

    void paint(QPainter& painter, const QRectF& box);

Q_SIGNALS:
    void changed();

private:
    void build(const AnimationSpec& animation, const AnimationPlan& plan);
    void showPicture(const AnimationSpec& animation, const AnimationPlan& plan);

    AnimationPlan::Kind m_kind = AnimationPlan::Kind::Fallback;
    BoxFit m_fit = BoxFit::Contain;
    SequenceAnimator* m_sequence = nullptr;
    ImageSlot* m_picture = nullptr;
    FittedPicture m_painter;
};

// Plays a frame animation address in a widget tree, filling the space its parent gives it.
class AnimationPlayer final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnimationPlayer)
public:
    // Makes the view shown for an unplayable address or a failed single picture.
    using Fallback = std::function<QWidget*(QWidget* parent)>;

    explicit AnimationPlayer(const AnimationSpec& animation, Fallback fallback = {}, QWidget* parent = nullptr);
    ~AnimationPlayer() override;

    void setAnimation(const AnimationSpec& animation);
    const AnimationSpec& animation() const { return m_spec; }
    AnimationPlayback& playback() const { return *m_playback; }
    QWidget* fallbackView() const { return m_fallbackView; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void restart();
    void syncFallback();

    AnimationSpec m_spec;
    Fallback m_fallback;
    std::unique_ptr<AnimationPlayback> m_playback;
    QPointer<QWidget> m_fallbackView;
};

// The frame animations of a painted canvas, one per key. Each paint asks for the players it
// draws (use); sweep() then drops the players not asked for since the previous sweep.
class AnimationPlayerRegistry final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnimationPlayerRegistry)
public:
    explicit AnimationPlayerRegistry(QObject* parent = nullptr);
    ~AnimationPlayerRegistry() override;

    // The player of animation.key (the address when the key is empty), made on first use.
    AnimationPlayback& use(const AnimationSpec& animation);
    void sweep();
    int size() const { return static_cast<int>(m_players.size()); }

Q_SIGNALS:
    // One of the players wants a repaint.
    void changed();

private:
    struct Slot {
        std::unique_ptr<AnimationPlayback> player;
        bool used = false;
    };
    std::unordered_map<QString, Slot> m_players;
};
