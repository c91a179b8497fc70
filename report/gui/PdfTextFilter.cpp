/*
 * Cuts the PDF byte stream into pieces ending at "endobj" as it is written, rewrites the pieces
 * that hold a character map, and sends each on to the target at once. A rewritten piece may change
 * size, so writeData records where the following bytes begin and by how much they move. Those
 * records use offsets of the incoming stream, which is also what the cross-reference table holds.
 * What follows the last object stays in pending_ until finish() corrects the table and writes it,
 * so finish() has to come after the last write. One failed write makes all later calls fail.
 */
#include "report/gui/PdfTextFilter.h"

#include <map>

namespace {

constexpr QByteArrayView kObjectEnd = "endobj\n";
constexpr QByteArrayView kMapBegin = "begincmap";
constexpr int kEntriesPerBlock = 100; // the most a CMap block may hold

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A map's tokens: hex strings, "[" and "]"; the keywords between them.
class MapReader
{
public:
    // The view does not own its bytes, so the block must outlive the reader.
    explicit MapReader(QByteArrayView text) : text_(text) {}

    void skipBlanks()
    {
        while (at_ < text_.size() && QByteArrayView(" \t\r\n").contains(text_[at_]))
            ++at_;
    }
    [[nodiscard]] bool peek(char c)
    {
        skipBlanks();
        return at_ < text_.size() && text_[at_] == c;
    }
    [[nodiscard]] bool take(char c)
    {
        if (!peek(c))
            return false;
        ++at_;
        return true;
    }
    // A hex string as its bytes.
    [[nodiscard]] bool hex(QByteArray& bytes)
    {
        if (!take('<'))
            return false;
        bytes.clear();
        int high = -1;
        while (at_ < text_.size() && text_[at_] != '>') {
            const int v = hexValue(text_[at_++]);
            if (v < 0)
                return false;
            if (high < 0) {
                high = v;
            } else {
                bytes.append(char(high * 16 + v));
                high = -1;
            }
        }
        if (at_ >= text_.size() || high >= 0)
            return false;
        ++at_;
        return true;
    }
    [[nodiscard]] bool word(QByteArrayView w)
    {
        skipBlanks();
        if (!text_.sliced(at_).startsWith(w))
            return false;
        at_ += w.size();
        return true;
    }

private:
    QByteArrayView text_;
    qsizetype at_ = 0;
};

// Reads the bytes as one big-endian number, so 01 2C becomes 300. The cast to quint8 stops bytes
// above 0x7F from sign-extending over the higher ones.
quint32 codeOf(const QByteArray& bytes)
{
    quint32 code = 0;
    for (const char b : bytes)
        code = code << 8 | quint8(b);
    return code;
}

// Takes two bytes per UTF-16 unit, high byte first. A surrogate pair stays two units, and an odd
// last byte is dropped.
QString textOf(const QByteArray& utf16be)
{
    QString text;
    for (qsizetype i = 0; i + 1 < utf16be.size(); i += 2)
        text.append(QChar(char16_t(quint8(utf16be[i]) << 8 | quint8(utf16be[i + 1]))));
    return text;
}

// Pads to two digits per byte: code 3 in two bytes gives "0003".
QByteArray hexOf(quint32 code, int bytes)
{
    return QByteArray::number(code, 16).toUpper().rightJustified(bytes * 2, '0');
}

// The entries of one bf block; false when it does not read as one.
bool readBlock(QByteArrayView block, bool ranges, std::map<quint32, QString>& entries)
{
    MapReader r(block);
    QByteArray lo;
    QByteArray hi;
    QByteArray dst;
    while (r.peek('<')) {
        if (!r.hex(lo))
            return false;
        if (!ranges) {
            if (!r.hex(dst))
                return false;
            entries[codeOf(lo)] = textOf(dst);
            continue;
        }
        if (!r.hex(hi))
            return false;
        const quint32 first = codeOf(lo);
        const quint32 last = codeOf(hi);
        // The order test comes first because the subtraction is unsigned and would wrap. The span
        // limit keeps one range to 65536 entries.
        if (last < first || last - first > 0xFFFF)
            return false;
        // The array form names a text for each code of the range, so it must hold exactly last -
        // first + 1 strings.
        if (r.take('[')) {
            for (quint32 code = first; code <= last; ++code) {
                if (!r.hex(dst))
                    return false;
                entries[code] = textOf(dst);
            }
            if (!r.take(']'))
                return false;
        } else {
            // text.back() below needs at least one UTF-16 unit, hence two bytes.
            if (!r.hex(dst) || dst.size() < 2)
                return false;
            QString text = textOf(dst);
            for (quint32 code = first; code <= last; ++code) {
                entries[code] = text;
                // The single-string form counts up in its last unit: <0003> <0005> <0041> maps 3
                // to A, 4 to B and 5 to C.
                text.back() = QChar(char16_t(text.back().unicode() + 1));
            }
        }
    }
    return true;
}

// The map with corrections applied, or an empty array when nothing changes
// or the map does not read as Qt writes it.
QByteArray mendedMap(QByteArrayView map, const PdfTextFilter::Corrections& corrections)
{
    std::map<quint32, QString> entries;
    qsizetype first = -1;
    qsizetype after = -1;
    // Both kinds of block land in one table sorted by code. Ranges are read first, so a single
    // entry for the same code replaces the one from a range.
    for (const bool ranges : {true, false}) {
        const QByteArrayView begin = ranges ? "beginbfrange" : "beginbfchar";
        const QByteArrayView end = ranges ? "endbfrange" : "endbfchar";
        for (qsizetype at = map.indexOf(begin); at >= 0; at = map.indexOf(begin, at)) {
            const qsizetype close = map.indexOf(end, at);
            if (close < 0)
                return {};
            if (!readBlock(map.sliced(at + begin.size(), close - at - begin.size()), ranges, entries))
                return {};
            // The block starts with its count, on the line of the keyword.
            const qsizetype lineStart = map.lastIndexOf('\n', at) + 1;
            // first and after grow to enclose all the blocks, since the two passes need not meet
            // them in file order. This whole span is replaced below.
            first = first < 0 ? lineStart : std::min(first, lineStart);
            after = std::max(after, close + end.size());
            at = close;
        }
    }
    if (first < 0)
        return {};
    bool changed = false;
    for (auto& [code, text] : entries) {
        for (QChar& c : text) {
            const auto fix = corrections.constFind(c.unicode());
            if (fix != corrections.cend()) {
                c = QChar(*fix);
                changed = true;
            }
        }
    }
    if (!changed)
        return {};
    // Ranges are written back as single entries, because a corrected character may break the run a
    // range relies on. With 250 entries this gives blocks of 100, 100 and 50.
    QByteArray out = map.first(first).toByteArray();
    auto it = entries.cbegin();
    while (it != entries.cend()) {
        QByteArray block;
        int n = 0;
        for (; it != entries.cend() && n < kEntriesPerBlock; ++it, ++n) {
            block += '<' + hexOf(it->first, 2) + "> <";
            for (const QChar c : it->second)
                block += hexOf(c.unicode(), 2);
            block += ">\n";
        }
        out += QByteArray::number(n) + " beginbfchar\n" + block + "endbfchar\n";
    }
    QByteArrayView rest = map.sliced(after);
    // The last block written already ends in a newline, so the one after the old block is dropped.
    if (rest.startsWith('\n'))
        rest = rest.sliced(1);
    out += rest;
    return out;
}

} // namespace

