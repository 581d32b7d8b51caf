#include "platform/process_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

namespace {

constexpr int kLargeBlockBytes = 1024 * 1024;

} // namespace

void mapLargeBlocksApart()
{
#if defined(__GLIBC__)
    // Setting the thresholds also keeps the allocator from moving them; a free top of the heap
    // larger than a block goes back too.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    mallopt(M_TRIM_THRESHOLD, kLargeBlockBytes);
#endif
}

} // namespace platform
