#include "platform/io/TemporaryBeside.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace io {
namespace {

// The one byte whose lock marks a temporary file as in use: an open file
// description lock (it stays when the process closes another descriptor of
// the file, as SQLite does), on a byte no file reaches and far from the
// bytes near 1 GiB that SQLite locks.
constexpr off_t kMarkByte = off_t(1) << 62;

// Without a lock to ask, a file nothing has written to for this long is no
// build still running on another machine of the shared folder.
constexpr qint64 kStaleSeconds = 10 * 60;

enum class Mark { Taken, InUse, Unsupported };

Mark takeMark(int handle)
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kMarkByte;
    lock.l_len = 1;
    if (::fcntl(handle, F_OFD_SETLK, &lock) == 0)
        return Mark::Taken;
    return errno == EAGAIN || errno == EACCES ? Mark::InUse : Mark::Unsupported;
}

// Whether the path still names the file open as handle: a file removed or
// replaced under its name meanwhile is not the one that was locked.
bool stillNamed(int handle, const QByteArray& path)
{
    struct stat open = {};
    struct stat named = {};
    return ::fstat(handle, &open) == 0 && ::lstat(path.constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

QString temporaryPathFor(const QFileInfo& target)
{
    return target.absolutePath() + QStringLiteral("/.") + target.fileName() +
           QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16,
                                         QLatin1Char('0'));
}

QByteArray selfPath(int handle)
{
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(handle);
}

void removeWithJournal(const QString& path)
{
    QFile::remove(path + QStringLiteral("-journal"));
    QFile::remove(path);
}

// One temporary file of the folder: removed when its mark can be taken, so
// that no writer holds it, and it is still the file the mark was taken on.
void removeIfLeft(const QFileInfo& info)
{
    const QByteArray path = QFile::encodeName(info.filePath());
    const int handle = ::open(path.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0)
        return;
    switch (takeMark(handle)) {
    case Mark::Taken:
        if (stillNamed(handle, path))
            removeWithJournal(info.filePath());
        break;
    case Mark::InUse:
        break;
    case Mark::Unsupported: {
        // The time is read only now: a build running beside this one keeps
        // writing to its file.
        const QDateTime modified = QFileInfo(info.filePath()).lastModified();
        if (modified.isValid() &&
            modified < QDateTime::currentDateTimeUtc().addSecs(-kStaleSeconds))
            removeWithJournal(info.filePath());
        break;
    }
    }
    ::close(handle);
}

} // namespace

TemporaryBeside::TemporaryBeside(const QString& target) : target_(target) {}

TemporaryBeside::~TemporaryBeside()
{
    if (handle_ >= 0)
        ::close(handle_);
}

bool TemporaryBeside::create()
{
    const QFileInfo target(target_);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString candidate = temporaryPathFor(target);
        const QByteArray name = QFile::encodeName(candidate);
        // Created as any new file is (not private like a QTemporaryFile),
        // since the finished file is shared by every user of the folder.
        const int handle = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (handle < 0) {
            if (errno == EEXIST)
                continue;
            error_ = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        // Between the making and the mark another program may have found
        // the file unmarked and taken it as a leftover: it removes it, and
        // this writer takes another name.
        if (takeMark(handle) == Mark::InUse || !stillNamed(handle, name)) {
            ::close(handle);
            continue;
        }
        handle_ = handle;
        path_ = candidate;
        return true;
    }
    error_ = QStringLiteral("一時ファイルの名前が見つかりません");
    return false;
}

bool TemporaryBeside::createUnnamed()
{
    const QByteArray folder = QFile::encodeName(QFileInfo(target_).absolutePath());
    const int handle = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (handle < 0) {
        // A file system without unnamed files says so; a kernel that does
        // not know them at all takes the flag for a folder's.
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
            return create();
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // The file gets its name through the process's own view of its open
    // files; without one it could never be named, so it is made named. The
    // mark is taken now, so that once named no other program of the folder
    // takes it for a leftover before it is renamed.
    if (::access(selfPath(handle).constData(), F_OK) != 0 || takeMark(handle) == Mark::InUse) {
        ::close(handle);
        return create();
    }
    handle_ = handle;
    return true;
}

bool TemporaryBeside::name()
{
    if (!path_.isEmpty())
        return true;
    if (handle_ < 0) {
        error_ = QStringLiteral("一時ファイルがありません");
        return false;
    }
    const QByteArray self = selfPath(handle_);
    const QFileInfo target(target_);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString candidate = temporaryPathFor(target);
        const QByteArray name = QFile::encodeName(candidate);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) ==
            0) {
            path_ = candidate;
            return true;
        }
        if (errno != EEXIST) {
            error_ = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
    }
    error_ = QStringLiteral("一時ファイルの名前が見つかりません");
    return false;
}

void removeLeftovers(const QString& folder)
{
    static const QRegularExpression temporary(QStringLiteral(R"(^\..+\.[0-9a-f]{8}\.tmp$)"));
    static const QRegularExpression journal(QStringLiteral(R"(^\..+\.[0-9a-f]{8}\.tmp-journal$)"));
    const QDir dir(folder);
    const QFileInfoList candidates = dir.entryInfoList(
        {QStringLiteral(".*.tmp"), QStringLiteral(".*.tmp-journal")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& info : candidates) {
        if (temporary.match(info.fileName()).hasMatch()) {
            removeIfLeft(info);
            continue;
        }
        // A journal lives only while its file does: a writer makes the file
        // first, and renames it only after closing the journal.
        if (journal.match(info.fileName()).hasMatch()) {
            const QString owner = info.filePath().chopped(int(sizeof("-journal") - 1));
            if (!QFileInfo::exists(owner))
                QFile::remove(info.filePath());
        }
    }
}

} // namespace io
