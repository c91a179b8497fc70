/*
 * Writes, numbers and deletes the records of the unit-price and design tables, and links a table
 * of another database under a local name. A kind number selects the table, and a kind without one
 * is refused with -1 before any statement runs. Record changes that need several statements share
 * one transaction, so a header and its rows change together or not at all. msg is cleared at the
 * start of each public call that reports through it, so -1 with an empty msg means a refused kind,
 * no matching record or no number left, not a database error.
 */
#include "pricelib/core/VrkSqlFunc.h"

#include "platform/db/Database.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/TanRecordSupport.h"

#include <limits>

namespace VrkSqlFunc {

namespace support = TanRecordSupport;

namespace {

QString kanriTable(int kind)
{
    switch (kind) {
    case 0:
        return QStringLiteral("D_基礎単価管理");
    case 1:
        return QStringLiteral("D_施工単価管理");
    case 2:
        return QStringLiteral("D_設計書管理");
    default:
        return {};
    }
}

// Kind 0 has no row table, so it gives "" just as an unknown kind does.
QString rowTable(int kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("D_施工単価G");
    case 2:
        return QStringLiteral("D_設計書G");
    default:
        return {};
    }
}

using support::inTransaction;

} // namespace

int WriteKanriRec(db::Database& database, int kind, QStringList& item, QString& msg)
{
    msg.clear();
    const QString table = kanriTable(kind);
    if (table.isEmpty())
        return -1;
    // Positions up to 6 are indexed directly below, so a short list is filled up first. The
    // caller's list keeps the added entries even when the write fails.
    while (item.size() < 7)
        item.append(QString());
    const int rc = inTransaction(database, msg, [&] {
        // The old record 0 goes first so that the insert cannot meet or double it; if the insert
        // fails, the rollback brings it back.
        db::Error error = database.execute(
            QStringLiteral("DELETE FROM %1 WHERE \"単価管理番号\" = 0").arg(db::quoteName(table)));
        if (error.ok())
            error = database.execute(QStringLiteral("INSERT INTO %1 (\"単価管理番号\", \"区分\", "
                                                    "\"単価名\", \"地域\", \"年度\", \"備考\") "
                                                    "VALUES (0, 0, ?, ?, ?, ?)")
                                         .arg(db::quoteName(table)),
                                     {item[3], item[4], item[5], item[6]});
        return error.ok() ? 0 : support::fail(error, msg);
    });
    // The caller's list takes the number 0 only once the commit has succeeded.
    if (rc == 0)
        item[1] = QStringLiteral("0");
    return rc;
}

