#include "platform/ini/IniFile.h"

#include "platform/io/FileWrite.h"
#include "platform/text/ByteText.h"
#include "platform/text/Cp932.h"

#include <QFile>

#include <optional>

namespace ini {
namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

struct Line
{
    QByteArray bytes; // without its line end
    QByteArray end;   // "\r\n", "\n", or empty for a last line that has none
};

enum class Kind { Blank, Section, Entry, Other };

struct ParsedLine
{
    Kind kind = Kind::Blank;
    QString name;
    QString value;
};

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

QStringView trimmed(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.sliced(begin, end - begin);
}

bool equalIgnoringAsciiCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x >= u'a' && x <= u'z')
            x -= 0x20;
        if (y >= u'a' && y <= u'z')
            y -= 0x20;
        if (x != y)
            return false;
    }
    return true;
}

// Lines are parsed as decoded text: "[", "]" and "\" can be the second byte
// of a double-byte character, so the raw bytes cannot be searched for them.
ParsedLine parse(const QByteArray& bytes)
{
    const QString decoded = text::fromCp932(bytes);
    const QStringView t = trimmed(decoded);
    ParsedLine p;
    if (t.isEmpty())
        return p;
    if (t.startsWith(u'[')) {
        const qsizetype close = t.lastIndexOf(u']');
        if (close > 0) {
            p.kind = Kind::Section;
            p.name = trimmed(t.sliced(1, close - 1)).toString();
            return p;
        }
    }
    const qsizetype eq = t.indexOf(u'=');
    if (eq < 0) {
        p.kind = Kind::Other;
        p.name = t.toString();
        return p;
    }
    p.kind = Kind::Entry;
    p.name = trimmed(t.first(eq)).toString();
    p.value = trimmed(t.sliced(eq + 1)).toString();
    return p;
}

QList<Line> splitLines(const QByteArray& data)
{
    QList<Line> lines;
    qsizetype start = 0;
    while (start < data.size()) {
        const qsizetype lf = data.indexOf('\n', start);
        if (lf < 0) {
            lines.append({data.mid(start), QByteArray()});
            break;
        }
        const bool cr = lf > start && data[lf - 1] == '\r';
        const qsizetype contentEnd = cr ? lf - 1 : lf;
        lines.append({data.mid(start, contentEnd - start), cr ? kLineEnd : QByteArray("\n")});
        start = lf + 1;
    }
    return lines;
}

// The file's bytes; nothing when it exists but cannot be read.
std::optional<QByteArray> readFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Index of the header of the first section of that name, or -1.
qsizetype findSection(const QList<Line>& lines, const QString& section)
{
    const QStringView wanted = trimmed(section);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const ParsedLine p = parse(lines[i].bytes);
        if (p.kind == Kind::Section && equalIgnoringAsciiCase(p.name, wanted))
            return i;
    }
    return -1;
}

// Index just past the last line of the section whose header is at header.
qsizetype sectionEnd(const QList<Line>& lines, qsizetype header)
{
    for (qsizetype i = header + 1; i < lines.size(); ++i) {
        if (parse(lines[i].bytes).kind == Kind::Section)
            return i;
    }
    return lines.size();
}

qsizetype findEntry(const QList<Line>& lines, qsizetype header, qsizetype end, const QString& key)
{
    const QStringView wanted = trimmed(key);
    for (qsizetype i = header + 1; i < end; ++i) {
        const ParsedLine p = parse(lines[i].bytes);
        if (p.kind == Kind::Entry && equalIgnoringAsciiCase(p.name, wanted))
            return i;
    }
    return -1;
}

QString withoutQuotes(const QString& value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

bool breaksLine(QStringView s)
{
    for (const QChar c : s) {
        if (c.unicode() < 0x20 && c != u'\t')
            return true;
    }
    return false;
}

bool acceptableSection(const QString& section)
{
    return !trimmed(section).isEmpty() && !breaksLine(section);
}

// A key holding "=" would read back as a shorter key, and one opening with "["
// could read back as a section header.
bool acceptableKey(const QString& key)
{
    const QStringView t = trimmed(key);
    return !t.isEmpty() && !breaksLine(key) && !t.contains(u'=') && !t.startsWith(u'[');
}

// The key as the file spells it: the bytes before the first "=" (never the
// second byte of a double-byte character), without the blanks around them.
QByteArray storedKey(const QByteArray& line)
{
    return line.first(line.indexOf('=')).trimmed();
}

} // namespace

QString readValue(const QString& fileName, const QString& section, const QString& key,
                  int bufferSize)
{
    if (bufferSize <= 1)
        return QString();
    const std::optional<QByteArray> data = readFile(fileName);
    if (!data)
        return QString();
    const QList<Line> lines = splitLines(*data);
    const qsizetype header = findSection(lines, section);
    if (header < 0)
        return QString();
    const qsizetype entry = findEntry(lines, header, sectionEnd(lines, header), key);
    if (entry < 0)
        return QString();
    return text::leftBytesWhole(withoutQuotes(parse(lines[entry].bytes).value), bufferSize - 1);
}

bool writeValue(const QString& fileName, const QString& section, const QString& key,
                const QString& value)
{
    if (!acceptableSection(section) || !acceptableKey(key) || breaksLine(value))
        return false;
    const std::optional<QByteArray> sectionBytes = text::toCp932Strict(section);
    const std::optional<QByteArray> keyBytes = text::toCp932Strict(key);
    const std::optional<QByteArray> valueBytes = text::toCp932Strict(value);
    if (!sectionBytes || !keyBytes || !valueBytes)
        return false;
    const std::optional<QByteArray> data = readFile(fileName);
    if (!data)
        return false;

    QList<Line> lines = splitLines(*data);
    const qsizetype header = findSection(lines, section);
    if (header < 0) {
        if (!lines.isEmpty() && lines.last().end.isEmpty())
            lines.last().end = kLineEnd;
        lines.append({'[' + *sectionBytes + ']', kLineEnd});
        lines.append({*keyBytes + '=' + *valueBytes, kLineEnd});
    } else {
        const qsizetype end = sectionEnd(lines, header);
        const qsizetype entry = findEntry(lines, header, end, key);
        if (entry >= 0) {
            lines[entry].bytes = storedKey(lines[entry].bytes) + '=' + *valueBytes;
        } else {
            qsizetype last = end - 1;
            while (last > header && parse(lines[last].bytes).kind == Kind::Blank)
                --last;
            if (lines[last].end.isEmpty())
                lines[last].end = kLineEnd;
            lines.insert(last + 1, {*keyBytes + '=' + *valueBytes, kLineEnd});
        }
    }

    QByteArray out;
    out.reserve(data->size() + valueBytes->size() + keyBytes->size() + sectionBytes->size() + 8);
    for (const Line& line : std::as_const(lines))
        out += line.bytes + line.end;
    return io::replaceFile(fileName, out).ok();
}

QStringList readSection(const QString& fileName, const QString& section)
{
    const std::optional<QByteArray> data = readFile(fileName);
    if (!data)
        return {};
    const QList<Line> lines = splitLines(*data);
    const qsizetype header = findSection(lines, section);
    if (header < 0)
        return {};
    QStringList result;
    const qsizetype end = sectionEnd(lines, header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const ParsedLine p = parse(lines[i].bytes);
        if (p.kind == Kind::Entry)
            result.append(p.name + u'=' + p.value);
        else if (p.kind == Kind::Other)
            result.append(p.name);
    }
    return result;
}

} // namespace ini
