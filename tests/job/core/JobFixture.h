/*
 * Builds encrypted job and job-list databases from schema scripts, then runs SQL on them or reads
 * single numbers back. The two makers differ in file name and script list and share makeDatabase,
 * which reports failure as text. The later helpers open the file afresh by path on each call, so
 * no handle stays open between calls.
 */
#pragma once

#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include "SourceTree.h"

// Job databases and job lists made from the shipped schema scripts, with the
// shared password, the way the build makes the templates.
namespace jobfixture {

inline QString schemaDir()
{
    return shippedData(QStringLiteral("jobs"));
}

inline QString script(const QString& name)
{
    QFile file(QDir(schemaDir()).filePath(name));
    // A file that can't be opened and an empty one both give an empty string, which makeDatabase
    // reports as a missing script.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Runs the scripts into a new database at path; empty on success, else why.
inline QString makeDatabase(const QString& path, const QStringList& scripts)
{
    auto database = db::Database::create(path, QStringLiteral("dozoruz"));
    if (!database)
        return database.error().text;
    // Scripts run in list order and the first failure ends the run, leaving a partly built file at
    // path.
    for (const QString& name : scripts) {
        const QString sql = script(name);
        if (sql.isEmpty())
            return QStringLiteral("missing script ") + name;
        const db::Error error = database->executeScript(sql);
        if (!error.ok())
            return name + QStringLiteral(": ") + error.text;
    }
    return {};
}

inline QString makeJob(const QString& folder, const QString& saveName)
{
    return makeDatabase(
        QDir(folder).filePath(saveName + QStringLiteral(".qe5")),
        {QStringLiteral("title.sql"), QStringLiteral("sekkei.sql"), QStringLiteral("keihi.sql")});
}

inline QString makeList(const QString& folder)
{
    return makeDatabase(QDir(folder).filePath(QStringLiteral("VrkKoji.lst")),
                        {QStringLiteral("kojilist.sql")});
}

inline db::Database open(const QString& path)
{
    auto database = db::Database::open(path, QStringLiteral(";pwd=dozoruz"));
    EXPECT_TRUE(database.ok()) << database.error().text.toStdString();
    // After a failed open the test carries on with an empty Database, the failure being recorded
    // already.
    return database ? std::move(*database) : db::Database();
}

inline void exec(const QString& path, const QString& sql)
{
    db::Database database = open(path);
    const db::Error error = database.executeScript(sql);
    EXPECT_TRUE(error.ok()) << error.text.toStdString();
}

inline qint64 scalar(const QString& path, const QString& sql)
{
    db::Database database = open(path);
    auto query = database.prepare(sql);
    // A failed prepare and a query without rows both give -999, so a test shouldn't expect that
    // number as a real result.
    if (!query || !query->next())
        return -999;
    return query->integer(0);
}

} // namespace jobfixture
