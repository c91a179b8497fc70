#pragma once

#include <QByteArrayView>
#include <QString>

// Writing whole files so that a failure never costs the file that was there.
namespace io {

struct [[nodiscard]] WriteResult
{
    // The original runtime's error number: 0 written, 61 disk full, 57 device
    // I/O error, 76 path not found, 75 any other refusal (no right to write,
    // a folder in the way).
    int errorNumber = 0;
    // The operating system's own words, for logs.
    QString detail;

    [[nodiscard]] bool ok() const { return errorNumber == 0; }
};

// Replaces the file by bytes in one step: they are written beside it under a
// temporary name, flushed to the disk and checked, and only then renamed over
// it. On any failure the temporary file goes and the old file, or the absence
// of one, stays as it was.
[[nodiscard]] WriteResult replaceFile(const QString& path, QByteArrayView bytes);

} // namespace io
