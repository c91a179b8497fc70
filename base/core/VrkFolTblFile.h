#pragma once

#include "platform/text/TextFile.h"

#include <QString>

class CFolTbl;

// The set-unit-price table file ("TanFol.inf"): sequential records of six
// fields (number, display number, title, conditional, construction and basic
// folder). Both the main program and the library read it.
namespace VrkFolTblFile {

// Reads the file into the table, replacing its rows. The rows before a record
// cut short are kept; a missing file leaves the table empty and reports
// NotFound. Folders read have their "\" turned into "/".
[[nodiscard]] text::FileResult Read(const QString& path, CFolTbl& table);
// Writes the table, replacing the file only once the new one is complete.
[[nodiscard]] text::FileResult Write(const QString& path, const CFolTbl& table);

} // namespace VrkFolTblFile
