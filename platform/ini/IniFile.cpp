#include "platform/ini/IniFile.h"

#include "platform/io/FileWrite.h"
#include "platform/text/ByteText.h"
#include "platform/text/Cp932.h"
#include "platform/text/TextCompare.h"

#include <QFile>

#include <optional>

namespace ini {
namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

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

QString storedValue(const QString& value)
{
    if (value.isEmpty())
        return value;
    const bool blankEnds = isBlank(value.front()) || isBlank(value.back());
    return blankEnds || withoutQuotes(value).size() != value.size() ? u'"' + value + u'"' : value;
}

bool Document::load(const QString& fileName)
{
    blocks_.clear();
    sections_.clear();
    entries_.clear();
    const std::optional<QByteArray> data = readFile(fileName);
    if (!data)
        return false;
    blocks_.append(Block());
    qsizetype start = 0;
    while (start < data->size()) {
        const qsizetype lf = data->indexOf('\n', start);
        Line line;
        if (lf < 0) {
            line.bytes = data->mid(start);
            start = data->size();
        } else {
            const bool cr = lf > start && data->at(lf - 1) == '\r';
            const qsizetype contentEnd = cr ? lf - 1 : lf;
            line.bytes = data->mid(start, contentEnd - start);
            line.end = cr ? kLineEnd : QByteArray("\n");
            start = lf + 1;
        }
        ParsedLine p = parse(line.bytes);
        line.kind = int(p.kind);
        line.name = std::move(p.name);
        line.value = std::move(p.value);
        if (line.kind == int(Kind::Section)) {
            Block block;
            block.hasHeader = true;
            block.header = std::move(line);
            blocks_.append(std::move(block));
            const QString name = text::foldAsciiCase(blocks_.last().header.name);
            if (!sections_.contains(name))
                sections_.insert(name, blocks_.size() - 1);
        } else {
            blocks_.last().lines.append(std::move(line));
            indexLine(blocks_.size() - 1, blocks_.last().lines.size() - 1);
        }
    }
    return true;
}

// Entries ahead of the first header belong to no section and are never read.
void Document::indexLine(qsizetype block, qsizetype line)
{
    const Line& l = blocks_[block].lines[line];
    if (l.kind != int(Kind::Entry) || !blocks_[block].hasHeader)
        return;
    const QPair<qsizetype, QString> key(block, text::foldAsciiCase(l.name));
    if (!entries_.contains(key))
        entries_.insert(key, line);
}

// The block of the first section of that name, or -1.
qsizetype Document::findBlock(const QString& section) const
{
    return sections_.value(text::foldAsciiCase(trimmed(section)), -1);
}

qsizetype Document::findEntry(qsizetype block, const QString& key) const
{
    return entries_.value(qMakePair(block, text::foldAsciiCase(trimmed(key))), -1);
}

Document::Line* Document::lastLine()
{
    for (qsizetype b = blocks_.size() - 1; b >= 0; --b) {
        Block& block = blocks_[b];
        if (!block.lines.isEmpty())
            return &block.lines.last();
        if (block.hasHeader)
            return &block.header;
    }
    return nullptr;
}

QString Document::value(const QString& section, const QString& key, int bufferSize) const
{
    if (bufferSize <= 1)
        return QString();
    const qsizetype block = findBlock(section);
    if (block < 0)
        return QString();
    const qsizetype entry = findEntry(block, key);
    if (entry < 0)
        return QString();
    return text::leftBytesWhole(withoutQuotes(blocks_[block].lines[entry].value), bufferSize - 1);
}

QStringList Document::sectionLines(const QString& section) const
{
    const qsizetype block = findBlock(section);
    if (block < 0)
        return {};
    QStringList result;
    for (const Line& line : blocks_[block].lines) {
        if (line.kind == int(Kind::Entry))
            result.append(line.name + u'=' + line.value);
        else if (line.kind == int(Kind::Other))
            result.append(line.name);
    }
    return result;
}

bool Document::setValue(const QString& section, const QString& key, const QString& value)
{
    if (!acceptableSection(section) || !acceptableKey(key) || breaksLine(value))
        return false;
    const std::optional<QByteArray> sectionBytes = text::toCp932Strict(section);
    const std::optional<QByteArray> keyBytes = text::toCp932Strict(key);
    const std::optional<QByteArray> valueBytes = text::toCp932Strict(storedValue(value));
    if (!sectionBytes || !keyBytes || !valueBytes)
        return false;

    const auto entryLine = [&](const QByteArray& storedKeyBytes) {
        Line line;
        line.bytes = storedKeyBytes + '=' + *valueBytes;
        line.end = kLineEnd;
        ParsedLine p = parse(line.bytes);
        line.kind = int(p.kind);
        line.name = std::move(p.name);
        line.value = std::move(p.value);
        return line;
    };
    const qsizetype found = findBlock(section);
    if (found < 0) {
        if (Line* last = lastLine(); last && last->end.isEmpty())
            last->end = kLineEnd;
        Block block;
        block.hasHeader = true;
        block.header.bytes = '[' + *sectionBytes + ']';
        block.header.end = kLineEnd;
        block.header.kind = int(Kind::Section);
        block.header.name = parse(block.header.bytes).name;
        block.lines.append(entryLine(*keyBytes));
        blocks_.append(std::move(block));
        sections_.insert(text::foldAsciiCase(blocks_.last().header.name), blocks_.size() - 1);
        indexLine(blocks_.size() - 1, 0);
        return true;
    }
    QList<Line>& lines = blocks_[found].lines;
    const qsizetype entry = findEntry(found, key);
    if (entry >= 0) {
        Line line = entryLine(storedKey(lines[entry].bytes));
        line.end = lines[entry].end;
        lines[entry] = std::move(line);
        return true;
    }
    // After the section's last line that is not blank: only the blank lines
    // that close the section move, and no key stands among them.
    qsizetype at = lines.size();
    while (at > 0 && lines[at - 1].kind == int(Kind::Blank))
        --at;
    Line& before = at > 0 ? lines[at - 1] : blocks_[found].header;
    if (before.end.isEmpty())
        before.end = kLineEnd;
    lines.insert(at, entryLine(*keyBytes));
    indexLine(found, at);
    return true;
}

qsizetype Document::byteSize() const
{
    qsizetype size = 0;
    for (const Block& block : blocks_) {
        if (block.hasHeader)
            size += block.header.bytes.size() + block.header.end.size();
        for (const Line& line : block.lines)
            size += line.bytes.size() + line.end.size();
    }
    return size;
}

bool Document::save(const QString& fileName) const
{
    QByteArray out;
    out.reserve(byteSize());
    for (const Block& block : blocks_) {
        if (block.hasHeader)
            out += block.header.bytes + block.header.end;
        for (const Line& line : block.lines)
            out += line.bytes + line.end;
    }
    return io::replaceFile(fileName, out).ok();
}

QString readValue(const QString& fileName, const QString& section, const QString& key,
                  int bufferSize)
{
    Document document;
    if (!document.load(fileName))
        return QString();
    return document.value(section, key, bufferSize);
}

bool writeValue(const QString& fileName, const QString& section, const QString& key,
                const QString& value)
{
    Document document;
    return document.load(fileName) && document.setValue(section, key, value) &&
           document.save(fileName);
}

QStringList readSection(const QString& fileName, const QString& section)
{
    Document document;
    if (!document.load(fileName))
        return {};
    return document.sectionLines(section);
}

} // namespace ini
