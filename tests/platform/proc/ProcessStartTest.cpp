#include "platform/proc/ProcessStart.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>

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

} // namespace
