#include "platform/text/TextFile.h"

#include "platform/io/FileWrite.h"
#include "platform/text/Cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace text {
namespace {

// The original runtime's texts for these errors; callers add the file's path.
FileResult failure(FileStatus status, int number)
{
    FileResult r;
    r.status = status;
    r.errorNumber = number;
    switch (number) {
    case 53:
        r.error = QStringLiteral("ファイルが見つかりません。");
        break;
    case 76:
        r.error = QStringLiteral("パスが見つかりません。");
        break;
    case 61:
        r.error = QStringLiteral("ディスクの空き容量が不足しています。");
        break;
    case 57:
        r.error = QStringLiteral("デバイス I/O エラーです。");
        break;
    default:
        r.error = QStringLiteral("パス名が無効です。");
        break;
    }
    return r;
}

FileResult ioFailure(QFileDevice::FileError e)
{
    switch (e) {
    case QFileDevice::ResourceError:
        return failure(FileStatus::Failed, 61);
    case QFileDevice::ReadError:
    case QFileDevice::WriteError:
        return failure(FileStatus::Failed, 57);
    default:
        return failure(FileStatus::Failed, 75);
    }
}

FileResult refused(QString error)
{
    FileResult r;
    r.status = FileStatus::Failed;
    r.errorNumber = 5;
    r.error = std::move(error);
    return r;
}

// The whole character at i, so a character outside the basic plane is named
// whole and not as half a surrogate pair.
QString characterAt(QStringView s, qsizetype i)
{
    const bool pair = QChar::isHighSurrogate(s[i].unicode()) && i + 1 < s.size() &&
                      QChar::isLowSurrogate(s[i + 1].unicode());
    return s.sliced(i, pair ? 2 : 1).toString();
}

} // namespace

QStringList decodeLines(QByteArrayView bytes)
{
    QStringList lines;
    qsizetype begin = 0;
    // CR and LF never occur inside a double-byte character of the code page, so
    // the bytes can be split before decoding.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(fromCp932(bytes.sliced(begin, i - begin)));
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        begin = i + 1;
    }
    if (begin < bytes.size())
        lines.append(fromCp932(bytes.sliced(begin)));
    return lines;
}

QStringList splitLines(QStringView text)
{
    QStringList lines;
    qsizetype begin = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.sliced(begin, i - begin).toString());
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        begin = i + 1;
    }
    lines.append(text.sliced(begin).toString());
    return lines;
}

LinesResult readLines(const QString& path)
{
    LinesResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const QFileInfo info(path);
        static_cast<FileResult&>(result) =
            !info.exists() ? failure(FileStatus::NotFound, info.dir().exists() ? 53 : 76)
                           : failure(FileStatus::Failed, 75);
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        static_cast<FileResult&>(result) = ioFailure(file.error());
        return result;
    }
    result.lines = decodeLines(bytes);
    return result;
}

FileResult writeLines(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        if (line.contains(u'\r') || line.contains(u'\n'))
            return refused(QStringLiteral("改行を含む項目は書き込めません（%1行目）").arg(n + 1));
        const std::optional<QByteArray> encoded = toCp932Strict(line);
        if (!encoded)
            return refused(
                QStringLiteral("ファイルに書き込めない文字「%1」が含まれています（%2行目）")
                    .arg(characterAt(line, firstUnencodable(line)))
                    .arg(n + 1));
        bytes.append(*encoded);
        bytes.append("\r\n");
    }

    const io::WriteResult written = io::replaceFile(path, bytes);
    if (!written.ok())
        return failure(FileStatus::Failed, written.errorNumber);
    return {};
}

QString cutField(QByteArrayView record, qsizetype offset, qsizetype length)
{
    if (offset < 0 || length <= 0 || offset >= record.size())
        return {};
    return fromCp932(record.sliced(offset, std::min(length, record.size() - offset)));
}

QStringList cutFields(QByteArrayView record, const QList<qsizetype>& widths)
{
    QStringList fields;
    fields.reserve(widths.size());
    qsizetype offset = 0;
    for (const qsizetype width : widths) {
        fields.append(cutField(record, offset, width));
        offset += std::max<qsizetype>(width, 0);
    }
    return fields;
}

} // namespace text
