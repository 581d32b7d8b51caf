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
