/*
 * Answers questions about a Tan.jkd: which tables are filed under a classification, which number
 * belongs to a name, code or title, what the next free number is, and who uses a numeric formula
 * table. The one writer here exchanges two display positions. Calls that take a path open the
 * database for that one call; where an overload on an open database exists, they pass the work on
 * to it. Results come back through reference parameters and the return value is 0 or an error
 * number, so a caller has to look at the return value before it uses a result.
 */
#include "conditional/core/JKTEditCom.h"
#include "conditional/core/JktDb.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <limits>

namespace JKTEditCom {

namespace {

// Serves both classification lists. The list is emptied before the database is opened, so a failed
// opening leaves it empty, while an error in the middle of reading leaves the rows read up to
// then.
qint32 listByBunrui(const QString& path, const QString& table, bool susiki, const QString& d,
                    const QString& t, const QString& s, const QString& a, QList<JktListRec>& list)
{
    list.clear();
    db::Database database;
    if (const qint32 opened = jktdb::open(path, database); opened != 0)
        return opened;
    // The condition text and its bound values are built together and belong together. The text is
    // put directly behind the closing quote of the table name, so it has to bring its own
    // separator and keyword.
    QVariantList values;
    const QString where = jktdb::bunruiCondition(d, t, s, a, values);
    // A numeric formula table has a title but no second text. The constant '' takes that place so
    // that the reading loop finds three columns in either case.
    const QString columns = susiki ? QStringLiteral("\"管理番号\", \"表タイトル\", ''")
                                   : QStringLiteral("\"管理番号\", \"名称\", \"規格\"");
    // Rows with the same ツリー表示順 fall back to rowid, which keeps their order the same from one call
    // to the next.
    auto q =
        database.prepare(QStringLiteral("SELECT %1 FROM \"%2\"%3 ORDER BY \"ツリー表示順\", rowid")
                             .arg(columns, table, where));
    if (!q)
        return q.error().number;
    q->bindAll(values);
    while (q->next())
        list.append({qint32(q->integer(0)), q->text(1), q->text(2)});
    // The loop ends in the same way at the last row and on a read error; only the statement's
    // error tells the two apart.
    return q->error().number;
}

// The first 管理番号 a statement yields, or none.
qint32 firstNumber(db::Database& database, const QString& sql, const QVariantList& values,
                   qint32& number, qint32 none)
{
    auto q = database.prepare(sql);
    if (!q)
        return q.error().number;
    q->bindAll(values);
    // The caller picks the value for "not found", because the searches differ: by name or title it
    // is -1, by code it is 0. A read error also puts that value into number, so it means "not
    // found" only when the result is 0. If the statement can't be prepared, number stays as it
    // was.
    number = q->next() ? qint32(q->integer(0)) : none;
    return q->error().number;
}

// The number after the largest one the statement reads, 1 for none. After
// the largest a 32-bit number holds there is none: it would wrap to a
// negative number, so it is refused with ErrNumberAtLimit and number is left
// as it was.
qint32 numberAfterLargest(db::Statement& q, qint32& number)
{
    // MAX over no rows still yields one row, holding Null, so the Null test is what recognises an
    // empty table. No row at all can also mean an error, so the 1 is given only when the statement
    // reports none.
    if (!q.next() || q.isNull(0)) {
        if (q.error().ok())
            number = 1;
        return q.error().number;
    }
    // Read in 64 bits so that the limit is tested before narrowing: 2147483646 still gives
    // 2147483647, while 2147483647 is refused.
    const qint64 largest = q.integer(0);
    if (largest >= std::numeric_limits<qint32>::max())
        return ErrNumberAtLimit;
    number = qint32(largest) + 1;
    return 0;
}

} // namespace

qint32 ListJktByBunrui(const QString& path, const QString& d, const QString& t, const QString& s,
                       const QString& a, QList<JktListRec>& list)
{
    return listByBunrui(path, QStringLiteral("条件単価表ヘッダ"), false, d, t, s, a, list);
}

// The second text of these entries is always empty.
qint32 ListSusikiByBunrui(const QString& path, const QString& d, const QString& t, const QString& s,
                          const QString& a, QList<JktListRec>& list)
{
    return listByBunrui(path, QStringLiteral("数値式タイトル"), true, d, t, s, a, list);
}

qint32 FindJktByName(const QString& path, qint32& kno, const QString& name, const QString& spec)
{
    db::Database database;
    if (const qint32 opened = jktdb::open(path, database); opened != 0)
        return opened;
    return FindJktByName(database, kno, name, spec);
}

// When several headers share the name and spec, the one with the lowest rowid is taken. A header
// whose 規格 is Null is not found by an empty spec, since an SQL comparison with Null is never true.
qint32 FindJktByName(db::Database& database, qint32& kno, const QString& name, const QString& spec)
{
    return firstNumber(database,
                       QStringLiteral("SELECT \"管理番号\" FROM \"条件単価表ヘッダ\" WHERE "
                                      "\"名称\" = ?1 COLLATE VBTEXT AND \"規格\" = ?2 COLLATE "
                                      "VBTEXT ORDER BY rowid LIMIT 1"),
                       {name, spec}, kno, -1);
}

qint32 FindJktByCode(const QString& path, const ClsJKT& table, qint32 mode, qint32& kno)
{
    // Tested before the opening, so another mode succeeds without touching the database or kno.
    if (mode != 1 && mode != 2)
        return 0;
    db::Database database;
    if (const qint32 opened = jktdb::open(path, database); opened != 0)
        return opened;
    // The same search as FindJktByName, but "none" is 0 here and -1 there, so the two results
    // can't be tested alike.
    if (mode == 1)
        return firstNumber(database,
                           QStringLiteral("SELECT \"管理番号\" FROM \"条件単価表ヘッダ\" WHERE "
                                          "\"名称\" = ?1 COLLATE VBTEXT AND \"規格\" = ?2 "
                                          "COLLATE VBTEXT ORDER BY rowid LIMIT 1"),
                           {table.meisyo, table.Kikaku}, kno, 0);
    // The column is optional, so its presence is settled before a statement names it. A database
    // without it is answered as "none", not as an error.
    auto has = database.hasField(QStringLiteral("条件単価表ヘッダ"), QStringLiteral("対応コード"));
    if (!has)
        return has.error().number;
    if (!*has) {
        kno = 0;
        return 0;
    }
    return firstNumber(database,
                       QStringLiteral("SELECT \"管理番号\" FROM \"条件単価表ヘッダ\" WHERE "
                                      "\"対応コード\" = ?1 COLLATE VBTEXT ORDER BY rowid LIMIT 1"),
                       {table.taioucode}, kno, 0);
}

qint32 FindSusikiByTitle(const QString& path, qint32& kno, const QString& title)
{
    db::Database database;
    if (const qint32 opened = jktdb::open(path, database); opened != 0)
        return opened;
    return FindSusikiByTitle(database, kno, title);
}

qint32 FindSusikiByTitle(db::Database& database, qint32& kno, const QString& title)
{
    return firstNumber(database,
                       QStringLiteral("SELECT \"管理番号\" FROM \"数値式タイトル\" WHERE "
                                      "\"表タイトル\" = ?1 COLLATE VBTEXT ORDER BY rowid LIMIT 1"),
                       {title}, kno, -1);
}

qint32 GetNextNo(db::Database& database, const QString& table, const QString& column,
                 qint32& number)
{
    // Table and column names can't be bound as parameters, so they are quoted into the text.
    auto q = database.prepare(
        QStringLiteral("SELECT MAX(%1) FROM %2").arg(db::quoteName(column), db::quoteName(table)));
    if (!q)
        return q.error().number;
    return numberAfterLargest(*q, number);
}

qint32 GetNextNo(const QString& path, const QString& table, const QString& column, qint32& number)
{
    db::Database database;
    if (const qint32 opened = jktdb::open(path, database); opened != 0)
        return opened;
    return GetNextNo(database, table, column, number);
}

qint32 GetNextNoInBunrui(const QString& path, const QString& table, const QString& column,
                         qint32& number, const QString& name1, const QString& value1,
                         const QString& name2, const QString& value2, const QString& name3,
                         const QString& value3, const QString& name4, const QString& value4)
{
    db::Database database;
    if (const qint32 opened = jktdb::open(path, database); opened != 0)
        return opened;
    return GetNextNoInBunrui(database, table, column, number, name1, value1, name2, value2, name3,
                             value3, name4, value4);
}

qint32 GetNextNoInBunrui(db::Database& database, const QString& table, const QString& column,
                         qint32& number, const QString& name1, const QString& value1,
                         const QString& name2, const QString& value2, const QString& name3,
                         const QString& value3, const QString& name4, const QString& value4)
{
    // Only the fourth level takes an empty value for "empty or Null"; the
    // first three match by equality, as the stored classifications always
    // hold their upper levels.
    QString sql = QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ?1 COLLATE VBTEXT AND %4 = ?2 "
                                 "COLLATE VBTEXT AND %5 = ?3 COLLATE VBTEXT")
                      .arg(db::quoteName(column), db::quoteName(table), db::quoteName(name1),
                           db::quoteName(name2), db::quoteName(name3));
    // The order of the values follows ?1 to ?3. The fourth is appended only in the branch that
    // also adds ?4, which keeps placeholders and values equal in number.
    QVariantList values{value1, value2, value3};
    if (!value4.isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?4 COLLATE VBTEXT").arg(db::quoteName(name4));
        values.append(value4);
    } else {
        // Both %1 are filled by the single arg call. An equality test with '' alone would pass
        // over the Null rows and could give a number already used among them.
        sql += QStringLiteral(" AND (%1 = '' OR %1 IS NULL)").arg(db::quoteName(name4));
    }
    auto q = database.prepare(sql);
    if (!q)
        return q.error().number;
    q->bindAll(values);
    return numberAfterLargest(*q, number);
}

