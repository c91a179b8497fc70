/*
 * Sends tables to files and back through VrkTblFileIO and judges the return code, the table, the
 * file's bytes and the number of messages. The first argument of the IO calls is 3 to read and 4
 * to write; the second is the kind, which GetTblPath turns into a path. Zero means success, -1 a
 * kind without a file, and the positive numbers checked here are errors that also show a message.
 * A read replaces the table's rows, whereas a failed write must leave both the table and the old
 * file as they were.
 */
#include "job/core/VrkTblFileIO.h"

#include "FailingDisk.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "base/core/CFolTbl.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkTables.h"
#include "platform/text/Cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <cerrno>
#include <gtest/gtest.h>

using namespace VrkTblFileIO;

namespace {

QString clientFile(const QString& name)
{
    return VrkDec::gCliPath + u'/' + name;
}

// Derives the three folder fields from one base, so "/f" gives "/f/c", "/f/s" and "/f/k", and rows
// with different bases differ in all three.
CFolTblRec row(qint32 no, qint32 dispno, const QString& title, const QString& folder)
{
    return {no,
            dispno,
            title,
            folder + QStringLiteral("/c"),
            folder + QStringLiteral("/s"),
            folder + QStringLiteral("/k")};
}

} // namespace

TEST(VrkTblFileIO, KindsMapToTheirFilesAndFolders)
{
    // Created ahead of the cases, because their paths are built from the VrkDec folders at the
    // moment the array is initialised.
    ProgramState state;
    struct Case
    {
        int kind;
        QString path;
        QString displayName;
    };
    const Case cases[] = {
        {1, VrkDec::gSysPath + QStringLiteral("/Password.tb"),
         QStringLiteral("パスワードテーブル")},
        {3, clientFile(QStringLiteral("TaniMei.tb")), QStringLiteral("単位名テーブル")},
        {11, clientFile(QStringLiteral("Kaisha.inf")), QStringLiteral("団体・会社テーブル")},
        {16, clientFile(QStringLiteral("TanFol.inf")), QStringLiteral("設定単価テーブル")},
        {18, clientFile(QStringLiteral("TanFol.add")), QStringLiteral("設定単価調整用")},
        {100, VrkDec::gSysPath + QStringLiteral("/Bunrui.tb"), QStringLiteral("分類テーブル")},
    };
    for (const Case& c : cases) {
        QString name;
        EXPECT_EQ(GetTblPath(c.kind, name), c.path) << c.kind;
        EXPECT_EQ(name, c.displayName) << c.kind;
    }
    QString name = QStringLiteral("kept");
    // A kind without a file gives an empty path and leaves the caller's name untouched.
    EXPECT_TRUE(GetTblPath(99, name).isEmpty());
    EXPECT_EQ(name, QStringLiteral("kept"));

    // A file under another letter case is found and replaced under its name.
    ProgramState::writeText(clientFile(QStringLiteral("tekiyo.tb")), QStringLiteral("既存\n"));
    TblList list;
    QString description;
    ASSERT_EQ(TblListIO(3, 4, list, description), 0);
    EXPECT_EQ(list.Item, QStringList{QStringLiteral("既存")});
    // Writes the list just read back to kind 4. The folder must still hold the one file
    // "tekiyo.tb", with no second one spelled "Tekiyo.tb".
    ASSERT_EQ(TblListIO(4, 4, list, description), 0);
    EXPECT_EQ(QDir(VrkDec::gCliPath).entryList({QStringLiteral("*.tb")}, QDir::Files, QDir::Name),
              QStringList{QStringLiteral("tekiyo.tb")});
}

