/*
 * Checks how format files are loaded, saved, upgraded and listed, on real databases in a temporary
 * folder. A test creates a file through FormatFolder, fills or damages it, then loads or saves it
 * by folder and name and looks at the record, the file or both. LoadFormat fills the global gFmt,
 * LoadFormatInto a record of the caller's; both return 0 or an error number. ScriptedMessages
 * counts the messages shown: a failed load shows none, a failed save shows one.
 */
#include "report/core/OstrelSub.h"

#include "CraftedDatabase.h"
#include "Deadline.h"
#include "FaultVfs.h"
#include "FormatFixture.h"
#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "platform/text/Cp932.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <sqlite3.h>

namespace {

// The sample saved as the folder's format F.
FmtRecord savedSample(const FormatFolder& folder)
{
    (void)folder.create(QStringLiteral("F"));
    FmtRecord saved = FormatFolder::sample();
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value and does not compile
    // in a function that returns one.
    EXPECT_EQ(OstrelSub::SaveFormatFrom(folder.path(), QStringLiteral("F"), saved), 0);
    return saved;
}

// Compares the fields listed here and no others, so a new field of the format needs its own line,
// both for the round trip and for the checks that a failed load changed nothing. The list sizes
// are asserted before the loops index both sides. A failed ASSERT leaves only this function; the
// calling test goes on.
void expectSame(const FmtRecord& a, const FmtRecord& b)
{
    ASSERT_EQ(a.HyoshiText.size(), b.HyoshiText.size());
    for (qsizetype i = 0; i < a.HyoshiText.size(); ++i) {
        const FmtText& x = a.HyoshiText[i];
        const FmtText& y = b.HyoshiText[i];
        EXPECT_EQ(x.TKbn, y.TKbn);
        EXPECT_EQ(x.TText, y.TText);
        EXPECT_EQ(x.TDatMei, y.TDatMei);
        EXPECT_EQ(x.TName, y.TName);
        EXPECT_EQ(x.TSize, y.TSize);
        EXPECT_EQ(x.TBold, y.TBold);
        EXPECT_EQ(x.TColor, y.TColor);
        EXPECT_EQ(x.THPos, y.THPos);
        EXPECT_EQ(x.TX, y.TX);
        EXPECT_EQ(x.TY, y.TY);
    }
    EXPECT_EQ(a.TankaText.size(), b.TankaText.size());
    ASSERT_EQ(a.HyoshiGraph.size(), b.HyoshiGraph.size());
    // Reads the first shape of both sides, so formats without cover shapes cannot be compared
    // here.
    EXPECT_EQ(a.HyoshiGraph[0].GKbn, b.HyoshiGraph[0].GKbn);
    EXPECT_EQ(a.HyoshiGraph[0].GX2, b.HyoshiGraph[0].GX2);
    EXPECT_EQ(a.HyoshiGraph[0].GFillStyle, b.HyoshiGraph[0].GFillStyle);
    EXPECT_EQ(a.HyoshiGraph[0].GDrawStyle, b.HyoshiGraph[0].GDrawStyle);
    EXPECT_EQ(a.TankaGraph.size(), b.TankaGraph.size());
    EXPECT_EQ(a.Header.HHeight, b.Header.HHeight);
    EXPECT_EQ(a.Header.HPos, b.Header.HPos);
    EXPECT_EQ(a.Header.TName, b.Header.TName);
    EXPECT_EQ(a.Footer.TItalic, b.Footer.TItalic);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(a.HyoSet1[i].KihonMeisyo, b.HyoSet1[i].KihonMeisyo) << i;
        EXPECT_EQ(a.HyoSet1[i].KoumokuHaba, b.HyoSet1[i].KoumokuHaba) << i;
        EXPECT_EQ(a.HyoSet1[i].GedanHyouji, b.HyoSet1[i].GedanHyouji) << i;
    }
    EXPECT_EQ(a.HyoSet2.TY2, b.HyoSet2.TY2);
    EXPECT_EQ(a.HyoSet2.Gyosu, b.HyoSet2.Gyosu);
    EXPECT_EQ(a.HyoSet2.HaikeiShoku, b.HyoSet2.HaikeiShoku);
    EXPECT_EQ(a.HyoSet2.GoukeiGyoStyle, b.HyoSet2.GoukeiGyoStyle);
    EXPECT_EQ(a.HyoSet2.NidanHyouji, b.HyoSet2.NidanHyouji);
    EXPECT_EQ(a.HyoSet2.YousiHoukou, b.HyoSet2.YousiHoukou);
}

