#include "platform/text/TextFile.h"

#include "FailingDisk.h"
#include "TestFolders.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <gtest/gtest.h>

namespace {

// 工事 and ｱ in code page 932.
const QByteArray kKoji("\x8d\x48\x8e\x96");
const QByteArray kHalfA("\xb1");

} // namespace

TEST(TextFile, LinesEndAtCrLfLoneLfOrLoneCrAndTheLastNeedsNoEnd)
{
    const struct
    {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"x\r\n", {"x"}},
        {"", {}},
        {"\r\n", {""}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {kKoji + "\r\n" + kHalfA, {"工事", "ｱ"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::decodeLines(c.bytes), c.lines) << c.bytes.toStdString();
}

TEST(TextFile, AMemosLinesEndAtAnyBreakAndEveryBreakCounts)
{
    const struct
    {
        QString text;
        QStringList lines;
    } cases[] = {
        {"一行目\r\n二行目", {"一行目", "二行目"}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"x\r\n", {"x", ""}},
        {"", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::splitLines(c.text), c.lines) << c.text.toStdString();
}

TEST(TextFile, WritesCodePageBytesWithCrLfAndReadsThemBack)
{
    TestFolders folders;
    const QString path = folders.workDir() + "/Tanto.tb";
    const QStringList lines{"工事", "", "ｱ", " padded "};

    ASSERT_TRUE(text::writeLines(path, lines).ok());
    EXPECT_EQ(TestFolders::readFile(path), kKoji + "\r\n\r\n" + kHalfA + "\r\n padded \r\n");

    const text::LinesResult read = text::readLines(path);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.lines, lines);

    ASSERT_TRUE(text::writeLines(path, {}).ok());
    EXPECT_TRUE(TestFolders::readFile(path).isEmpty());
    const text::LinesResult empty = text::readLines(path);
    EXPECT_TRUE(empty.ok());
    EXPECT_TRUE(empty.lines.isEmpty());
}

TEST(TextFile, MissingFileIsReportedApartFromFailure)
{
    TestFolders folders;
    const text::LinesResult missing = text::readLines(folders.workDir() + "/none.tb");
    EXPECT_TRUE(missing.notFound());
    EXPECT_EQ(missing.errorNumber, 53);
    EXPECT_FALSE(missing.error.isEmpty());

    const text::LinesResult noFolder = text::readLines(folders.workDir() + "/no/none.tb");
    EXPECT_TRUE(noFolder.notFound());
    EXPECT_EQ(noFolder.errorNumber, 76);

    // A folder exists but cannot be read as a file: a failure, not an absence.
    const text::LinesResult folder = text::readLines(folders.workDir());
    EXPECT_FALSE(folder.ok());
    EXPECT_FALSE(folder.notFound());
    EXPECT_NE(folder.errorNumber, 0);
}

TEST(TextFile, TextTheCodePageCannotHoldIsRefusedAndTheOldFileKept)
{
    TestFolders folders;
    const QString path = folders.writeFile("Tekiyo.tb", "old\r\n");
    const QString outside = QString::fromUtf8("\xF0\xA0\xAE\xB7"); // 𠮷

    const text::FileResult r = text::writeLines(path, {"a", "b" + outside + "c"});
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains(outside)) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains("2行目")) << r.error.toStdString();
    EXPECT_EQ(TestFolders::readFile(path), "old\r\n");

    // A line break inside an item would come back as two items.
    EXPECT_FALSE(text::writeLines(path, {"a\r\nb"}).ok());
    EXPECT_EQ(TestFolders::readFile(path), "old\r\n");
}

TEST(TextFile, FailedReplaceLeavesEverythingAsItWas)
{
    TestFolders folders;
    // The tests run as root, so rights cannot make a write fail: a regular
    // file in place of the parent folder can, and so can a folder in place of
    // the target, which the final rename cannot replace.
    const QString notAFolder = folders.writeFile("plain", "keep");
    const text::FileResult underFile = text::writeLines(notAFolder + "/Tanto.tb", {"x"});
    EXPECT_FALSE(underFile.ok());
    EXPECT_FALSE(underFile.error.isEmpty());
    EXPECT_EQ(TestFolders::readFile(notAFolder), "keep");

    const QString target = folders.workDir() + "/busy";
    const QString inside = folders.writeFile("busy/inner.txt", "inner");
    const text::FileResult overFolder = text::writeLines(target, {"x"});
    EXPECT_FALSE(overFolder.ok());
    EXPECT_EQ(TestFolders::readFile(inside), "inner");
    // No temporary file is left beside the target.
    const QStringList left =
        QDir(folders.workDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, QStringList({"busy", "plain"}));
}

TEST(TextFile, FullOrFailingDiskIsReportedAndTheOldFileKept)
{
    const struct
    {
        int errorCode;
        FailingDisk::Call call;
        int number;
        const char* error;
    } cases[] = {
        {ENOSPC, FailingDisk::Call::Write, 61, "ディスクの空き容量が不足しています。"},
        {EIO, FailingDisk::Call::Write, 57, "デバイス I/O エラーです。"},
        {ENOSPC, FailingDisk::Call::Sync, 61, "ディスクの空き容量が不足しています。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        TestFolders folders;
        const QString path = folders.writeFile("Tekiyo.tb", "old\r\n");
        const FailingDisk disk(folders.workDir(), c.errorCode, 4, c.call);
        const text::FileResult r = text::writeLines(path, {"first", "second", "third"});
        EXPECT_EQ(r.status, text::FileStatus::Failed);
        EXPECT_EQ(r.errorNumber, c.number);
        EXPECT_EQ(r.error, QString::fromUtf8(c.error));
        EXPECT_EQ(TestFolders::readFile(path), "old\r\n");
    }
}

TEST(TextFile, FixedByteFieldsAreDecodedSliceBySlice)
{
    // ｺｰﾄﾞ001 (7 bytes), 工事名称 (8 bytes), two blanks.
    const QByteArray record = QByteArray("\xba\xb0\xc4\xde") + "001" +
                              QByteArray("\x8d\x48\x8e\x96\x96\xbc\x8f\xcc") + "  ";
    EXPECT_EQ(text::cutFields(record, {7, 8, 2}), QStringList({"ｺｰﾄﾞ001", "工事名称", "  "}));
    // A boundary inside 工 (0x8D 0x48): the lead byte alone is dropped and the
    // trail byte alone reads as "H"; neither field borrows from the other.
    EXPECT_EQ(text::cutFields(record, {8, 7}), QStringList({"ｺｰﾄﾞ001", "H事名称"}));
    EXPECT_EQ(text::cutField(record, 15, 10), "  ");
    EXPECT_EQ(text::cutField(record, 40, 2), "");
}
