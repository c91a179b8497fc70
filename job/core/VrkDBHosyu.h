#pragma once

#include <QString>

// Compaction and check of one database file the user names: a job database,
// a folder's job list, a unit-price database or a report format. The file
// compacted is the file named, whatever the rest of its name.
namespace VrkDBHosyu {

// The kind of database a file name names, by its ending (letter case aside,
// first match): "VrkKoji.lst" 1, ".qe5" 2, "Tan.jkd" 11, "Tan.std" 12,
// "Tan.ktd" 13, ".fmt" 21; 0 for any other name.
[[nodiscard]] int kindOf(const QString& fileName);

struct Target
{
    int kind = 0;
    QString folder; // the folder of the file
    QString name;   // a job's or a format's name without its extension; else empty
};
[[nodiscard]] Target targetOf(const QString& path);

// Compacts the file in place; a file in use elsewhere or a damaged one is
// refused and left as it was (the description of a damaged file lists the
// problems found and says to restore it from a backup). 0, or the error
// number with its description.
[[nodiscard]] int compact(const QString& path, QString& description);

} // namespace VrkDBHosyu
