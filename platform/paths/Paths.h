#pragma once

#include <QString>

// The two roots of every file of the system and the rules for names in them.
// Paths use "/" and carry no trailing "/".
namespace paths {

// The program folder: VRK_PROGDIR, else the folder of the running program.
[[nodiscard]] QString programDir();

// The stand-in for the Windows folder (parent of the client folder and of
// Temp): VRK_WINDIR, else $XDG_DATA_HOME/vrk5, else ~/.local/share/vrk5.
[[nodiscard]] QString systemRoot();

// The path of a fixed file name of the system inside a folder. An existing
// file is found whatever its letter case, so a file written under another
// spelling is opened and replaced under the name it has; without one, the
// path carries the one spelling, so a new file is created under it.
[[nodiscard]] QString locateFixedName(const QString& folder, const QString& fixedName);

// Turns the "\" of a folder or file path read from stored data into "/". For
// path fields only: elsewhere "\" is the system's own marker.
[[nodiscard]] QString fromStoredPath(const QString& stored);

// True when path is the folder itself or lies below it. Both are compared as
// canonical absolute paths, folder by folder (symbolic links resolved; the
// part of a path that does not exist yet is only cleaned).
[[nodiscard]] bool isInsideFolder(const QString& path, const QString& folder);

// Bytes the database layer adds to a database's file name for the files it
// keeps beside it: a new database is built as ".<name>.xxxxxxxx.tmp" and that
// file gets its "-journal" while it is written.
inline constexpr qsizetype kDatabaseNameReserve = 22;

// Why a name the user typed cannot become a file name, or an empty text when
// it can. extension is what the caller will add (".qe5") and counts towards
// the file system's length limit, as does reserve: what the file's writer adds
// to the name for its own files (kDatabaseNameReserve for a database), so a
// name that passes can be made and written.
[[nodiscard]] QString fileNameError(const QString& name, const QString& extension = QString(),
                                    qsizetype reserve = 0);

// Whether a piece of text read from inside a file (a downloaded list, a
// search file's classification type) may become one segment of a path: only
// when it cannot leave its place in the path: not empty, no "/", "\" or
// control character, no "..".
[[nodiscard]] bool isSafeSegment(const QString& segment);

// Makes the folder and any missing parents; true when it exists afterwards.
[[nodiscard]] bool ensureFolder(const QString& folder);

} // namespace paths
