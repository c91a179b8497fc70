#include "base/core/VrkDBIO.h"

#include "platform/db/Database.h"
#include "platform/io/TemporaryBeside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace VrkDBIO {

namespace {

QString& sharedPassword()
{
    static QString password = QStringLiteral("dozoruz");
    return password;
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

// Opens the file of a kind with open(path); 0, -1 for an unknown kind, or
// the error number with its text in the description.
template <typename Open>
int openWith(int kind, const QString& folderOrPath, const QString& name, db::Database& database,
             QString& description, Open open)
{
    description.clear();
    database.close();
    const std::optional<QString> path = pathOf(kind, folderOrPath, name);
    if (!path)
        return -1;
    db::Result<db::Database> result = open(*path);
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
    return openWith(kind, folderOrPath, name, database, description,
                    [](const QString& path) { return db::Database::open(path, SharedConnect()); });
}

int OpenUntrustedDB(int kind, const QString& folderOrPath, const QString& name,
                    const db::Reads& reads, db::Database& database, QString& description)
{
    return openWith(kind, folderOrPath, name, database, description, [&reads](const QString& path) {
        return db::Database::openUntrusted(path, SharedConnect(), reads);
    });
}

QString JobOpenFailure(const QString& description)
{
    const QString failure = QStringLiteral("工事データファイルが開けません");
    return description.isEmpty() ? failure : failure + u'\n' + description;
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
    const QString folder = QFileInfo(path).absolutePath();
    const QString leftover = locate(folder, QStringLiteral("Compact.tmp"));
    if (QFileInfo::exists(leftover))
        QFile::remove(leftover);
    // A save ends with the compaction: what killed writers left in the
    // folder goes with it.
    io::removeLeftovers(folder);

    const db::Error error = db::Database::compact(path, SharedConnect());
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

QString SharedConnect()
{
    return QStringLiteral(";pwd=") + sharedPassword();
}

} // namespace VrkDBIO
