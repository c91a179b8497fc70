/*
 * Copies the program's table files between their folders in use and a backup folder, driven by one
 * static list that gives each file's names, its folder and whether it is a database or a text
 * file. A backup walks that list in order; a restore walks a reordered selection of it and puts
 * each database through a check before copying. Each copy returns a text that is empty on success,
 * and the loops gather the other texts with the file's caption. Apart from the constant list, no
 * state is kept between calls.
 */
#include "job/core/VrkTblBackup.h"

#include "base/core/VrkDBIO.h"
#include "job/core/VrkDec.h"
#include "platform/db/Database.h"
#include "platform/paths/Paths.h"
#include "pricelib/core/TanDbContents.h"

#include <QDir>
#include <QFileInfo>

namespace VrkTblBackup {

const QList<TableFile>& tableFiles()
{
    // Built on the first call and returned by reference, so callers can hold on to it. The two
    // names of an entry may differ in letter case only (tanimei.tb and TaniMei.tb), which is why
    // paths are found through locateFixedName and not by joining strings.
    static const QList<TableFile> files = {
        {QStringLiteral("団体・会社"), QStringLiteral("kaisha.inf"), QStringLiteral("Kaisha.inf"),
         false, false},
        {QStringLiteral("担当者"), QStringLiteral("tanto.tb"), QStringLiteral("Tanto.tb"), false,
         false},
        {QStringLiteral("単位名"), QStringLiteral("tanimei.tb"), QStringLiteral("TaniMei.tb"),
         false, false},
        {QStringLiteral("摘要"), QStringLiteral("tekiyo.tb"), QStringLiteral("Tekiyo.tb"), false,
         false},
        {QStringLiteral("式"), QStringLiteral("siki.tb"), QStringLiteral("Siki.tb"), false, false},
        {QStringLiteral("工事区分"), QStringLiteral("kjkbn.tb"), QStringLiteral("Kjkbn.tb"), false,
         false},
        {QStringLiteral("外注業者名"), QStringLiteral("Gyosya.tb"), QStringLiteral("Gyosya.tb"),
         false, false},
        {QStringLiteral("帳表ﾌｯﾀ"), QStringLiteral("Footer.tb"), QStringLiteral("Footer.tb"),
         false, false},
        {QStringLiteral("分類"), QStringLiteral("bunrui.tb"), QStringLiteral("Bunrui.tb"), true,
         true},
        {QStringLiteral("工種用語"), QStringLiteral("kosyuyogo.tb"),
         QStringLiteral("KosyuYogo.tb"), false, true},
        {QStringLiteral("ﾊﾟｽﾜｰﾄﾞ"), QStringLiteral("password.tb"),
         QStringLiteral("Password.tb"), true, false},
    };
    return files;
}

QList<TableFile> restoreFiles(bool master)
{
    QList<TableFile> client;
    QList<TableFile> system;
    // The conditional selects the list to append to, so each group keeps the order of tableFiles.
    // KosyuYogo.tb stands after Bunrui.tb there, but is restored before it because the client
    // group goes first.
    for (const TableFile& file : tableFiles())
        (file.system ? system : client).append(file);
    return master ? client + system : client;
}

QString currentPath(const TableFile& file)
{
    return paths::locateFixedName(file.system ? VrkDec::gSysPath : VrkDec::gCliPath,
                                  file.fileName);
}

namespace {

QString copyOne(const TableFile& file, const QString& source, const QString& target)
{
    return file.database ? VrkFileCopy::copyDatabase(source, target)
                         : VrkFileCopy::copyText(source, target);
}

// What the program reads and writes of the two databases of the set: the
// three classification trees of Bunrui.tb, three levels each, a middle or
// lower entry with the key of its parent, and the work terms of
// KosyuYogo.tb (20 characters each).
db::Reads readsOf(const TableFile& file)
{
    // This compares the fileName exactly, letter case included. Any other database added to
    // tableFiles would get the classification layout below unless it has its own branch here.
    if (file.fileName == u"KosyuYogo.tb")
        return {{QStringLiteral("工種用語"),
                 {{QStringLiteral("かな"), 40}, {QStringLiteral("名称"), 40}}}};
    db::Reads reads;
    for (const char16_t* tree : {u"基礎単価", u"施工単価", u"建設物価"}) {
        db::Reads levels =
            TanDbContents::classificationTables(QString::fromUtf16(tree), QStringLiteral("key"));
        // Starts at 1 because the top level has no parent: of three levels, indexes 1 and 2 get
        // the extra column.
        for (qsizetype below = 1; below < levels.size(); ++below)
            levels[below].columns.append({QStringLiteral("parent"), db::NumberBytes});
        reads += levels;
    }
    return reads;
}

// A backup folder may come from another machine or a medium: a database of
// it is checked whole, as a file from outside, before a byte of it is
// copied over the user's.
QString restoreOne(const TableFile& file, const QString& source, const QString& target)
{
    // A text file, or a source that is not there, skips the check and goes straight to copyOne,
    // which supplies the reason if the copy fails. The checked database lives only inside this
    // block, so it is destroyed before the copy starts.
    if (file.database && QFileInfo(source).isFile()) {
        auto checked = db::Database::openUntrusted(source, VrkDBIO::SharedConnect(), readsOf(file));
        if (!checked)
            return checked.error().text;
    }
    return copyOne(file, source, target);
}

} // namespace

QList<VrkFileCopy::Failure> backupTables(const QString& backupFolder)
{
    // Without the folder no file could be copied, so one entry with the folder path in place of a
    // caption stands for the whole run.
    if (!paths::ensureFolder(backupFolder))
        return {{backupFolder, QStringLiteral("ﾌｫﾙﾀﾞが作成できません")}};
    QList<VrkFileCopy::Failure> failures;
    for (const TableFile& file : tableFiles()) {
        const QString reason = copyOne(file, currentPath(file),
                                       paths::locateFixedName(backupFolder, file.backupName));
        // A failure is noted and the loop goes on, so one unreadable table does not keep the later
        // ones out of the backup.
        if (!reason.isEmpty())
            failures.append({file.caption, reason});
    }
    return failures;
}

QList<VrkFileCopy::Failure> restoreTables(const QString& backupFolder, bool master)
{
    QList<VrkFileCopy::Failure> failures;
    for (const TableFile& file : restoreFiles(master)) {
        // Source and target are swapped against backupTables: the backup name is looked up in the
        // folder, and the file in use is overwritten.
        const QString reason = restoreOne(
            file, paths::locateFixedName(backupFolder, file.backupName), currentPath(file));
        if (!reason.isEmpty())
            failures.append({file.caption, reason});
    }
    return failures;
}

RestoreFolder checkRestoreFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir())
        return RestoreFolder::Missing;
    // cleanPath drops a trailing slash, without which the last part would come out empty.
    // "D:/work/old_vrktblbackup/" becomes "D:/work/old_vrktblbackup", its last part
    // "old_vrktblbackup", and the result is Ok.
    QString name = QDir::cleanPath(info.absoluteFilePath());
    name = name.mid(name.lastIndexOf(u'/') + 1);
    return name.endsWith(QString::fromUtf16(kBackupFolderName), Qt::CaseInsensitive)
               ? RestoreFolder::Ok
               : RestoreFolder::NotBackupFolder;
}

} // namespace VrkTblBackup
