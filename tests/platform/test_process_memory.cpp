#include "platform/process_memory.h"

#include <QTest>

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

class TestProcessMemory final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Once an 8 MiB block has been freed, glibc alone would keep any later block up to that size
    // on the heap; a block of 1 MiB or more must still be mapped on its own.
    void largeBlocksAreMappedApartAfterALargerOneWasFreed()
    {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
        QSKIP("needs glibc's own allocator");
#else
        platform::mapLargeBlocksApart();
        // Volatile, so the compiler cannot drop the allocations it sees unused.
        void* volatile big = std::malloc(8 * 1024 * 1024);
        std::free(big);
        const size_t before = mallinfo2().hblks;
        void* volatile picture = std::malloc(2 * 1024 * 1024);
        void* volatile small = std::malloc(512 * 1024);
        QCOMPARE(mallinfo2().hblks, before + 1);
        std::free(picture);
        QCOMPARE(mallinfo2().hblks, before);
        std::free(small);
#endif
    }
};

QTEST_GUILESS_MAIN(TestProcessMemory)
#include "test_process_memory.moc"
