#include "pricelib/core/CmnFunc.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// The entry of folder named like name: the exact name first, then one that
// differs only in letter case; hidden and system entries count.
QString entryName(const QString& folder, const QString& name)
{
    if (QFileInfo::exists(QDir(folder).filePath(name)))
        return name;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return QString();
}

} // namespace

QString CmnFunc::GetLongPath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QStringList parts = absolute.split(u'/', Qt::SkipEmptyParts);
    QString result;
    for (const QString& part : parts) {
        const QString found = entryName(result.isEmpty() ? QStringLiteral("/") : result, part);
        if (found.isEmpty())
            return QString();
        result += u'/' + found;
    }
    return result.isEmpty() ? QStringLiteral("/") : result;
}
