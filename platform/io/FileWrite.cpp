#include "platform/io/FileWrite.h"

#include "platform/io/TemporaryBeside.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace io {
namespace {

WriteResult failed(int number, QString detail)
{
    return WriteResult{number, std::move(detail)};
}

int numberOfErrno(int code)
{
    return code == ENOSPC || code == EDQUOT ? 61 : 57;
}

} // namespace

// Hands what a device writer writes to its FileWrite, so that its failures are
// kept and told at commit() even when the writer ignores them. Outside the
// anonymous namespace, as FileWrite::Private holds one: compiled in a batch
// with other sources, this file counts as a header.
class ForwardingDevice : public QIODevice
{
public:
    explicit ForwardingDevice(FileWrite& owner) : owner_(owner) {}

    [[nodiscard]] bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        return owner_.write(QByteArrayView(data, length)).ok() ? length : -1;
    }

private:
    FileWrite& owner_;
};

QString WriteResult::message() const
{
    switch (errorNumber) {
    case 0:
        return {};
    case 61:
        return QStringLiteral("ディスクの空き容量が不足しています。");
    case 57:
        return QStringLiteral("デバイス I/O エラーです。");
    case 76:
        return QStringLiteral("パスが見つかりません。");
    default:
        return QStringLiteral("書き込みできません（%1）").arg(detail);
    }
}

namespace {

// Where the file that a path names stands: the end of its links, as far as
// they lead, for a write that follows them.
QString followLinks(const QString& path)
{
    QFileInfo file(path);
    for (int depth = 0; depth < 128 && file.isSymLink(); ++depth)
        file.setFile(file.symLinkTarget());
    return file.isSymLink() ? path : file.filePath();
}

QString systemText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

struct FileWrite::Private
{
    Private(const QString& path, Link link) : path(path), link(link) {}

    QString path;
    Link link;
    // Where the file goes: the path, or the file its links name.
    QString target;
    std::unique_ptr<TemporaryBeside> temporary;
    std::unique_ptr<ForwardingDevice> device;
    WriteResult result;
    // open() succeeded: the device is there from then on, also for a writer
    // that goes on after a failure.
    bool opened = false;
    bool finished = false;

    [[nodiscard]] bool isOpen() const { return temporary != nullptr; }

    void discard()
    {
        if (!temporary)
            return;
        if (!temporary->path().isEmpty())
            QFile::remove(temporary->path());
        temporary.reset();
    }

    const WriteResult& fail(int number, QString detail)
    {
        if (result.ok())
            result = failed(number, std::move(detail));
        // The device stays open: its writer goes on writing into nothing and
        // learns of the failure from commit().
        discard();
        return result;
    }
};

FileWrite::FileWrite(const QString& path, Link link) : d(std::make_unique<Private>(path, link)) {}

FileWrite::~FileWrite()
{
    d->discard();
}

WriteResult FileWrite::open()
{
    if (d->finished || d->isOpen())
        return d->fail(75, QStringLiteral("opened twice"));
    d->target = d->link == Link::Follow ? followLinks(d->path) : d->path;
    const QFileInfo target(d->target);
    const QString folder = target.absolutePath();
    struct stat existing = {};
    const bool exists = ::lstat(QFile::encodeName(d->target).constData(), &existing) == 0;
    // A link left in place by Replace is no file of ours to look at.
    if (exists && S_ISDIR(existing.st_mode)) {
        d->finished = true;
        return d->fail(75, QStringLiteral("%1 is a folder").arg(d->target));
    }
    if (exists && S_ISREG(existing.st_mode) && !target.isWritable()) {
        d->finished = true;
        return d->fail(75, QStringLiteral("%1 may not be written").arg(d->target));
    }
    // What writers killed in this folder left goes at the next write to it.
    removeLeftovers(folder);
    auto temporary = std::make_unique<TemporaryBeside>(d->target);
    if (!temporary->createUnnamed()) {
        d->finished = true;
        return d->fail(QFileInfo(folder).isDir() ? 75 : 76, temporary->errorString());
    }
    // The new file keeps what the old one allowed, as the system's own
    // replacement of a file did.
    if (exists && S_ISREG(existing.st_mode) &&
        ::fchmod(temporary->handle(), existing.st_mode & 07777) != 0) {
        const int code = errno;
        d->temporary = std::move(temporary);
        d->finished = true;
        return d->fail(75, systemText(code));
    }
    d->temporary = std::move(temporary);
    d->opened = true;
    return {};
}

WriteResult FileWrite::write(QByteArrayView bytes)
{
    if (!d->result.ok())
        return d->result;
    if (d->finished || !d->isOpen())
        return d->fail(75, QStringLiteral("not open"));
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        // A short write has no error of its own (the disk filled during it);
        // the next one then fails with the reason.
        const ssize_t written = ::write(d->temporary->handle(), data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int code = written < 0 ? errno : EIO;
            return d->fail(numberOfErrno(code), systemText(code));
        }
        data += written;
        left -= written;
    }
    return {};
}

QIODevice* FileWrite::device()
{
    if (!d->opened)
        return nullptr;
    if (!d->device) {
        d->device = std::make_unique<ForwardingDevice>(*this);
        (void)d->device->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    return d->device.get();
}

WriteResult FileWrite::commit()
{
    if (!d->result.ok())
        return d->result;
    if (d->finished || !d->isOpen())
        return d->fail(75, QStringLiteral("not open"));
    d->finished = true;
    if (d->device)
        d->device->close();
    // Some file systems (network shares among them) report a full disk or a
    // failed device only when the data is forced out.
    if (::fsync(d->temporary->handle()) != 0) {
        const int code = errno;
        return d->fail(numberOfErrno(code), systemText(code));
    }
    // Named only now, and hidden under the pattern of the folder's
    // leftovers: a kill before the rename leaves a file the next write into
    // the folder removes, never one that looks like the user's.
    if (!d->temporary->name())
        return d->fail(75, d->temporary->errorString());
    // The rename replaces a link at the target rather than what it names.
    if (::rename(QFile::encodeName(d->temporary->path()).constData(),
                 QFile::encodeName(d->target).constData()) != 0) {
        const int code = errno;
        return d->fail(75, systemText(code));
    }
    d->temporary.reset();
    return {};
}

void FileWrite::cancel()
{
    if (d->finished)
        return;
    d->finished = true;
    (void)d->fail(75, QStringLiteral("cancelled"));
}

const WriteResult& FileWrite::result() const
{
    return d->result;
}

WriteResult replaceFile(const QString& path, QByteArrayView bytes, Link link)
{
    FileWrite file(path, link);
    WriteResult result = file.open();
    if (result.ok())
        result = file.write(bytes);
    if (result.ok())
        result = file.commit();
    return result;
}

} // namespace io
