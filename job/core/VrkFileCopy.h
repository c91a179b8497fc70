#pragma once

#include <QList>
#include <QString>

// Copying the files of the system from one folder to another so that a
// failure never costs the file at the target: a text file is written beside
// its target and renamed over it once complete; a database is read and
// written through SQLite only, so one that is open elsewhere is read in a
// consistent state and one in use at the target is never replaced under its
// user (see db::Database::copy). Copies that handle several files collect
// each file's failure, so that the user is told what was not copied.
namespace VrkFileCopy {

// A file that could not be copied: the name the user knows it by and why.
struct Failure
{
    QString name;
    QString reason;

    friend bool operator==(const Failure&, const Failure&) = default;
};

// Empty when copied, otherwise the reason, naming the source when it is
// missing or cannot be read. A missing source changes nothing at the target.
[[nodiscard]] QString copyText(const QString& source, const QString& target);
// The database copy with the shared database password.
[[nodiscard]] QString copyDatabase(const QString& source, const QString& target);

// True when the two name one folder, compared as canonical absolute paths
// (a copy onto itself would destroy the file).
[[nodiscard]] bool sameFolder(const QString& a, const QString& b);

// The list the closing message shows: a line a file, six blanks, its name
// and the reason in parentheses.
[[nodiscard]] QString failureLines(const QList<Failure>& failures);

} // namespace VrkFileCopy