TEST(OstrelSub, SavedFormatLoadsBackAsItWas)
{
    FormatFolder folder;
    (void)folder.create(QStringLiteral("標準"));
    FmtRecord saved = FormatFolder::sample();
    ASSERT_EQ(OstrelSub::SaveFormatFrom(folder.path(), QStringLiteral("標準"), saved), 0);
    EXPECT_FALSE(saved.WriteFailed);

    FmtRecord loaded;
    // The folder has a trailing slash here and none in the other tests; the file must be found
    // either way.
    ASSERT_EQ(OstrelSub::LoadFormatInto(folder.path() + u'/', QStringLiteral("標準"), loaded), 0);
    expectSame(saved, loaded);
}

TEST(OstrelSub, ColumnsLoadByPositionUpperLineFirst)
{
    FormatFolder folder;
    auto database = folder.create(QStringLiteral("F"));
    // The rows go in out of order. Sorted by position and then upper before lower line, they must
    // come out as 1 upper, 1 lower, 2 and 3, in slots 0 to 3.
    const struct
    {
        int jun;
        const char* name;
        int lower;
    } rows[] = {{3, "単位", 0}, {1, "規格", 1}, {2, "数量", 0}, {1, "名称", 0}};
    for (const auto& r : rows)
        FormatFolder::check(database.execute(
            QStringLiteral("INSERT INTO 表設定１ (表示順位, 基本名称, 下段表示) VALUES (?, ?, ?)"),
            {r.jun, QString::fromUtf8(r.name), r.lower}));
    database.close();

    FmtRecord f;
    f.HyoSet1[5].KihonMeisyo = QStringLiteral("残り");
    ASSERT_EQ(OstrelSub::LoadFormatInto(folder.path(), QStringLiteral("F"), f), 0);
    EXPECT_EQ(f.HyoSet1[0].KihonMeisyo, QStringLiteral("名称"));
    EXPECT_EQ(f.HyoSet1[1].KihonMeisyo, QStringLiteral("規格"));
    EXPECT_TRUE(f.HyoSet1[1].GedanHyouji);
    EXPECT_EQ(f.HyoSet1[2].KihonMeisyo, QStringLiteral("数量"));
    EXPECT_EQ(f.HyoSet1[3].KihonMeisyo, QStringLiteral("単位"));
    // Slots beyond the rows read keep what they held.
    EXPECT_EQ(f.HyoSet1[5].KihonMeisyo, QStringLiteral("残り"));
}

// Loads one good format into gFmt and then tries three bad ones. A single comparison after the
// third covers them all, since no load in between succeeds and restores gFmt.
TEST(OstrelSub, AFormatThatFailsToLoadLeavesTheLoadedOneWhole)
{
    ScriptedMessages messages;
    FormatFolder folder;
    (void)folder.create(QStringLiteral("良"));
    FmtRecord good = FormatFolder::sample();
    ASSERT_EQ(OstrelSub::SaveFormatFrom(folder.path(), QStringLiteral("良"), good), 0);
    ASSERT_EQ(OstrelSub::LoadFormat(folder.path(), QStringLiteral("良")), 0);

    // Nine column rows: the ninth has no slot.
    auto bad = folder.create(QStringLiteral("九列"));
    // If a load wrote straight into gFmt, this one text could replace the two cover texts of the
    // good format, which expectSame would notice.
    FormatFolder::check(bad.execute(QStringLiteral("INSERT INTO 表紙テキスト (TText) VALUES ('x')")));
    for (int i = 1; i <= 9; ++i)
        FormatFolder::check(
            bad.execute(QStringLiteral("INSERT INTO 表設定１ (表示順位, 基本名称) VALUES (?, 'x')"), {i}));
    bad.close();
    EXPECT_EQ(OstrelSub::LoadFormat(folder.path(), QStringLiteral("九列")), 9);
    EXPECT_NE(OstrelSub::LoadFormat(folder.path(), QStringLiteral("無い")), 0);
    // A table without one of its columns.
    auto broken = folder.create(QStringLiteral("欠"));
    FormatFolder::check(broken.executeScript(QStringLiteral(
        "DROP TABLE 単価表グラフ; CREATE TABLE 単価表グラフ (GKbn INTEGER);"
        "INSERT INTO 単価表グラフ VALUES (1);")));
    broken.close();
    EXPECT_NE(OstrelSub::LoadFormat(folder.path(), QStringLiteral("欠")), 0);

    expectSame(good, gFmt);
    EXPECT_EQ(messages.count(), 0);

    // Empty one-row tables keep what was loaded; empty lists are empty.
    auto empty = folder.create(QStringLiteral("空"));
    // With no row to read, the header keeps the good format's name, while the list of cover shapes
    // goes from one box to none.
    FormatFolder::check(empty.execute(QStringLiteral("DELETE FROM ヘッダー設定")));
    empty.close();
    ASSERT_EQ(OstrelSub::LoadFormat(folder.path(), QStringLiteral("空")), 0);
    EXPECT_EQ(gFmt.Header.TName, good.Header.TName);
    EXPECT_EQ(gFmt.HyoshiGraph.size(), 0);
    EXPECT_EQ(gFmt.Footer.TName, QString());
}

