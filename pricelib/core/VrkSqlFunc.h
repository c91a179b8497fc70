#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Database;
}
class CSekou;

// Writers of the unit-price tables. Results are 0 for success, -1 for a
// refused argument or a missing record, otherwise the database error number
// (3022 for a key that is taken) with its text in msg. Every write of more
// than one statement runs in one transaction: on failure the database is left
// as it was.
namespace VrkSqlFunc {

// Replaces the management row of generation 0 of a kind (0 D_基礎単価管理,
// 1 D_施工単価管理, 2 D_設計書管理). item holds the system's positions:
// item[3] 単価名, item[4] 地域, item[5] 年度, item[6] 備考 (index 0 unused);
// item[1] is set to "0".
[[nodiscard]] int WriteKanriRec(db::Database& database, int kind, QStringList& item, QString& msg);

// Replaces the rows of a parent (kind 1 D_施工単価G, 2 D_設計書G). Each row
// holds the system's columns 1 to 21 at indexes 0 to 20: コード, 分類, 名称,
// 規格, 単位, 数量, 単価, 総額, 摘要, 式, 細別, 費目0 … 費目9. Rows are numbered
// 1..count.
[[nodiscard]] int WriteGyoRecs(db::Database& database, int kind, qint32 kanriNo,
                               const QString& parentCode, const QList<QStringList>& rows,
                               QString& msg);

// A record of D_基礎単価 from the system's item positions: コード, 分類, 名称,
// 規格, 単位, 単価, 摘要 = item[2] … item[8], 費目 = item[10] in two digits.
// Add inserts it; Edit writes it over the record of the generation and code.
[[nodiscard]] int AddKisotanRec(db::Database& database, qint32 kanriNo, const QStringList& item,
                                QString& msg);
[[nodiscard]] int EditKisotanRec(db::Database& database, qint32 kanriNo, const QString& code,
                                 const QStringList& item, QString& msg);
// A header of kind 1 (D_施工単価H) or 2 (D_設計書H): コード, 分類, 名称, 規格,
// 単位, 数量, 単価, 総額, 摘要 = item[2] … item[10], 細別 = item[14]. Another
// kind gives -1; Edit gives -1 when there is no such record.
[[nodiscard]] int AddSekoutanRec(db::Database& database, int kind, qint32 kanriNo,
                                 const QStringList& item, QString& msg);
[[nodiscard]] int EditSekoutanRec(db::Database& database, int kind, qint32 kanriNo,
                                  const QString& code, const QStringList& item, QString& msg);

// The largest value of a whole-number field + 1; 1 for an empty table, -1
// when the largest is 2147483647 or more or on failure (text in msg).
[[nodiscard]] qint32 NextNumber(db::Database& database, const QString& table, const QString& field,
                                QString& msg);

// Links sourceTable of another database under localName, for the SQL of this
// connection: connect names the file as ";DATABASE=<path>" (with ";PWD=" for
// a file with a password). The file is attached and a temporary view of the
// local name stands for the table, so statements use the name as the table's;
// the link lives until DetachTable or the connection's end and is never
// written into the file. A missing file or table or a wrong password is
// refused with nothing left behind. 0, or the error number with its text in
// msg.
[[nodiscard]] int AttachTable(db::Database& database, const QString& localName,
                              const QString& connect, const QString& sourceTable, QString& msg);
// Removes the link of that name when there is one; a table of the database
// itself is never touched. Always true.
bool DetachTable(db::Database& database, const QString& name);

enum class SekouWrite {
    // A new unit price: the code must be free in its generation (3022).
    Insert,
    // The stored unit price of the same generation and code is replaced; -1
    // when there is none.
    Replace,
};

// Writes a construction unit price, header and rows, on the database: the
// rows are deleted and inserted again as 1..n with the header's generation and
// code (those fields of the object's rows are set accordingly).
[[nodiscard]] int WriteSekou(db::Database& database, CSekou& sekou, SekouWrite mode, QString& msg);
// Deletes a construction unit price with its rows; -1 when there is none.
[[nodiscard]] int DeleteSekou(db::Database& database, qint32 kanriNo, const QString& code,
                              QString& msg);
// Deletes a basic unit price; -1 when there is none.
[[nodiscard]] int DeleteKisotan(db::Database& database, qint32 kanriNo, const QString& code,
                                QString& msg);

} // namespace VrkSqlFunc
