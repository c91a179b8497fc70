#pragma once

#include <QString>

// Copying one unit-price database from one folder into another: the
// conditional (exetype 11, "Tan.jkd"), construction (12, "Tan.std") or basic
// (13, "Tan.ktd") unit prices. The copy goes through SQLite (see
// VrkFileCopy), so the old file at the destination survives a failed copy.
namespace VrkTankaCopy {

// The kind's file name; empty for another exetype.
[[nodiscard]] QString fileNameOf(int exetype);

// The kind's file in the folder, found whatever its letter case.
[[nodiscard]] QString filePath(int exetype, const QString& folder);

// Why the kind's file of the folder is no unit-price database of the system,
// or an empty text. It is read as a file from outside: refused when it does
// not open with the shared password, holds a view, a trigger or a virtual
// table, lacks a table the program reads of the kind (D_施工単価G as well as
// D_施工単価H, every table of Tan.jkd), or holds a table, column, definition
// or value the program could not read as its own.
[[nodiscard]] QString sourceError(int exetype, const QString& folder);

// Replaces the destination folder's file of the kind by a copy of the
// source folder's, once sourceError has nothing against it. Empty when
// copied, otherwise why not; a refused source changes nothing.
[[nodiscard]] QString copy(int exetype, const QString& sourceFolder,
                           const QString& destinationFolder);

} // namespace VrkTankaCopy