TEST(OstrelSub, OlderFormatsGainTheirNewColumnsOnRead)
{
    FormatFolder folder;
    // The older schema is made by cutting two columns out of the present one. replace() does
    // nothing when it finds no match, so these strings have to follow the wording of SchemaSql().
    QString old = OstrelSub::SchemaSql();
    old.replace(QStringLiteral(", 下段表示 INTEGER"), QString());
    old.replace(QStringLiteral(", 用紙方向 INTEGER"), QString());
    auto database = folder.create(QStringLiteral("旧"), old);
    FormatFolder::check(database.execute(
        QStringLiteral("INSERT INTO 表設定１ (表示順位, 基本名称) VALUES (1, '名称'), (2, '規格')")));
    FormatFolder::check(database.execute(QStringLiteral("UPDATE 表設定２ SET 行数 = 12")));
    database.close();

    FmtRecord f;
    // Preset to true, so that the false expected below can only come from the load.
    f.HyoSet1[0].GedanHyouji = true;
    ASSERT_EQ(OstrelSub::LoadFormatInto(folder.path(), QStringLiteral("旧"), f), 0);
    EXPECT_EQ(f.HyoSet2.YousiHoukou, 2); // always printed lying before
    EXPECT_EQ(f.HyoSet2.Gyosu, 12);
    EXPECT_FALSE(f.HyoSet1[0].GedanHyouji);
    EXPECT_FALSE(f.HyoSet1[1].GedanHyouji);

    // Looks into the file itself: the load has to add the missing columns there and store
    // direction 2, not just set it in the record.
    auto upgraded = folder.open(QStringLiteral("旧"));
    EXPECT_TRUE(*upgraded.hasField(QStringLiteral("表設定１"), QStringLiteral("下段表示")));
    auto q = upgraded.prepare(QStringLiteral("SELECT 用紙方向 FROM 表設定２"));
    ASSERT_TRUE(q->next());
    EXPECT_EQ(q->integer(0), 2);
}

