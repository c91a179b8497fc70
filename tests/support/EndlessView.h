#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

// Makes a database a crafted one: the table is replaced by a view of the same
// columns whose rows never end, so that a reader that runs views never comes
// back from a query of it. "" when done, else why not.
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
