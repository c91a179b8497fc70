#include "platform/io/FileWrite.h"

#include <QFileInfo>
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

WriteResult replaceFile(const QString& path, QByteArrayView bytes)
{
    QSaveFile file(path);
    // Unbuffered, so every write reaches the system at once and its failure is
    // seen here: QSaveFile::commit() flushes a buffer without checking it and
    // would rename a cut file over the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const bool folder = QFileInfo(QFileInfo(path).absolutePath()).isDir();
        return failed(folder ? 75 : 76, file.errorString());
    }
    const char* data = bytes.data();
    qint64 left = bytes.size();
    while (left > 0) {
        // A short write has no error of its own (the disk filled during it);
        // the next one then fails with the reason.
        const qint64 written = file.write(data, left);
        if (written <= 0) {
            // Qt tells a full disk (ResourceError) but not a full quota; the
            // system's own code is still at hand for that.
            const int code = errno;
            const QString detail = file.errorString();
            const int number =
                file.error() == QFileDevice::ResourceError ? 61 : numberOfErrno(code);
            file.cancelWriting();
            return failed(number, detail);
        }
        data += written;
        left -= written;
    }
    // Some file systems (network shares among them) report a full disk or a
    // failed device only when the data is forced out; commit() syncs too but
    // ignores what the sync says.
    if (::fsync(file.handle()) != 0) {
        const int code = errno;
        file.cancelWriting();
        return failed(numberOfErrno(code), QString::fromLocal8Bit(std::strerror(code)));
    }
    if (!file.commit())
        return failed(75, file.errorString());
    return {};
}

} // namespace io
