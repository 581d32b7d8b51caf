/*
 * Turns an animation address into a plan and plays it. AnimationPlan::of sorts the address, and
 * AnimationPlayback then builds either a SequenceAnimator, which steps one ImageSlot through the
 * frames on clock timers, or a single ImageSlot picture. AnimationPlayer wraps one playback in a
 * widget and swaps in the caller's fallback view when the playback asks for it.
 * AnimationPlayerRegistry keeps one playback per key for painted canvases and drops the ones left
 * unused between sweeps. Redraws travel upward: an ImageSlot's changed signal reaches its
 * playback, then the player or the registry.
 */
#include "widgets/animation_player.h"

#include "widgets/image_slot.h"
#include "widgets/widget_style.h"

#include "platform/clock.h"
#include "platform/env.h"

#include <QPainter>

namespace {

using platform::ImageSource;

// Any address beginning with "http" counts as network, "https" included; everything else is read
// as packaged.
bool isNetworkAddress(const QString& address)
{
    return address.startsWith(u"http");
}

} // namespace

ImageSource AnimationPlan::sourceOf(const QString& frame)
{
    return isNetworkAddress(frame) ? ImageSource::network(frame) : ImageSource::packaged(frame);
}

// Only network sources get a decode width; packaged sources get 0, the full size the header
// describes.
int AnimationPlan::decodeWidthOf(const ImageSource& source)
{
    return source.kind == ImageSource::Kind::Network ? kAnimationDecodeWidth : 0;
}

// Empty addresses and ".mp4", ".webm" or ".json" addresses give the default plan, Fallback. An
// address containing '|' is a sequence: "a.png| |b.png" gives the frames "a.png" and "b.png". The
// blank part is dropped and the kept parts stay untrimmed. If every part is blank, the plan is
// still a Sequence, with no frames.
AnimationPlan AnimationPlan::of(const QString& url)
{
    if (url.isEmpty())
        return {};
    const QString lower = url.toLower();
    // The test runs on a lowered copy, so ".MP4" matches too.
    if (lower.endsWith(u".mp4") || lower.endsWith(u".webm") || lower.endsWith(u".json"))
        return {};
    if (url.contains(u'|')) {
        AnimationPlan plan{Kind::Sequence, {}};
        for (const QString& part : url.split(u'|')) {
            if (!part.trimmed().isEmpty())
                plan.frames.append(part);
        }
        return plan;
    }
    return {isNetworkAddress(url) ? Kind::NetworkImage : Kind::PackagedImage, {url}};
}

// The first frame is requested at once, so it can load during the start delay. With no delay, or a
// delay of 0 or less, the frame timer starts immediately. Otherwise a one-shot timer starts it
// later and signals a repaint, because frame 0 is shown again when the sequence starts.
SequenceAnimator::SequenceAnimator(const QStringList& frames, BoxFit fit, std::optional<int> frameDurationMs,
                                   std::optional<int> startDelayMs, QObject* parent)
    : QObject(parent), m_fit(fit),
      // A duration of 0 or less would spin a busy timer: it takes the default instead.
      m_intervalMs(frameDurationMs.value_or(0) > 0 ? *frameDurationMs : kDefaultFrameDurationMs),
      m_frame(new ImageSlot(this))
{
    for (const QString& frame : frames)
        m_sources.append(AnimationPlan::sourceOf(frame));
    connect(m_frame, &ImageSlot::changed, this, &SequenceAnimator::changed);
    showCurrent();
    const int delay = startDelayMs.value_or(0);
    if (delay <= 0) {
        start();
        return;
    }
    m_delayTimer = platform::Env::get().clock().singleShot(this, delay, [this] {
        start();
        Q_EMIT changed();
    });
}

SequenceAnimator::~SequenceAnimator() = default;

// One frame needs no timer and just stays shown. Zero frames also get no timer, which keeps
// advance() from taking a modulo by zero.
void SequenceAnimator::start()
{
    m_started = true;
    showCurrent();
    if (frameCount() > 1)
        m_frameTimer = platform::Env::get().clock().periodic(this, m_intervalMs, [this] { advance(); });
}