// Both positions are read before either is written, and both writes share one transaction, so two
// entries are not left with the same position when the second write fails. With a at 3 and b at 7,
// a is given 7 and b is given 3.
qint32 SetTreeDispNo(const QString& path, const QString& table, qint32 a, qint32 b)
{
    db::Database database;
    if (const qint32 opened = jktdb::open(path, database); opened != 0)
        return opened;
    auto swapping = database.transaction();
    if (!swapping)
        return swapping.error().number;
    const QString read = QStringLiteral("SELECT \"ツリー表示順\" FROM %1 WHERE \"管理番号\" = ?1")
                             .arg(db::quoteName(table));
    qint32 orderA = 0;
    qint32 orderB = 0;
    // With 0 as the "none" value, a missing entry and one whose position is 0 come out alike, and
    // both end in -1 before anything is written.
    if (const qint32 e = firstNumber(database, read, {a}, orderA, 0); e != 0)
        return e;
    if (const qint32 e = firstNumber(database, read, {b}, orderB, 0); e != 0)
        return e;
    if (orderA == 0 || orderB == 0)
        return -1;
    const QString write =
        QStringLiteral("UPDATE %1 SET \"ツリー表示順\" = ?1 WHERE \"管理番号\" = ?2")
            .arg(db::quoteName(table));
    if (const db::Error e = database.execute(write, {orderB, a}); !e.ok())
        return e.number;
    if (const db::Error e = database.execute(write, {orderA, b}); !e.ok())
        return e.number;
    return swapping->commit().number;
}

