#include "job/core/VrkTankaCopy.h"

#include "base/core/VrkDBIO.h"
#include "job/core/VrkFileCopy.h"
#include "platform/db/Database.h"
#include "platform/paths/Paths.h"
#include "pricelib/core/TanDbContents.h"
#include "pricelib/core/TanDbNames.h"

namespace VrkTankaCopy {
namespace {

// Everything the program reads of a database of the kind.
db::Reads readsOf(int exetype)
{
    switch (exetype) {
    case 11:
        return TanDbContents::jkdFile();
    case 12:
        return TanDbContents::sekouFile();
    case 13:
        return TanDbContents::kisotanFile();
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
    // The source may come from anywhere: it is only read, as a file from
    // outside, and held to everything the program reads of its kind.
    db::Database database;
    QString description;
    if (VrkDBIO::OpenUntrustedDB(exetype, folder, QString(), readsOf(exetype), database,
                                 description) != 0)
        return description;
    return {};
}

QString copy(int exetype, const QString& sourceFolder, const QString& destinationFolder)
{
    // Checked again right before the copy, so that no view, trigger or
    // overlong value reaches the destination folder, whatever became of the
    // file since it was chosen.
    if (QString error = sourceError(exetype, sourceFolder); !error.isEmpty())
        return error;
    return VrkFileCopy::copyDatabase(filePath(exetype, sourceFolder),
                                     filePath(exetype, destinationFolder));
}

} // namespace VrkTankaCopy
