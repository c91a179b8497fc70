#pragma once

#include "platform/db/Reads.h"

#include <QString>
#include <QVariantList>

namespace db {
class Database;
}

// Opening the conditional unit-price database for this module's operations.
namespace jktdb {

// Tan.jkd at a full path, with the shared password: 0 or the opener's error
// number.
[[nodiscard]] qint32 open(const QString& path, db::Database& database,
                          QString* description = nullptr);
// A Tan.jkd handed in from elsewhere (the source of a merge), for reading
// only, with the shared password: it stays as it was whatever happens, and
// it is opened as a file from outside, checked whole, with what the caller
// reads of it, before any read.
[[nodiscard]] qint32 openUntrusted(const QString& path, const db::Reads& reads,
                                   db::Database& database, QString* description = nullptr);
// Tan.jkd of a folder.
[[nodiscard]] qint32 openFolder(const QString& folder, db::Database& database);

// The description shown with an error number of these operations.
[[nodiscard]] QString errorText(qint32 number);

// The classification condition of the list operations: the top level by
// equality, each lower level by equality when given, else empty or Null.
// Appends its values to values and returns the SQL text, starting " WHERE".
[[nodiscard]] QString bunruiCondition(const QString& d, const QString& t, const QString& s,
                                      const QString& a, QVariantList& values);

} // namespace jktdb
