/*
 * Finds, creates and deletes job databases by save name, rebuilds a folder's job list from their
 * titles, and tests folders for the dialogs. The save name is the file name without KojiExt, and
 * both the rebuild and the duplicate check take their names from ListKojiFiles. A new job passes
 * saveNameError before createKojiFile copies the template. No state is kept between calls, so an
 * answer holds only for the moment it was asked.
 */
#include "job/core/VrkSubFol.h"

#include "base/core/VrkDBIO.h"
#include "job/core/CVrkKojiListRead.h"
#include "job/core/CVrkKojiTitle.h"
#include "job/core/KojiDbNames.h"
#include "platform/db/Database.h"
#include "platform/msg/MessageService.h"
#include "platform/paths/Paths.h"
#include "platform/vb/VbString.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

using namespace KojiDbNames;

namespace VrkSubFol {

namespace {

const QString kRebuildTitle = QStringLiteral("工事一覧再表示");

bool hasFile(const QString& folder, QStringView fixedName)
{
    const QString trimmed = vb::RTrim(folder);
    if (trimmed.isEmpty())
        return false;
    // isFile, not exists: a folder that happens to bear the database's name does not count.
    return QFileInfo(paths::locateFixedName(trimmed, fixedName.toString())).isFile();
}

// A database and what SQLite may have left beside it; a journal left behind
// would be replayed into the next database made under the same name.
bool removeDatabaseFile(const QString& path)
{
    const QString journal = path + QStringLiteral("-journal");
    if (QFileInfo::exists(journal))
        QFile::remove(journal);
    return QFile::remove(path);
}

} // namespace

bool MakeFolder(const QString& path)
{
    // mkpath also succeeds on a folder that is already there, so existence has to be asked first
    // to tell a folder made by this call.
    if (path.isEmpty() || QFileInfo::exists(path))
        return false;
    return QDir().mkpath(path) && QFileInfo(path).isDir();
}

int ListKojiFiles(QStringList& names, const QString& folder)
{
    names.clear();
    const QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    for (const QString& file : files) {
        if (!file.endsWith(KojiExt, Qt::CaseInsensitive))
            continue;
        // Cutting by length keeps the stem as typed whatever the extension's case: "Abc.QE5" gives
        // "Abc".
        const QString name = file.left(file.size() - KojiExt.size());
        if (paths::fileNameError(name, KojiExt.toString()).isEmpty())
            names.append(name);
    }
    return int(names.size());
}

bool RebuildKojiList(const QString& folder)
{
    QStringList names;
    ListKojiFiles(names, folder);

    // Rows gather in memory and WriteList runs only after the last title was read, so the early
    // return below leaves the list file untouched. A folder without jobs gives an empty list.
    CVrkKojiListRead list;
    list.gyo.reserve(names.size());
    for (const QString& name : std::as_const(names)) {
        CVrkKojiTitle title;
        title.KojiFol = folder;
        title.KojiHozonmei = name;
        title.ReadChkMode = 0;
        if (title.ReadTitle() != 0) {
            MsgBox(QStringLiteral("ﾃﾞｰﾀが正常に取得できません\n\n%1%2 : %3")
                       .arg(name, KojiExt, title.msg),
                   vbCritical, kRebuildTitle);
            return false;
        }
        CVrkKojiListRec rec;
        rec.Hozonmei = name;
        rec.MituNo = title.MituNo;
        rec.Nen = title.Nen;
        rec.Tuki = title.Tuki;
        rec.hi = title.hi;
        rec.haccyusya = title.haccyusya;
        rec.Kojimei = title.Kojimei;
        rec.Kakaku = title.Kakaku;
        list.gyo.append(std::move(rec));
    }
    list.KojiFol = folder;
    if (list.WriteList() != 0) {
        MsgBox(QStringLiteral("工事一覧書き込みでエラーが発生しました\n\n") + list.msg, vbCritical,
               kRebuildTitle);
        return false;
    }
    return true;
}

QString folderFromText(const QString& text)
{
    QString folder = vb::RTrim(text);
    // Only one slash goes: "/data/jobs/ " gives "/data/jobs", while "/" becomes empty, which
    // isSettableFolder refuses.
    if (folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

bool isSettableFolder(const QString& folder)
{
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return false;
    // Compared after cleaning, so that a roundabout spelling of the root such as "/tmp/.." is
    // refused too.
    return QDir::cleanPath(folder) != QStringLiteral("/");
}

bool isGone(const QString& path)
{
    // stat is asked directly because QFileInfo::exists gives the same false for a missing file and
    // an unreachable one. ENOTDIR counts as gone, since a plain file on the way cannot hold the
    // path; other errors, such as EACCES, leave the question open and give false.
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) == 0)
        return false;
    return errno == ENOENT || errno == ENOTDIR;
}

bool lacksKojiList(const QString& folder)
{
    const QString list = paths::locateFixedName(folder, KojiDbNames::FileKojiList.toString());
    if (!isGone(list))
        return false;
    // isGone is also true when the folder itself is missing, hence isDir. Reading is required as
    // well, because a folder that can be entered but not listed could hold the list under another
    // letter case.
    const QFileInfo dir(folder);
    return dir.isDir() && dir.isReadable() && dir.isExecutable();
}

bool hasTankaDatabases(const QString& corvanfol, const QString& sekotanfol,
                       const QString& kisotanfol)
{
    return hasFile(corvanfol, u"Tan.jkd") && hasFile(sekotanfol, u"Tan.std") &&
           hasFile(kisotanfol, u"Tan.ktd");
}

QString kojiTemplatePath(int variantMode)
{
    return paths::locateFixedName(paths::programDir(),
                                  (variantMode == 1 ? FileKojiDefE : FileKojiDef).toString());
}

QString saveNameError(const QString& folder, const QString& saveName)
{
    if (saveName.isEmpty())
        return QStringLiteral("データ名を入力してください");
    const QString fileError =
        paths::fileNameError(saveName, KojiExt.toString(), paths::kDatabaseNameReserve);
    if (!fileError.isEmpty())
        return fileError;
    QStringList names;
    ListKojiFiles(names, folder);
    for (const QString& name : std::as_const(names)) {
        // Compared here rather than by file lookup, as a case-sensitive file system would accept
        // "job1" beside "JOB1", and kojiFilePath, which ignores case, could not tell the two
        // apart.
        if (name.toUpper() == saveName.toUpper())
            return QStringLiteral("同名のデータが存在します\nデータ名を変更して下さい");
    }
    return {};
}

CreateResult createKojiFile(const QString& source, CVrkKojiTitle& title)
{
    title.msg = saveNameError(title.KojiFol, title.KojiHozonmei);
    if (!title.msg.isEmpty())
        return CreateResult::NameRefused;

    // The title goes into the copy before the copy appears under the job's
    // name: a job without its title row would break the folder's job list.
    const QString path = QDir(title.KojiFol).filePath(title.KojiHozonmei + KojiExt.toString());
    // createFromTemplate reports a failed copy and a failed title through the same error; this
    // flag, set only inside the callback, tells them apart for the result.
    bool titleFailed = false;
    auto created = db::Database::createFromTemplate(
        source, path, VrkDBIO::SharedPassword(), [&](db::Database& copy) -> db::Error {
            const int status = title.WriteTitle(copy);
            if (status == 0)
                return {};
            titleFailed = true;
            return db::Error{status, title.msg};
        });
    if (!created) {
        title.msg = created.error().text;
        return titleFailed ? CreateResult::TitleFailed : CreateResult::CopyFailed;
    }
    return CreateResult::Created;
}

QString kojiFilePath(const QString& folder, const QString& saveName)
{
    // Checked without the reserve that saveNameError asks for, since that concerns new names.
    if (!paths::fileNameError(saveName, KojiExt.toString()).isEmpty())
        return {};
    return paths::locateFixedName(folder, saveName + KojiExt.toString());
}

bool deleteKojiFile(const QString& folder, const QString& saveName)
{
    const QString path = kojiFilePath(folder, saveName);
    // An empty path means the name was refused, and nothing is removed.
    return !path.isEmpty() && removeDatabaseFile(path);
}

} // namespace VrkSubFol