// The target is not owned and must stay valid until finish() has returned.
PdfTextFilter::PdfTextFilter(QIODevice* target, std::function<Corrections()> corrections)
    : target_(target), source_(std::move(corrections))
{
}

// Does not write out pending_: without finish() the end of the document is lost.
PdfTextFilter::~PdfTextFilter() = default;

qint64 PdfTextFilter::readData(char*, qint64)
{
    return -1;
}

// A short write counts as a failure, and failed_ is never reset, so nothing more reaches the
// target after a gap.
bool PdfTextFilter::pass(const QByteArray& bytes)
{
    if (failed_)
        return false;
    if (target_->write(bytes) != bytes.size())
        failed_ = true;
    return !failed_;
}

// Reports the full size even while bytes are held back, since they have been taken over into
// pending_.
qint64 PdfTextFilter::writeData(const char* data, qint64 size)
{
    if (failed_)
        return -1;
    pending_.append(data, size);
    for (;;) {
        // Steps back six bytes, one less than the end mark's length, so that a mark split between
        // two writes is still found without searching the rest again.
        const qsizetype from = std::max<qsizetype>(0, searched_ - (kObjectEnd.size() - 1));
        const qsizetype at = pending_.indexOf(kObjectEnd, from);
        if (at < 0) {
            searched_ = pending_.size();
            return size;
        }
        const qsizetype end = at + kObjectEnd.size();
        const QByteArray object = pending_.first(end);
        pending_.remove(0, end);
        searched_ = 0;
        const QByteArray out = mended(object);
        // The shift starts at the first byte after this object, so the object's own offset is
        // untouched. The difference also covers a length number that gained or lost digits, such
        // as 998 becoming 1002.
        if (out.size() != object.size())
            shifts_.emplace_back(consumed_ + object.size(), out.size() - object.size());
        consumed_ += object.size();
        if (!pass(out))
            return -1;
    }
}

