#pragma once

#include <QString>
#include <QStringView>
#include <QtCore/qcontainerfwd.h>

#include <functional>
#include <memory>

class TanRecordset;

namespace db {
class Database;
class Statement;
struct Error;
} // namespace db

// What the unit-price record classes share: opening a database of their own,
// the usage-flag upgrade, field tests and the search for a free code.
namespace TanRecordSupport {

// Opens the file without a connect string, so a password-protected file is
// refused as the original engine refused it. 0 or the error number, its text
// in msg.
[[nodiscard]] int openOwn(const QString& path, std::shared_ptr<db::Database>& own,
                          db::Database*& database, QString& msg);

[[nodiscard]] bool fieldExists(db::Database* database, QStringView table, QStringView field);
// Field types of the original engine as the classes pass them: 1 Yes/No,
// 2 Byte, 3 Integer, 4 Long, 5 Currency, 6 Single, 7 Double, 10 Text, 12 Memo.
[[nodiscard]] bool addField(db::Database* database, QStringView table, QStringView field,
                            int fieldType);
// Adds 使用フラグ to a table made before the flag existed; silent, and a
// failure is left for the following open to report.
void upgradeUseFlag(db::Database* database, QStringView table);

// The first of head + 10, head + 20, … (number part of width digits, 0 for
// no padding) that no record of any generation uses. "" when there is none or
// the look-up fails (then msg holds the reason).
[[nodiscard]] QString freeCode(db::Database* database, QStringView table, const QString& head,
                               int width, QString& msg);

// Result of a failed step as the classes return it: the error number, its
// text in msg.
int fail(const db::Error& error, QString& msg);

// Runs steps (0, or an error number with its text in msg) in one transaction
// of the database: anything but 0 rolls every step back. 0 or the error
// number, its text in msg.
int inTransaction(db::Database& database, QString& msg, const std::function<int()>& steps);

// The text of a class that has no open database.
[[nodiscard]] QString noDatabase();

// Runs a query with its values bound into the class's recordset (closed
// first). 0 with the cursor on the first record, -1 when there is none (msg
// untouched) or no database is open (msg says so), or the error number.
[[nodiscard]] int runQuery(db::Database* database, TanRecordset& rs, const QString& sql,
                           const QVariantList& values, QString& msg);

[[nodiscard]] QString selectAll(QStringView table);
// The key (単価管理番号, コード) of the current record of a statement. The
// tables are kept in key order without a rowid, so a record is written back
// through the key it was read with.
[[nodiscard]] bool currentKey(db::Statement& current, qint64& kanriNo, QString& code);

} // namespace TanRecordSupport
