/*
 * Splits an animation value into picture addresses, works out how long the deposit result stays
 * up, and plays those pictures in a fixed square. The constructor shows the first frame at once.
 * It starts the clock only when there is a next frame to step to. advance and currentFrame both
 * wrap the index with a modulo, so it always stays inside the list.
 */
#include "screens/dialogs/money/deposit_result.h"

#include "platform/clock.h"
#include "platform/env.h"
#include "screens/dialogs/money/style.h"
#include "widgets/smart_cached_image.h"

namespace deposit_result {

QStringList framesOf(const QString& value)
{
    QStringList frames;
    // e.g. "a| |b " gives "a" and "b " (its space kept); an empty value gives no frames.
    for (const QString& part : value.split(QLatin1Char('|'))) {
        if (!part.trimmed().isEmpty())
            frames.append(part);
    }
    return frames;
}

int closeDelayMs(int frameCount)
{
    if (frameCount < 2)
        return money_style::kResultSingleCloseMs;
    // e.g. 3 frames: 3 × 700 + 1200 = 3300 ms, 700 being twice the frame period.
    return frameCount * money_style::kResultPerFrameMs + money_style::kResultExtraMs;
}

} // namespace deposit_result

FrameAnimator::FrameAnimator(const QStringList& frames, int size, QWidget* parent)
    : QWidget(parent), m_frames(frames), m_size(size)
{
    const int side = money_style::kResultFrameSize;
    setFixedSize(side, side);
    CachedNetworkImage::Fields fields;
    fields.imageUrl = currentFrame();
    fields.fit = BoxFit::Contain;
    fields.width = side;
    fields.height = side;
    m_image = new CachedNetworkImage(fields, this);
    m_image->setGeometry(0, 0, side, side);
    // A single frame never changes, so no clock runs for it.
    if (m_frames.size() > 1)
        m_timer = platform::Env::get().clock().periodic(this, money_style::kResultFrameMs, [this] { advance(); });
}

FrameAnimator::~FrameAnimator() = default;

QString FrameAnimator::currentFrame() const
{
    if (m_frames.isEmpty())
        return {};
    return m_frames.at(m_frameIndex % m_frames.size());
}

void FrameAnimator::advance()
{
    if (m_frames.isEmpty())
        return;
    m_frameIndex = (m_frameIndex + 1) % m_frames.size();
    m_image->setImageUrl(currentFrame());
}
