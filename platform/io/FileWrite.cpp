#include "platform/io/FileWrite.h"

#include "platform/io/TemporaryBeside.h"

#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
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

struct FileWrite::Private
{
    explicit Private(const QString& path) : file(path) {}

    QSaveFile file;
    std::unique_ptr<ForwardingDevice> device;
    WriteResult result;
    bool finished = false;

    const WriteResult& fail(int number, QString detail)
    {
        if (result.ok())
            result = failed(number, std::move(detail));
        // The device stays open: its writer goes on writing into nothing and
        // learns of the failure from commit().
        if (file.isOpen())
            file.cancelWriting();
        return result;
    }
};

FileWrite::FileWrite(const QString& path) : d(std::make_unique<Private>(path)) {}

// QSaveFile discards an uncommitted temporary file when it goes.
FileWrite::~FileWrite() = default;

WriteResult FileWrite::open()
{
    if (d->finished || d->file.isOpen())
        return d->fail(75, QStringLiteral("opened twice"));
    // What writers killed in this folder left goes at the next write to it.
    removeLeftovers(QFileInfo(d->file.fileName()).absolutePath());
    // Unbuffered, so every write reaches the system at once and its failure is
    // seen here: QSaveFile::commit() flushes a buffer without checking it and
    // would rename a cut file over the old one.
    if (!d->file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const bool folder = QFileInfo(QFileInfo(d->file.fileName()).absolutePath()).isDir();
        d->finished = true;
        return d->fail(folder ? 75 : 76, d->file.errorString());
    }
    return {};
}

WriteResult FileWrite::write(QByteArrayView bytes)
{
    if (!d->result.ok())
        return d->result;
    if (d->finished || !d->file.isOpen())
        return d->fail(75, QStringLiteral("not open"));
    const char* data = bytes.data();
    qint64 left = bytes.size();
    while (left > 0) {
        // A short write has no error of its own (the disk filled during it);
        // the next one then fails with the reason.
        const qint64 written = d->file.write(data, left);
        if (written <= 0) {
            // Qt tells a full disk (ResourceError) but not a full quota; the
            // system's own code is still at hand for that.
            const int code = errno;
            const int number =
                d->file.error() == QFileDevice::ResourceError ? 61 : numberOfErrno(code);
            return d->fail(number, d->file.errorString());
        }
        data += written;
        left -= written;
    }
    return {};
}

QIODevice* FileWrite::device()
{
    if (!d->file.isOpen())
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
    if (d->finished || !d->file.isOpen())
        return d->fail(75, QStringLiteral("not open"));
    d->finished = true;
    if (d->device)
        d->device->close();
    // Some file systems (network shares among them) report a full disk or a
    // failed device only when the data is forced out; commit() syncs too but
    // ignores what the sync says.
    if (::fsync(d->file.handle()) != 0) {
        const int code = errno;
        return d->fail(numberOfErrno(code), QString::fromLocal8Bit(std::strerror(code)));
    }
    if (!d->file.commit())
        return d->fail(75, d->file.errorString());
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

WriteResult replaceFile(const QString& path, QByteArrayView bytes)
{
    FileWrite file(path);
    WriteResult result = file.open();
    if (result.ok())
        result = file.write(bytes);
    if (result.ok())
        result = file.commit();
    return result;
}

} // namespace io
