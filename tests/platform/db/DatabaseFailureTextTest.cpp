#include "FaultVfs.h"
#include "OwnerRights.h"
#include "TestFolders.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// A database of many pages, for damage in its middle.
QString makeFile(const QString& path)
{
    auto created = db::Database::create(path, "pw");
    EXPECT_TRUE(created.ok()) << created.error().text.toStdString();
    EXPECT_TRUE(created
                    ->executeScript("CREATE TABLE t (a TEXT);"
                                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                    "FROM n WHERE i < 2000) "
                                    "INSERT INTO t SELECT printf('%040d', i) FROM n;")
                    .ok());
    return QFileInfo(path).canonicalFilePath();
}

void overwrite(const QString& path, qsizetype from, qsizetype to, char with)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    ASSERT_GT(bytes.size(), to);
    for (qsizetype i = from; i < to; ++i)
        bytes[i] = with;
    file.seek(0);
    file.write(bytes);
}

db::Error readAll(db::Database& database)
{
    auto query = database.prepare("SELECT a FROM t");
    if (!query)
        return query.error();
    while (query->next()) {
    }
    return query->error();
}

db::Error openAndRead(const QString& path)
{
    auto opened = db::Database::open(path, ";pwd=pw");
    if (!opened)
        return opened.error();
    return readAll(*opened);
}

// A write whose first write to the disk fails with the code.
db::Error writeFailingWith(const QString& path, int code)
{
    FaultVfs vfs;
    vfs.failAt(FaultVfs::Call::Write, 1, code);
    auto faulty = db::Database::open(path, ";pwd=pw");
    EXPECT_TRUE(faulty.ok());
    const db::Error error = faulty->execute("INSERT INTO t VALUES ('x')");
    faulty->close();
    return error;
}

} // namespace

// A failure that lies with the file says which file and why, in the user's
// words, and keeps the number callers test; none shows the engine's English.
TEST(DatabaseFailureText, SaysWhichFileAndWhy)
{
    TestFolders folders;
    const QString work = QFileInfo(folders.workDir()).canonicalFilePath();
    struct Case
    {
        const char* name;
        std::function<db::Error(const QString& path)> run;
        int number;
        QString text; // %1 the file
    };
    const Case cases[] = {
        {"missing",
         [](const QString& path) {
             QFile::remove(path);
             return db::Database::open(path, ";pwd=pw").error();
         },
         db::FileNotFound, "ファイル '%1' が見つかりません。"},
        {"not a database",
         [](const QString& path) {
             QFile::remove(path);
             QFile file(path);
             EXPECT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray("<html><body>Service unavailable</body></html>").repeated(200));
             file.close();
             return db::Database::open(path, ";pwd=pw").error();
         },
         SQLITE_NOTADB, "ファイル '%1' はデータベースではないか、壊れています。"},
        {"empty",
         [](const QString& path) {
             QFile::resize(path, 0);
             return db::Database::open(path, ";pwd=pw").error();
         },
         SQLITE_NOTADB, "ファイル '%1' はデータベースではないか、壊れています。"},
        {"a folder in its place",
         [](const QString& path) {
             QFile::remove(path);
             QDir().mkpath(path);
             const db::Error error = db::Database::openReadOnly(path, ";pwd=pw").error();
             QDir().rmdir(path);
             return error;
         },
         SQLITE_CANTOPEN, "'%1' はファイルではありません。"},
        {"damaged page, read",
         [](const QString& path) {
             overwrite(path, 5 * 4096, 6 * 4096, char(0x5A));
             return openAndRead(path);
         },
         SQLITE_CORRUPT, "データベース '%1' が壊れています。"},
        {"damaged page, from outside",
         [](const QString& path) {
             overwrite(path, 5 * 4096, 6 * 4096, char(0x5A));
             return db::Database::openUntrusted(path, ";pwd=pw", {}).error();
         },
         SQLITE_CORRUPT, "データベース '%1' が壊れています。"},
        {"wrong password",
         [](const QString& path) { return db::Database::open(path, ";pwd=other").error(); },
         db::InvalidPassword, "データベース '%1' はパスワードが違うため開けません。"},
        {"write through a reader",
         [](const QString& path) {
             auto reader = db::Database::openReadOnly(path, ";pwd=pw");
             EXPECT_TRUE(reader.ok());
             return reader->execute("INSERT INTO t VALUES ('x')");
         },
         SQLITE_READONLY, "データベース '%1' は読み込み専用で開かれています。"},
        {"full disk", [](const QString& path) { return writeFailingWith(path, SQLITE_FULL); },
         db::DiskFull, "ディスクの空き容量が不足しています。"},
        {"device error",
         [](const QString& path) { return writeFailingWith(path, SQLITE_IOERR_WRITE); },
         SQLITE_IOERR, "データベース '%1' の読み書き中にデバイス I/O エラーが発生しました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = makeFile(work + "/Tan.jkd");
        const db::Error error = c.run(path);
        EXPECT_EQ(error.number, c.number);
        // A full disk is the disk's, not the file's: its text names no file.
        EXPECT_EQ(error.text, c.text.contains(u"%1") ? c.text.arg(path) : c.text);
        QFile::remove(path);
        QFile::remove(path + "-journal");
    }
}

