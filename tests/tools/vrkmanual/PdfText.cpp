/*
 * Pulls the page count and the drawn text out of a PDF as Qt writes it, using regular expressions
 * instead of a full parser. objects() cuts the raw bytes into numbered objects, content() unpacks
 * their streams, and toUnicode() turns a font's map into a lookup from glyph code to text.
 * PdfText::read joins them: it first goes through the objects for fonts, page count and page
 * contents, then replays the font changes and text strings of each page. What does not match the
 * expected patterns is skipped without an error, so a file of another make may give zero pages or
 * empty text.
 */
#include "tests/tools/vrkmanual/PdfText.h"

#include <QHash>
#include <QRegularExpression>
#include <QtEndian>

namespace {

// Objects by number: their dictionary and, when they have one, their stream
// as stored.
struct PdfObject
{
    QByteArray dictionary;
    QByteArray stream;
};

QHash<int, PdfObject> objects(const QByteArray& pdf)
{
    QHash<int, PdfObject> found;
    static const QRegularExpression start(QStringLiteral(R"((\d+) 0 obj\b)"));
    // Latin-1 gives one character per byte, so a match position in this string is also a position
    // in the raw bytes.
    const QString latin = QString::fromLatin1(pdf);
    auto it = start.globalMatch(latin);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype begin = match.capturedEnd();
        const qsizetype end = pdf.indexOf("endobj", begin);
        if (end < 0)
            break;
        PdfObject object;
        // The search may run on into a later object, so a hit counts only when it lies before this
        // object's endobj.
        const qsizetype stream = pdf.indexOf("stream", begin);
        if (stream >= 0 && stream < end) {
            object.dictionary = pdf.mid(begin, stream - begin);
            // 6 is the length of "stream". The line end after the keyword, CR LF or LF alone, is
            // not data and would spoil the decompression.
            qsizetype data = stream + 6;
            if (pdf.at(data) == '\r')
                ++data;
            if (pdf.at(data) == '\n')
                ++data;
            const qsizetype stop = pdf.lastIndexOf("endstream", end);
            object.stream = pdf.mid(data, stop - data);
        } else {
            object.dictionary = pdf.mid(begin, end - begin);
        }
        // A number found twice keeps the later object.
        found.insert(match.captured(1).toInt(), object);
    }
    return found;
}

QByteArray inflate(const QByteArray& zlibData)
{
    // qUncompress reads a zlib stream after the expected size, big-endian.
    QByteArray framed(4, '\0');
    // The size is only a guess, twenty times the packed size: 1000 bytes in give 20000, framed as
    // 00 00 4E 20.
    qToBigEndian<quint32>(quint32(zlibData.size() * 20), framed.data());
    return qUncompress(framed + zlibData);
}

QByteArray content(const PdfObject& object)
{
    if (object.dictionary.contains("/FlateDecode"))
        return inflate(object.stream);
    return object.stream;
}

// The ToUnicode map of a font: code → text.
QHash<uint, QString> toUnicode(const QByteArray& cmap)
{
    QHash<uint, QString> map;
    auto hexText = [](const QString& hex) {
        QString text;
        // Four hex digits make one UTF-16 unit, so "5DE54E8B" gives 工事. An incomplete group at the
        // end is dropped.
        for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
            text.append(QChar(char16_t(hex.mid(i, 4).toUInt(nullptr, 16))));
        return text;
    };
    const QString text = QString::fromLatin1(cmap);
    static const QRegularExpression range(
        QStringLiteral(R"(<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>\s*(\[[^\]]*\]|<[0-9A-Fa-f]+>))"));
    static const QRegularExpression single(QStringLiteral(R"(<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>)"));
    static const QRegularExpression hexItem(QStringLiteral(R"(<([0-9A-Fa-f]+)>)"));
    // Splitting at "beginbf" leaves each section starting with "range" or "char"; the piece before
    // the first marker holds no mappings.
    for (const QString& section : text.split(QStringLiteral("beginbf")).mid(1)) {
        const QString body = section.section(QStringLiteral("endbf"), 0, 0);
        if (body.startsWith(QStringLiteral("range"))) {
            auto it = range.globalMatch(body);
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                const uint first = m.captured(1).toUInt(nullptr, 16);
                const uint last = m.captured(2).toUInt(nullptr, 16);
                const QString target = m.captured(3);
                if (target.startsWith(u'[')) {
                    auto items = hexItem.globalMatch(target);
                    for (uint code = first; code <= last && items.hasNext(); ++code)
                        map.insert(code, hexText(items.next().captured(1)));
                } else {
                    const QString base = hexText(target.mid(1, target.size() - 2));
                    // Codes of a range count up in the last unit of the target: <0003> <0005>
                    // <0041> maps 3 to A, 4 to B and 5 to C.
                    for (uint code = first; code <= last && !base.isEmpty(); ++code) {
                        QString value = base;
                        value[value.size() - 1] = QChar(char16_t(base.back().unicode() + code - first));
                        map.insert(code, value);
                    }
                }
            }
        } else if (body.startsWith(QStringLiteral("char"))) {
            auto it = single.globalMatch(body);
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                map.insert(m.captured(1).toUInt(nullptr, 16), hexText(m.captured(2)));
            }
        }
    }
    return map;
}

} // namespace

