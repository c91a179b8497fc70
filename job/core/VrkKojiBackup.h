#pragma once

#include <QString>

// Copying one job database to another folder and bringing one back into a
// job folder, through the database copy of VrkFileCopy: a target is replaced
// whole or not at all, and a job in use is never replaced under its user.
namespace VrkKojiBackup {

// The job database of the save name in the folder: the file found there
// whatever its letter case, else the path a new one gets.
[[nodiscard]] QString kojiTargetPath(const QString& folder, const QString& saveName);

// Copies the job's database of the folder into the target folder under the
// same name, replacing a job there. Empty when copied, otherwise why not. A
// job open elsewhere is copied as last saved.
[[nodiscard]] QString backupKoji(const QString& folder, const QString& saveName,
                                 const QString& targetFolder);

// Gives the folder a fresh job list from "kojilist.def" of the program
// folder, replacing its list. Empty when done, otherwise why not.
[[nodiscard]] QString resetKojiList(const QString& folder);

// The save name of a job database file: its name without ".qe5".
[[nodiscard]] QString saveNameOf(const QString& path);

// Why the job database file at path may not be restored into the job
// folder, as the message to show, or an empty text: its name is no save name
// a job can have, it does not open as a job database of the system (password
// and title), or the job it would replace is in use.
[[nodiscard]] QString restoreRefusal(const QString& path, const QString& jobFolder);

// Copies the job database file into the job folder, replacing the job of the
// same save name there, unless restoreRefusal refuses it. The restored job is in use by nobody, so an in-use
// flag it was backed up with is cleared. Empty when restored, otherwise why
// not.
[[nodiscard]] QString restoreKoji(const QString& path, const QString& jobFolder);

} // namespace VrkKojiBackup
