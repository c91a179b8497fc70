#include "platform/proc/ProcessStart.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <unistd.h>

namespace proc {

const char* tunablesWithLargePages(const char* current, char* buffer, int size)
{
    if (!current || !*current)
        return LargePagesTunable;
    if (std::strstr(current, "glibc.malloc.hugetlb="))
        return nullptr;
    const int written = std::snprintf(buffer, size_t(size), "%s:%s", current, LargePagesTunable);
    return written > 0 && written < size ? buffer : nullptr;
}

void useLargeHeapPages(char** argv)
{
    // Sanitizer builds replace the allocator; the tunable would do nothing.
#if defined(__SANITIZE_ADDRESS__)
    (void)argv;
    return;
#else
    char buffer[1024];
    const char* value =
        tunablesWithLargePages(std::getenv(TunablesVariable), buffer, sizeof buffer);
    if (!value || !argv || !argv[0])
        return;
    if (setenv(TunablesVariable, value, 1) != 0)
        return;
    execv("/proc/self/exe", argv);
    // Not restarted: a missing /proc or an exec refused by policy. Running
    // on without the restart is correct, only slower; the variable stays so
    // that programs started from here get it.
#endif
}

void keepHeapMemory()
{
#if defined(__SANITIZE_ADDRESS__)
    return;
#else
    // Once either is set the C library stops moving both with the blocks
    // freed, so both are set. A failure leaves the defaults, which are
    // correct, only slower.
    (void)mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    (void)mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif
}

} // namespace proc
