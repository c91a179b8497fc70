#include "platform/proc/ProcessStart.h"

#include <QString>

#include <gtest/gtest.h>

#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

namespace {

QString tunables(const char* current)
{
    char buffer[64];
    const char* value = proc::tunablesWithLargePages(current, buffer, sizeof buffer);
    return value ? QString::fromLatin1(value) : QStringLiteral("<unchanged>");
}

TEST(ProcessStart, AddsTheLargePageTunableOnceAndKeepsOthers)
{
    EXPECT_EQ(tunables(nullptr), "glibc.malloc.hugetlb=1");
    EXPECT_EQ(tunables(""), "glibc.malloc.hugetlb=1");
    EXPECT_EQ(tunables("glibc.malloc.check=3"), "glibc.malloc.check=3:glibc.malloc.hugetlb=1");
    // The user's own choice of the same tunable wins, and the restart is not
    // repeated for ever.
    EXPECT_EQ(tunables("glibc.malloc.hugetlb=0"), "<unchanged>");
    EXPECT_EQ(tunables("glibc.malloc.hugetlb=1"), "<unchanged>");
    // A value that does not fit is left alone rather than cut.
    EXPECT_EQ(tunables(std::string(80, 'x').c_str()), "<unchanged>");
}

TEST(ProcessStart, TheHeapKeepsWhatItGrewAfterALargeFree)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own heap";
#else
    proc::keepHeapMemory();
    // 64 MB in blocks the size of a sheet's rows, allocated and freed at once
    // as a document copy is; the C library's defaults would hand the grown
    // top of the heap back to the system at the last free.
    const std::size_t before = mallinfo2().arena;
    {
        std::vector<std::unique_ptr<char[]>> blocks;
        for (int i = 0; i < 4096; ++i) {
            blocks.push_back(std::make_unique<char[]>(16 * 1024));
            blocks.back()[0] = char(i);
        }
    }
    EXPECT_GE(mallinfo2().arena, before + 60u * 1024 * 1024);
#endif
}

} // namespace
