#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <filesystem>
#include <system_error>

// vrkdbtool <output file> <password> <sql script>...
//
// A password of "--no-password" makes a file that opens without one.
//
// Makes a password-protected SQLite file from UTF-8 scripts. The file is built
// beside the output under a temporary name and renamed over it only when every
// script ran, so a failed build leaves neither a half-made database nor a
// changed old one behind.
namespace {

void report(const QString& text)
{
    std::fprintf(stderr, "vrkdbtool: %s\n", text.toLocal8Bit().constData());
}

void removeBuildFiles(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QLatin1String("-journal"));
}

bool readScript(const QString& path, QString& sql)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    sql = QString::fromUtf8(file.readAll());
    return true;
}

int build(const QString& output, const QString& password, const QStringList& scripts)
{
    const QFileInfo target(output);
    if (!QDir().mkpath(target.absolutePath())) {
        report(QStringLiteral("cannot make the folder %1").arg(target.absolutePath()));
        return 1;
    }
    const QString temporary = target.absoluteFilePath() + QLatin1String(".building");
    removeBuildFiles(temporary);

    bool ok = true;
    {
        auto database = db::Database::create(temporary, password);
        if (!database) {
            report(QStringLiteral("%1: %2").arg(output, database.error().text));
            removeBuildFiles(temporary);
            return 1;
        }
        auto transaction = database->transaction();
        if (!transaction) {
            report(transaction.error().text);
            ok = false;
        }
        for (const QString& script : scripts) {
            if (!ok)
                break;
            QString sql;
            if (!readScript(script, sql)) {
                ok = false;
                break;
            }
            const db::Error error = database->executeScript(sql);
            if (!error.ok()) {
                report(QStringLiteral("%1: %2").arg(script, error.text));
                ok = false;
            }
        }
        if (ok) {
            const db::Error error = transaction->commit();
            if (!error.ok()) {
                report(error.text);
                ok = false;
            }
        }
    }
    if (!ok) {
        removeBuildFiles(temporary);
        return 1;
    }

    std::error_code error;
    std::filesystem::rename(std::filesystem::path(temporary.toStdString()),
                            std::filesystem::path(target.absoluteFilePath().toStdString()), error);
    if (error) {
        report(QStringLiteral("%1: %2").arg(output, QString::fromStdString(error.message())));
        removeBuildFiles(temporary);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: vrkdbtool <output file> <password> <sql script>...\n");
        return 2;
    }
    QStringList scripts;
    for (int i = 3; i < argc; ++i)
        scripts << QString::fromLocal8Bit(argv[i]);
    QString password = QString::fromLocal8Bit(argv[2]);
    if (password == QLatin1String("--no-password"))
        password.clear();
    return build(QString::fromLocal8Bit(argv[1]), password, scripts);
}
