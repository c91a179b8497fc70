#pragma once

#include <QString>
#include <QVariant>

namespace db {
class Database;
}

// Generic database helpers of the unit-price library. Paths are opened
// without a connect string, so a file protected by a password is refused.
// The helpers that take a path show the engine's text in a message box
// under their title and return False or -1.
namespace DB_Common {

// A new, empty database at the path; False (after "Database Create Error")
// when it cannot be made, an existing file included.
[[nodiscard]] bool CreateDB(const QString& path);
// "" when the value is empty, Null or blank after trimming; else the value.
[[nodiscard]] QVariant NullToEmpty(const QVariant& value);
// False on any error, a closed database included.
[[nodiscard]] bool TableExists(db::Database& database, const QString& name);
[[nodiscard]] bool FieldExists(db::Database& database, const QString& table, const QString& field);
// Empties the table in one transaction.
[[nodiscard]] bool DeleteAll(const QString& path, const QString& table);
// Deletes the records whose field equals the number, in one transaction.
[[nodiscard]] bool DeleteWhere(const QString& path, const QString& table, const QString& field,
                               qint64 number);
// Relation named table + foreignTable from table.field to
// foreignTable.foreignField, with cascading update and delete. SQLite takes a
// foreign key only in a table's definition, so the table is built again with
// it, its rows, indexes and triggers included, in one transaction; rows
// without a matching row in the foreign table refuse the relation. False
// (after "Database Error") on failure, the file left as it was.
[[nodiscard]] bool CreateRelation(const QString& path, const QString& table, const QString& field,
                                  const QString& foreignTable, const QString& foreignField);
// Copies the definition of a table, not its rows, into another database under
// newName (default: the same name): its fields with their types, NOT NULL and
// defaults, its primary key and its indexes. An index whose name is taken in
// the destination is named newName + "_" + its name. False (after "Database
// Import Error") on failure, nothing created.
[[nodiscard]] bool ImportTable(const QString& sourcePath, const QString& table,
                               const QString& destinationPath, const QString& newName = {});
// The largest value of a whole-number field + 1; 1 for an empty table; -1
// when the largest value is 2147483647 or more, or on failure.
[[nodiscard]] qint32 NextNumber(const QString& path, const QString& table, const QString& field);

} // namespace DB_Common