qint32 FindJktUsingSusiki(const QString& path, qint32 susikiKno, qint32& count, qint32& userKno,
                          QString& userName, QString& userSpec)
{
    // count is the number of variable rows, not of tables: one table with two variables on the
    // same formula table counts as 2. The user reported is the one of the first row by rowid.
    count = 0;
    db::Database database;
    if (const qint32 opened = jktdb::open(path, database); opened != 0)
        return opened;
    auto users = database.prepare(QStringLiteral(
        "SELECT \"管理番号\" FROM \"条件単価表変数\" WHERE \"数値式表管理番号\" = ?1 "
        "ORDER BY rowid"));
    if (!users)
        return users.error().number;
    users->bind(1, susikiKno);
    bool first = true;
    while (users->next()) {
        if (first)
            userKno = qint32(users->integer(0));
        first = false;
        ++count;
    }
    if (!users->error().ok())
        return users->error().number;
    // With no user, userKno, userName and userSpec keep what the caller had in them.
    if (count == 0)
        return 0;
    auto header = database.prepare(QStringLiteral(
        "SELECT \"名称\", \"規格\" FROM \"条件単価表ヘッダ\" WHERE \"管理番号\" = ?1"));
    if (!header)
        return header.error().number;
    header->bind(1, userKno);
    // If no header has the number, the names stay as they were although count is above 0.
    if (header->next()) {
        userName = header->text(0);
        userSpec = header->text(1);
    }
    return header->error().number;
}

qint32 ReadSusikiSelNo(const QString& path, qint32 kno, QString& header, QString& row,
                       QString& column)
{
    // Cleared before the opening, so that an error, an unknown number and an absent column all
    // leave empty strings.
    header.clear();
    row.clear();
    column.clear();
    db::Database database;
    if (const qint32 opened = jktdb::open(path, database); opened != 0)
        return opened;
    // All columns are selected because a fixed list would have to name the ones an older database
    // lacks; they are then looked up by name in the result.
    auto q = database.prepare(
        QStringLiteral("SELECT * FROM \"数値式タイトル\" WHERE \"管理番号\" = ?1 LIMIT 1"));
    if (!q)
        return q.error().number;
    q->bind(1, kno);
    if (q->next()) {
        // Older files lack the three columns: each is read only where it is.
        const auto read = [&](QStringView name, QString& out) {
            // A negative position means the column is absent, and the output keeps its empty
            // string.
            const int at = q->columnIndex(name);
            if (at >= 0)
                out = q->text(at);
        };
        read(u"ヘッダ選択番号", header);
        read(u"行選択番号", row);
        read(u"列選択番号", column);
    }
    return q->error().number;
}

qint32 ReadSusikiBunrui(const QString& path, qint32 kno, QString& d, QString& t, QString& s,
                        QString& a)
{
    // An unknown number returns 0 with four empty levels, just as a title with no classification
    // does, so the result alone doesn't show that the title exists.
    d.clear();
    t.clear();
    s.clear();
    a.clear();
    db::Database database;
    if (const qint32 opened = jktdb::open(path, database); opened != 0)
        return opened;
    auto q = database.prepare(QStringLiteral(
        "SELECT \"大分類\", \"中分類\", \"小分類\", \"細分類\" FROM \"数値式タイトル\" "
        "WHERE \"管理番号\" = ?1 LIMIT 1"));
    if (!q)
        return q.error().number;
    q->bind(1, kno);
    if (q->next()) {
        d = q->text(0);
        t = q->text(1);
        s = q->text(2);
        a = q->text(3);
    }
    return q->error().number;
}

} // namespace JKTEditCom
