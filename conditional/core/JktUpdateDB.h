#pragma once

#include <QString>

namespace db {
class Database;
}

// The one-time change of an older Tan.jkd to the current layout: the columns
// of 対応コード, the selection numbers and the display order of the operation
// choices, with their indexes.
namespace JktUpdateDB {

// -1 when the table has a field of exactly that name, 0 when it has none,
// else the error number of the look-up (a missing table included).
[[nodiscard]] qint32 HasField(db::Database& database, const QString& table, const QString& field);

// Checks the folder's Tan.jkd and, after two questions, brings it to the
// current layout in one transaction, adding only the columns and indexes it
// still lacks. 0 when it already had the layout or was changed; otherwise
// non-zero (the error number of a database failure, or -1 when the user
// refused or the layout could not be checked), after the message. A missing
// file is never created.
[[nodiscard]] qint32 UpgradeSchema(const QString& folder);

} // namespace JktUpdateDB
