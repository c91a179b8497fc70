#include "design/ui/tableinput/HyoFigures.h"

#include "platform/vb/TypedFigure.h"

#include <QHash>

namespace HyoFigures {

namespace {

// Whether the text the grid gives is the figure the job spelled as `held`:
// the same digits, whatever the separators and the width of the characters.
bool sameFigure(const QString& given, const QString& held)
{
    if (given == held)
        return true;
    const vb::TypedFigure a = vb::TypedFigure::read(given);
    if (!a.isNumber())
        return false;
    const vb::TypedFigure b = vb::TypedFigure::read(held);
    return b.isNumber() && a.plain() == b.plain();
}

// The separated form of a figure spelled as the program writes its figures
// (an optional minus, digits with or without their separators, a point and
// decimals) and already in the shortest form of its digits, without the full
// reader: a document of thousands of sheets shows six figures each as it
// opens. False for any other spelling, which the reader forms.
bool separatedPlain(const QString& text, QString& out)
{
    const qsizetype size = text.size();
    const qsizetype start = size > 0 && text[0] == u'-' ? 1 : 0;
    qsizetype point = text.indexOf(u'.', start);
    if (point < 0)
        point = size;
    // The whole digits, and whether their separators stand where the
    // separated form puts them.
    int whole = 0;
    int commas = 0;
    bool nonZero = false;
    for (qsizetype i = start; i < point; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u',') {
            ++commas;
            continue;
        }
        if (c < u'0' || c > u'9')
            return false;
        nonZero = nonZero || c != u'0';
        ++whole;
    }
    // Currency holds fourteen whole digits whatever they are.
    if (whole == 0 || whole > 14 || (whole > 1 && text[start] == u'0'))
        return false;
    for (qsizetype i = point + 1; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        nonZero = nonZero || c != u'0';
    }
    // A point with no decimals, a trailing 0 and a minus 0 are spelled
    // otherwise in the shortest form.
    if (point < size && (point + 1 == size || text[size - 1] == u'0'))
        return false;
    if (start == 1 && !nonZero)
        return false;
    if (commas == 0 && whole <= 3) {
        out = text;
        return true;
    }
    if (commas != 0) {
        if (commas != (whole - 1) / 3)
            return false;
        for (qsizetype i = start, d = whole; i < point; ++i) {
            if (text[i] == u',') {
                if (d % 3 != 0 || d == 0 || i == start)
                    return false;
                continue;
            }
            --d;
        }
        out = text;
        return true;
    }
    out.clear();
    out.reserve(size + (whole - 1) / 3);
    if (start == 1)
        out += u'-';
    for (qsizetype i = start; i < point; ++i) {
        const qsizetype left = point - i;
        if (i > start && left % 3 == 0)
            out += u',';
        out += text[i];
    }
    out += QStringView(text).mid(point);
    return true;
}

} // namespace

QString typed(const vb::TypedFigure& figure)
{
    return figure.isNumber() ? figure.cut(3) : QString();
}

QString stored(const QString& text)
{
    if (QString formed; separatedPlain(text, formed))
        return formed;
    const vb::TypedFigure figure = vb::TypedFigure::read(text);
    return figure.isNumber() ? figure.separated() : text;
}

void formStored(SekkeiHyoInp::Table& rows)
{
    for (SekkeiHyoInp::Row& row : rows) {
        if (SekkeiHyoInp::levelOf(row) != 0)
            continue;
        for (const int col : Columns)
            row.cell(col) = stored(row.cell(col));
    }
}

void keepStoredSpelling(SekkeiHyoInp::Folders& folders, const SekkeiHyoInp::Folders& read)
{
    QHash<qint32, const SekkeiHyoInp::Sheet*> held;
    for (const SekkeiHyoInp::Folder& folder : read) {
        for (const SekkeiHyoInp::Sheet& sheet : folder.sheets)
            held.insert(sheet.no, &sheet);
    }
    for (SekkeiHyoInp::Folder& folder : folders) {
        for (SekkeiHyoInp::Sheet& sheet : folder.sheets) {
            const SekkeiHyoInp::Sheet* was =
                sheet.sourceNo != 0 ? held.value(sheet.sourceNo) : nullptr;
            if (!was)
                continue;
            for (std::size_t i = 0; i < sheet.gen.size(); ++i) {
                if (sameFigure(sheet.gen[i], was->gen[i]))
                    sheet.gen[i] = was->gen[i];
                if (sameFigure(sheet.hen[i], was->hen[i]))
                    sheet.hen[i] = was->hen[i];
                else if (!SekkeiHyoInp::isFilled(was->hen[i]) &&
                         sameFigure(sheet.hen[i], was->gen[i]))
                    sheet.hen[i] = was->gen[i];
            }
        }
    }
}

} // namespace HyoFigures