// Wraps after the last frame: with 3 frames the index runs 0, 1, 2, 0.
void SequenceAnimator::advance()
{
    m_index = (m_index + 1) % frameCount();
    showCurrent();
    Q_EMIT changed();
}

// An empty sequence shows nothing. Otherwise the current frame's source goes to the one shared
// ImageSlot.
void SequenceAnimator::showCurrent()
{
    if (m_sources.isEmpty())
        return;
    const ImageSource& source = m_sources.at(shownIndex());
    m_frame->setSource(source, AnimationPlan::decodeWidthOf(source));
}

const QImage& SequenceAnimator::currentImage() const
{
    return m_frame->image();
}

void SequenceAnimator::paint(QPainter& painter, const QRectF& box)
{
    m_painter.paint(painter, m_frame->image(), box, m_fit);
}

AnimationPlayback::AnimationPlayback(const AnimationSpec& animation, QObject* parent) : QObject(parent)
{
    build(animation, AnimationPlan::of(animation.url));
}

AnimationPlayback::~AnimationPlayback() = default;

// The order of the checks matters. A sequence plan with an existing sequence takes only the new
// fit and keeps its old frames, even if the address changed. A picture plan with an existing
// picture reuses the slot, even when it switches between network and packaged. Two fallbacks in a
// row do nothing. Any other change rebuilds and signals.
void AnimationPlayback::update(const AnimationSpec& animation)
{
    const AnimationPlan plan = AnimationPlan::of(animation.url);
    // The fit is stored before any branch, so a reused picture paints with the new fit.
    m_fit = animation.fit;
    if (plan.kind == AnimationPlan::Kind::Sequence && m_sequence) {
        m_sequence->setFit(animation.fit);
        return;
    }
    const bool picture =
        plan.kind == AnimationPlan::Kind::NetworkImage || plan.kind == AnimationPlan::Kind::PackagedImage;
    if (picture && m_picture) {
        m_kind = plan.kind;
        showPicture(animation, plan);
        return;
    }
    if (plan.kind == AnimationPlan::Kind::Fallback && m_kind == AnimationPlan::Kind::Fallback)
        return;
    build(animation, plan);
    Q_EMIT changed();
}

// Both children are deleted first, so at most one of m_sequence and m_picture is set, and it
// matches m_kind. build() emits nothing itself: update() signals after calling it, and in the
// constructor nothing is connected yet.
void AnimationPlayback::build(const AnimationSpec& animation, const AnimationPlan& plan)
{
    delete m_sequence;
    m_sequence = nullptr;
    delete m_picture;
    m_picture = nullptr;
    m_kind = plan.kind;
    m_fit = animation.fit;
    switch (plan.kind) {
    case AnimationPlan::Kind::Fallback:
        break;
    case AnimationPlan::Kind::Sequence:
        m_sequence = new SequenceAnimator(plan.frames, animation.fit, animation.frameDurationMs, animation.startDelayMs, this);
        connect(m_sequence, &SequenceAnimator::changed, this, &AnimationPlayback::changed);
        break;
    case AnimationPlan::Kind::NetworkImage:
    case AnimationPlan::Kind::PackagedImage:
        m_picture = new ImageSlot(this);
        connect(m_picture, &ImageSlot::changed, this, &AnimationPlayback::changed);
        showPicture(animation, plan);
        break;
    }
}

void AnimationPlayback::showPicture(const AnimationSpec& animation, const AnimationPlan& plan)
{
    // The source comes from the whole address rather than from plan.frames; the plan's kind only
    // picks network or packaged.
    const ImageSource source = plan.kind == AnimationPlan::Kind::NetworkImage ? ImageSource::network(animation.url)
                                                                              : ImageSource::packaged(animation.url);
    m_picture->setSource(source, AnimationPlan::decodeWidthOf(source));
}

// A single picture that failed to load counts as a fallback. A sequence never does, even when its
// frames fail.
bool AnimationPlayback::showsFallback() const
{
    if (m_kind == AnimationPlan::Kind::Fallback)
        return true;
    return m_picture && m_picture->state() == ImageSlot::State::Failed;
}