PdfText PdfText::read(const QByteArray& pdf)
{
    PdfText result;
    const QHash<int, PdfObject> all = objects(pdf);

    // Fonts by resource name; Qt names each font once for the whole file.
    QHash<QString, QHash<uint, QString>> fonts;
    static const QRegularExpression fontEntry(QStringLiteral(R"(/(\w+)\s+(\d+) 0 R)"));
    static const QRegularExpression toUnicodeRef(QStringLiteral(R"(/ToUnicode\s+(\d+) 0 R)"));
    static const QRegularExpression pagesCount(QStringLiteral(R"(/Type\s*/Pages\b[^>]*/Count\s+(\d+))"));
    static const QRegularExpression contentsRef(QStringLiteral(R"(/Contents\s+(\d+) 0 R)"));
    QList<int> pageContents;
    QList<int> numbers = all.keys();
    // QHash keeps no order. Sorting by number makes the page texts follow one another in object
    // order, which stands for the page order here.
    std::sort(numbers.begin(), numbers.end());
    for (int number : numbers) {
        const QString dictionary = QString::fromLatin1(all[number].dictionary);
        const qsizetype fontDict = dictionary.indexOf(QStringLiteral("/Font"));
        // A resource dictionary lists its fonts as /Font << ... >>. A font object carries /Type
        // /Font itself and must not be taken for such a list.
        if (fontDict >= 0 && dictionary.indexOf(u'<', fontDict) >= 0 &&
            !dictionary.contains(QStringLiteral("/Type /Font"))) {
            const qsizetype open = dictionary.indexOf(QStringLiteral("<<"), fontDict);
            const qsizetype close = dictionary.indexOf(QStringLiteral(">>"), open);
            auto it = fontEntry.globalMatch(dictionary.mid(open, close - open));
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                const QString font = QString::fromLatin1(all.value(m.captured(2).toInt()).dictionary);
                const QRegularExpressionMatch ref = toUnicodeRef.match(font);
                if (ref.hasMatch())
                    fonts.insert(m.captured(1), toUnicode(content(all.value(ref.captured(1).toInt()))));
            }
        }
        const QRegularExpressionMatch count = pagesCount.match(dictionary);
        if (count.hasMatch())
            result.pages = count.captured(1).toInt();
        // The character after /Page tells a page from the /Pages node.
        if (dictionary.contains(QStringLiteral("/Type /Page\n")) ||
            dictionary.contains(QStringLiteral("/Type /Page ")) ||
            dictionary.contains(QStringLiteral("/Type /Page/"))) {
            const QRegularExpressionMatch ref = contentsRef.match(dictionary);
            if (ref.hasMatch())
                pageContents.append(ref.captured(1).toInt());
        }
    }

    static const QRegularExpression operation(
        QStringLiteral(R"(/(\w+)\s+[\d.]+\s+Tf|<([0-9A-Fa-f]*)>\s*Tj)"));
    for (int number : pageContents) {
        const QString stream = QString::fromLatin1(content(all.value(number)));
        // Each page starts without a font, so a string drawn before the first Tf adds no text.
        QHash<uint, QString> font;
        auto it = operation.globalMatch(stream);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            if (!m.captured(1).isEmpty()) {
                font = fonts.value(m.captured(1));
                continue;
            }
            const QString hex = m.captured(2);
            // Codes are two bytes, four hex digits each. A code without a mapping adds nothing.
            for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
                result.text.append(font.value(hex.mid(i, 4).toUInt(nullptr, 16)));
        }
    }
    return result;
}
