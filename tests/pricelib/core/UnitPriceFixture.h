#pragma once

#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include "SourceTree.h"

// Unit-price databases made from the shipped schema scripts, found beside
// this source tree (data/unitprice), so the tests never need the built
// templates.
namespace UnitPriceFixture {

inline QString scriptPath(const QString& name)
{
    return shippedData(QStringLiteral("unitprice/") + name);
}

inline QString readScript(const QString& name)
{
    QFile file(scriptPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// A new database at path from the scripts, with an optional password; the
// error text is left in error.
inline db::Database make(const QString& path, const QStringList& scripts, const QString& password,
                         QString& error)
{
    auto created = db::Database::create(path, password);
    if (!created) {
        error = created.error().text;
        return {};
    }
    for (const QString& script : scripts) {
        const QString sql = readScript(script);
        if (sql.isEmpty()) {
            error = QStringLiteral("missing script ") + scriptPath(script);
            return {};
        }
        const db::Error e = created->executeScript(sql);
        if (!e.ok()) {
            error = e.text;
            return {};
        }
    }
    return std::move(*created);
}

} // namespace UnitPriceFixture