// A format crafted against its readers is refused before anything of it is
// read, with a reason naming the file and the table (and field) at fault,
// and the loaded format stays whole: an endless view would hang every print
// run, a trigger would run at the upgrade or the editor's save, a huge value
// would be taken whole, a table without its rowid or a definition calling an
// unknown function would fail the load without a word of why.
TEST(OstrelSub, ACraftedFormatIsRefusedBeforeAnythingIsRead)
{
    // craft damages an open format and returns an empty string, or the reason it could not. number
    // is the error the load must then return.
    const struct
    {
        const char* name;
        std::function<QString(db::Database&)> craft;
        int number;
        QString reason; // after the format's file name
    } cases[] = {
        {"endless cover texts",
         [](db::Database& d) { return replaceByEndlessView(d, "表紙テキスト"); },
         db::UnrecognizedFormat, "' にはビュー '表紙テキスト' があるため使用できません。"},
        {"trigger", [](db::Database& d) { return addEmptyingTrigger(d, "表設定２"); },
         db::UnrecognizedFormat,
         "' にはトリガー 'crafted_表設定２_INSERT' があるため使用できません。"},
        {"no TDatMei", [](db::Database& d) { return dropColumn(d, "単価表テキスト", "TDatMei"); },
         db::ItemNotFound, "' のテーブル '単価表テキスト' にフィールド 'TDatMei' がありません。"},
        {"huge text",
         [](db::Database& d) {
             // A new format has no cover text, so a row has to exist before fillColumn can give it
             // a value beyond the 65535 bytes allowed.
             const db::Error e = d.execute("INSERT INTO 表紙テキスト (TKbn) VALUES (0)");
             return e.ok() ? fillColumn(d, "表紙テキスト", "TText", 3'000'000) : e.text;
         },
         db::FieldTooSmall,
         "' のテーブル '表紙テキスト' のフィールド 'TText' "
         "に長すぎる値があります（65535バイトまで）。"},
        {"one-row table without rowid",
         [](db::Database& d) { return rebuildWithoutRowid(d, "表設定２"); }, db::UnrecognizedFormat,
         "' のテーブル '表設定２' は行番号（rowid）を持たないため使用できません。"},
        {"index calling an unknown function",
         [](db::Database& d) { return addUnknownFunctionIndex(d, "単価表テキスト", "TText"); },
         db::UnrecognizedFormat,
         "' のテーブル '単価表テキスト' は関数 'zz_evil' を使っているため使用できません。"},
    };
    ScriptedMessages messages;
    FormatFolder folder;
    (void)folder.create(QStringLiteral("良"));
    FmtRecord good = FormatFolder::sample();
    ASSERT_EQ(OstrelSub::SaveFormatFrom(folder.path(), QStringLiteral("良"), good), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        {
            // The inner block lets go of the database before the file's bytes are read and the
            // format is loaded.
            db::Database crafted = folder.create(name);
            ASSERT_EQ(c.craft(crafted), QString());
        }
        const QByteArray before = TestFolders::readFile(folder.file(name));
        // Starts as a copy of the good format, so that a change made by the refused load shows in
        // the comparison.
        FmtRecord loaded = good;
        QString reason;
        const Deadline deadline(std::chrono::seconds(60), "loading a crafted format");
        EXPECT_EQ(OstrelSub::LoadFormatInto(folder.path(), name, loaded, &reason), c.number);
        EXPECT_EQ(reason, "データベース '" + folder.file(name) + c.reason);
        expectSame(good, loaded);
        // Compared inside EXPECT_TRUE, since EXPECT_EQ would print the contents of both files on a
        // mismatch.
        EXPECT_TRUE(TestFolders::readFile(folder.file(name)) == before);
    }
    EXPECT_EQ(messages.count(), 0);
}

