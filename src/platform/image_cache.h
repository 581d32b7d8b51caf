#pragma once

#include <QtGlobal>

namespace platform {

// Limits of the process-wide decoded-picture cache: a count and a byte budget, both enforced.
class ImageCacheLimits {
public:
    static constexpr int kDefaultMaxCount = 50;
    static constexpr qint64 kDefaultMaxBytes = 52'428'800;

    virtual ~ImageCacheLimits() = default;
    virtual void setLimits(int maxCount, qint64 maxBytes) = 0;
    virtual int maxCount() const = 0;
    virtual qint64 maxBytes() const = 0;
};

} // namespace platform

namespace platform {

// Holds the limits only; the picture loader enforces them.
class BasicImageCacheLimits final : public ImageCacheLimits {
public:
    void setLimits(int maxCount, qint64 maxBytes) override
    {
        m_maxCount = maxCount;
        m_maxBytes = maxBytes;
    }
    int maxCount() const override { return m_maxCount; }
    qint64 maxBytes() const override { return m_maxBytes; }

private:
    int m_maxCount = kDefaultMaxCount;
    qint64 m_maxBytes = kDefaultMaxBytes;
};

} // namespace platform
