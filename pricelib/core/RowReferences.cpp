/*
 * Finds which rows the formulas of a sheet point at and, from that, whether a row may be deleted
 * or moved. Both checks scan the expression part of the stored formulas: numbersIn collects the
 * row numbers after "#", and refersToCode looks for one code after "$".
 */
#include "pricelib/core/RowReferences.h"

namespace RowReferences {

namespace {

// The expression of a stored formula: without its "<S>"/"<K>" and without
// the numeric form after "|".
QStringView expressionOf(const QString& siki)
{
    QStringView text(siki);
    if (text.startsWith(u"<S>") || text.startsWith(u"<K>"))
        text = text.mid(3);
    const qsizetype bar = text.indexOf(u'|');
    return bar < 0 ? text : text.left(bar);
}

bool isDigit(QChar c)
{
    // ASCII digits only; QChar::isDigit would also take digits of other scripts.
    return c >= u'0' && c <= u'9';
}

} // namespace

QList<qint32> numbersIn(const QString& siki)
{
    QList<qint32> out;
    const QStringView text = expressionOf(siki);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != u'#')
            continue;
        qsizetype j = i + 1;
        while (j < text.size() && isDigit(text.at(j)))
            ++j;
        if (j == i + 1 || j >= text.size() || text.at(j) != u'_')
            continue;
        bool ok = false;
        const qint32 n = text.mid(i + 1, j - i - 1).toInt(&ok);
        // A number too large for qint32 is left out.
        if (ok)
            out << n;
        i = j;
    }
    return out;
}

bool refersToCode(const QString& siki, const QString& code)
{
    if (code.isEmpty())
        return false;
    const QStringView text = expressionOf(siki);
    for (qsizetype i = text.indexOf(u'$'); i >= 0; i = text.indexOf(u'$', i + 1)) {
        const QStringView rest = text.mid(i + 1);
        if (!rest.startsWith(code, Qt::CaseInsensitive))
            continue;
        // With code "A1", "$A1_K" leaves "_K" and matches, while "$A12_K" leaves "2_K" and does
        // not.
        const QStringView tail = rest.mid(code.size());
        if (tail.size() >= 2 && tail.at(0) == u'_' && QStringView(u"KTSkts").contains(tail.at(1)))
            return true;
    }
    return false;
}

bool deleteRefused(const QList<Row>& rows, qint32 n)
{
    if (n < 1 || n > rows.size())
        return false;
    const QString code = rows.at(n - 1).code;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The deleted row's own formula goes with it.
        if (i == n - 1)
            continue;
        const QString& siki = rows.at(i).siki;
        if (refersToCode(siki, code))
            return true;
        // For n = 3, "#5_" refuses because row 5 would become row 4; "#2_" keeps its meaning.
        for (const qint32 m : numbersIn(siki))
            if (m >= n)
                return true;
    }
    return false;
}

bool moveRefused(const QList<Row>& rows, qint32 n, qint32 m)
{
    for (const Row& row : rows)
        for (const qint32 k : numbersIn(row.siki))
            if (k == n || k == m)
                return true;
    return false;
}

} // namespace RowReferences
