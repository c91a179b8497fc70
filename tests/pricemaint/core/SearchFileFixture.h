#pragma once

#include "SourceTree.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

// Search files and classification files made in code from the shipped
// scripts, for the search's tests.
namespace searchfixture {

inline const QString Password = QStringLiteral("dozoruz");

inline QString script(const QString& relativePath)
{
    QFile file(shippedData(relativePath));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing script %s", qPrintable(relativePath));
    return QString::fromUtf8(file.readAll());
}

// The template kts.def, as the build makes it.
inline void makeTemplate(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto made = db::Database::create(path, Password);
    if (!made || !made->executeScript(script(QStringLiteral("tansrh/kts.def.sql"))).ok())
        qFatal("cannot make %s", qPrintable(path));
}

// One price: コード, 分類, 費目, 名称, 規格, 単位, 単価, 摘要.
using Row = QStringList;

// A search file of the shipped template with the rows and the type "bukka".
inline void makeSearchFile(const QString& path, const QList<Row>& rows,
                           const QString& type = QStringLiteral("bukka"))
{
    makeTemplate(path);
    auto opened = db::Database::open(path, QStringLiteral(";pwd=") + Password);
    if (!opened)
        qFatal("cannot open %s", qPrintable(path));
    auto tx = opened->transaction();
    if (!type.isEmpty())
        (void)opened->execute(QStringLiteral("INSERT INTO 分類データタイプ VALUES (?1)"), {type});
    auto insert = opened->prepare(QStringLiteral(
        "INSERT INTO D_基礎単価 (単価管理番号, コード, 分類, 費目, 名称, 規格, 単位, 単価, 摘要) "
        "VALUES (0, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"));
    for (const Row& row : rows) {
        for (int i = 0; i < 8; ++i)
            insert->bind(i + 1, row.value(i));
        if (!insert->exec().ok())
            qFatal("cannot insert %s", qPrintable(row.join(u'|')));
    }
    if (!tx->commit().ok())
        qFatal("cannot commit %s", qPrintable(path));
}

// The shipped classification file of price-book search files.
inline void makeBukkaBud(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto made = db::Database::create(path, Password);
    // One transaction, as the build's tool writes it; a commit per row would
    // make every test that needs the file slow.
    const QString all = QStringLiteral("BEGIN;") + script(QStringLiteral("bunrui/schema.sql")) +
                        script(QStringLiteral("bunrui/data.sql")) +
                        script(QStringLiteral("tansrh/bud.sql")) + QStringLiteral("COMMIT;");
    if (!made || !made->executeScript(all).ok())
        qFatal("cannot make %s", qPrintable(path));
}

// Every price of a search file as "コード|分類|費目|名称|規格|単位|単価|摘要", in
// code order.
inline QStringList dump(const QString& path)
{
    QStringList out;
    auto opened = db::Database::openReadOnly(path, QStringLiteral(";pwd=") + Password);
    if (!opened)
        return {QStringLiteral("cannot open: ") + opened.error().text};
    auto q = opened->prepare(QStringLiteral(
        "SELECT コード, 分類, 費目, 名称, 規格, 単位, 単価, 摘要 FROM D_基礎単価 ORDER BY rowid"));
    while (q->next()) {
        QStringList fields;
        for (int i = 0; i < 8; ++i)
            fields << q->text(i);
        out << fields.join(u'|');
    }
    return out;
}

} // namespace searchfixture
