/*
 * Exercises start-up work: turning folder names waiting in TanFol.add into rows of the table in
 * TanFol.inf, finding a free title for each, and setting the global paths. Registration reads one
 * folder per line, appends a row for each new one, writes the table and then deletes the list;
 * when it is refused, it returns a non-zero status and both files stay as they were. ProgramState
 * must exist before the paths in VrkDec are used, since it sets them. ScriptedMessages counts what
 * would have been shown, so a count of 0 means the run was silent.
 */
#include "job/core/VrkMain.h"

#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "base/core/CFolTbl.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"
#include "job/core/VrkTblFileIO.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

CFolTbl titled(const QStringList& titles)
{
    CFolTbl table;
    qint32 n = 0;
    for (const QString& title : titles) {
        CFolTblRec rec;
        rec.no = rec.dispno = ++n;
        rec.Title = title;
        table.gyo << rec;
    }
    return table;
}

// Built anew at each call, as gCliPath changes with the ProgramState in force.
QString addFile()
{
    return VrkDec::gCliPath + QStringLiteral("/TanFol.add");
}

} // namespace

TEST(VrkMain, UniqueTitleFollowsTheLargestNumber)
{
    struct Case
    {
        QStringList titles;
        QString text;
        QString expected;
    };
    // A title counts when it begins with the text, whatever its letter case or width. The number
    // after it is read, and the result is one more than the largest: Foo, Foo3 and Foo1 give Foo4,
    // with the gap at 2 left open. No number, as in FooBar, or a negative one counts as 0, and 2.5
    // leads to 3. Where no title begins with the text, it is returned unchanged.
    const Case cases[] = {
        {{QStringLiteral("Foo"), QStringLiteral("Foo3"), QStringLiteral("Foo1")},
         QStringLiteral("Foo"),
         QStringLiteral("Foo4")},
        {{QStringLiteral("Bar"), QStringLiteral("Fo")},
         QStringLiteral("Foo"),
         QStringLiteral("Foo")},
        {{QStringLiteral("FooBar")}, QStringLiteral("Foo"), QStringLiteral("Foo1")},
        {{QStringLiteral("foo 7")}, QStringLiteral("Foo"), QStringLiteral("Foo8")},
        {{QStringLiteral("ｔａｎ2")}, QStringLiteral("tan"), QStringLiteral("tan3")},
        {{QStringLiteral("単価-5")}, QStringLiteral("単価"), QStringLiteral("単価1")},
        {{QStringLiteral("単価2.5")}, QStringLiteral("単価"), QStringLiteral("単価3")},
        {{}, QStringLiteral("新単価"), QStringLiteral("新単価")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VrkMain::MakeUniqueTitle(c.text, titled(c.titles)), c.expected)
            << qPrintable(c.titles.join(u'|'));
}

TEST(VrkMain, PendingFoldersBecomeSetRowsAndTheListIsDeleted)
{
    ProgramState state;
    ScriptedMessages messages;
    CFolTbl existing;
    // The largest number, 7, stands on the first row and not the last, and differs from the
    // display order: new rows must go on from 8 in one and from 3 in the other.
    existing.gyo << CFolTblRec{7,
                               1,
                               QStringLiteral("R6"),
                               QStringLiteral("/a"),
                               QStringLiteral("/b"),
                               QStringLiteral("/c")}
                 << CFolTblRec{3,
                               2,
                               QStringLiteral("標準"),
                               QStringLiteral("/d"),
                               QStringLiteral("/e"),
                               QStringLiteral("/f")};
    QString description;
    // Mode 4 writes the table and mode 3 reads it; 0 is success.
    ASSERT_EQ(VrkTblFileIO::TblFolIO(4, 16, existing, description), 0);
    // Spaces around a name go, blank lines are skipped and a backslash becomes a slash. R6 stands
    // twice and gets two rows, as the R6 in the table is only a title over other folders.
    ProgramState::writeText(addFile(), QStringLiteral("  R6  \n\n   \nR6\nsub\\dir\n"));

    ASSERT_EQ(VrkMain::RegisterNewTankaFolders(description), 0);
    EXPECT_FALSE(QFile::exists(addFile()));
    CFolTbl table;
    ASSERT_EQ(VrkTblFileIO::TblFolIO(3, 16, table, description), 0);
    ASSERT_EQ(table.gyo.size(), 5);
    // Each title is made with the rows before it in place: R6 is taken, so the first becomes R61
    // and the second R62. The folder itself goes under gProgPath into all three folder fields.
    const CFolTblRec expected[] = {
        {8, 3, QStringLiteral("R61"), VrkDec::gProgPath + QStringLiteral("/R6"),
         VrkDec::gProgPath + QStringLiteral("/R6"), VrkDec::gProgPath + QStringLiteral("/R6")},
        {9, 4, QStringLiteral("R62"), VrkDec::gProgPath + QStringLiteral("/R6"),
         VrkDec::gProgPath + QStringLiteral("/R6"), VrkDec::gProgPath + QStringLiteral("/R6")},
        {10, 5, QStringLiteral("sub/dir"), VrkDec::gProgPath + QStringLiteral("/sub/dir"),
         VrkDec::gProgPath + QStringLiteral("/sub/dir"),
         VrkDec::gProgPath + QStringLiteral("/sub/dir")},
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(table.gyo[i + 2], expected[i]) << i;
    EXPECT_EQ(messages.count(), 0);

    // Nothing pending: nothing happens.
    EXPECT_EQ(VrkMain::RegisterNewTankaFolders(description), 0);
}

TEST(VrkMain, PendingFoldersStayWhenTheTableCannotBeWritten)
{
    ProgramState state;
    ScriptedMessages messages;
    // The quotation mark in the second name makes the table refuse the write; the good first name
    // must not be registered alone.
    ProgramState::writeText(addFile(), QStringLiteral("ok\nbad\"name\n"));
    const QByteArray pending = TestFolders::readFile(addFile());
    QString description;
    EXPECT_NE(VrkMain::RegisterNewTankaFolders(description), 0);
    EXPECT_TRUE(description.endsWith(QStringLiteral("(設定単価調整用)")));
    EXPECT_EQ(TestFolders::readFile(addFile()), pending);
    EXPECT_FALSE(QFile::exists(VrkDec::gCliPath + QStringLiteral("/TanFol.inf")));
}

// A row after 2147483647 would be numbered -2147483648: the registration is
// refused whole, naming the limit, and waits in TanFol.add.
TEST(VrkMain, PendingFoldersAreRefusedAtTheLastNumber)
{
    ProgramState state;
    ScriptedMessages messages;
    CFolTbl existing;
    existing.gyo << CFolTblRec{2147483647,           1,
                               QStringLiteral("R6"), QStringLiteral("/a"),
                               QStringLiteral("/b"), QStringLiteral("/c")};
    QString description;
    ASSERT_EQ(VrkTblFileIO::TblFolIO(4, 16, existing, description), 0);
    const QByteArray table =
        TestFolders::readFile(VrkDec::gCliPath + QStringLiteral("/TanFol.inf"));
    ProgramState::writeText(addFile(), QStringLiteral("new\n"));

    EXPECT_EQ(VrkMain::RegisterNewTankaFolders(description), 6);
    EXPECT_EQ(description,
              QStringLiteral("番号が上限の 2147483647 に達しています(設定単価調整用)"));
    EXPECT_TRUE(QFile::exists(addFile()));
    EXPECT_EQ(TestFolders::readFile(VrkDec::gCliPath + QStringLiteral("/TanFol.inf")), table);

    // One number below the limit still takes one row, and no second one.
    existing.gyo[0].no = 2147483646;
    ASSERT_EQ(VrkTblFileIO::TblFolIO(4, 16, existing, description), 0);
    ProgramState::writeText(addFile(), QStringLiteral("one\ntwo\n"));
    // The first would take 2147483647 and the second has nothing left, so neither is written and
    // the list waits.
    EXPECT_EQ(VrkMain::RegisterNewTankaFolders(description), 6);
    ProgramState::writeText(addFile(), QStringLiteral("one\n"));
    ASSERT_EQ(VrkMain::RegisterNewTankaFolders(description), 0) << description.toStdString();
    CFolTbl read;
    ASSERT_EQ(VrkTblFileIO::TblFolIO(3, 16, read, description), 0);
    ASSERT_EQ(read.gyo.size(), 2);
    EXPECT_EQ(read.gyo[1].no, 2147483647);
    EXPECT_EQ(messages.count(), 0);
}

// A start ended between the write of TanFol.inf and the removal of
// TanFol.add left both, and the next start registered the same folders
// again: a second row for each below the last number, and at the last number
// 「番号が上限の 2147483647 に達しています」 at every start. A folder the table
// holds already is done: nothing is added, TanFol.add goes, nothing is said.
TEST(VrkMain, FoldersRegisteredBeforeAStartEndedAreTakenAsDone)
{
    // In the first case a name repeated in the list is also held after one run. In the second, the
    // first run uses up 2147483647, so the second run passes only if folders already held are
    // dropped before the number limit is checked.
    const struct
    {
        qint32 largest;
        const char16_t* pending;
    } cases[] = {
        {3, u"R7\nR7\nR8\n"},
        {2147483646, u"R7\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.largest);
        // Made inside the loop so that each case starts with its own paths and table.
        ProgramState state;
        ScriptedMessages messages;
        const QString tableFile = VrkDec::gCliPath + QStringLiteral("/TanFol.inf");
        CFolTbl existing;
        existing.gyo << CFolTblRec{c.largest,
                                   1,
                                   QStringLiteral("標準"),
                                   QStringLiteral("/a"),
                                   QStringLiteral("/b"),
                                   QStringLiteral("/c")};
        QString description;
        ASSERT_EQ(VrkTblFileIO::TblFolIO(4, 16, existing, description), 0);
        const QString pending = QString::fromUtf16(c.pending);
        ProgramState::writeText(addFile(), pending);
        ASSERT_EQ(VrkMain::RegisterNewTankaFolders(description), 0);
        // What the first run wrote; the second must leave the same bytes.
        const QByteArray registered = TestFolders::readFile(tableFile);

        // The list as the ended start left it.
        ProgramState::writeText(addFile(), pending);
        EXPECT_EQ(VrkMain::RegisterNewTankaFolders(description), 0);
        EXPECT_EQ(description, QString());
        EXPECT_FALSE(QFile::exists(addFile()));
        EXPECT_EQ(TestFolders::readFile(tableFile), registered);
        EXPECT_EQ(messages.count(), 0);
    }

    // Beside a folder registered already, a new one still gets its row.
    ProgramState state;
    // No table was written here beforehand: the first registration starts one from nothing.
    ProgramState::writeText(addFile(), QStringLiteral("R7\n"));
    QString description;
    ASSERT_EQ(VrkMain::RegisterNewTankaFolders(description), 0);
    ProgramState::writeText(addFile(), QStringLiteral("R7\nR8\n"));
    ASSERT_EQ(VrkMain::RegisterNewTankaFolders(description), 0);
    CFolTbl table;
    ASSERT_EQ(VrkTblFileIO::TblFolIO(3, 16, table, description), 0);
    QStringList titles;
    for (const CFolTblRec& rec : table.gyo)
        titles << rec.Title;
    EXPECT_EQ(titles, QStringList({QStringLiteral("R7"), QStringLiteral("R8")}));
    EXPECT_FALSE(QFile::exists(addFile()));
}

TEST(VrkDec, StartUpFoldersFollowTheTwoRootsAndTheVariant)
{
    // Constructing it also runs the path set-up, so the globals can be checked at once.
    ProgramState state;
    EXPECT_EQ(VrkDec::gProgPath, state.programDir());
    EXPECT_EQ(VrkDec::gWinPath, state.folders().systemRoot());
    EXPECT_EQ(VrkDec::gSysPath, state.programDir() + QStringLiteral("/Dst"));
    EXPECT_EQ(VrkDec::gCliPath, VrkDec::gWinPath + QStringLiteral("/Vrk5cli"));
    EXPECT_EQ(VrkDec::gTempPath, VrkDec::gWinPath + QStringLiteral("/Temp"));
    EXPECT_EQ(VrkDec::gFmtPath, state.programDir() + QStringLiteral("/Fmt"));
    EXPECT_EQ(VrkDec::gSamplePath, state.programDir() + QStringLiteral("/Sample"));
    EXPECT_EQ(VrkDec::gKisotanPath, state.programDir() + QStringLiteral("/Kisotan"));
    EXPECT_EQ(VrkDec::gTitle, QStringLiteral("翠嶺"));
    // At start the job folder is the sample folder and the job name is empty.
    EXPECT_EQ(VrkDec::gKojiFol, VrkDec::gSamplePath);
    EXPECT_TRUE(VrkDec::gKojiHozonmei.isEmpty());

    ProgramState::writeText(
        state.systemIni(),
        QStringLiteral("[System]\nプロジェクト名=東西積算\n業種対応版=1\n設計書作成方法=1\n"));
    // The globals hold the values of the last InitPaths, so it has to run again after the ini file
    // changes.
    VrkDec::InitPaths();
    EXPECT_EQ(VrkDec::gCliPath, VrkDec::gWinPath + QStringLiteral("/Vrk5Ecli"));
    EXPECT_EQ(VrkDec::gTitle, QStringLiteral("東西積算"));
    EXPECT_EQ(VrkDec::gVariantMode, 1);
    EXPECT_EQ(VrkDec::gSekkeiType, 1);
    QString clientIni;
    // The ini name follows the variant's client folder rather than a fixed one.
    VrkIniFileIO::GetIniFileName(2, clientIni);
    EXPECT_EQ(clientIni, VrkDec::gWinPath + QStringLiteral("/Vrk5Ecli/vrk5cli.ini"));
}
