/*
 * Turns positions in the document tree into text keys and reads such keys back. The builders nest:
 * sheetKey extends folderKey, and the two price builders append to whatever parent key they are
 * given. parse walks a key once from the left and fills a Parsed, giving up with an empty result
 * at the first character that does not fit.
 */
#include "design/ui/window/TvwKey.h"

namespace TvwKey {

QString folderKey(const QList<int>& path, int depth)
{
    QString key;
    for (int i = 0; i < depth && i < path.size(); ++i)
        key += QString::number(path[i]) + u'/';
    return key;
}

QString sheetKey(const QList<int>& path, int depth)
{
    // Depth 0 has no sheet index to append, so it yields an empty key. For path {1,2,4} and depth
    // 3 the folder part is "1/2/" and the result "1/2/4_".
    if (depth < 1 || depth > path.size())
        return {};
    return folderKey(path, depth - 1) + QString::number(path[depth - 1]) + u'_';
}

QString sekouKey(const QString& parentKey, int row, int index)
{
    return parentKey + QString::number(row) + u'-' + QString::number(index) + u'|';
}

QString kisotanKey(const QString& parentKey, int row, int index)
{
    return parentKey + QString::number(row) + u'-' + QString::number(index) + u'\\';
}

Parsed parse(const QString& key)
{
    Parsed parsed;
    bool sheet = false;
    QString number;
    // Only the numbers before the first "-" address folders and the sheet;
    // what follows names the rows and collections of price nodes.
    for (const QChar c : key) {
        if (c.isDigit()) {
            number += c;
            continue;
        }
        if (c == u'/' || c == u'_') {
            // A level needs its number, and nothing may add to the path once the sheet is read.
            if (number.isEmpty() || sheet)
                return {};
            parsed.path.append(number.toInt());
            sheet = c == u'_';
            number.clear();
            continue;
        }
        if (c == u'-' || c == u'|' || c == u'\\') {
            if (!sheet)
                return {};
            number.clear();
            // A "\" anywhere decides the kind for good: "1/4_3-1|2-5\" gives Kisotan with path
            // {1,4}.
            if (c == u'|' && parsed.kind != Kisotan)
                parsed.kind = Sekou;
            else if (c == u'\\')
                parsed.kind = Kisotan;
            continue;
        }
        return {};
    }
    // Digits left over mean an unfinished part, as in "1/2", which is refused.
    if (!number.isEmpty() || parsed.path.isEmpty())
        return {};
    if (parsed.kind == 0)
        parsed.kind = sheet ? Tanka : Fol;
    return parsed;
}

} // namespace TvwKey