TEST(VrkTblFileIO, KindWithoutFileLeavesTheTableAlone)
{
    ProgramState state;
    // All four tables start with one row, so a read that cleared its table before rejecting the
    // kind would be caught.
    TblList list{{QStringLiteral("a")}};
    TblPassword passwords{{{QStringLiteral("p"), 1}}};
    TblKaisha kaisha{{TblKaishaRec{}}};
    CFolTbl fol;
    fol.gyo << row(1, 1, QStringLiteral("t"), QStringLiteral("/f"));
    QString description;
    // An unknown kind differs from a missing file: it returns -1 and keeps the rows, while a
    // missing file returns 0 and empties the table.
    EXPECT_EQ(TblListIO(3, 99, list, description), -1);
    EXPECT_EQ(TblPasswordIO(3, 99, passwords, description), -1);
    EXPECT_EQ(TblKaishaIO(3, 99, kaisha, description), -1);
    EXPECT_EQ(TblFolIO(3, 99, fol, description), -1);
    EXPECT_EQ(list.Cnt(), 1);
    EXPECT_EQ(passwords.Cnt(), 1);
    EXPECT_EQ(kaisha.Cnt(), 1);
    EXPECT_EQ(fol.gyo.size(), 1);
}

TEST(VrkTblFileIO, TablesRoundTripInCodePage932)
{
    ProgramState state;
    ScriptedMessages messages;
    QString description;

    // Blank items in the middle and at the end, and spaces around an item, are the parts a
    // careless reader would drop or trim.
    TblList list{{QStringLiteral("ｍ３"), QString(), QStringLiteral("箇所"), QStringLiteral(" 式 "),
                  QString()}};
    ASSERT_EQ(TblListIO(4, 3, list, description), 0);
    // Every item ends with CR LF, the last blank one included. Five items give five line ends, so
    // the final blank item is not lost on reading, nor is a sixth one added.
    EXPECT_EQ(TestFolders::readFile(clientFile(QStringLiteral("TaniMei.tb"))),
              text::toCp932(u"ｍ３\r\n\r\n箇所\r\n 式 \r\n\r\n"));
    TblList listBack;
    ASSERT_EQ(TblListIO(3, 3, listBack, description), 0);
    EXPECT_EQ(listBack.Item, list.Item);

    // The comma and the outer spaces survive only if the password is read as one quoted field.
    TblPassword passwords{{{QStringLiteral("a,b"), 1}, {QStringLiteral(" 秘密 "), 0}}};
    ASSERT_EQ(TblPasswordIO(4, 1, passwords, description), 0);
    TblPassword passwordsBack;
    ASSERT_EQ(TblPasswordIO(3, 1, passwordsBack, description), 0);
    ASSERT_EQ(passwordsBack.Cnt(), 2);
    EXPECT_EQ(passwordsBack.Rec[0].PassWord, QStringLiteral("a,b"));
    EXPECT_EQ(passwordsBack.Rec[0].Master, 1);
    EXPECT_EQ(passwordsBack.Rec[1].PassWord, QStringLiteral(" 秘密 "));
    EXPECT_EQ(FindPassword(QStringLiteral("a,b"), passwordsBack), 1);
    // The search is case-sensitive: "A,B" does not find "a,b" and gives -1.
    EXPECT_EQ(FindPassword(QStringLiteral("A,B"), passwordsBack), -1);

    // The seven fields include a blank second and a blank last one. Both must keep their places,
    // or the telephone number would move to another field.
    TblKaisha kaisha{{{QStringLiteral("東京都千代田区"), QString(), QStringLiteral("翠嶺建設"),
                       QStringLiteral("工務部"), QStringLiteral("山田"),
                       QStringLiteral("03-0000-0000"), QString()}}};
    ASSERT_EQ(TblKaishaIO(4, 11, kaisha, description), 0);
    TblKaisha kaishaBack;
    ASSERT_EQ(TblKaishaIO(3, 11, kaishaBack, description), 0);
    ASSERT_EQ(kaishaBack.Cnt(), 1);
    EXPECT_EQ(kaishaBack.Rec[0].Keiyakumei, QStringLiteral("翠嶺建設"));
    EXPECT_EQ(kaishaBack.Rec[0].Tel, QStringLiteral("03-0000-0000"));
    EXPECT_TRUE(kaishaBack.Rec[0].Fax.isEmpty());

    CFolTbl fol;
    // The first row's number 3 differs from its display number 1, so exchanging the two would
    // show. The comma in the second title tests the quoting.
    fol.gyo << row(3, 1, QStringLiteral("標準単価"), QStringLiteral("/opt/単価 A"))
            << row(1, 2, QStringLiteral("令和6年度, 改定"), QStringLiteral("/opt/b"));
    ASSERT_EQ(TblFolIO(4, 16, fol, description), 0);
    // Numbers are written bare and texts in quotes, separated by commas, all encoded in code page
    // 932.
    EXPECT_TRUE(TestFolders::readFile(clientFile(QStringLiteral("TanFol.inf")))
                    .startsWith(text::toCp932(u"3,1,\"標準単価\",\"/opt/単価 A/c\",")));
    CFolTbl folBack;
    ASSERT_EQ(TblFolIO(3, 16, folBack, description), 0);
    EXPECT_EQ(folBack.gyo, fol.gyo);
    // Successful reads and writes show no message.
    EXPECT_EQ(messages.count(), 0);
}