// A fallback paints nothing here; the widget or the canvas shows its own fallback.
void AnimationPlayback::paint(QPainter& painter, const QRectF& box)
{
    if (m_sequence)
        m_sequence->paint(painter, box);
    else if (m_picture)
        m_painter.paint(painter, m_picture->image(), box, m_fit);
}

AnimationPlayer::AnimationPlayer(const AnimationSpec& animation, Fallback fallback, QWidget* parent)
    : QWidget(parent), m_spec(animation), m_fallback(std::move(fallback))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    restart();
}

AnimationPlayer::~AnimationPlayer() = default;

// A different key rebuilds from scratch, so a sequence starts again at frame 0. The same key goes
// through AnimationPlayback::update. m_spec is stored first because restart() reads it.
void AnimationPlayer::setAnimation(const AnimationSpec& animation)
{
    const bool sameKey = animation.key == m_spec.key;
    m_spec = animation;
    if (!sameKey) {
        restart();
        return;
    }
    m_playback->update(animation);
}

// Replacing the unique_ptr destroys the old playback, and with it that object's connections, so
// only the new playback reaches this widget.
void AnimationPlayer::restart()
{
    m_playback = std::make_unique<AnimationPlayback>(m_spec);
    connect(m_playback.get(), &AnimationPlayback::changed, this, [this] {
        syncFallback();
        update();
    });
    syncFallback();
    update();
}

// The view exists only while a fallback is due and a factory was given; when that already matches,
// nothing changes. m_fallbackView is a QPointer, so a null result from the factory reads as no
// view, and the next sync calls the factory again. updateGeometry() runs because sizeHint()
// depends on the view.
void AnimationPlayer::syncFallback()
{
    const bool wanted = m_playback->showsFallback() && m_fallback;
    if (wanted == !m_fallbackView.isNull())
        return;
    if (wanted) {
        m_fallbackView = m_fallback(this);
        if (m_fallbackView) {
            m_fallbackView->setGeometry(rect());
            m_fallbackView->show();
        }
    } else {
        delete m_fallbackView.data();
    }
    updateGeometry();
}

QSize AnimationPlayer::sizeHint() const
{
    if (m_fallbackView)
        return m_fallbackView->sizeHint();
    // Without a fallback an unplayable address is an empty box of zero size; a picture or a
    // sequence takes whatever its parent gives it.
    return QSize(0, 0);
}

// A fallback view covers the whole widget, so the playback is not painted under it.
void AnimationPlayer::paintEvent(QPaintEvent*)
{
    if (m_fallbackView)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_playback->paint(painter, rect());
}

void AnimationPlayer::resizeEvent(QResizeEvent*)
{
    if (m_fallbackView)
        m_fallbackView->setGeometry(rect());
}

AnimationPlayerRegistry::AnimationPlayerRegistry(QObject* parent) : QObject(parent) {}

AnimationPlayerRegistry::~AnimationPlayerRegistry() = default;

// An empty key falls back to the address. An existing slot is updated, and marking it used keeps
// it through the next sweep. The returned reference lasts until a sweep drops the slot, since
// unordered_map keeps element references stable as other keys are added.
AnimationPlayback& AnimationPlayerRegistry::use(const AnimationSpec& animation)
{
    const QString key = animation.key.isEmpty() ? animation.url : animation.key;
    Slot& slot = m_players[key];
    if (!slot.player) {
        slot.player = std::make_unique<AnimationPlayback>(animation);
        connect(slot.player.get(), &AnimationPlayback::changed, this, &AnimationPlayerRegistry::changed);
    } else {
        slot.player->update(animation);
    }
    slot.used = true;
    return *slot.player;
}

// Works in two passes: drop slots not used since the last sweep, then clear every mark. For
// example, a player used before sweep 1 survives it; if it is not used again before sweep 2, it is
// dropped there.
void AnimationPlayerRegistry::sweep()
{
    std::erase_if(m_players, [](const auto& entry) { return !entry.second.used; });
    for (auto& [key, slot] : m_players)
        slot.used = false;
}
