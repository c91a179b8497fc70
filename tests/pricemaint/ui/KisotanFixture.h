/*
 * Builds a basic-price database on disk for a test and reads one back as text. makeKtd creates the
 * file, runs the shipped schema and inserts the given prices; dump turns the table into one string
 * per row, so that two states of a file can be compared as lists. A failure while building ends
 * the process through qFatal.
 */
#pragma once

#include "SourceTree.h"
#include "platform/db/Database.h"
#include "platform/text/TextFile.h"

#include <QFile>
#include <QStringList>
#include <QVariantList>

#include <gtest/gtest.h>

// Basic unit-price files for the labour-price tests, made from the shipped
// schema with the shared password.
namespace kisotanfixture {

struct Price
{
    qint64 kanriNo;
    QString code;
    QString name;
    QString tanka;
    // A variant, so that a test can store something other than text; dump reads the column through
    // quote(), which keeps text, bytes and NULL apart.
    QVariant memo = QString();
};

inline db::Database makeKtd(const QString& path, const QList<Price>& prices = {})
{
    auto created = db::Database::create(path, QStringLiteral("dozoruz"));
    if (!created)
        qFatal("cannot create %s", qPrintable(path));
    QFile schema(shippedData(QStringLiteral("unitprice/Tan.ktd.sql")));
    if (!schema.open(QIODevice::ReadOnly) ||
        !created->executeScript(QString::fromUtf8(schema.readAll())).ok())
        qFatal("cannot run the schema");
    for (const Price& p : prices) {
        const db::Error e = created->execute(
            QStringLiteral("INSERT INTO D_基礎単価 (単価管理番号, コード, 分類, 費目, 名称, 規格, 単位, "
                           "単価, 摘要, メモ) VALUES (?, ?, '010101', '02', ?, '', '人', ?, "
                           "'摘要', ?)"),
            {p.kanriNo, p.code, p.name, p.tanka, p.memo});
        if (!e.ok())
            qFatal("cannot insert: %s", qPrintable(e.text));
    }
    // *created is an lvalue, so without the move this would ask for a copy of the database.
    return std::move(*created);
}

// Every row of D_基礎単価, in key order, as text.
inline QStringList dump(const QString& path)
{
    auto opened = db::Database::openReadOnly(path, QStringLiteral(";pwd=dozoruz"));
    EXPECT_TRUE(opened.ok());
    QStringList rows;
    if (!opened)
        return rows;
    auto query = opened->prepare(
        QStringLiteral("SELECT 単価管理番号, コード, 分類, 費目, 名称, 規格, 単位, 単価, 摘要, "
                       "quote(メモ) FROM D_基礎単価 ORDER BY 単価管理番号, コード"));
    while (query->next()) {
        QStringList fields;
        // The limit has to match the ten columns of the SELECT above.
        for (int i = 0; i < 10; ++i)
            fields.append(query->text(i));
        rows.append(fields.join(u'|'));
    }
    return rows;
}

} // namespace kisotanfixture
