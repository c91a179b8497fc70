#include "job/core/VrkKojiBackup.h"

#include "base/core/VrkDBIO.h"
#include "job/core/CVrkKojiTitle.h"
#include "job/core/KojiDbNames.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkFileCopy.h"
#include "job/core/VrkSubFol.h"
#include "platform/db/Database.h"
#include "platform/paths/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace VrkKojiBackup {

using KojiDbNames::KojiExt;

QString kojiTargetPath(const QString& folder, const QString& saveName)
{
    return paths::locateFixedName(folder, saveName + KojiExt.toString());
}

QString backupKoji(const QString& folder, const QString& saveName, const QString& targetFolder)
{
    const QString source = VrkSubFol::kojiFilePath(folder, saveName);
    if (source.isEmpty())
        return QStringLiteral("保存名が正しくありません");
    return VrkFileCopy::copyDatabase(source, kojiTargetPath(targetFolder, saveName));
}

QString resetKojiList(const QString& folder)
{
    return VrkFileCopy::copyDatabase(
        paths::locateFixedName(VrkDec::gProgPath, KojiDbNames::FileKojiListDef.toString()),
        paths::locateFixedName(folder, KojiDbNames::FileKojiList.toString()));
}

QString saveNameOf(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.endsWith(KojiExt, Qt::CaseInsensitive) ? name.chopped(KojiExt.size()) : name;
}

QString restoreRefusal(const QString& path, const QString& jobFolder)
{
    const QString saveName = saveNameOf(path);
    const QString nameError =
        paths::fileNameError(saveName, KojiExt.toString(), paths::kDatabaseNameReserve);
    if (!nameError.isEmpty())
        return nameError;

    // A backup may come from another machine or a medium: it is checked
    // whole, as a file from outside, before anything of it is read or copied.
    if (auto checked = db::Database::openUntrusted(
            path, QStringLiteral(";pwd=") + VrkDBIO::SharedPassword());
        !checked)
        return QStringLiteral("工事ﾃﾞｰﾀﾌｧｲﾙではありません\n\n") + checked.error().text;

    CVrkKojiTitle source;
    source.KojiFol = QFileInfo(path).absolutePath();
    source.KojiHozonmei = saveName;
    if (source.ReadTitle() != 0)
        return QStringLiteral("工事ﾃﾞｰﾀﾌｧｲﾙではありません\n\n") + source.msg;

    if (QFileInfo(kojiTargetPath(jobFolder, saveName)).isFile()) {
        CVrkKojiTitle target;
        target.KojiFol = jobFolder;
        target.KojiHozonmei = saveName;
        target.ReadChkMode = 4;
        // A job that cannot be read is replaced: that is what a restore is for.
        if (target.ReadTitle() == 0 && (target.ReadChkStatus & 256))
            return QStringLiteral("指定工事は他で使用中です");
    }
    return {};
}

QString restoreKoji(const QString& path, const QString& jobFolder)
{
    if (QString refusal = restoreRefusal(path, jobFolder); !refusal.isEmpty())
        return refusal;
    const QString saveName = saveNameOf(path);
    const QString reason =
        VrkFileCopy::copyDatabase(path, kojiTargetPath(jobFolder, saveName));
    if (!reason.isEmpty())
        return reason;
    CVrkKojiTitle restored;
    restored.KojiFol = jobFolder;
    restored.KojiHozonmei = saveName;
    if (restored.ReadTitle() == 0 && restored.UsedFlag == u"1") {
        if (restored.SetUsedFlagTitle(0) != 0)
            return restored.msg;
    }
    return {};
}

} // namespace VrkKojiBackup
