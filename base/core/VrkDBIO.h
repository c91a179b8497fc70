#pragma once

#include "platform/db/Reads.h"

#include <QString>

namespace db {
class Database;
}

// The one place that turns a database kind and a folder into a file, opens it
// with the shared password, compacts it, and tells whether a table has a field.
//
// Kinds: 1 "VrkKoji.lst", 2 the name + ".qe5", 11 "Tan.jkd", 12 "Tan.std",
// 13 "Tan.ktd", 21 the name + ".fmt", each in the folder; 101, 102, 111, 112,
// 113 and 121 are the same families addressed by a full path in the second
// argument.
namespace VrkDBIO {

// 0 when open; -1 for an unknown kind (description ""); otherwise the
// database error number with its text in the description. The caller closes
// the database before its own routine returns. A file another program keeps
// locked is waited for once (see db::Database::open).
[[nodiscard]] int OpenDB(int kind, const QString& folderOrPath, const QString& name,
                         db::Database& database, QString& description);
// The same for a database handed in from elsewhere (the source of a merge):
// opened for reading only, as a file from outside, and checked whole first,
// with what the caller reads of it (see db::Database::openUntrusted).
[[nodiscard]] int OpenUntrustedDB(int kind, const QString& folderOrPath, const QString& name,
                                  const db::Reads& reads, db::Database& database,
                                  QString& description);
// The message of a job database (kind 2) that cannot be opened: the
// system's "工事データファイルが開けません" and, on the line below it, the
// description OpenDB gave, which names the file and the reason (missing,
// damaged, no right to read it, in use elsewhere).
[[nodiscard]] QString JobOpenFailure(const QString& description);

// Compacts a database in place: the file of a folder kind, or for a
// full-path kind the file the second argument names. 0 on success; -1 with
// "引数に誤りがあります" for another kind; otherwise the error number and its
// text (a file in use elsewhere, or a damaged one, is refused and left
// untouched).
[[nodiscard]] int CompactDB(int kind, const QString& folderOrPath, const QString& name,
                            QString& description);

// -1 when the table has a field of exactly that name (letter case counts), 0
// when it has none, otherwise the error number of the look-up (a missing
// table included).
[[nodiscard]] int IsField(db::Database& database, const QString& table, const QString& field);

// The password shared by every database of the system; it is never logged or
// shown.
void SetSharedPassword(const QString& password);
[[nodiscard]] QString SharedPassword();
// The connect string (";pwd=" and the shared password) every database of the
// system opens with.
[[nodiscard]] QString SharedConnect();

} // namespace VrkDBIO
