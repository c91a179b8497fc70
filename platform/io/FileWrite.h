#pragma once

#include <QByteArrayView>
#include <QString>

#include <memory>

class QIODevice;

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
    // The original runtime's text for the number, for messages to the user
    // ("ディスクの空き容量が不足しています。"); "" when written.
    [[nodiscard]] QString message() const;
};

// What a write does with a symbolic link where the file should be.
enum class Link {
    // The file the link names is replaced and the link stays, as a file is
    // saved that its user keeps elsewhere.
    Follow,
    // The link itself is replaced by the file; whatever it named stays as it
    // was.
    Replace,
};

// Replaces a file by bytes that come in pieces (a download, a PDF being
// drawn) without holding them all in memory. The pieces go into a file of
// their own beside the file, without a name where the file system allows
// it; commit() forces them to the disk, checks every step, and only then
// names them (hidden, as TemporaryBeside names its files) and renames them
// over the file. Until then, and on any failure, the old file, or the
// absence of one, stays as it was, and it keeps its permissions; a write
// that is not committed is discarded when the object goes. What a writer
// killed meanwhile leaves beside the file goes at the next write into the
// folder.
//
//     io::FileWrite file(path);
//     io::WriteResult result = file.open();
//     while (result.ok() && more)
//         result = file.write(nextPiece());
//     if (result.ok())
//         result = file.commit();
//
// The first failure is kept: later writes do nothing and return it, and
// commit() returns it without touching the file. So a writer that cannot look
// at each result (one given device()) is checked once, at commit().
class FileWrite
{
public:
    explicit FileWrite(const QString& path, Link link = Link::Follow);
    ~FileWrite();
    FileWrite(const FileWrite&) = delete;
    FileWrite& operator=(const FileWrite&) = delete;

    // Makes the temporary file beside the target: 76 when the folder is
    // missing, 75 when it refuses, when a folder stands in the file's place
    // or when the file there may not be written.
    [[nodiscard]] WriteResult open();
    // Appends bytes, all of them or a failure (61, 57).
    [[nodiscard]] WriteResult write(QByteArrayView bytes);
    // An open, write-only device for writers that take one (QPdfWriter, a
    // download); what is written to it goes through write(). Null before
    // open() succeeds. It belongs to this object.
    [[nodiscard]] QIODevice* device();
    // Syncs, checks and renames over the target; the first failure of the
    // whole write when there was one. Once only.
    [[nodiscard]] WriteResult commit();
    // Discards what was written; the target stays as it was.
    void cancel();

    // The first failure so far; ok while none.
    [[nodiscard]] const WriteResult& result() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Replaces the file by bytes in one step, as FileWrite does.
[[nodiscard]] WriteResult replaceFile(const QString& path, QByteArrayView bytes,
                                      Link link = Link::Follow);

} // namespace io
