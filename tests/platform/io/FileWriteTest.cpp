#include "platform/io/FileWrite.h"

#include "FailingDisk.h"
#include "TestFolders.h"

#include <QDir>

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