TEST(OstrelSub, AFailedSaveLeavesTheFileAsItWas)
{
    ScriptedMessages messages;
    FormatFolder folder;
    FmtRecord first = savedSample(folder);
    {
        auto db = folder.open(QStringLiteral("F"));
        // With its only row gone the footer has no record to write to, which makes the save fail
        // with 3021.
        FormatFolder::check(db.execute(QStringLiteral("DELETE FROM フッター設定")));
    }

    FmtRecord second = first;
    // Neither change may reach the file. The format read back still has two cover texts and 15
    // rows, so a failed save is undone as a whole and not table by table.
    second.HyoshiText.clear();
    second.HyoSet2.Gyosu = 20;
    EXPECT_NE(OstrelSub::SaveFormatFrom(folder.path(), QStringLiteral("F"), second), 0);
    EXPECT_TRUE(second.WriteFailed);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(
        messages.lastPrompt(),
        QStringLiteral("ﾃﾞｰﾀの書込みに失敗しました\n") + folder.file(QStringLiteral("F")) +
            QStringLiteral("\n(ｴﾗｰ番号 = 3021)\n\nフッター設定: カレント レコードがありません。"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("ﾃﾞｰﾀ保存"));

    FmtRecord reread;
    ASSERT_EQ(OstrelSub::LoadFormatInto(folder.path(), QStringLiteral("F"), reread), 0);
    EXPECT_EQ(reread.HyoshiText.size(), 2);
    EXPECT_EQ(reread.HyoSet2.Gyosu, 15);
}

// A save the disk cannot take says so, with the file and the number 61, and
// leaves the format as it was at every step that fails.
TEST(OstrelSub, ASaveOnAFullDiskSaysSoAndLeavesTheFileAsItWas)
{
    FormatFolder folder;
    FmtRecord first = savedSample(folder);
    const QString path = folder.file(QStringLiteral("F"));
    const QStringList before = FaultVfs::contents(path);
    FmtRecord second = first;
    second.HyoSet2.Gyosu = 20;
    int faults = 0;
    // Each round fails one write later than the round before, so every write of a save gets its
    // turn. The loop ends with the round whose fault does not fire, as the save then has fewer
    // than nth writes and must succeed. The limit of 300 stops the test should that never happen.
    for (int nth = 1;; ++nth) {
        ASSERT_LT(nth, 300);
        SCOPED_TRACE(nth);
        // New in each round, so that lastPrompt() belongs to this round's save.
        ScriptedMessages messages;
        FaultVfs vfs;
        vfs.failAt(FaultVfs::Call::Write, nth, SQLITE_FULL);
        const int result = OstrelSub::SaveFormatFrom(folder.path(), QStringLiteral("F"), second);
        // Asked before the fault is switched off, which in turn comes before contents() looks at
        // the file.
        const bool fired = vfs.fired();
        vfs.disarm();
        if (!fired) {
            EXPECT_EQ(result, 0);
            break;
        }
        ++faults;
        EXPECT_EQ(result, 61);
        EXPECT_TRUE(second.WriteFailed);
        EXPECT_EQ(messages.lastPrompt(),
                  QStringLiteral("ﾃﾞｰﾀの書込みに失敗しました\n") + path +
                      QStringLiteral("\n(ｴﾗｰ番号 = 61)\n\n"
                                     "ディスクの空き容量が不足しています。"));
        EXPECT_EQ(FaultVfs::contents(path), before);
    }
    // Had no write been caught, the first round would have succeeded and the loop would have ended
    // with no failure tested.
    EXPECT_GT(faults, 0);
}

// A format another program keeps locked is named as in use; loading and
// saving it again and again waits out one busy timeout, not one each time.
TEST(OstrelSub, AFormatLockedElsewhereIsWaitedForOnce)
{
    ScriptedMessages messages;
    FormatFolder folder;
    FmtRecord fmt = savedSample(folder);
    auto holder = folder.open(QStringLiteral("F"));
    ASSERT_TRUE(holder.executeScript(QStringLiteral("BEGIN EXCLUSIVE")).ok());
    FaultVfs vfs;
    vfs.skipSleeps();
    // Two loads and two saves make four attempts. Their waits must add up to at least 5000 and
    // less than 10000 ms, so one attempt may sit out the full timeout and the rest have to give up
    // early; four full waits would come to 20000.
    for (int i = 0; i < 2; ++i) {
        FmtRecord loaded;
        QString reason;
        EXPECT_NE(OstrelSub::LoadFormatInto(folder.path(), QStringLiteral("F"), loaded, &reason),
                  0);
        EXPECT_TRUE(reason.contains(QStringLiteral("は他で使用中です。"))) << reason.toStdString();
        // A locked file comes back under SQLite's own number, unlike a full disk, which is
        // returned as 61.
        EXPECT_EQ(OstrelSub::SaveFormatFrom(folder.path(), QStringLiteral("F"), fmt), SQLITE_BUSY);
    }
    EXPECT_GE(vfs.sleptMilliseconds(), 5000);
    EXPECT_LT(vfs.sleptMilliseconds(), 2 * 5000);
    // Once the lock is gone the next save must work, so the short wait after a first failure may
    // not turn into a lasting refusal.
    ASSERT_TRUE(holder.executeScript(QStringLiteral("ROLLBACK")).ok());
    EXPECT_EQ(OstrelSub::SaveFormatFrom(folder.path(), QStringLiteral("F"), fmt), 0);
}

TEST(OstrelSub, ListsFormatsWhateverTheExtensionsCase)
{
    FormatFolder folder;
    EXPECT_TRUE(OstrelSub::ListFormats(folder.path()).isEmpty());
    // Empty files are enough, as the list goes by name. The extension matches in any case and is
    // cut off, memo.txt is left out, and the names come sorted although B is made first.
    for (const char* name : {"B.fmt", "A.Fmt", "memo.txt", "C.FMT"}) {
        QFile f(QDir(folder.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(OstrelSub::ListFormats(folder.path()),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
}

TEST(OstrelSub, ReadsTheItemListsAsCodePage932)
{
    FormatFolder folder;
    QStringList lines;
    // The folder has no list file yet, so the call returns false.
    EXPECT_FALSE(OstrelSub::ReadDataList(folder.path(), 0, lines));
    QFile f(QDir(folder.path()).filePath(QStringLiteral("Tnh.dat")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The text ends in a line break, which must not yield a fourth, empty line.
    f.write(text::toCp932(QStringLiteral("合成タイトル\r\n号番号\r\n名称\r\n")));
    // Closing writes out what QFile still holds in its buffer before the list is read.
    f.close();
    ASSERT_TRUE(OstrelSub::ReadDataList(folder.path(), 1, lines));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("合成タイトル"), QStringLiteral("号番号"),
                                  QStringLiteral("名称")}));
}

} // namespace
