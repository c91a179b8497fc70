#pragma once

#include "job/core/VrkFileCopy.h"

#include <QList>
#include <QString>

// The table files as a set: backing them up into a folder "VrkTblBackup"
// and restoring them from one. Every user backs up all eleven files; the
// classification and password tables of the system folder are restored with
// master rights only. Each file is copied on its own (see VrkFileCopy), so a
// failure leaves that file as it was and is listed; a file missing from the
// backup leaves the current one alone.
namespace VrkTblBackup {

inline constexpr char16_t kBackupFolderName[] = u"VrkTblBackup";

struct TableFile
{
    QString caption;    // as the questions list it: 団体・会社, 担当者, …
    QString backupName; // the file's name in the backup folder
    QString fileName;   // the file's own name in its folder
    bool system;        // in the system folder (else the client folder)
    bool database;      // an SQLite database (else a text file)
};

// The eleven files in the order the backup question lists them.
[[nodiscard]] const QList<TableFile>& tableFiles();
// The files a restore copies: the nine of the client folder, in the order
// of the restore question, and with master rights the two of the system
// folder.
[[nodiscard]] QList<TableFile> restoreFiles(bool master);

// The file in use by the program (found whatever its letter case).
[[nodiscard]] QString currentPath(const TableFile& file);

// Copies the eleven files into the folder, made when missing. The failures,
// empty when every file was copied.
[[nodiscard]] QList<VrkFileCopy::Failure> backupTables(const QString& backupFolder);
// Copies the files of restoreFiles(master) from the folder over the current
// ones; a database of the folder that holds a view, a trigger, or tables and
// values the program could not read as its own is refused and its current
// file kept. The failures, empty when every file was restored.
[[nodiscard]] QList<VrkFileCopy::Failure> restoreTables(const QString& backupFolder, bool master);

enum class RestoreFolder { Ok, Missing, NotBackupFolder };
// A folder to restore from exists and its name ends with "VrkTblBackup",
// letter case aside.
[[nodiscard]] RestoreFolder checkRestoreFolder(const QString& folder);

} // namespace VrkTblBackup
