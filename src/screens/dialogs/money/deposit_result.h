#pragma once

#include <QStringList>
#include <QWidget>

class CachedNetworkImage;
namespace platform {
class Timer;
}

namespace deposit_result {

// The frames of an animation value: its "|"-separated parts that are not blank, untrimmed.
QStringList framesOf(const QString& value);
// How long the result dialog stays: 3000 ms with fewer than 2 frames, else two passes plus 1.2 s.
int closeDelayMs(int frameCount);

} // namespace deposit_result

// Plays a list of pictures, one every 350 ms, fitted into a square, while it exists.
class FrameAnimator final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrameAnimator)
public:
    FrameAnimator(const QStringList& frames, int size, QWidget* parent = nullptr);
    ~FrameAnimator() override;

    int frameIndex() const { return m_frameIndex; }
    // The address drawn now; empty when there are no frames.
    QString currentFrame() const;

private:
    void advance();

    QStringList m_frames;
    int m_size;
    int m_frameIndex = 0;
    CachedNetworkImage* m_image;
    platform::Timer* m_timer = nullptr;
};
