#pragma once

#include "SourceTree.h"
#include "TestFolders.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// Databases of the maintenance tests: made with the shared password from the
// shipped schema scripts (or plain SQL), and read back a column at a time.
namespace maintfixture {

inline const QString kConnect = QStringLiteral(";pwd=dozoruz");

// Makes the database at path (parents made) from shipped scripts and SQL;
// empty on success, else why not.
inline QString make(const QString& path, const QStringList& scripts, const QString& sql = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto database = db::Database::create(path, QStringLiteral("dozoruz"));
    if (!database)
        return database.error().text;
    for (const QString& name : scripts) {
        QFile file(shippedData(name));
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("missing script ") + name;
        const db::Error error = database->executeScript(QString::fromUtf8(file.readAll()));
        if (!error.ok())
            return name + QStringLiteral(": ") + error.text;
    }
    if (!sql.isEmpty()) {
        const db::Error error = database->executeScript(sql);
        if (!error.ok())
            return error.text;
    }
    return {};
}

inline db::Database open(const QString& path)
{
    auto database = db::Database::open(path, kConnect);
    EXPECT_TRUE(database.ok()) << path.toStdString() << ": " << database.error().text.toStdString();
    return database ? std::move(*database) : db::Database();
}

// The rows of a query, each row's columns joined by "|".
inline QStringList rows(const QString& path, const QString& sql)
{
    db::Database database = open(path);
    QStringList result;
    auto query = database.prepare(sql);
    EXPECT_TRUE(query.ok()) << query.error().text.toStdString();
    if (!query)
        return result;
    while (query->next()) {
        QStringList columns;
        for (int i = 0; i < query->columnCount(); ++i)
            columns.append(query->text(i));
        result.append(columns.join(u'|'));
    }
    EXPECT_TRUE(query->error().ok()) << query->error().text.toStdString();
    return result;
}

inline void exec(const QString& path, const QString& sql)
{
    db::Database database = open(path);
    const db::Error error = database.executeScript(sql);
    EXPECT_TRUE(error.ok()) << error.text.toStdString();
}

} // namespace maintfixture
