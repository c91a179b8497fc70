/*
 * Takes a stored row formula apart at its marker and first bar: "<S>a+b|12" gives 0 with the text
 * "a+b", "a+b|12" gives -1 unchanged.
 */
#include "pricelib/core/VrkSqlFuncSiki.h"

namespace VrkSqlFunc {

qint32 SplitSiki(const QString& siki, QString& text)
{
    qint32 kind = -1;
    if (siki.startsWith(QLatin1String("<S>")))
        kind = 0;
    else if (siki.startsWith(QLatin1String("<K>")))
        kind = 1;
    const qsizetype bar = siki.indexOf(u'|');
    if (kind < 0 || bar <= 3) {
        text = siki;
        return -1;
    }
    text = siki.mid(3, bar - 3);
    return kind;
}

} // namespace VrkSqlFunc