// Returns the object unchanged whenever a step fails to match.
QByteArray PdfTextFilter::mended(const QByteArray& object)
{
    if (!object.contains(kMapBegin))
        return object;
    const QByteArrayView lengthKey = "/Length ";
    const qsizetype lengthAt = object.indexOf(lengthKey);
    if (lengthAt < 0)
        return object;
    qsizetype numberEnd = lengthAt + lengthKey.size();
    while (numberEnd < object.size() && object[numberEnd] >= '0' && object[numberEnd] <= '9')
        ++numberEnd;
    bool ok = false;
    const qsizetype length =
        object.sliced(lengthAt + lengthKey.size(), numberEnd - lengthAt - lengthKey.size())
            .toLongLong(&ok);
    const qsizetype streamAt = object.indexOf("stream\n", numberEnd);
    if (!ok || streamAt < 0)
        return object;
    const qsizetype bodyAt = streamAt + 7;
    // Confirms the length by finding "endstream" right after the body. An indirect length such as
    // "12 0 R" would be read as 12 and normally fails here.
    if (bodyAt + length > object.size() ||
        !object.sliced(bodyAt + length).trimmed().startsWith("endstream"))
        return object;
    // The answer is kept, even when empty, so later maps are all mended by the same corrections.
    if (!asked_) {
        asked_ = true;
        if (source_)
            corrections_ = source_();
    }
    if (corrections_.isEmpty())
        return object;
    const QByteArray map = mendedMap(object.sliced(bodyAt, length), corrections_);
    if (map.isEmpty())
        return object;
    return object.first(lengthAt + lengthKey.size()) + QByteArray::number(map.size()) +
           object.sliced(numberEnd, bodyAt - numberEnd) + map + object.sliced(bodyAt + length);
}

// Compares the incoming offset, not the running result, because shifts_ is kept in incoming
// offsets. With shifts (5000, 40) and (9000, -3), 4999 stays, 5000 becomes 5040 and 9500 becomes
// 9537.
qint64 PdfTextFilter::moved(qint64 offset) const
{
    qint64 result = offset;
    for (const auto& [from, by] : shifts_)
        if (offset >= from)
            result += by;
    return result;
}

// Works on a copy and gives back the original tail if a number cannot be read or no longer fits,
// so a half-moved table is not returned.
QByteArray PdfTextFilter::movedTable(const QByteArray& tail) const
{
    if (shifts_.empty())
        return tail;
    QByteArray out = tail;
    const qsizetype table = out.indexOf("xref\n");
    const qsizetype trailer = out.indexOf("trailer", table);
    if (table < 0 || trailer < 0)
        return tail;
    // Entries are 20 bytes each: a 10-digit offset, the generation, the type.
    qsizetype at = table + 5;
    while (at < trailer) {
        const qsizetype lineEnd = out.indexOf('\n', at);
        if (lineEnd < 0 || lineEnd > trailer)
            break;
        // A subsection opens with its first object number and its entry count, as in "0 120".
        const QList<QByteArray> head = out.sliced(at, lineEnd - at).trimmed().split(' ');
        at = lineEnd + 1;
        if (head.size() != 2)
            return tail;
        const int count = head.at(1).toInt();
        for (int i = 0; i < count && at + 20 <= trailer; ++i, at += 20) {
            // Free entries, marked "f", hold no byte offset and are left alone.
            if (out[at + 17] != 'n')
                continue;
            bool ok = false;
            const qint64 offset = out.sliced(at, 10).toLongLong(&ok);
            if (!ok)
                return tail;
            const QByteArray fresh = QByteArray::number(moved(offset)).rightJustified(10, '0');
            // Keeping the width at ten digits means at and trailer still point to the right places
            // after the replacement.
            if (fresh.size() != 10)
                return tail;
            out.replace(at, 10, fresh);
        }
    }
    const QByteArrayView startKey = "startxref\n";
    const qsizetype start = out.indexOf(startKey, trailer);
    if (start < 0)
        return tail;
    const qsizetype numberAt = start + startKey.size();
    qsizetype numberEnd = numberAt;
    while (numberEnd < out.size() && out[numberEnd] >= '0' && out[numberEnd] <= '9')
        ++numberEnd;
    bool ok = false;
    const qint64 xref = out.sliced(numberAt, numberEnd - numberAt).toLongLong(&ok);
    if (!ok)
        return tail;
    // This number may change its width, which is harmless as no position is used after it.
    out.replace(numberAt, numberEnd - numberAt, QByteArray::number(moved(xref)));
    return out;
}

// A second call finds pending_ empty and just reports the state again.
bool PdfTextFilter::finish()
{
    if (!pending_.isEmpty()) {
        const QByteArray tail = movedTable(pending_);
        pending_.clear();
        consumed_ += tail.size();
        (void)pass(tail);
    }
    return !failed_;
}
