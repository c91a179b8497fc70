#pragma once

#include "platform/db/Reads.h"

#include <QStringList>

// What the program reads of the three unit-price databases (Tan.ktd, Tan.std,
// Tan.jkd), for a reader that takes one from outside: a merge source, a copy
// from another folder, a download. Each field is held to the bytes the
// system lets into it (base/core/FieldBytes.h).
namespace TanDbContents {

// The most bytes a value of a unit-price field of this name may have; a
// field of any other name is held to the free-text limit.
[[nodiscard]] int fieldBytes(QStringView column);

// A copy of a table's rows into a destination of the same kind reads every
// column the destination's table has, each held to its field's limit.
// Columns of optionalColumns may be missing from the source. The library's
// own price tables (D_基礎単価, D_施工単価H, D_施工単価G) may be kept without
// a rowid, as the library keeps them; every other table needs one. A table
// may carry the primary key the system's files give it, and no other unique
// key.
[[nodiscard]] db::ReadTable copiedTable(const QString& table, const QStringList& columns,
                                        const QStringList& optionalColumns = {});

// The tables as the library reads them; 使用フラグ is missing from older
// files.
[[nodiscard]] db::ReadTable kisotanTable();
[[nodiscard]] db::ReadTable sekouHeaderTable();
[[nodiscard]] db::ReadTable sekouRowTable();

// Everything the program reads of each database, for a copy of the whole
// file into a folder of the user's: the tables its readers need must be
// there (D_基礎単価; D_施工単価H and D_施工単価G; every table of Tan.jkd,
// with the columns a saved conditional table writes besides those read);
// the management tables and those of the old data version, which older
// files lack, are held to their columns where they are.
[[nodiscard]] db::Reads kisotanFile();
[[nodiscard]] db::Reads sekouFile();
[[nodiscard]] db::Reads jkdFile();

// A classification of three levels as the program reads it: the tables
// prefix + 大分類, 中分類 and 小分類, each with its key column, its codes
// 区分1 to 区分n and its 名称 (Bunrui.tb, and the lists beside the search
// files), unique by the key column and by the codes.
[[nodiscard]] db::Reads classificationTables(const QString& prefix, const QString& keyColumn);

// The tables of Tan.jkd that the merges of Quillet read: the conditional
// unit-price tables with the numeric formula tables and the classification,
// and the operating-cost and machine-loss tables. Optional columns are the
// ones the format upgrade adds.
[[nodiscard]] db::ReadTable jkdTable(QStringView table);

} // namespace TanDbContents