TEST(VrkTblFileIO, MissingFileIsAnEmptyTableWithoutMessage)
{
    ProgramState state;
    ScriptedMessages messages;
    // The old item proves that reading a missing file empties the table and does not merely skip
    // it.
    TblList list{{QStringLiteral("old")}};
    CFolTbl fol;
    fol.gyo << row(1, 1, QStringLiteral("t"), QStringLiteral("/f"));
    QString description;
    EXPECT_EQ(TblListIO(3, 2, list, description), 0);
    EXPECT_EQ(list.Cnt(), 0);
    // The description is filled in even though the call returns 0, so a non-empty description
    // alone does not mean failure.
    EXPECT_FALSE(description.isEmpty());
    EXPECT_EQ(TblFolIO(3, 16, fol, description), 0);
    EXPECT_TRUE(fol.gyo.isEmpty());
    EXPECT_EQ(messages.count(), 0);
}

TEST(VrkTblFileIO, RecordCutShortIsReported)
{
    ProgramState state;
    ScriptedMessages messages;
    // Three lines for a record of seven fields: the file ends inside the first record.
    ProgramState::writeText(clientFile(QStringLiteral("Kaisha.inf")),
                            QStringLiteral("住所1\n住所2\n会社\n"));
    TblKaisha kaisha{{TblKaishaRec{}}};
    QString description;
    EXPECT_EQ(TblKaishaIO(3, 11, kaisha, description), 62);
    // The unfinished record is not added, and the row that was in the table before is gone too.
    EXPECT_EQ(kaisha.Cnt(), 0);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("ﾃｰﾌﾞﾙﾌｧｲﾙ読み書き"));
    EXPECT_TRUE(messages.lastPrompt().contains(QStringLiteral("Kaisha.inf")));

    // The first row is complete; the second stops after three of its six fields.
    ProgramState::writeText(clientFile(QStringLiteral("TanFol.inf")),
                            QStringLiteral("1,1,\"a\",\"C:\\a\",\"/b\",\"/c\"\n2,2,\"b\"\n"));
    CFolTbl fol;
    EXPECT_EQ(TblFolIO(3, 16, fol, description), 62);
    ASSERT_EQ(fol.gyo.size(), 1); // the rows before the cut stay
    // Backslashes in a stored folder are turned into slashes on reading: "C:\a" becomes "C:/a".
    EXPECT_EQ(fol.gyo[0].corvanfol, QStringLiteral("C:/a"));
}

