#include "platform/io/FileWrite.h"

#include "FailingDisk.h"
#include "TestFolders.h"

#include <QDir>
#include <QIODevice>

#include <cerrno>
#include <gtest/gtest.h>

namespace {

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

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
