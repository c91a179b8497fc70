#include "FaultVfs.h"
#include "TestFolders.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiHyoStore.h"
#include "design/core/VrkSekkeiCom.h"
#include "job/core/CVrkKojiTitle.h"
#include "overhead/core/CVrkKeihi.h"
#include "tests/job/core/JobFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace {

// Every reader and writer of a job database, each as a fresh object on the
// job: its result and the message it left.
struct Opener
{
    const char* name;
    std::function<int(const QString& folder, const QString& job, QString& message)> run;
};

const Opener kOpeners[] = {
    {"ReadTitle",
     [](const QString& folder, const QString& job, QString& message) {
         CVrkKojiTitle title;
         title.KojiFol = folder;
         title.KojiHozonmei = job;
         const int status = title.ReadTitle();
         message = title.msg;
         return status;
     }},
    {"SetUsedFlagTitle",
     [](const QString& folder, const QString& job, QString& message) {
         CVrkKojiTitle title;
         title.KojiFol = folder;
         title.KojiHozonmei = job;
         const int status = title.SetUsedFlagTitle(0);
         message = title.msg;
         return status;
     }},
    {"ReadSekkei",
     [](const QString& folder, const QString& job, QString& message) {
         CVrkSekkei document;
         document.setKojiFol(folder);
         document.setKojiHozonmei(job);
         const int status = document.ReadSekkei();
         message = document.Func_errmsg();
         return status;
     }},
    {"WriteSekkei",
     [](const QString& folder, const QString& job, QString& message) {
         CVrkSekkei document;
         document.setKojiFol(folder);
         document.setKojiHozonmei(job);
         const int status = document.WriteSekkei();
         message = document.Func_errmsg();
         return status;
     }},
    {"ReadKeihi",
     [](const QString& folder, const QString& job, QString& message) {
         CVrkKeihi keihi;
         keihi.KojiFol = folder;
         keihi.KojiHozonmei = job;
         const int status = keihi.ReadKeihi();
         message = keihi.msg;
         return status;
     }},
    {"WriteKeihi",
     [](const QString& folder, const QString& job, QString& message) {
         CVrkKeihi keihi;
         keihi.KojiFol = folder;
         keihi.KojiHozonmei = job;
         const int status = keihi.WriteKeihi();
         message = keihi.msg;
         return status;
     }},
    {"ReadSekkeiHeader",
     [](const QString& folder, const QString& job, QString& message) {
         qint32 taisyo = 0;
         qint32 kubun = 0;
         return VrkSekkeiCom::ReadSekkeiHeader(folder, job, taisyo, kubun, message);
     }},
    {"WriteKoseiData",
     [](const QString& folder, const QString& job, QString& message) {
         SekkeiHyoStore store(folder, job);
         return store.WriteKoseiData({}, message) ? 0 : -2;
     }},
};

class JobFileFailureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = QFileInfo(folders.workDir()).canonicalFilePath();
        ASSERT_EQ(jobfixture::makeJob(folder, QStringLiteral("job")), QString());
        path = folder + QStringLiteral("/job.qe5");
    }

    // Every opener fails with -2 and says which file cannot be opened and why.
    void expectEveryOpenerSays(const QString& why)
    {
        for (const Opener& opener : kOpeners) {
            SCOPED_TRACE(opener.name);
            QString message;
            EXPECT_EQ(opener.run(folder, QStringLiteral("job"), message), -2);
            EXPECT_EQ(message, QStringLiteral("工事データファイルが開けません\n") + why.arg(path));
        }
    }

    TestFolders folders;
    QString folder;
    QString path;
};

} // namespace

// A missing job, one overwritten with bytes that are no database, an empty
// one, a folder in its place and one the user may not read each name the
// file and the reason, on every path to the job database.
TEST_F(JobFileFailureTest, AFileThatCannotBeOpenedIsNamedWithItsReason)
{
    ASSERT_TRUE(QFile::remove(path));
    expectEveryOpenerSays(QStringLiteral("ファイル '%1' が見つかりません。"));

    {
        QFile garbage(path);
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray("\x89garbage, no database\r\n").repeated(400));
    }
    expectEveryOpenerSays(QStringLiteral("ファイル '%1' はデータベースではないか、壊れています。"));

    // An empty file, which SQLite would take for an empty database, and a
    // folder standing in the job's place.
    ASSERT_TRUE(QFile::resize(path, 0));
    expectEveryOpenerSays(QStringLiteral("ファイル '%1' はデータベースではないか、壊れています。"));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    expectEveryOpenerSays(QStringLiteral("'%1' はファイルではありません。"));
    ASSERT_TRUE(QDir().rmdir(path));

    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every file";
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_EQ(jobfixture::makeJob(folder, QStringLiteral("job")), QString());
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    expectEveryOpenerSays(QStringLiteral("ファイル '%1' を読み込む権限がありません。"));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

// A job another program keeps locked is named as in use. A command that
// opens it again and again makes the user wait out one busy timeout, not one
// for each opening; once the lock is gone the job opens as ever.
TEST_F(JobFileFailureTest, AJobLockedElsewhereIsWaitedForOnce)
{
    auto holder = db::Database::open(path, QStringLiteral(";pwd=dozoruz"));
    ASSERT_TRUE(holder.ok());
    ASSERT_TRUE(holder->executeScript(QStringLiteral("BEGIN EXCLUSIVE")).ok());

    FaultVfs vfs;
    vfs.skipSleeps();
    expectEveryOpenerSays(QStringLiteral("データベース '%1' は他で使用中です。"));
    // The busy timeout is five seconds: every opening after the first waited
    // no more than a moment.
    EXPECT_GE(vfs.sleptMilliseconds(), 5000);
    EXPECT_LT(vfs.sleptMilliseconds(), 2 * 5000);

    ASSERT_TRUE(holder->executeScript(QStringLiteral("ROLLBACK")).ok());
    CVrkKeihi keihi;
    keihi.KojiFol = folder;
    keihi.KojiHozonmei = QStringLiteral("job");
    EXPECT_EQ(keihi.WriteKeihi(), 0) << keihi.msg.toStdString();
}