TEST(VrkTblFileIO, FailedWriteKeepsFileAndTable)
{
    ProgramState state;
    ScriptedMessages messages;
    QString description;
    TblPassword passwords{{{QStringLiteral("first"), 1}}};
    ASSERT_EQ(TblPasswordIO(4, 1, passwords, description), 0);
    const QString passwordFile = VrkDec::gSysPath + QStringLiteral("/Password.tb");
    const QByteArray before = TestFolders::readFile(passwordFile);

    // A quote inside a quoted field would end it early on reading, so the write is refused. The
    // file keeps its single password while the table keeps both.
    passwords.Rec.append({QStringLiteral("say \"hi\""), 0});
    EXPECT_NE(TblPasswordIO(4, 1, passwords, description), 0);
    EXPECT_EQ(TestFolders::readFile(passwordFile), before);
    EXPECT_EQ(passwords.Cnt(), 2);
    EXPECT_TRUE(messages.lastPrompt().contains(QStringLiteral("「\"」")));

    CFolTbl fol;
    fol.gyo << row(1, 1, QStringLiteral("a\"b"), QStringLiteral("/f"));
    EXPECT_NE(TblFolIO(4, 16, fol, description), 0);
    // There was no file before, so the refused write must not leave an empty or partial one.
    EXPECT_FALSE(QFile::exists(clientFile(QStringLiteral("TanFol.inf"))));
    EXPECT_EQ(fol.gyo.size(), 1);

    // The list file holds one item per line, so "b\nc" would come back as two items; the write is
    // refused.
    TblList list{{QStringLiteral("a"), QStringLiteral("b\nc")}};
    EXPECT_NE(TblListIO(4, 9, list, description), 0);
    EXPECT_EQ(list.Cnt(), 2);

    // The client folder gone: the write fails, the table stays.
    ASSERT_TRUE(QDir(VrkDec::gCliPath).removeRecursively());
    TblList items{{QStringLiteral("x")}};
    EXPECT_NE(TblListIO(4, 2, items, description), 0);
    EXPECT_EQ(items.Item, QStringList{QStringLiteral("x")});
    // One message for each of the four failed writes: the passwords, the folder table and the two
    // lists.
    EXPECT_EQ(messages.count(), 4);

    // An empty result means the text can be stored; otherwise the message opens with the field
    // caption passed in.
    EXPECT_TRUE(QuotedFieldError(QStringLiteral("ok"), QStringLiteral("パスワード")).isEmpty());
    EXPECT_EQ(QuotedFieldError(QStringLiteral("a\""), QStringLiteral("パスワード")),
              QStringLiteral("パスワードに「\"」は使用できません"));
}

TEST(VrkTblFileIO, FullOrFailingDiskKeepsEveryTableFile)
{
    ProgramState state;
    ScriptedMessages messages;
    QString description;
    TblPassword passwords{{{QStringLiteral("first"), 1}, {QStringLiteral("second"), 0}}};
    TblKaisha kaisha{{TblKaishaRec{}}};
    kaisha.Rec[0].Keiyakumei = QStringLiteral("株式会社 見積");
    CFolTbl fol;
    fol.gyo << row(1, 1, QStringLiteral("本庁"), QStringLiteral("/f"));
    TblList tekiyo{{QStringLiteral("摘要")}};
    // The lambdas hold the tables by reference, so a write() after change() stores the altered
    // rows.
    const struct
    {
        int kind;
        std::function<int()> write;
        std::function<void()> change;
    } tables[] = {
        // A third password on a full disk once emptied Password.tb, and the
        // next login asked for a new first master password.
        {1, [&] { return TblPasswordIO(4, 1, passwords, description); },
         [&] { passwords.Rec.append({QStringLiteral("third"), 0}); }},
        {11, [&] { return TblKaishaIO(4, 11, kaisha, description); },
         [&] { kaisha.Rec[0].Keiyakumei = QStringLiteral("有限会社 見積"); }},
        {16, [&] { return TblFolIO(4, 16, fol, description); },
         [&] { fol.gyo << row(2, 2, QStringLiteral("出張所"), QStringLiteral("/g")); }},
        {4, [&] { return TblListIO(4, 4, tekiyo, description); },
         [&] { tekiyo.Item << QStringLiteral("追加"); }},
    };
    // Pairs a system error with the number the writer returns and the description it sets: ENOSPC
    // gives 61 and EIO gives 57.
    const struct
    {
        int errorCode;
        int number;
        const char* text;
    } disks[] = {{ENOSPC, 61, "ディスクの空き容量が不足しています。"},
                 {EIO, 57, "デバイス I/O エラーです。"}};
    for (const auto& table : tables) {
        SCOPED_TRACE(table.kind);
        // This write meets a working disk and creates the file whose bytes are the reference for
        // both failures.
        ASSERT_EQ(table.write(), 0);
        QString name;
        const QString file = GetTblPath(table.kind, name);
        const QByteArray before = TestFolders::readFile(file);
        // The table has to differ from the file by now. With equal contents, a write that wrongly
        // went through would leave the same bytes and pass unnoticed.
        table.change();
        for (const auto& disk : disks) {
            // Lives for one round of the loop, so the failure ends before the next disk is set up
            // or the next table makes its first write.
            const FailingDisk failing(QFileInfo(file).absolutePath(), disk.errorCode, 10);
            EXPECT_EQ(table.write(), disk.number);
            EXPECT_EQ(description, QString::fromUtf8(disk.text));
            EXPECT_EQ(TestFolders::readFile(file), before);
        }
    }
    // Four tables times two disks; the four first writes add nothing.
    EXPECT_EQ(messages.count(), 8);
}

