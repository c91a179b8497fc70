/*
 * Replaces the process's write() and fsync() with versions that look up which file a descriptor
 * belongs to and fail for files inside one chosen folder. A FailingDisk object fills the shared
 * state and arms it, and both functions consult that state on each call. Everything that does not
 * match goes straight to the kernel by syscall(). The state is one per process, so two objects
 * alive together would overwrite each other's settings.
 */
#include "FailingDisk.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct State
{
    std::atomic<bool> armed = false;
    char folder[PATH_MAX] = {};
    size_t folderLength = 0;
    int errorCode = 0;
    FailingDisk::Call call = FailingDisk::Call::Write;
    std::atomic<qint64> bytesLeft = 0;
    std::atomic<int> failures = 0;
};

// Built at first use, so a write() made while other static objects are still being set up finds it
// ready.
State& state()
{
    static State s;
    return s;
}

// Whether fd is a file inside the folder; read from the kernel so that
// nothing here allocates or calls write() itself.
bool isInside(int fd)
{
    char link[64];
    char target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return false;
    const State& s = state();
    // The slash keeps a sibling out: with folder /tmp/a, /tmp/a/x matches and /tmp/ab/x does not.
    // The length test comes first because readlink() does not terminate target.
    return size_t(n) > s.folderLength && std::memcmp(target, s.folder, s.folderLength) == 0 &&
           target[s.folderLength] == '/';
}

} // namespace

FailingDisk::FailingDisk(const QString& folder, int errorCode, qint64 bytesAllowed, Call call)
{
    State& s = state();
    // The kernel reports paths with links resolved, so the folder is resolved too; it must exist
    // by now, since canonicalPath() is empty for a missing one.
    const QByteArray canonical = QFile::encodeName(QDir(folder).canonicalPath());
    const size_t length = std::min(size_t(canonical.size()), sizeof s.folder - 1);
    std::memcpy(s.folder, canonical.constData(), length);
    s.folder[length] = 0;
    s.folderLength = length;
    s.errorCode = errorCode;
    s.call = call;
    s.bytesLeft = bytesAllowed;
    s.failures = 0;
    // Armed last, once the settings that write() and fsync() read are in place.
    s.armed = true;
}

FailingDisk::~FailingDisk()
{
    state().armed = false;
}

int FailingDisk::failures() const
{
    return state().failures;
}

extern "C" ssize_t write(int fd, const void* buffer, size_t count)
{
    State& s = state();
    if (s.armed && s.call == FailingDisk::Call::Write && count > 0 && isInside(fd)) {
        // With 10 bytes allowed, a write of 8 leaves 2, the next write of 8 returns 2, and the one
        // after fails with errorCode.
        const qint64 left = s.bytesLeft;
        if (left <= 0) {
            ++s.failures;
            errno = s.errorCode;
            return -1;
        }
        // As a filling disk does: what still fits is written, and the write
        // comes back short.
        if (qint64(count) > left)
            count = size_t(left);
        // Calling write() here would come back into this function.
        const ssize_t written = ::syscall(SYS_write, fd, buffer, count);
        if (written > 0)
            s.bytesLeft -= written;
        return written;
    }
    return ::syscall(SYS_write, fd, buffer, count);
}

extern "C" int fsync(int fd)
{
    State& s = state();
    if (s.armed && s.call == FailingDisk::Call::Sync && isInside(fd)) {
        ++s.failures;
        errno = s.errorCode;
        return -1;
    }
    return int(::syscall(SYS_fsync, fd));
}
