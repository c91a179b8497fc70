#include "job/core/VrkTankaCopy.h"

#include "base/core/VrkDBIO.h"
#include "job/core/VrkFileCopy.h"
#include "platform/db/Database.h"
#include "platform/paths/Paths.h"
#include "pricelib/core/TanDbNames.h"

namespace VrkTankaCopy {
namespace {

// The table every database of the kind has.
QString mainTableOf(int exetype)
{
    switch (exetype) {
    case 11:
        return QStringLiteral("条件単価表ヘッダ");
    case 12:
        return TanDbNames::TblSekouH.toString();
    case 13:
        return TanDbNames::TblKisotan.toString();
    default:
        return {};
    }
}

} // namespace

QString fileNameOf(int exetype)
{
    switch (exetype) {
    case 11:
        return QStringLiteral("Tan.jkd");
    case 12:
        return TanDbNames::FileSekou.toString();
    case 13:
        return TanDbNames::FileKisotan.toString();
    default:
        return {};
    }
}

QString filePath(int exetype, const QString& folder)
{
    return paths::locateFixedName(folder, fileNameOf(exetype));
}

QString sourceError(int exetype, const QString& folder)
{
    db::Database database;
    QString description;
    if (VrkDBIO::OpenDB(exetype, folder, QString(), database, description) != 0)
        return description;
    const QString table = mainTableOf(exetype);
    auto found = database.hasTable(table);
    if (!found)
        return found.error().text;
    if (!*found)
        return QStringLiteral("入力テーブルまたはクエリ '%1' が見つかりませんでした。").arg(table);
    return {};
}

QString copy(int exetype, const QString& sourceFolder, const QString& destinationFolder)
{
    return VrkFileCopy::copyDatabase(filePath(exetype, sourceFolder),
                                     filePath(exetype, destinationFolder));
}

} // namespace VrkTankaCopy