TEST(VrkTblFileIO, FindingRowsOfTheSetTable)
{
    CFolTbl fol;
    // The two rows have the same folders apart from letter case, so both match the first search
    // and the earlier one must win.
    fol.gyo << row(5, 1, QStringLiteral("A"), QStringLiteral("/Tan/One"))
            << row(2, 2, QStringLiteral("B"), QStringLiteral("/tan/one"));
    QString text = QStringLiteral("x");
    // Gives the position counted from one, not the row's number, which is 5. A match also clears
    // the text that held "x".
    EXPECT_EQ(FindFolRow(QStringLiteral("/TAN/ONE/c"), QStringLiteral("/tan/one/s"),
                         QStringLiteral("/Tan/One/k"), fol, text),
              1);
    EXPECT_TRUE(text.isEmpty());
    // Two matching folders out of three are not enough: the result is -1 and the text says that no
    // name is set.
    EXPECT_EQ(FindFolRow(QStringLiteral("/tan/one/c"), QStringLiteral("/tan/one/s"),
                         QStringLiteral("/other"), fol, text),
              -1);
    EXPECT_EQ(text, QStringLiteral("名称非設定"));
    // Number 2 belongs to the second row, so the result is 2; number 3 is in no row and gives -1.
    EXPECT_EQ(FindFolNo(2, fol), 2);
    EXPECT_EQ(FindFolNo(3, fol), -1);
}

TEST(VrkTblFileIO, ReadAllTablesLoadsEveryGlobalTable)
{
    ProgramState state;
    ScriptedMessages messages;
    // The last line has no line end and must still count as an item.
    ProgramState::writeText(clientFile(QStringLiteral("Tanto.tb")), QStringLiteral("山田\n鈴木"));
    ProgramState::writeText(clientFile(QStringLiteral("UntWord.tb")), QStringLiteral("運転\n"));
    ProgramState::writeText(VrkDec::gSysPath + QStringLiteral("/Password.tb"),
                            QStringLiteral("\"m\",1\n"));
    ProgramState::writeText(clientFile(QStringLiteral("TanFol.inf")),
                            QStringLiteral("1,1,\"標準\",\"/c\",\"/s\",\"/k\"\n"));
    // No Tekiyo.tb is written here, so loading has to clear this leftover item and not keep it
    // from before.
    VrkDec::gTekiyoTbl.Item = {QStringLiteral("stale")};
    (void)ReadAllTables();
    EXPECT_EQ(VrkDec::gTantoTbl.Item,
              (QStringList{QStringLiteral("山田"), QStringLiteral("鈴木")}));
    EXPECT_EQ(VrkDec::gUntWordTbl.Item, QStringList{QStringLiteral("運転")});
    EXPECT_EQ(VrkDec::gTekiyoTbl.Cnt(), 0);
    EXPECT_EQ(VrkDec::gPasswordTbl.Cnt(), 1);
    ASSERT_EQ(VrkDec::gFolTbl.gyo.size(), 1);
    EXPECT_EQ(VrkDec::gFolTbl.gyo[0].Title, QStringLiteral("標準"));
    // For the classification table just the path is checked; this test writes no Bunrui.tb.
    EXPECT_EQ(VrkDec::gBunruiTbl.Filename(), VrkDec::gSysPath + QStringLiteral("/Bunrui.tb"));
}
