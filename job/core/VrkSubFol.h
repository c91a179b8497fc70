#pragma once

#include <QString>
#include <QStringList>

class CVrkKojiTitle;

// Folders and the job files in them: creating a folder, the job databases of
// a job folder, rebuilding its job list from them, and the checks the folder
// dialogs make. The folder browser is a window and lives with the windows.
namespace VrkSubFol {

// Makes the folder with any missing parents; true when this call made it, so
// a folder that exists already gives false.
[[nodiscard]] bool MakeFolder(const QString& path);

// Replaces names by the save names of the job databases "*.qe5" (extension in
// any letter case) of the folder, by name, and returns their number. A file
// whose save name is no plain file name is no job, nor is a hidden file, such
// as a job still being made (or left half made) under a temporary name.
int ListKojiFiles(QStringList& names, const QString& folder);

// Rewrites the folder's job list "VrkKoji.lst" from the titles of its job
// databases. A title that cannot be read shows "ﾃﾞｰﾀが正常に取得できません"
// and a failed write its own message; both give false and leave the list as
// it was. The list must exist: callers copy "kojilist.def" first.
[[nodiscard]] bool RebuildKojiList(const QString& folder);

// The folder a folder box holds: trailing blanks and one trailing "/" gone.
[[nodiscard]] QString folderFromText(const QString& text);
// A folder may be chosen when it is an absolute path other than the root.
[[nodiscard]] bool isSettableFolder(const QString& folder);

// True when the path is known not to be there: the system says it does not
// exist, rather than that it cannot be reached (no right on a folder on the
// way, a share away).
[[nodiscard]] bool isGone(const QString& path);

// True when the folder is known to hold no job list "VrkKoji.lst" (in any
// letter case): it exists, may be read, and holds none. A folder that cannot
// be entered or read gives false, so that opening the list names the folder
// and the reason rather than a new list being offered over one that is there.
[[nodiscard]] bool lacksKojiList(const QString& folder);

// True when "Tan.jkd", "Tan.std" and "Tan.ktd" (names in any letter case)
// exist in the conditional, construction and basic folder respectively.
[[nodiscard]] bool hasTankaDatabases(const QString& corvanfol, const QString& sekotanfol,
                                     const QString& kisotanfol);

// The job template of the program folder: "qe5.def", or "qe5E.def" in the
// budget variant (variantMode 1).
[[nodiscard]] QString kojiTemplatePath(int variantMode);

// Why a typed save name cannot name a new job of the folder, or an empty
// text: it is empty, no plain file name (counting what the database adds to
// the name while it writes), or a job of that name exists (letter case aside).
[[nodiscard]] QString saveNameError(const QString& folder, const QString& saveName);

enum class CreateResult { Created, NameRefused, CopyFailed, TitleFailed };

// Makes the job (title.KojiFol, title.KojiHozonmei) as a copy of source, the
// template or another job's database, with the title written into it. The
// job appears whole or not at all: the copy gets its title beside the folder's
// jobs and only then its name, so a failure (or a program killed meanwhile)
// leaves the name free. The reason of a failure is in title.msg.
[[nodiscard]] CreateResult createKojiFile(const QString& source, CVrkKojiTitle& title);

// The database file of a job of the folder, found whatever its letter case;
// empty when the save name is no plain file name.
[[nodiscard]] QString kojiFilePath(const QString& folder, const QString& saveName);

// Deletes the job's database; false when the save name is no plain file name
// or the file could not be removed.
[[nodiscard]] bool deleteKojiFile(const QString& folder, const QString& saveName);

} // namespace VrkSubFol
