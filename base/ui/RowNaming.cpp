/*
 * Formats a row's label from number and trimmed name; blank names count as none.
 */
#include "base/ui/RowNaming.h"

namespace ui {

QString rowNaming(int row, const QString& name)
{
    const QString shown = name.trimmed();
    return shown.isEmpty() ? QStringLiteral("（%1 行目）").arg(row)
                           : QStringLiteral("（%1 行目　%2）").arg(QString::number(row), shown);
}

} // namespace ui
