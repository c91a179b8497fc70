#include "platform/ini/IniFile.h"

#include "platform/io/FileWrite.h"
#include "platform/text/ByteText.h"
#include "platform/text/Cp932.h"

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

// The form in which two names compare equal when equalIgnoringAsciiCase
// says they are.
QString folded(QStringView name)
{
    QString result = name.toString();
    for (QChar& c : result) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 0x20);
    }
    return result;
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

bool Document::load(const QString& fileName)
{
    lines_.clear();
    index_.reset();
    const std::optional<QByteArray> data = readFile(fileName);
    if (!data)
        return false;
    lines_.reserve(data->count('\n') + 1);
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
        lines_.append(std::move(line));
    }
    buildIndex();
    return true;
}

void Document::buildIndex()
{
    auto index = std::make_shared<Index>();
    qsizetype header = -1;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        // The first of a name wins, as a pass from the top would find it.
        if (line.kind == int(Kind::Section)) {
            header = i;
            const QString name = folded(line.name);
            if (!index->sections.contains(name))
                index->sections.insert(name, i);
        } else if (line.kind == int(Kind::Entry) && header >= 0) {
            const QPair<qsizetype, QString> key(header, folded(line.name));
            if (!index->entries.contains(key))
                index->entries.insert(key, i);
        }
    }
    index_ = std::move(index);
}

// Index of the header of the first section of that name, or -1.
qsizetype Document::findSection(const QString& section) const
{
    const QStringView wanted = trimmed(section);
    if (index_)
        return index_->sections.value(folded(wanted), -1);
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == int(Kind::Section) && equalIgnoringAsciiCase(lines_[i].name, wanted))
            return i;
    }
    return -1;
}

// Index just past the last line of the section whose header is at header.
qsizetype Document::sectionEnd(qsizetype header) const
{
    for (qsizetype i = header + 1; i < lines_.size(); ++i) {
        if (lines_[i].kind == int(Kind::Section))
            return i;
    }
    return lines_.size();
}

qsizetype Document::findEntry(qsizetype header, const QString& key) const
{
    const QStringView wanted = trimmed(key);
    if (index_)
        return index_->entries.value(qMakePair(header, folded(wanted)), -1);
    for (qsizetype i = header + 1; i < lines_.size() && lines_[i].kind != int(Kind::Section); ++i) {
        if (lines_[i].kind == int(Kind::Entry) && equalIgnoringAsciiCase(lines_[i].name, wanted))
            return i;
    }
    return -1;
}

QString Document::value(const QString& section, const QString& key, int bufferSize) const
{
    if (bufferSize <= 1)
        return QString();
    const qsizetype header = findSection(section);
    if (header < 0)
        return QString();
    const qsizetype entry = findEntry(header, key);
    if (entry < 0)
        return QString();
    return text::leftBytesWhole(withoutQuotes(lines_[entry].value), bufferSize - 1);
}

QStringList Document::sectionLines(const QString& section) const
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return {};
    QStringList result;
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const Line& line = lines_[i];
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
    // Lines are inserted below: the positions the index holds would move.
    index_.reset();
    const std::optional<QByteArray> sectionBytes = text::toCp932Strict(section);
    const std::optional<QByteArray> keyBytes = text::toCp932Strict(key);
    const std::optional<QByteArray> valueBytes = text::toCp932Strict(value);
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
    const qsizetype header = findSection(section);
    if (header < 0) {
        if (!lines_.isEmpty() && lines_.last().end.isEmpty())
            lines_.last().end = kLineEnd;
        Line head;
        head.bytes = '[' + *sectionBytes + ']';
        head.end = kLineEnd;
        head.kind = int(Kind::Section);
        head.name = parse(head.bytes).name;
        lines_.append(std::move(head));
        lines_.append(entryLine(*keyBytes));
        return true;
    }
    const qsizetype end = sectionEnd(header);
    const qsizetype entry = findEntry(header, key);
    if (entry >= 0) {
        Line line = entryLine(storedKey(lines_[entry].bytes));
        line.end = lines_[entry].end;
        lines_[entry] = std::move(line);
        return true;
    }
    qsizetype last = end - 1;
    while (last > header && lines_[last].kind == int(Kind::Blank))
        --last;
    if (lines_[last].end.isEmpty())
        lines_[last].end = kLineEnd;
    lines_.insert(last + 1, entryLine(*keyBytes));
    return true;
}

bool Document::save(const QString& fileName) const
{
    QByteArray out;
    qsizetype size = 0;
    for (const Line& line : lines_)
        size += line.bytes.size() + line.end.size();
    out.reserve(size);
    for (const Line& line : lines_)
        out += line.bytes + line.end;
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
