#pragma once

#include <QString>

class CFolTbl;

namespace VrkMain {

// Adds a set-unit-price row for every folder name pending in "TanFol.add"
// (sub-folders of the program folder) and deletes that file once the table is
// written. A folder whose three folders a row of the table holds already is
// taken as registered: a start ended between the table's write and the
// file's removal registers nothing twice. 0, also when nothing is pending;
// otherwise the error number with the description set, and "TanFol.add"
// stays for the next start.
[[nodiscard]] int RegisterNewTankaFolders(QString& description);

// The title for a new row of the table: text itself when no row's title
// begins with it (compared without regard to case), otherwise text followed by
// one more than the largest number that follows it in those titles.
[[nodiscard]] QString MakeUniqueTitle(const QString& text, const CFolTbl& table);

} // namespace VrkMain
