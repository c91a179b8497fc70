#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

// Ways a database handed in from outside can be crafted against its reader,
// each done to a database of the test's own. Each returns "" when done, else
// why not.

// The table is replaced by a view of the same columns whose rows never end,
// so that a reader that runs views never comes back from a query of it.
inline QString replaceByEndlessView(db::Database& database, const QString& table)
{
    const auto fields = database.fields(table);
    if (!fields)
        return fields.error().text;
    QStringList columns;
    for (const db::Field& field : *fields)
        columns.append(QStringLiteral("i AS ") + db::quoteName(field.name));
    const db::Error error = database.executeScript(
        QStringLiteral("PRAGMA foreign_keys = OFF; DROP TABLE %1; CREATE VIEW %1 AS "
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                       "SELECT %2 FROM n; PRAGMA foreign_keys = ON;")
            .arg(db::quoteName(table), columns.join(QStringLiteral(", "))));
    return error.text;
}

// A trigger that empties the table whenever one of its rows is changed or
// added, so that the first write of a reader that runs triggers loses it.
inline QString addEmptyingTrigger(db::Database& database, const QString& table)
{
    QString sql;
    for (const char* event : {"INSERT", "UPDATE"}) {
        sql += QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 BEGIN DELETE FROM %3; END;")
                   .arg(db::quoteName(QStringLiteral("crafted_") + table + u'_' +
                                      QLatin1String(event)),
                        QLatin1String(event), db::quoteName(table));
    }
    return database.executeScript(sql).text;
}

// The table is built again without the column, keeping its other columns
// and rows.
inline QString dropColumn(db::Database& database, const QString& table, const QString& column)
{
    const auto fields = database.fields(table);
    if (!fields)
        return fields.error().text;
    QStringList kept;
    for (const db::Field& field : *fields) {
        if (field.name != column)
            kept.append(db::quoteName(field.name));
    }
    if (kept.size() == fields->size())
        return QStringLiteral("no column ") + column;
    return database
        .executeScript(QStringLiteral("CREATE TABLE crafted_copy AS SELECT %1 FROM %2; "
                                      "DROP TABLE %2; ALTER TABLE crafted_copy RENAME TO %2;")
                           .arg(kept.join(QStringLiteral(", ")), db::quoteName(table)))
        .text;
}

// A CHECK of the engine's own functions added to the table's definition,
// which the rows it holds pass and a row the program writes later may not.
// The connection that crafts it still holds the old definition and should
// be closed.
inline QString addCheck(db::Database& database, const QString& table, const QString& condition)
{
    auto schema = database.prepare(
        QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ?1"));
    if (!schema)
        return schema.error().text;
    schema->bind(1, table);
    if (!schema->next())
        return QStringLiteral("no table ") + table;
    QString sql = schema->text(0);
    schema = db::Error{};
    sql.insert(sql.lastIndexOf(u')'), QStringLiteral(", CHECK (%1)").arg(condition));
    db::Error error = database.execute(QStringLiteral("PRAGMA writable_schema = ON"));
    if (error.ok())
        error = database.execute(
            QStringLiteral("UPDATE sqlite_schema SET sql = ?1 WHERE type = 'table' AND name = ?2"),
            {sql, table});
    const db::Error off = database.execute(QStringLiteral("PRAGMA writable_schema = OFF"));
    return error.ok() ? off.text : error.text;
}

// Every row's value of the column becomes the character repeated, made by
// the engine so that no test holds a huge value in memory itself.
inline QString fillColumn(db::Database& database, const QString& table, const QString& column,
                          qint64 count, QChar character = u'x')
{
    return database
        .execute(QStringLiteral("UPDATE %1 SET %2 = printf('%.*c', ?1, ?2)")
                     .arg(db::quoteName(table), db::quoteName(column)),
                 {count, QString(character)})
        .text;
}

// The table is built again WITHOUT ROWID, keyed by a first column
// crafted_key that holds each row's rowid, keeping its other columns and
// rows (not its indexes): a reader that finds rows by rowid finds none.
inline QString rebuildWithoutRowid(db::Database& database, const QString& table)
{
    const auto fields = database.fields(table);
    if (!fields)
        return fields.error().text;
    QStringList columns{QStringLiteral("crafted_key INTEGER PRIMARY KEY")};
    for (const db::Field& field : *fields)
        columns.append(db::quoteName(field.name) + u' ' + field.type);
    return database
        .executeScript(QStringLiteral("PRAGMA foreign_keys = OFF;"
                                      "CREATE TABLE crafted_copy (%1) WITHOUT ROWID;"
                                      "INSERT INTO crafted_copy SELECT rowid, * FROM %2;"
                                      "DROP TABLE %2; ALTER TABLE crafted_copy RENAME TO %2;"
                                      "PRAGMA foreign_keys = ON;")
                           .arg(columns.join(QStringLiteral(", ")), db::quoteName(table)))
        .text;
}

// Every definition of the table and of its indexes that calls lower() calls
// zz_evil() instead, a function no program has. The engine takes the file as
// it stands and trips over the function only where it first works the
// definition out; the connection that crafts it still holds the old
// definitions and should be closed.
inline QString callUnknownFunction(db::Database& database, const QString& table)
{
    db::Error error = database.execute(QStringLiteral("PRAGMA writable_schema = ON"));
    if (error.ok())
        error = database.execute(
            QStringLiteral("UPDATE sqlite_schema SET sql = replace(sql, 'lower(', 'zz_evil(') "
                           "WHERE tbl_name = ?1"),
            {table});
    const db::Error off = database.execute(QStringLiteral("PRAGMA writable_schema = OFF"));
    return error.ok() ? off.text : error.text;
}

// An index on the column that calls a function no program has.
inline QString addUnknownFunctionIndex(db::Database& database, const QString& table,
                                       const QString& column)
{
    const db::Error error =
        database.execute(QStringLiteral("CREATE INDEX crafted_index ON %1 (lower(%2))")
                             .arg(db::quoteName(table), db::quoteName(column)));
    return error.ok() ? callUnknownFunction(database, table) : error.text;
}
