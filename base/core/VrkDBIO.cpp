#include "base/core/VrkDBIO.h"

#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <optional>

namespace VrkDBIO {

namespace {

QString& sharedPassword()
{
    static QString password = QStringLiteral("dozoruz");
    return password;
}

QString connectString()
{
    return QStringLiteral(";pwd=") + sharedPassword();
}

// The file whatever its letter case on disk; without one, the path under the
// name as given.
QString locate(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    QString exact = dir.filePath(fileName);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return exact;
}

// The file name of a folder kind, or an empty text for any other kind.
QString fileNameOf(int kind, const QString& name)
{
    switch (kind) {
    case 1:
        return QStringLiteral("VrkKoji.lst");
    case 2:
        return name + QStringLiteral(".qe5");
    case 11:
        return QStringLiteral("Tan.jkd");
    case 12:
        return QStringLiteral("Tan.std");
    case 13:
        return QStringLiteral("Tan.ktd");
    case 21:
        return name + QStringLiteral(".fmt");
    default:
        return {};
    }
}

bool isFullPathKind(int kind)
{
    switch (kind) {
    case 101:
    case 102:
    case 111:
    case 112:
    case 113:
    case 121:
        return true;
    default:
        return false;
    }
}

// The file of a kind; nothing for an unknown kind.
std::optional<QString> pathOf(int kind, const QString& folderOrPath, const QString& name)
{
    if (isFullPathKind(kind))
        return folderOrPath;
    const QString fileName = fileNameOf(kind, name);
    if (fileName.isEmpty())
        return std::nullopt;
    return locate(folderOrPath, fileName);
}

using Opener = std::function<db::Result<db::Database>(const QString& path, const QString& connect)>;

int openWith(const Opener& open, int kind, const QString& folderOrPath, const QString& name,
             db::Database& database, QString& description)
{
    description.clear();
    database.close();
    const std::optional<QString> path = pathOf(kind, folderOrPath, name);
    if (!path)
        return -1;
    auto result = open(*path, connectString());
    if (!result) {
        description = result.error().text;
        return result.error().number;
    }
    database = std::move(*result);
    return 0;
}

} // namespace

int OpenDB(int kind, const QString& folderOrPath, const QString& name, db::Database& database,
           QString& description)
{
    return openWith(&db::Database::open, kind, folderOrPath, name, database, description);
}

int OpenUntrustedDB(int kind, const QString& folderOrPath, const QString& name,
                    const db::Reads& reads, db::Database& database, QString& description)
{
    const auto open = [&reads](const QString& path, const QString& connect) {
        return db::Database::openUntrusted(path, connect, reads);
    };
    return openWith(open, kind, folderOrPath, name, database, description);
}

int CompactDB(int kind, const QString& folderOrPath, const QString& name, QString& description)
{
    description.clear();
    QString path;
    if (isFullPathKind(kind)) {
        path = folderOrPath;
    } else {
        const QString fileName = fileNameOf(kind, name);
        if (fileName.isEmpty()) {
            description = QStringLiteral("引数に誤りがあります");
            return -1;
        }
        path = locate(folderOrPath, fileName);
    }
    // Compaction happens in place now; a "Compact.tmp" is only ever a leftover
    // of an interrupted run of an older version.
    const QString leftover = locate(QFileInfo(path).absolutePath(), QStringLiteral("Compact.tmp"));
    if (QFileInfo::exists(leftover))
        QFile::remove(leftover);

    const db::Error error = db::Database::compact(path, connectString());
    description = error.text;
    return error.number;
}

int IsField(db::Database& database, const QString& table, const QString& field)
{
    const auto found = database.hasField(table, field);
    if (!found)
        return found.error().number;
    return *found ? -1 : 0;
}

void SetSharedPassword(const QString& password)
{
    sharedPassword() = password;
}

QString SharedPassword()
{
    return sharedPassword();
}

} // namespace VrkDBIO