int WriteGyoRecs(db::Database& database, int kind, qint32 kanriNo, const QString& parentCode,
                 const QList<QStringList>& rows, QString& msg)
{
    msg.clear();
    const QString table = rowTable(kind);
    if (table.isEmpty())
        return -1;
    return inTransaction(database, msg, [&] {
        // All former rows of the parent go before the new ones are written, so a shorter list
        // leaves no leftovers and an empty list just removes the rows.
        db::Error error = database.execute(
            QStringLiteral("DELETE FROM %1 WHERE \"親コード\" = ? AND \"単価管理番号\" = ?")
                .arg(db::quoteName(table)),
            {parentCode, kanriNo});
        if (!error.ok())
            return support::fail(error, msg);
        auto insert = database.prepare(
            QStringLiteral("INSERT INTO %1 (\"単価管理番号\", \"親コード\", \"行番号\", "
                           "\"コード\", \"分類\", \"名称\", \"規格\", \"単位\", \"数量\", "
                           "\"単価\", \"総額\", \"摘要\", \"式\", \"細別\", \"費目0\", \"費目1\", "
                           "\"費目2\", \"費目3\", \"費目4\", \"費目5\", \"費目6\", \"費目7\", "
                           "\"費目8\", \"費目9\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(db::quoteName(table)));
        if (!insert)
            return support::fail(insert.error(), msg);
        for (qsizetype n = 0; n < rows.size(); ++n) {
            const QStringList& row = rows[n];
            insert->bind(1, qint64(kanriNo));
            insert->bind(2, parentCode);
            // Rows are numbered from 1 in list order.
            insert->bind(3, qint64(n + 1));
            // The 21 cells fill placeholders 4 to 24, コード to 費目9: row[0] goes to 4, row[11] (費目0)
            // to 15 and row[20] to 24. SQLite keeps bindings between runs, so a missing cell is
            // bound too; otherwise it would repeat the value of the row before.
            for (int column = 0; column < 21; ++column) {
                const QString value = column < row.size() ? row[column] : QString();
                insert->bind(4 + column, value);
            }
            error = insert->exec();
            if (!error.ok())
                return support::fail(error, msg);
        }
        return 0;
    });
}

// Gives the largest number in use plus one, so gaps are not filled: 1, 2 and 7 lead to 8. Nothing
// is reserved, and a second call before the insert gives the same number.
qint32 NextNumber(db::Database& database, const QString& table, const QString& field, QString& msg)
{
    msg.clear();
    auto query = database.prepare(
        QStringLiteral("SELECT max(%1) FROM %2").arg(db::quoteName(field), db::quoteName(table)));
    if (!query) {
        support::fail(query.error(), msg);
        return -1;
    }
    if (!query->next()) {
        if (!query->error().ok()) {
            support::fail(query->error(), msg);
            return -1;
        }
        return 1;
    }
    // max() over an empty table still returns one record, holding NULL; numbering then starts at
    // 1.
    if (query->isNull(0))
        return 1;
    const qint64 largest = query->integer(0);
    // At 2147483647 there is no following qint32, so the answer is -1 with msg empty.
    if (largest >= std::numeric_limits<qint32>::max())
        return -1;
    return qint32(largest + 1);
}

int WriteSekou(db::Database& database, CSekou& sekou, SekouWrite mode, QString& msg)
{
    msg.clear();
    // The header is written first, then its old rows are deleted and the current ones inserted; a
    // failure at any step undoes them all.
    return inTransaction(database, msg, [&] {
        int rc = mode == SekouWrite::Replace ? sekou.replaceIn(database, msg)
                                             : sekou.insertInto(database, msg);
        if (rc != 0)
            return rc;
        CGyo writer;
        writer.setDb(&database);
        rc = writer.Delete(sekou.KanriNo, sekou.CODE);
        if (rc != 0) {
            // Delete reports in the writer's own msg, so the text has to be carried over.
            msg = writer.msg;
            return rc;
        }
        for (qsizetype n = 0; rc == 0 && n < sekou.gyo.size(); ++n) {
            CGyo& row = sekou.gyo[n];
            // Each row takes the header's key and its place in the list, whatever it held before.
            // These fields stay changed in the caller's object even if the transaction is rolled
            // back.
            row.KanriNo = sekou.KanriNo;
            row.pCode = sekou.CODE;
            row.SeqNo = qint32(n + 1);
            rc = row.insertInto(database, msg);
        }
        return rc;
    });
}

namespace {

int deleteKeyed(db::Database& database, const QString& table, qint32 kanriNo, const QString& code,
                QString& msg)
{
    const db::Error error =
        database.execute(QStringLiteral("DELETE FROM %1 WHERE \"単価管理番号\" = ? AND "
                                        "\"コード\" = ?")
                             .arg(db::quoteName(table)),
                         {kanriNo, code});
    if (!error.ok())
        return support::fail(error, msg);
    // Deleting nothing is no SQL error, so the change count decides; DeleteSekou relies on the -1
    // to stop before the rows.
    return database.changes() > 0 ? 0 : -1;
}

} // namespace

namespace {

QString itemAt(const QStringList& item, int position)
{
    // value() gives an empty string past the end, so short lists are accepted.
    return item.value(position);
}

QString headerTable(int kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("D_施工単価H");
    case 2:
        return QStringLiteral("D_設計書H");
    default:
        return {};
    }
}

QVariantList kisotanValues(const QStringList& item)
{
    QString himoku = itemAt(item, 10);
    // A single digit is stored with two places: "5" becomes "05", while "12" and an empty text
    // stay as they are.
    if (himoku.size() == 1 && himoku.front().isDigit())
        himoku.prepend(QLatin1Char('0'));
    return {itemAt(item, 2), itemAt(item, 3), itemAt(item, 4), itemAt(item, 5),
            itemAt(item, 6), itemAt(item, 7), itemAt(item, 8), himoku};
}

// Positions 2 to 10 are the nine columns コード to 摘要, and position 14 is 細別; 11 to 13 are not used.
// The order must match the column lists in AddSekoutanRec and EditSekoutanRec.
QVariantList sekoutanValues(const QStringList& item)
{
    QVariantList values;
    for (int position = 2; position <= 10; ++position)
        values << itemAt(item, position);
    values << itemAt(item, 14);
    return values;
}

int executed(db::Database& database, const QString& sql, const QVariantList& values,
             bool mustChange, QString& msg)
{
    const db::Error error = database.execute(sql, values);
    if (!error.ok())
        return support::fail(error, msg);
    // An UPDATE that matches no record succeeds in SQL, so callers that need a match pass
    // mustChange and get -1.
    return mustChange && database.changes() == 0 ? -1 : 0;
}

} // namespace

int AddKisotanRec(db::Database& database, qint32 kanriNo, const QStringList& item, QString& msg)
{
    msg.clear();
    QVariantList values{kanriNo};
    // The list is appended value by value: the number and these eight fill the nine placeholders.
    values << kisotanValues(item);
    return executed(database,
                    QStringLiteral("INSERT INTO \"D_基礎単価\" (\"単価管理番号\", \"コード\", "
                                   "\"分類\", \"名称\", \"規格\", \"単位\", \"単価\", "
                                   "\"摘要\", \"費目\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    values, false, msg);
}

int EditKisotanRec(db::Database& database, qint32 kanriNo, const QString& code,
                   const QStringList& item, QString& msg)
{
    msg.clear();
    QVariantList values{kanriNo};
    // The last two values are the key to look for, while item[2] is the code to store. With code
    // "A1" and item[2] "A2" the record is renamed; its 単価管理番号 stays the same.
    values << kisotanValues(item) << kanriNo << code;
    return executed(database,
                    QStringLiteral("UPDATE \"D_基礎単価\" SET \"単価管理番号\" = ?, "
                                   "\"コード\" = ?, \"分類\" = ?, \"名称\" = ?, \"規格\" = ?, "
                                   "\"単位\" = ?, \"単価\" = ?, \"摘要\" = ?, \"費目\" = ? "
                                   "WHERE \"単価管理番号\" = ? AND \"コード\" = ?"),
                    values, true, msg);
}

int AddSekoutanRec(db::Database& database, int kind, qint32 kanriNo, const QStringList& item,
                   QString& msg)
{
    msg.clear();
    const QString table = headerTable(kind);
    if (table.isEmpty())
        return -1;
    QVariantList values{kanriNo};
    values << sekoutanValues(item);
    return executed(database,
                    QStringLiteral("INSERT INTO %1 (\"単価管理番号\", \"コード\", \"分類\", "
                                   "\"名称\", \"規格\", \"単位\", \"数量\", \"単価\", "
                                   "\"総額\", \"摘要\", \"細別\") "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                        .arg(db::quoteName(table)),
                    values, false, msg);
}

int EditSekoutanRec(db::Database& database, int kind, qint32 kanriNo, const QString& code,
                    const QStringList& item, QString& msg)
{
    msg.clear();
    const QString table = headerTable(kind);
    if (table.isEmpty())
        return -1;
    QVariantList values{kanriNo};
    // Thirteen values: the number, ten columns, then the old key for the WHERE. Only the header
    // table is written here, so rows filed under the old code keep their 親コード.
    values << sekoutanValues(item) << kanriNo << code;
    return executed(database,
                    QStringLiteral("UPDATE %1 SET \"単価管理番号\" = ?, \"コード\" = ?, "
                                   "\"分類\" = ?, \"名称\" = ?, \"規格\" = ?, \"単位\" = ?, "
                                   "\"数量\" = ?, \"単価\" = ?, \"総額\" = ?, \"摘要\" = ?, "
                                   "\"細別\" = ? WHERE \"単価管理番号\" = ? AND \"コード\" = ?")
                        .arg(db::quoteName(table)),
                    values, true, msg);
}

int DeleteSekou(db::Database& database, qint32 kanriNo, const QString& code, QString& msg)
{
    msg.clear();
    return inTransaction(database, msg, [&] {
        // The header goes first: if it is not there, -1 ends the transaction and the rows stay. A
        // header without rows is still deleted with result 0.
        const int rc = deleteKeyed(database, QStringLiteral("D_施工単価H"), kanriNo, code, msg);
        if (rc != 0)
            return rc;
        const db::Error error = database.execute(
            QStringLiteral("DELETE FROM \"D_施工単価G\" WHERE \"単価管理番号\" = ? AND "
                           "\"親コード\" = ?"),
            {kanriNo, code});
        return error.ok() ? 0 : support::fail(error, msg);
    });
}

int DeleteKisotan(db::Database& database, qint32 kanriNo, const QString& code, QString& msg)
{
    msg.clear();
    return deleteKeyed(database, QStringLiteral("D_基礎単価"), kanriNo, code, msg);
}

namespace {

QString linkSchema(const QString& localName)
{
    // The schema name follows from the local name alone, so DetachTable can find the attached
    // database again without any stored state.
    return QStringLiteral("vrk_link_") + localName;
}

QString databaseOf(const QString& connect)
{
    for (const QStringView part : QStringView(connect).split(u';')) {
        // Only the first equals sign separates key and value, so a path may contain others:
        // ";DATABASE=C:\a=b\Tan.std" gives "C:\a=b\Tan.std". A semicolon always ends the part.
        const qsizetype equals = part.indexOf(u'=');
        if (equals >= 0 &&
            part.left(equals).trimmed().compare(u"DATABASE", Qt::CaseInsensitive) == 0)
            return part.mid(equals + 1).toString();
    }
    return {};
}

bool isLinked(db::Database& database, const QString& name)
{
    auto query = database.prepare(QStringLiteral("SELECT count(*) FROM pragma_database_list "
                                                 "WHERE name = ?1"));
    if (!query)
        return false;
    query->bind(1, linkSchema(name));
    const bool linked = query->next() && query->integer(0) > 0;
    // Ends the read, so that this query is not still open when DetachTable detaches the schema.
    query->reset();
    return linked;
}

} // namespace

int AttachTable(db::Database& database, const QString& localName, const QString& connect,
                const QString& sourceTable, QString& msg)
{
    msg.clear();
    (void)DetachTable(database, localName);
    const QString schema = linkSchema(localName);
    db::Error error = database.attach(databaseOf(connect), schema, connect);
    if (!error.ok())
        return support::fail(error, msg);
    // The view has to be temporary, because SQLite lets no view of the main schema refer to
    // another attached database. It goes away with the connection, and an unqualified use of the
    // name finds it before a main table of that name.
    error = database.execute(
        QStringLiteral("CREATE TEMP VIEW %1 AS SELECT * FROM %2.%3")
            .arg(db::quoteName(localName), db::quoteName(schema), db::quoteName(sourceTable)));
    if (error.ok()) {
        // Opened once, so that a source table that is not there is refused
        // here and not by the first statement that uses the link.
        auto probe = database.prepare(
            QStringLiteral("SELECT * FROM temp.%1 LIMIT 0").arg(db::quoteName(localName)));
        error = probe ? probe->exec() : probe.error();
    }
    // Takes back whatever was done, so a failed link leaves neither view nor attached database.
    // The error was saved beforehand and is the one reported.
    if (!error.ok()) {
        (void)DetachTable(database, localName);
        return support::fail(error, msg);
    }
    return 0;
}

bool DetachTable(db::Database& database, const QString& name)
{
    (void)database.execute(QStringLiteral("DROP VIEW IF EXISTS temp.%1").arg(db::quoteName(name)));
    // The view that refers to the schema is dropped first, and detaching is tried only where the
    // schema is attached. The result is true whether or not there was a link, so AttachTable can
    // call this before every new one.
    if (isLinked(database, name))
        (void)database.detach(linkSchema(name));
    return true;
}

} // namespace VrkSqlFunc
