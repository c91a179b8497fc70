/*
 * Exercises CSeqFile as an ordered list of text lines tied to one file on disk. The tests set
 * Filename before Read or Save, edit the list in memory, then compare it through linesOf or
 * compare the raw bytes written. Read returns an error object, while Save returns a number in
 * which 0 means success.
 */
#include "pricelib/core/CSeqFile.h"

#include "TestFolders.h"
#include "platform/text/HistoryList.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

QStringList linesOf(const CSeqFile& file)
{
    QStringList lines;
    // List counts from 1, so the loop has to include GetCount() itself.
    for (qint32 i = 1; i <= file.GetCount(); ++i)
        lines << file.List(i);
    return lines;
}

TEST(CSeqFile, AddInsertsBeforeAnIndexInRangeAndAppendsOtherwise)
{
    struct Case
    {
        qint32 index;
        QStringList expected;
    };
    // The list holds two lines when "x" arrives, so 3 is already out of range and appends just as
    // 0 and -1 do.
    const Case cases[] = {
        {1, {"x", "a", "b"}}, {2, {"a", "x", "b"}},  {0, {"a", "b", "x"}},
        {3, {"a", "b", "x"}}, {-1, {"a", "b", "x"}},
    };
    for (const Case& c : cases) {
        CSeqFile file;
        file.Add("a");
        file.Add("b");
        file.Add("x", c.index);
        EXPECT_EQ(linesOf(file), c.expected) << c.index;
    }

    CSeqFile file;
    file.Add("a");
    file.List(1, "b");
    file.List(2, "ignored");
    EXPECT_EQ(linesOf(file), QStringList{"b"});
    EXPECT_EQ(file.List(0), "");
    EXPECT_EQ(file.List(2), "");
}

TEST(CSeqFile, RoundTripsCodePage932WithCrLf)
{
    TestFolders folders;
    const QString path = folders.writeFile("TaniMei.tb", QByteArray("m3\r\n\x8c\xc2\r\n\r\nkg"));
    CSeqFile file;
    file.Filename(path);
    ASSERT_TRUE(file.Read().ok());
    EXPECT_EQ(linesOf(file), (QStringList{"m3", "個", "", "kg"}));

    // The input had no line break after "kg", but Save ends every line with CR LF, the last one
    // included.
    file.Add("ｍ２", 1);
    EXPECT_EQ(file.Save(), 0);
    EXPECT_EQ(TestFolders::readFile(path),
              QByteArray("\x82\x8d\x82\x51\r\nm3\r\n\x8c\xc2\r\n\r\nkg\r\n"));

    file.Clear();
    EXPECT_EQ(file.Save(), 0);
    EXPECT_EQ(TestFolders::readFile(path), QByteArray());
    // Gives Read something to discard: loading an empty file must leave no lines, not the old
    // list.
    file.Add("stale");
    ASSERT_TRUE(file.Read().ok());
    EXPECT_EQ(file.GetCount(), 0);
}

TEST(CSeqFile, FailuresKeepTheListAndTheFile)
{
    TestFolders folders;
    const QString path = folders.workDir() + "/tekiyo.tb";
    CSeqFile file;
    file.Filename(path);
    file.Add("前の行");
    const SeqFileError missing = file.Read();
    EXPECT_EQ(missing.number, 53);
    EXPECT_FALSE(missing.description.isEmpty());
    EXPECT_EQ(linesOf(file), QStringList{"前の行"});
    EXPECT_EQ(file.Save(), 0); // recreates the file
    EXPECT_TRUE(QFileInfo::exists(path));

    // A character the code page cannot hold is refused, not written as "?".
    file.Add("😀");
    EXPECT_NE(file.Save(), 0);
    EXPECT_EQ(file.GetCount(), 2);
    EXPECT_EQ(TestFolders::readFile(path), QByteArray("\x91\x4f\x82\xcc\x8d\x73\r\n"));

    file.Filename(folders.workDir() + "/no/such/folder/siki.tb");
    file.Clear();
    file.Add("x");
    EXPECT_NE(file.Save(), 0);
}

TEST(CSeqFile, HistoryOfFiftyMostRecentFirstSurvivesASave)
{
    TestFolders folders;
    QStringList history;
    // Sixty pushes with a limit of 50 leave 60 down to 11. Pushing "30" again moves it to the
    // front without adding an entry, so 60 becomes second and 11 stays last.
    for (int i = 1; i <= 60; ++i)
        text::pushHistoryItem(history, QString::number(i), 50);
    text::pushHistoryItem(history, "30", 50);

    CSeqFile file;
    file.Filename(folders.workDir() + "/siki.tb");
    for (const QString& item : text::transferHistory(history, 50))
        file.Add(item);
    ASSERT_EQ(file.Save(), 0);

    CSeqFile read;
    read.Filename(file.Filename());
    ASSERT_TRUE(read.Read().ok());
    ASSERT_EQ(read.GetCount(), 50);
    EXPECT_EQ(read.List(1), "30");
    EXPECT_EQ(read.List(2), "60");
    EXPECT_EQ(read.List(50), "11");
}

} // namespace
