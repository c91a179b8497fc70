#include "platform/io/FileWrite.h"

#include "FailingDisk.h"
#include "TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Set in a child process: its next rename is where it is killed.
std::atomic<bool> killAtRename = false;

// Runs the work in a child process and reaps it; true when it was killed.
template <typename Work> bool killedChild(Work work, int delayMicroseconds = -1)
{
    const pid_t child = ::fork();
    if (child == 0) {
        work();
        ::_exit(0);
    }
    if (child < 0)
        return false;
    if (delayMicroseconds >= 0) {
        ::usleep(useconds_t(delayMicroseconds));
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace

// Every rename of this test program, the file writer's included, comes here.
extern "C" int rename(const char* from, const char* to) noexcept
{
    if (killAtRename)
        ::raise(SIGKILL);
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

TEST(FileWrite, ReplacesTheFileWhole)
{
    TestFolders folders;
    const QString path = folders.writeFile("a.tb", "old");
    const QByteArray big(300'000, 'x');
    ASSERT_TRUE(io::replaceFile(path, big).ok());
    EXPECT_EQ(TestFolders::readFile(path), big);
    ASSERT_TRUE(io::replaceFile(path, "").ok());
    EXPECT_TRUE(TestFolders::readFile(path).isEmpty());
    EXPECT_EQ(filesIn(folders.workDir()), QStringList{"a.tb"});
}

TEST(FileWrite, FailingDiskKeepsTheOldFileAndNamesTheCause)
{
    const struct
    {
        int errorCode;
        qint64 bytesAllowed;
        FailingDisk::Call call;
        int number;
    } cases[] = {
        {ENOSPC, 0, FailingDisk::Call::Write, 61},
        {ENOSPC, 5, FailingDisk::Call::Write, 61},      // cut in the middle
        {ENOSPC, 70'000, FailingDisk::Call::Write, 61}, // past Qt's buffer
        {EDQUOT, 5, FailingDisk::Call::Write, 61},
        {EIO, 5, FailingDisk::Call::Write, 57},
        {EFBIG, 0, FailingDisk::Call::Write, 57},
        {ENOSPC, 0, FailingDisk::Call::Sync, 61},
        {EIO, 0, FailingDisk::Call::Sync, 57},
    };
    const QByteArray old = "old contents\r\n";
    const QByteArray wanted(100'000, 'n');
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "errno " << c.errorCode << " after " << c.bytesAllowed
                                        << (c.call == FailingDisk::Call::Sync ? " at sync" : ""));
        TestFolders folders;
        const QString path = folders.writeFile("Password.tb", old);
        io::WriteResult result;
        {
            const FailingDisk disk(folders.workDir(), c.errorCode, c.bytesAllowed, c.call);
            result = io::replaceFile(path, wanted);
            EXPECT_GT(disk.failures(), 0);
        }
        EXPECT_EQ(result.errorNumber, c.number);
        EXPECT_FALSE(result.detail.isEmpty());
        EXPECT_EQ(TestFolders::readFile(path), old);
        EXPECT_EQ(filesIn(folders.workDir()), QStringList{"Password.tb"});
    }
}

TEST(FileWrite, NewFileOnAFullDiskIsNotLeftBehind)
{
    TestFolders folders;
    const QString path = folders.workDir() + "/new.tb";
    const FailingDisk disk(folders.workDir(), ENOSPC, 3);
    EXPECT_EQ(io::replaceFile(path, "0123456789").errorNumber, 61);
    EXPECT_TRUE(filesIn(folders.workDir()).isEmpty());
}

TEST(FileWrite, MissingFolderAndRefusedFolderAreTold)
{
    TestFolders folders;
    EXPECT_EQ(io::replaceFile(folders.workDir() + "/none/a.tb", "x").errorNumber, 76);
    // A folder where the file should be cannot be replaced.
    ASSERT_TRUE(QDir(folders.workDir()).mkdir("taken"));
    EXPECT_EQ(io::replaceFile(folders.workDir() + "/taken", "x").errorNumber, 75);
    EXPECT_TRUE(QFileInfo(folders.workDir() + "/taken").isDir());
}

TEST(FileWrite, PiecesReplaceTheFileOnlyAtCommit)
{
    TestFolders folders;
    const QString path = folders.writeFile("keihi.inf", "old");
    QByteArray wanted;
    {
        io::FileWrite file(path);
        ASSERT_TRUE(file.open().ok());
        for (int i = 0; i < 50; ++i) {
            const QByteArray piece(7'000 + i, char('a' + i % 26));
            ASSERT_TRUE(file.write(piece).ok());
            wanted += piece;
        }
        // Written to the device too, as a PDF writer does.
        ASSERT_NE(file.device(), nullptr);
        EXPECT_EQ(file.device()->write("tail"), 4);
        wanted += "tail";
        EXPECT_EQ(TestFolders::readFile(path), "old");
        ASSERT_TRUE(file.commit().ok());
    }
    EXPECT_EQ(TestFolders::readFile(path), wanted);
    EXPECT_EQ(filesIn(folders.workDir()), QStringList{"keihi.inf"});
}

TEST(FileWrite, UncommittedOrCancelledWriteLeavesTheOldFile)
{
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "dropped");
        TestFolders folders;
        const QString path = folders.writeFile("a.pdf", "old");
        {
            io::FileWrite file(path);
            ASSERT_TRUE(file.open().ok());
            ASSERT_TRUE(file.write(QByteArray(20'000, 'x')).ok());
            if (cancel) {
                file.cancel();
                EXPECT_FALSE(file.commit().ok());
            }
        }
        EXPECT_EQ(TestFolders::readFile(path), "old");
        EXPECT_EQ(filesIn(folders.workDir()), QStringList{"a.pdf"});
    }
}

TEST(FileWrite, FirstFailureOfAPieceIsKeptToTheCommit)
{
    // Through write() and through the device, whose writer does not look at
    // what each write returns.
    for (const bool viaDevice : {false, true}) {
        SCOPED_TRACE(viaDevice ? "device" : "write");
        TestFolders folders;
        const QString path = folders.writeFile("tankakanri.inf", "old contents");
        io::FileWrite file(path);
        ASSERT_TRUE(file.open().ok());
        {
            const FailingDisk disk(folders.workDir(), ENOSPC, 10'000);
            for (int i = 0; i < 5; ++i) {
                const QByteArray piece(4'000, 'p');
                if (viaDevice)
                    (void)file.device()->write(piece);
                else
                    (void)file.write(piece);
            }
            EXPECT_GT(disk.failures(), 0);
        }
        // The disk has room again, but the file is cut: it must not go in.
        EXPECT_EQ(file.write("more").errorNumber, 61);
        const io::WriteResult result = file.commit();
        EXPECT_EQ(result.errorNumber, 61);
        EXPECT_EQ(result.message(), "ディスクの空き容量が不足しています。");
        EXPECT_EQ(TestFolders::readFile(path), "old contents");
        EXPECT_EQ(filesIn(folders.workDir()), QStringList{"tankakanri.inf"});
    }
}

// A writer killed with its new file complete and named, the moment before
// it renames it over the old one, leaves the old file and the new one
// hidden beside it under the pattern of the folder's leftovers: the next
// write into the folder removes it, and a user's file of a like name stays.
TEST(FileWrite, AWriterKilledBeforeItsRenameLeavesWhatTheNextWriteRemoves)
{
    TestFolders folders;
    const QString path = folders.writeFile("Vrk.ini", "old");
    folders.writeFile("Vrk.ini.a1B2c3", "the user's");
    ASSERT_TRUE(killedChild([&] {
        killAtRename = true;
        (void)io::replaceFile(path, "new");
    }));
    EXPECT_EQ(TestFolders::readFile(path), "old");
    QStringList left = filesIn(folders.workDir());
    left.removeOne("Vrk.ini");
    left.removeOne("Vrk.ini.a1B2c3");
    ASSERT_EQ(left.size(), 1) << left.join(' ').toStdString();
    EXPECT_TRUE(QRegularExpression(R"(^\.Vrk\.ini\.[0-9a-f]{8}\.tmp$)").match(left[0]).hasMatch())
        << left[0].toStdString();
    EXPECT_EQ(TestFolders::readFile(folders.workDir() + '/' + left[0]), "new");

    ASSERT_TRUE(io::replaceFile(folders.workDir() + "/Fmt.ini", "[x]").ok());
    EXPECT_EQ(filesIn(folders.workDir()), (QStringList{"Fmt.ini", "Vrk.ini", "Vrk.ini.a1B2c3"}));
}

// Killed at any moment of a run of writes, small and larger, a writer
// leaves the file whole, old or new, and nothing beside it but hidden
// leftovers of the pattern, which the next write into the folder removes.
TEST(FileWrite, AWriterKilledAtAnyMomentLeavesTheFileWholeAndNothingForGood)
{
    TestFolders folders;
    const QByteArray small(100, 's');
    const QByteArray larger(4096, 'l');
    const QString path = folders.writeFile("keihi.inf", small);
    static const QRegularExpression leftover(R"(^\.keihi\.inf\.[0-9a-f]{8}\.tmp$)");
    QRandomGenerator random(80);
    int killed = 0;
    for (int round = 0; round < 150; ++round) {
        killed += killedChild(
            [&] {
                for (int i = 0;; ++i)
                    (void)io::replaceFile(path, i % 2 ? larger : small);
            },
            random.bounded(3000));
        const QByteArray now = TestFolders::readFile(path);
        EXPECT_TRUE(now == small || now == larger) << "cut to " << now.size() << " bytes";
        for (const QString& name : filesIn(folders.workDir())) {
            EXPECT_TRUE(name == "keihi.inf" || leftover.match(name).hasMatch())
                << name.toStdString() << " left after round " << round;
        }
    }
    EXPECT_GE(killed, 100);
    ASSERT_TRUE(io::replaceFile(path, small).ok());
    EXPECT_EQ(filesIn(folders.workDir()), QStringList{"keihi.inf"});
}

// A link where the file should be is followed by the programs' writes, so a
// file the user keeps elsewhere is saved where it is; a write told to
// replace links puts the file in the link's place and never writes through
// it, whether the link names a file or nothing.
TEST(FileWrite, ALinkIsFollowedOrReplacedAsTheWriterAsks)
{
    TestFolders folders;
    const QString work = folders.workDir();
    const QString mine = folders.writeFile("elsewhere/mine.pdf", "the user's");
    const QString missing = work + "/elsewhere/none.pdf";
    ASSERT_TRUE(QDir().mkpath(work + "/folder"));
    const QString link = work + "/folder/Vrk5.pdf";

    ASSERT_TRUE(QFile::link(mine, link));
    ASSERT_TRUE(io::replaceFile(link, "followed").ok());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(TestFolders::readFile(mine), "followed");

    for (const QString& named : {mine, missing}) {
        SCOPED_TRACE(named.toStdString());
        const QByteArray before = TestFolders::readFile(mine);
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(named, link));
        ASSERT_TRUE(io::replaceFile(link, "replaced", io::Link::Replace).ok());
        EXPECT_FALSE(QFileInfo(link).isSymLink());
        EXPECT_EQ(TestFolders::readFile(link), "replaced");
        EXPECT_EQ(TestFolders::readFile(mine), before);
        EXPECT_FALSE(QFileInfo::exists(missing));
        EXPECT_EQ(filesIn(work + "/folder"), QStringList{"Vrk5.pdf"});
    }
}

// The new file keeps what the old one allowed.
TEST(FileWrite, TheReplacedFileKeepsItsPermissions)
{
    TestFolders folders;
    const QString path = folders.writeFile("Password.tb", "old");
    const QFileDevice::Permissions kept = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadUser | QFileDevice::WriteUser |
                                          QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, kept));
    ASSERT_TRUE(io::replaceFile(path, "new").ok());
    EXPECT_EQ(QFile::permissions(path), kept);
}