// Rights are told apart from damage: a file that cannot be read, one that
// cannot be written and a folder that takes no journal each say so.
TEST(DatabaseFailureText, SaysWhichRightIsMissing)
{
    const OwnerRights rights;
    if (!rights.holds())
        GTEST_SKIP() << "this superuser keeps every right";
    TestFolders folders;
    const QString work = QFileInfo(folders.workDir()).canonicalFilePath();
    QDir().mkpath(work + "/locked");
    const QString path = makeFile(work + "/locked/Tan.std");

    QFile::setPermissions(path, QFileDevice::WriteOwner);
    db::Error error = db::Database::open(path, ";pwd=pw").error();
    EXPECT_EQ(error.text, QStringLiteral("ファイル '%1' を読み込む権限がありません。").arg(path));

    QFile::setPermissions(path, QFileDevice::ReadOwner);
    {
        auto opened = db::Database::open(path, ";pwd=pw");
        ASSERT_TRUE(opened.ok()) << opened.error().text.toStdString();
        error = opened->execute("INSERT INTO t VALUES ('x')");
    }
    EXPECT_EQ(error.number, SQLITE_READONLY);
    EXPECT_EQ(error.text, QStringLiteral("ファイル '%1' に書き込む権限がありません。").arg(path));

    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::setPermissions(work + "/locked", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        auto opened = db::Database::open(path, ";pwd=pw");
        ASSERT_TRUE(opened.ok()) << opened.error().text.toStdString();
        error = opened->execute("INSERT INTO t VALUES ('x')");
    }
    QFile::setPermissions(work + "/locked",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(error.text,
              QStringLiteral("フォルダ '%1' に書き込む権限がありません。").arg(work + "/locked"));
}

// A file in a folder the user may not enter, or may not list (where it may
// stand under another letter case), is no missing file: the folder and the
// right are named. So is a folder that takes no new file.
TEST(DatabaseFailureText, NamesTheFolderThatKeepsAFileOutOfReach)
{
    const OwnerRights rights;
    if (!rights.holds())
        GTEST_SKIP() << "this superuser keeps every right";
    TestFolders folders;
    const QString work = QFileInfo(folders.workDir()).canonicalFilePath();
    QDir().mkpath(work + "/jobs/inner");
    const QString path = makeFile(work + "/jobs/inner/Tan.std");
    const QString jobs = work + "/jobs";
    const QString inner = jobs + "/inner";
    const auto set = [](const QString& folder, QFileDevice::Permissions permissions) {
        ASSERT_TRUE(QFile::setPermissions(folder, permissions));
    };
    const QFileDevice::Permissions all =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

    set(jobs, {});
    db::Error error = db::Database::open(path, ";pwd=pw").error();
    EXPECT_EQ(error.number, SQLITE_CANTOPEN);
    EXPECT_EQ(error.text, QStringLiteral("フォルダ '%1' を開く権限がありません。").arg(jobs));
    error = db::Database::create(inner + "/new.std", "pw").error();
    EXPECT_EQ(error.text, QStringLiteral("フォルダ '%1' を開く権限がありません。").arg(jobs));
    set(jobs, all);

    set(inner, QFileDevice::ExeOwner | QFileDevice::WriteOwner);
    error = db::Database::open(inner + "/tan.std", ";pwd=pw").error();
    EXPECT_EQ(error.text, QStringLiteral("フォルダ '%1' を読み込む権限がありません。").arg(inner));
    EXPECT_TRUE(db::Database::open(path, ";pwd=pw").ok()) << "the name as it stands is found";

    set(inner, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    error = db::Database::create(inner + "/new.std", "pw").error();
    EXPECT_EQ(error.number, SQLITE_CANTOPEN);
    EXPECT_EQ(error.text, QStringLiteral("フォルダ '%1' に書き込む権限がありません。").arg(inner));
    set(inner, all);

    error = db::Database::open(inner + "/none.std", ";pwd=pw").error();
    EXPECT_EQ(error.number, db::FileNotFound);
    EXPECT_EQ(error.text,
              QStringLiteral("ファイル '%1' が見つかりません。").arg(inner + "/none.std"));
}

// A file another program keeps locked is named as in use however it is
// opened. Opening it again and again, as a command that reads a unit-price,
// format or search file several times does, waits out one busy timeout,
// not one for each opening; once the lock is gone it opens as ever.
TEST(DatabaseFailureText, AFileLockedElsewhereIsWaitedForOnce)
{
    TestFolders folders;
    const QString path = makeFile(QFileInfo(folders.workDir()).canonicalFilePath() + "/Tan.std");
    auto holder = db::Database::open(path, ";pwd=pw");
    ASSERT_TRUE(holder.ok());
    ASSERT_TRUE(holder->executeScript("BEGIN EXCLUSIVE").ok());

    FaultVfs vfs;
    vfs.skipSleeps();
    const std::function<db::Error()> openings[] = {
        [&] { return db::Database::open(path, ";pwd=pw").error(); },
        [&] { return db::Database::openReadOnly(path, ";pwd=pw").error(); },
        [&] { return db::Database::openUntrusted(path, ";pwd=pw", {}).error(); },
        [&] { return db::Database::copy(path, path + ".copy", ";pwd=pw"); },
    };
    for (int round = 0; round < 2; ++round) {
        for (const auto& open : openings) {
            const db::Error error = open();
            EXPECT_EQ(error.number, SQLITE_BUSY);
            EXPECT_EQ(error.text, QStringLiteral("データベース '%1' は他で使用中です。").arg(path));
        }
    }
    // The busy timeout is five seconds: every opening after the first waited
    // no more than a moment.
    EXPECT_GE(vfs.sleptMilliseconds(), 5000);
    EXPECT_LT(vfs.sleptMilliseconds(), 2 * 5000);

    ASSERT_TRUE(holder->executeScript("ROLLBACK").ok());
    for (const auto& open : openings)
        EXPECT_TRUE(open().ok());
}
