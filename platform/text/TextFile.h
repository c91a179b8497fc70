#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// Text files of the system: code page 932, lines ended by CR LF.
namespace text {

enum class FileStatus { Ok, NotFound, Failed };

struct [[nodiscard]] FileResult
{
    FileStatus status = FileStatus::Ok;
    // The original runtime's error number, which callers report and test:
    // 53 file not found, 76 path not found, 75 path/file access error,
    // 57 device I/O error, 61 disk full, 62 input past end of file, 5 for text
    // that cannot be written as it stands.
    int errorNumber = 0;
    QString error;

    [[nodiscard]] bool ok() const { return status == FileStatus::Ok; }
    [[nodiscard]] bool notFound() const { return status == FileStatus::NotFound; }
};

struct [[nodiscard]] LinesResult : FileResult
{
    QStringList lines;
};

// Reads the whole file as lines (the original's Line Input #). CR LF, a lone
// LF and a lone CR each end a line; a last line without a line end counts; an
// empty file has no lines. A missing file is NotFound, not an error of reading.
[[nodiscard]] LinesResult readLines(const QString& path);

// Splits and decodes file bytes as readLines does.
[[nodiscard]] QStringList decodeLines(QByteArrayView bytes);

// The lines of a text that keeps its line breaks (a memo): CR LF, a lone LF
// and a lone CR each end a line, whichever program wrote it. Every break
// counts, the last one included, so an empty text is one empty line.
[[nodiscard]] QStringList splitLines(QStringView text);

// Writes every line followed by CR LF, replacing the file only once all of it
// is written (beside it under a temporary name, then renamed over it), so a
// failure leaves the old file as it was. A line holding a character the code
// page cannot hold, or a line break, is refused with an error naming it;
// nothing is written then.
[[nodiscard]] FileResult writeLines(const QString& path, const QStringList& lines);

// Fixed-byte records: the field is cut from the bytes first and decoded on its
// own, so a double-byte character never spills into the next field. `offset`
// counts from 0; a field past the end of the record is cut short or empty.
[[nodiscard]] QString cutField(QByteArrayView record, qsizetype offset, qsizetype length);
// Consecutive fields of the given byte widths from the start of the record.
[[nodiscard]] QStringList cutFields(QByteArrayView record, const QList<qsizetype>& widths);

} // namespace text
