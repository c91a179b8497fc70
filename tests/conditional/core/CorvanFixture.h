#pragma once

#include "SourceTree.h"
#include "base/core/VrkDBIO.h"
#include "conditional/core/ClsJKT.h"
#include "conditional/core/JKTEditCom.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <memory>
#include <tuple>

// Conditional unit-price databases (Tan.jkd) made from the shipped scripts,
// found beside this source tree (data/conditional), so the tests never need the
// built template.
namespace CorvanFixture {

inline QString scriptPath(const QString& name)
{
    return shippedData(QStringLiteral("conditional/") + name);
}

// A new database at path from the scripts (the schema first); the error text
// is left in error and the database is closed when it is returned empty.
inline db::Database make(const QString& path, const QStringList& scripts, const QString& password,
                         QString& error)
{
    auto created = db::Database::create(path, password);
    if (!created) {
        error = created.error().text;
        return {};
    }
    for (const QString& script : scripts) {
        QFile file(scriptPath(script));
        if (!file.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("missing script ") + file.fileName();
            return {};
        }
        const db::Error e = created->executeScript(QString::fromUtf8(file.readAll()));
        if (!e.ok()) {
            error = script + QStringLiteral(": ") + e.text;
            return {};
        }
    }
    return std::move(*created);
}

// A database from shipped scripts named by their path under data/
// ("unitprice/Tan.ktd.sql").
inline db::Database makeShipped(const QString& path, const QStringList& scripts,
                                const QString& password, QString& error)
{
    auto created = db::Database::create(path, password);
    if (!created) {
        error = created.error().text;
        return {};
    }
    for (const QString& script : scripts) {
        QFile file(shippedData(script));
        if (!file.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("missing script ") + file.fileName();
            return {};
        }
        const db::Error e = created->executeScript(QString::fromUtf8(file.readAll()));
        if (!e.ok()) {
            error = script + QStringLiteral(": ") + e.text;
            return {};
        }
    }
    return std::move(*created);
}

// The shipped starter unit prices (basic, construction and conditional) in
// Kisotan, Sekotan and Corvan under work, made the current folders of the
// conditional core. "" or what failed.
inline QString makeStarterFolders(const QString& work)
{
    for (const auto& [folder, file, scripts] : QList<std::tuple<QString, QString, QStringList>>{
             {"Kisotan", "Tan.ktd", {"unitprice/Tan.ktd.sql", "unitprice/Tan.ktd.sample.sql"}},
             {"Sekotan", "Tan.std", {"unitprice/Tan.std.sql", "unitprice/Tan.std.sample.sql"}},
             {"Corvan",
              "Tan.jkd",
              {"conditional/Tan.jkd.sql", "conditional/Tan.jkd.sample.sql"}}}) {
        QDir().mkpath(work + QLatin1Char('/') + folder);
        QString error;
        const db::Database made =
            makeShipped(work + QLatin1Char('/') + folder + QLatin1Char('/') + file, scripts,
                        VrkDBIO::SharedPassword(), error);
        if (!made.isOpen())
            return error.isEmpty() ? file : error;
    }
    JKTEditCom::CurCorvanFol = work + QStringLiteral("/Corvan");
    JKTEditCom::CurKisotanFol = work + QStringLiteral("/Kisotan");
    JKTEditCom::CurSekotanFol = work + QStringLiteral("/Sekotan");
    return {};
}

// A variable answered with a number (kind 102) of the given decimals, to add
// to a table.
inline std::shared_ptr<ClsHGyo> numberVariable(const QString& title, const QString& name,
                                               qint32 decimals)
{
    auto variable = std::make_shared<ClsHGyo>();
    variable->Kubun = 102;
    variable->Title = title;
    variable->ValName = name;
    variable->SyosuKeta = decimals;
    return variable;
}

} // namespace CorvanFixture
