/*
 * Checks the merging of condition price tables and numeric formula tables from a source database
 * into a target database. Most tests fill the two databases of the fixture, let JktMerge read
 * them, tick entries, run the merge and then query the target and the recorded messages. Reading
 * has to come before ticking, and a run clears the marks, so a second run needs them set again.
 * Other tests cover the placing of classifications, the choice of the source folder, damaged or
 * older sources, and write failures, where the state left in the target matters as much as the
 * result.
 */
#include "conditional/core/JktMerge.h"

#include "CraftedDatabase.h"
#include "Deadline.h"
#include "FaultVfs.h"
#include "MergeFolders.h"
#include "ScriptedMessages.h"
#include "base/core/VrkDBIO.h"
#include "conditional/core/ClsJKT.h"
#include "conditional/core/CorvanSub.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/core/Suchisiki.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <sqlite3.h>
#include <utility>

namespace {

using Rows = QList<CorvanSub::KosyuBunruiRec>;

// "A/B/C" → a classification row (levels below empty).
CorvanSub::KosyuBunruiRec row(const QString& path)
{
    // Levels missing from the path become empty strings, because value() returns a default beyond
    // the end of the list: "土工/掘削工" fills two levels and leaves two empty.
    const QStringList p = path.split(u'/');
    return {0, p.value(0), p.value(1), p.value(2), p.value(3)};
}

JktMerge::Bunrui bunrui(const QString& path)
{
    const QStringList p = path.split(u'/');
    return {p.value(0), p.value(1), p.value(2), p.value(3)};
}

// The reverse of row(): empty levels are cut from the end only, so 土工 with three empty levels
// gives "土工", while a gap between two filled levels would show as a double slash.
QStringList paths(const Rows& rows)
{
    QStringList out;
    for (const auto& r : rows) {
        QStringList levels{r.daiBunrui, r.chuBunrui, r.syoBunrui, r.saiBunrui};
        while (!levels.isEmpty() && levels.last().isEmpty())
            levels.removeLast();
        out << levels.join(u'/');
    }
    return out;
}

// Fingerprint of a file's bytes, used to prove that a database was left untouched. A file that
// can't be opened gives an empty array instead of a hash.
QByteArray digest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class JktMergeFixture : public MergeFolders
{
protected:
    static void classify(db::Database& database, const QStringList& rows)
    {
        Rows list;
        for (const QString& r : rows)
            list << row(r);
        // A fatal assertion needs a function returning void, and it leaves only this helper: the
        // calling test goes on after a failure here.
        ASSERT_TRUE(CorvanSub::WriteKosyuBunrui(database, list).ok());
    }

    // A table of one price row and one kind-103 variable per numeric
    // formula table it names.
    static qint32 addJkt(db::Database& database, const QString& path, const QString& name,
                         const QString& spec, const QList<qint32>& susiki, qint32 tree = 1,
                         const QString& unit = QStringLiteral("m3"))
    {
        ClsJKT t;
        const JktMerge::Bunrui b = bunrui(path);
        t.DBunrui = b[0];
        t.TBunrui = b[1];
        t.SBunrui = b[2];
        t.ABunrui = b[3];
        t.meisyo = name;
        t.Kikaku = spec;
        t.Tani = unit;
        t.TreeDispNo = tree;
        auto r = std::make_shared<ClsTGyo>();
        r->Kubun = JktRowKind::Tanka;
        r->TankaCode = QStringLiteral("T000000010");
        r->Shiki = QStringLiteral("a");
        t.AddTanka(r);
        for (qint32 kno : susiki) {
            auto v = std::make_shared<ClsHGyo>();
            v->Kubun = JktHensuKind::SuchiShikiHyo;
            v->ValName = QStringLiteral("v%1").arg(kno);
            // The number is stored as given, whether or not such a numeric table exists, so a test
            // can build a dangling reference. The name beside it is deliberately unlike any table
            // title, which shows whether the merge replaced it.
            v->SuHyoKno = kno;
            v->SuHyoName = QStringLiteral("source name %1").arg(kno);
            t.AddHensu(v);
        }
        // The table's number is read back from t after the write, since callers use it to find the
        // table again. EXPECT is used because a fatal assertion can't stand in a function that
        // returns a value.
        EXPECT_EQ(JKTEditCom::WriteJkt(database, t, true), 0);
        return t.kno;
    }

    static qint32 addSusiki(db::Database& database, const QString& path, const QString& title,
                            qint32 kno = -1, const QString& cell = QStringLiteral("1.5"))
    {
        Suchisiki::SusikiTable t;
        const JktMerge::Bunrui b = bunrui(path);
        t.daiBunrui = b[0];
        t.chuBunrui = b[1];
        t.syoBunrui = b[2];
        t.saiBunrui = b[3];
        t.title = title;
        t.treeDispNo = 1;
        // One row title and one column title, both empty, make a table of a single cell. The
        // titles are set before resizeCells, and the cell is filled after it.
        t.rowTitles = QStringList(1);
        t.columnTitles = QStringList(1);
        t.resizeCells();
        t.setCell(1, 1, 1, cell);
        t.kno = kno;
        // A negative kno selects mode "0", any other mode "2" with the caller's number. The number
        // returned is the one t holds after the write: the second table added to an empty source
        // gets 2.
        EXPECT_EQ(Suchisiki::WriteSusiki(database,
                                         kno < 0 ? QStringLiteral("0") : QStringLiteral("2"), t),
                  0);
        return t.kno;
    }

    JktMerge read()
    {
        // Each call builds a fresh merge from the files as they are now, with no marks carried
        // over from an earlier one. A failed read is reported but the object is still returned.
        JktMerge merge(sourcePath_, targetPath_);
        QString message;
        EXPECT_EQ(merge.Read(message), 0) << message.toStdString();
        return merge;
    }

    static qsizetype jktIndex(JktMerge& merge, const QString& name)
    {
        // The first entry with the name wins and -1 means none, so the name has to be unique among
        // the tables offered.
        for (qsizetype i = 0; i < merge.jkts().size(); ++i)
            if (merge.jkts()[i].meisyo == name)
                return i;
        return -1;
    }
};

} // namespace

TEST(JktMergeKosyu, InsertingAClassificationFindsItsPlace)
{
    // The rows differ in depth on purpose: two share a 中分類, one stops at the second level, 舗装工 is
    // bare and the last fills four levels. Each case below hits a different rule for where the
    // path goes.
    const Rows target{row("土工/掘削工/バックホウ"), row("土工/掘削工/人力"), row("土工/盛土工"),
                      row("舗装工"), row("橋梁工/下部工/橋台/躯体")};
    const struct
    {
        const char* insert;
        QStringList expected;
    } cases[] = {
        {"土工/掘削工/バックホウ",
         {"土工/掘削工/バックホウ", "土工/掘削工/人力", "土工/盛土工", "舗装工",
          "橋梁工/下部工/橋台/躯体"}},
        // Without regard to case and width: the target has it already.
        {"土工/掘削工/ﾊﾞｯｸﾎｳ",
         {"土工/掘削工/バックホウ", "土工/掘削工/人力", "土工/盛土工", "舗装工",
          "橋梁工/下部工/橋台/躯体"}},
        {"基礎工/杭工",
         {"土工/掘削工/バックホウ", "土工/掘削工/人力", "土工/盛土工", "舗装工",
          "橋梁工/下部工/橋台/躯体", "基礎工/杭工"}},
        // A new 中分類 goes after the rows of its 大分類.
        {"土工/法面工",
         {"土工/掘削工/バックホウ", "土工/掘削工/人力", "土工/盛土工", "土工/法面工", "舗装工",
          "橋梁工/下部工/橋台/躯体"}},
        // A bare 大分類 row takes the new names.
        {"舗装工/アスファルト舗装",
         {"土工/掘削工/バックホウ", "土工/掘削工/人力", "土工/盛土工", "舗装工/アスファルト舗装",
          "橋梁工/下部工/橋台/躯体"}},
        {"土工/掘削工/機械",
         {"土工/掘削工/バックホウ", "土工/掘削工/人力", "土工/掘削工/機械", "土工/盛土工", "舗装工",
          "橋梁工/下部工/橋台/躯体"}},
        {"土工/盛土工/路体",
         {"土工/掘削工/バックホウ", "土工/掘削工/人力", "土工/盛土工/路体", "舗装工",
          "橋梁工/下部工/橋台/躯体"}},
        // After the last rows, the new one is appended.
        {"橋梁工/下部工/橋台/基礎",
         {"土工/掘削工/バックホウ", "土工/掘削工/人力", "土工/盛土工", "舗装工",
          "橋梁工/下部工/橋台/躯体", "橋梁工/下部工/橋台/基礎"}},
        {"橋梁工/上部工",
         {"土工/掘削工/バックホウ", "土工/掘削工/人力", "土工/盛土工", "舗装工",
          "橋梁工/下部工/橋台/躯体", "橋梁工/上部工"}},
        // A 大分類 alone that exists is there already.
        {"土工",
         {"土工/掘削工/バックホウ", "土工/掘削工/人力", "土工/盛土工", "舗装工",
          "橋梁工/下部工/橋台/躯体"}},
    };
    for (const auto& c : cases) {
        // InsertKosyu changes the list it is given, so each case starts from its own copy of the
        // target.
        Rows rows = target;
        JktMerge::InsertKosyu(rows, bunrui(QString::fromUtf8(c.insert)));
        EXPECT_EQ(paths(rows), c.expected) << c.insert;
    }
}

TEST_F(JktMergeFixture, ReadingOffersOnlyClassifiedTablesInTreeOrder)
{
    // The order of these rows sets the order of the nodes, which is why 舗装A comes last below
    // although it was added first. Within 掘削工 the tree number decides: 掘削D with 1 precedes 掘削C
    // with 3.
    classify(source_, {"土工/掘削工", "土工/盛土工", "舗装工"});
    classify(target_, {"土工/掘削工", "ＲＣ工"});
    addJkt(source_, "舗装工", "舗装A", "", {}, 1);
    addJkt(source_, "土工/盛土工", "盛土B", "", {}, 2);
    addJkt(source_, "土工/掘削工", "掘削C", "", {}, 3);
    addJkt(source_, "土工/掘削工", "掘削D", "", {}, 1);
    addJkt(source_, "仮設工", "仮設E", "", {}, 1);
    // 土工 has no row of its own in the source, yet it counts as classified because it is the upper
    // level of two rows. Its table comes before those of the levels below it.
    addJkt(source_, "土工", "土工F", "", {}, 1);
    // Its classification is not in the source's list, so the list of numeric tables must come out
    // empty.
    addSusiki(source_, "ＤＯ工", "どこにもない表");

    JktMerge merge = read();
    QStringList names;
    for (const auto& e : merge.jkts())
        names << e.meisyo;
    EXPECT_EQ(names, (QStringList{"土工F", "掘削D", "掘削C", "盛土B", "舗装A"}))
        << "by node, then by tree order; 仮設工 is not in the source's classification";
    EXPECT_TRUE(merge.susikis().isEmpty());
    EXPECT_TRUE(merge.inTarget(bunrui("土工/掘削工")));
    EXPECT_TRUE(merge.inTarget(bunrui("rc工"))) << "without regard to case and width";
    EXPECT_FALSE(merge.inTarget(bunrui("土工/盛土工")));
    // An upper level is present as soon as a row below it exists: the target holds only 土工/掘削工,
    // and 土工 alone is still found.
    EXPECT_TRUE(merge.inTarget(bunrui("土工")));
}

TEST_F(JktMergeFixture, ReferencesFollowTheirVariablesWhenNewNumbersCollide)
{
    classify(source_, {"土工"});
    classify(target_, {"土工"});
    // The target holds six numeric formula tables, so the source's 5 and 7
    // become 7 and 8: the new number of the first is the old of the second.
    for (int i = 1; i <= 6; ++i)
        addSusiki(target_, "土工", QStringLiteral("既存%1").arg(i));
    for (int i = 1; i <= 7; ++i)
        addSusiki(source_, "土工", QStringLiteral("元%1").arg(i));
    // The two references are to become 7 and 8. Replacing numbers across the whole table one after
    // the other would turn 5 into 7 and then both into 8, so each variable has to be followed on
    // its own.
    addJkt(source_, "土工", "掘削", "", {5, 7});

    ScriptedMessages messages;
    JktMerge merge = read();
    // Marks on price tables are set through setJktTicked, since it also ticks the numeric tables
    // their variables name. Here that is two of the seven.
    merge.setJktTicked(jktIndex(merge, QStringLiteral("掘削")), true);
    int ticked = 0;
    for (const auto& s : merge.susikis())
        ticked += s.ticked ? 1 : 0;
    EXPECT_EQ(ticked, 2) << "ticking the table ticks the numeric tables it names";
    EXPECT_TRUE(merge.Run(false, QStringLiteral("併合")));
    EXPECT_EQ(messages.lastPrompt(), "終了しました");

    qint32 kno = -1;
    // The target gives the merged table its own number, so it is looked up by name and an empty
    // specification.
    ASSERT_EQ(JKTEditCom::FindJktByName(target_, kno, QStringLiteral("掘削"), QString()), 0);
    ClsJKT merged;
    ASSERT_EQ(JKTEditCom::ReadJkt(target_, kno, merged), 0);
    ASSERT_EQ(merged.HensuCnt(), 2);
    EXPECT_EQ(merged.HensuGyo(1)->SuHyoKno, 7);
    // The name comes from the title of the merged table, 元5, and not from the "source name 5" that
    // addJkt stored in the variable.
    EXPECT_EQ(merged.HensuGyo(1)->SuHyoName, "元5");
    EXPECT_EQ(merged.HensuGyo(2)->SuHyoKno, 8);
    EXPECT_EQ(merged.HensuGyo(2)->SuHyoName, "元7");
    EXPECT_EQ(text(QStringLiteral("SELECT 表タイトル FROM 数値式タイトル WHERE 管理番号 = 8")),
              "元7");
    EXPECT_TRUE(merge.susikis().first().ticked == false) << "marks are cleared after the run";
}

TEST_F(JktMergeFixture, UnmergedReferencesPointToTheSameTitleOrToNone)
{
    classify(source_, {"土工"});
    classify(target_, {"土工"});
    // The first table in the target, so it gets number 1. The two unrelated ones after it take 2
    // and 3, the same numbers the source's variables use, so a reference copied by number alone
    // would land on a wrong table.
    const qint32 same = addSusiki(target_, "土工", "どりょう換算");
    addSusiki(target_, "土工", "無関係1");
    addSusiki(target_, "土工", "無関係2");
    // The same title under the comparison without regard to kana and width.
    const qint32 s1 = addSusiki(source_, "土工", "ﾄﾞﾘｮｳ換算");
    const qint32 s2 = addSusiki(source_, "土工", "元だけの表");
    // The three references cover the three outcomes: s1 has a table of the same title in the
    // target, s2 exists only in the source, and 3 exists in the source not at all.
    addJkt(source_, "土工", "掘削", "", {s1, s2, 3});
    ASSERT_EQ(s2, 2);

    ScriptedMessages messages;
    JktMerge merge = read();
    merge.setJktTicked(0, true);
    // Ticking the price table has just ticked its numeric tables too, so they are unticked
    // afterwards; the other order would leave them marked.
    for (auto& s : merge.susikis())
        s.ticked = false;
    // Two unticked tables and one missing: each warning once.
    messages.answer(vbYes);
    messages.answer(vbYes);
    messages.answer(vbYes);
    EXPECT_TRUE(merge.Run(false, QStringLiteral("併合")));
    ASSERT_EQ(messages.count(), 4);
    EXPECT_TRUE(messages.shown()[0].prompt.startsWith(
        QStringLiteral("次の条件単価表に指定されている数値式表が選択されていません")));
    EXPECT_TRUE(messages.shown()[0].prompt.contains(
        QStringLiteral("    掘削：\r\n\r\n処理を継続しますか？")));
    EXPECT_TRUE(messages.shown()[1].prompt.contains(QStringLiteral("数値式表が存在しません")));
    EXPECT_EQ(messages.shown()[2].prompt, "併合しますか");

    qint32 kno = -1;
    ASSERT_EQ(JKTEditCom::FindJktByName(target_, kno, QStringLiteral("掘削"), QString()), 0);
    ClsJKT merged;
    ASSERT_EQ(JKTEditCom::ReadJkt(target_, kno, merged), 0);
    // Resolved by title: half-width ﾄﾞﾘｮｳ換算 in the source and hiragana どりょう換算 in the target count
    // as equal, so the variable points to the target's number 1.
    EXPECT_EQ(merged.HensuGyo(1)->SuHyoKno, same) << "the target's table of the same title";
    EXPECT_EQ(merged.HensuGyo(2)->SuHyoKno, 0)
        << "not the target's table 2, which merely has the source's number";
    EXPECT_EQ(merged.HensuGyo(2)->SuHyoName, "");
    EXPECT_EQ(merged.HensuGyo(3)->SuHyoKno, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 数値式タイトル")), 3)
        << "no numeric formula table was written";

    // No to a warning stops before anything is written.
    merge.setJktTicked(0, true);
    for (auto& s : merge.susikis())
        s.ticked = false;
    messages.clear();
    // The refusal is given to the first warning, so the question whether to merge never appears
    // and the header count stays at the one table of the first run.
    messages.answer(vbNo);
    EXPECT_FALSE(merge.Run(true, QStringLiteral("併合")));
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 条件単価表ヘッダ")), 1);
}

TEST_F(JktMergeFixture, ExistingTablesAreSkippedOrOverwrittenInPlace)
{
    classify(source_, {"土工/掘削工", "土工/盛土工"});
    classify(target_, {"土工/掘削工"});
    // Neighbours with tree numbers 1 and 3 enclose the table to be overwritten, which holds 2 and
    // must keep it.
    addJkt(target_, "土工/掘削工", "先頭", "", {}, 1);
    const qint32 old = addJkt(target_, "土工/掘削工", "掘削", "BH 0.8m3", {}, 2, "m3");
    addJkt(target_, "土工/掘削工", "末尾", "", {}, 3);
    const qint32 titled = addSusiki(target_, "土工/掘削工", "土量換算", -1, "9");
    const qint32 s = addSusiki(source_, "土工/盛土工", "土量換算", -1, "1.2");
    addJkt(source_, "土工/盛土工", "掘削", "ＢＨ　0.8M3", {s}, 1, "m2");
    const QByteArray sourceBefore = digest(sourcePath_);

    // The skipping pass has to come first. Both passes work on the same target, and the
    // overwriting one replaces the contents that the first pass expects to find unchanged.
    for (const bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite);
        ScriptedMessages messages;
        JktMerge merge = read();
        merge.setJktTicked(0, true);
        EXPECT_TRUE(merge.Run(overwrite, QStringLiteral("併合")));
        ClsJKT table;
        // Read by the number from before the run: overwriting keeps the table's number, and the
        // header count stays at 3 because nothing is added.
        ASSERT_EQ(JKTEditCom::ReadJkt(target_, old, table), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 条件単価表ヘッダ")), 3);
        EXPECT_EQ(table.TreeDispNo, 2) << "an overwritten table keeps its tree position";
        EXPECT_EQ(table.Tani, overwrite ? "m2" : "m3");
        EXPECT_EQ(table.TBunrui, overwrite ? "盛土工" : "掘削工");
        EXPECT_EQ(table.HensuCnt(), overwrite ? 1 : 0);
        if (overwrite) {
            // The numeric table was overwritten in place as well, so the variable refers to the
            // number it already had in the target.
            EXPECT_EQ(table.HensuGyo(1)->SuHyoKno, titled);
        }
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 数値式タイトル")), 1);
        // The target has a single cell, which shows directly whether the numeric table was
        // replaced: 9 is the target's value, 1.2 the source's.
        EXPECT_EQ(text(QStringLiteral("SELECT 数値式 FROM 数値式データ")), overwrite ? "1.2" : "9");
        // The grey classification was created after the target's own rows.
        QList<CorvanSub::KosyuBunruiRec> rows;
        // 盛土工 is expected in both passes: its classification is created even when the table itself
        // is skipped.
        ASSERT_TRUE(CorvanSub::ReadKosyuBunrui(target_, rows).ok());
        EXPECT_EQ(paths(rows), (QStringList{"土工/掘削工", "土工/盛土工"}));
    }
    EXPECT_EQ(digest(sourcePath_), sourceBefore) << "the source is never written";
    QStringList loaded = paths(CorvanSub::KosyuBunrui());
    EXPECT_EQ(loaded, (QStringList{"土工/掘削工", "土工/盛土工"}))
        << "the program's classification list is reloaded";
}

TEST_F(JktMergeFixture, AFailedWriteStopsTheRunAndKeepsWhatWasWritten)
{
    classify(source_, {"土工"});
    classify(target_, {"土工"});
    addJkt(source_, "土工", "一番目", "", {});
    addJkt(source_, "土工", "二番目", "", {}, 2);
    addJkt(source_, "土工", "三番目", "", {}, 3);
    // The trigger refuses the price row of the second table only. Its condition looks up the name
    // in the header, so it fires once the header of that table has been written, and the failure
    // falls in the middle of a table.
    ASSERT_TRUE(target_
                    .execute(QStringLiteral(
                        "CREATE TRIGGER refuse BEFORE INSERT ON 条件単価表明細 WHEN "
                        "(SELECT 名称 FROM 条件単価表ヘッダ WHERE 管理番号 = NEW.管理番号) = "
                        "'二番目' BEGIN SELECT RAISE(ABORT, 'disk full'); END"))
                    .ok());
    ScriptedMessages messages;
    JktMerge merge = read();
    for (qsizetype i = 0; i < merge.jkts().size(); ++i)
        merge.setJktTicked(i, true);
    EXPECT_FALSE(merge.Run(false, QStringLiteral("併合")));
    EXPECT_TRUE(messages.lastPrompt().startsWith(
        QStringLiteral("条件単価表併合時にエラーが発生しました\r\n\r\nｴﾗｰ番号 = ")));
    // The header of 二番目 had been written when its price row failed, and it must be gone again: a
    // table is stored whole or not at all. 一番目 stays, and 三番目 after the failure is never reached.
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(名称) FROM 条件単価表ヘッダ")), "一番目");
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 条件単価表明細")), 1);
    EXPECT_FALSE(merge.jkts()[0].ticked) << "marks cleared after a stopped run too";
    EXPECT_FALSE(QFileInfo::exists(targetPath_ + QStringLiteral("-journal")))
        << "the journal kept for the run is gone with it";

    messages.clear();
    // With the marks cleared there is nothing to merge, so the second run ends with a message of
    // its own, without repeating the error.
    EXPECT_FALSE(merge.Run(false, QStringLiteral("併合")));
    EXPECT_EQ(messages.lastPrompt(), "併合対象が選択されていません");
}

TEST_F(JktMergeFixture, NewTablesFollowTheLastTreeNumberIncludingTheRunsOwnWrites)
{
    classify(source_, {"土工/掘削工", "土工/盛土工"});
    classify(target_, {"土工/掘削工", "土工/盛土工"});
    addJkt(target_, "土工/掘削工", "先頭", "", {}, 1);
    addJkt(target_, "土工/掘削工", "既存", "", {}, 5);
    addJkt(target_, "土工/盛土工", "移動", "", {}, 7);
    addJkt(target_, "土工/盛土工", "残り", "", {}, 2);
    // Written in this order: the two new ones after 既存, 移動 overwritten
    // into 掘削工 where it keeps its number, so 盛土工 is left with 残り.
    addJkt(source_, "土工/掘削工", "新一", "", {}, 1);
    addJkt(source_, "土工/掘削工", "新二", "", {}, 2);
    addJkt(source_, "土工/掘削工", "移動", "", {}, 3);
    addJkt(source_, "土工/盛土工", "新三", "", {}, 1);
    ScriptedMessages messages;
    JktMerge merge = read();
    for (qsizetype i = 0; i < merge.jkts().size(); ++i)
        merge.setJktTicked(i, true);
    // 掘削工 ends at 5, so 新一 gets 6 and 新二 gets 7. 移動 then arrives there with its own 7, and the tie
    // is settled by 管理番号, where the older 移動 comes first. 盛土工 is left with 2, so 新三 gets 3;
    // counting from the state before the run would have given 8.
    ASSERT_TRUE(merge.Run(true, QStringLiteral("併合")));
    EXPECT_EQ(text(QStringLiteral(
                  "SELECT group_concat(中分類 || ':' || 名称 || ':' || ツリー表示順, ' ') FROM "
                  "(SELECT * FROM 条件単価表ヘッダ ORDER BY 中分類, ツリー表示順, 管理番号)")),
              "掘削工:先頭:1 掘削工:既存:5 掘削工:新一:6 掘削工:移動:7 掘削工:新二:7 "
              "盛土工:残り:2 盛土工:新三:3");
}

TEST_F(JktMergeFixture, ChoosingTheSourceRefusesTheProgramsOwnFile)
{
    const QString& work = work_;
    QString source;
    QString target;
    // Besides the verdict, the call fills in the full paths of both databases, with or without a
    // slash at the end of the folder.
    EXPECT_EQ(JktMerge::CheckSource(work + QStringLiteral("/src/"),
                                    work + QStringLiteral("/Corvan"), source, target),
              JktMerge::SourceCheck::Ok);
    EXPECT_EQ(source, sourcePath_);
    EXPECT_EQ(target, targetPath_);
    // A link gives the same file a second path, so comparing the path texts alone would miss that
    // source and target are one.
    ASSERT_TRUE(QFile::link(work + QStringLiteral("/Corvan"), work + QStringLiteral("/link")));
    const struct
    {
        const char* folder;
        const char* corvan;
        JktMerge::SourceCheck expected;
    } cases[] = {
        {"/Corvan/", "/Corvan", JktMerge::SourceCheck::SameFile},
        {"/Corvan/../Corvan/", "/Corvan", JktMerge::SourceCheck::SameFile},
        {"/link/", "/Corvan", JktMerge::SourceCheck::SameFile},
        {"/empty/", "/Corvan", JktMerge::SourceCheck::SourceMissing},
        {"/src/", "/empty", JktMerge::SourceCheck::TargetMissing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JktMerge::CheckSource(work + QString::fromUtf8(c.folder),
                                        work + QString::fromUtf8(c.corvan), source, target),
                  c.expected)
            << c.folder;
}

TEST_F(JktMergeFixture, UnreadableSourceEndsWithTheStepsMessage)
{
    // Only the last kind of table to be read is removed, so the message must name the numeric
    // tables and not an earlier step.
    ASSERT_TRUE(source_.execute(QStringLiteral("DROP TABLE 数値式タイトル")).ok());
    JktMerge merge(sourcePath_, targetPath_);
    QString message;
    EXPECT_NE(merge.Read(message), 0);
    EXPECT_TRUE(message.startsWith(QStringLiteral("数値式表が読み込めません\r\n\r\nｴﾗｰ番号 = ")))
        << message.toStdString();
}

// A source crafted against the merge is refused at once, by the reading
// step of the table at fault, naming the file, the table and the column;
// the target is not touched: a view that never ends or a trigger anywhere
// in the file (refused as it is opened, the first step), each column the
// merge reads missing (which SQLite would read as its own quoted name in
// every row: 「単価コード」 as every row's code), a value longer than its
// field holds.
TEST_F(JktMergeFixture, ACraftedSourceIsRefusedByNameBeforeAnythingIsMerged)
{
    struct Case
    {
        QString name;
        std::function<QString(db::Database&)> craft;
        QString line;
        int number;
        QString text; // after the source's file name
    };
    // The first line of the message tells which reading step failed. Faults found while the file
    // is being opened appear under the classification step, because that one comes first,
    // whichever table they lie in.
    const QString kosyu = QStringLiteral("工種分類が読み込めません");
    const QString jkt = QStringLiteral("条件単価表が読み込めません");
    const QString susiki = QStringLiteral("数値式表が読み込めません");
    QList<Case> cases;
    for (const char* table : {"工種分類", "条件単価表ヘッダ", "条件単価表明細", "数値式データ"}) {
        const QString t = QString::fromUtf8(table);
        cases.append(
            {"endless view " + t, [t](db::Database& d) { return replaceByEndlessView(d, t); },
             kosyu, db::UnrecognizedFormat, "' にはビュー '" + t + "' があるため使用できません。"});
    }
    cases.append({"trigger",
                  [](db::Database& d) { return addEmptyingTrigger(d, "条件単価表ヘッダ"); }, kosyu,
                  db::UnrecognizedFormat,
                  "' にはトリガー 'crafted_条件単価表ヘッダ_INSERT' があるため使用できません。"});
    // Every column the merge reads, each missing in turn: every column of
    // the tables but two counts it has no use for and the ones older files
    // lack.
    const QStringList unread = {
        "単価数",       "式選択数",     "対応コード",           "工法条件選択番号",
        "単価選択番号", "変数選択番号", "運転単価選択の表示順", "ヘッダ選択番号",
        "行選択番号",   "列選択番号"};
    // The line member is a reference to one of the three texts above, which therefore have to
    // outlive this array.
    const struct
    {
        const char* table;
        const QString& line;
    } read[] = {{"工種分類", kosyu},         {"条件単価表ヘッダ", jkt},
                {"条件単価表工法条件", jkt}, {"条件単価表明細", jkt},
                {"条件単価表単価選択", jkt}, {"条件単価表運転単価", jkt},
                {"条件単価表変数", jkt},     {"条件単価表式選択", jkt},
                {"数値式タイトル", susiki},  {"数値式項目タイトル", susiki},
                {"数値式データ", susiki}};
    for (const auto& r : read) {
        const QString t = QString::fromUtf8(r.table);
        // The columns are taken from the database itself, so a column added to these tables later
        // is tested too, unless its name is in the list above.
        const auto fields = source_.fields(t);
        ASSERT_TRUE(fields.ok());
        for (const db::Field& field : *fields) {
            const QString column = field.name;
            // Matched by column name alone, whatever the table.
            if (unread.contains(column))
                continue;
            // The lambda copies t and column, because it runs in the loop further down, when both
            // variables are gone.
            cases.append({"no " + t + "." + column,
                          [t, column](db::Database& d) { return dropColumn(d, t, column); }, r.line,
                          db::ItemNotFound,
                          "' のテーブル '" + t + "' にフィールド '" + column + "' がありません。"});
        }
    }
    cases.append(
        {"huge 名称",
         [](db::Database& d) { return fillColumn(d, "条件単価表明細", "名称", 3'000'000); }, jkt,
         db::FieldTooSmall,
         "' のテーブル '条件単価表明細' のフィールド '名称' に長すぎる値があります"
         "（50バイトまで）。"});
    cases.append({"huge 大分類",
                  [](db::Database& d) { return fillColumn(d, "工種分類", "大分類", 3'000'000); },
                  kosyu, db::FieldTooSmall,
                  "' のテーブル '工種分類' のフィールド '大分類' に長すぎる値があります"
                  "（50バイトまで）。"});
    // One byte over the limit of 15, to check the boundary itself; the two cases before it use
    // values of three million bytes.
    cases.append({"16 bytes of 単価コード",
                  [](db::Database& d) { return fillColumn(d, "条件単価表明細", "単価コード", 16); },
                  jkt, db::FieldTooSmall,
                  "' のテーブル '条件単価表明細' のフィールド '単価コード' に長すぎる値があります"
                  "（15バイトまで）。"});
    // A table the merge would find without its rowid mid-run, and a
    // definition that calls a function no program has (refused as the file
    // is opened, the first step).
    cases.append({"rows without rowid",
                  [](db::Database& d) { return rebuildWithoutRowid(d, "条件単価表明細"); }, jkt,
                  db::UnrecognizedFormat,
                  "' のテーブル '条件単価表明細' は行番号（rowid）を持たないため使用できません。"});
    cases.append(
        {"index calling an unknown function",
         [](db::Database& d) { return addUnknownFunctionIndex(d, "条件単価表明細", "名称"); },
         kosyu, db::UnrecognizedFormat,
         "' のテーブル '条件単価表明細' は関数 'zz_evil' を使っているため使用できません。"});

    classify(target_, {"土工"});
    const QByteArray targetBefore = digest(targetPath_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Each case damages the source in its own way, so it is rebuilt and filled again before
        // the next one. It holds one table of each kind with a valid reference, which leaves the
        // crafted fault as the only reason for a refusal.
        remakeSource();
        classify(source_, {"土工"});
        addSusiki(source_, "土工", "表");
        addJkt(source_, "土工", "一番目", "", {1});
        // The crafting helpers return an empty string on success and otherwise the text of what
        // went wrong.
        ASSERT_EQ(c.craft(source_), QString());
        source_.close();

        JktMerge merge(sourcePath_, targetPath_);
        QString message;
        {
            // The deadline covers only the reading: a view that never ends would otherwise hang
            // the test instead of failing it. The braces end it before the comparisons.
            const Deadline deadline(std::chrono::seconds(60), "reading a crafted source");
            EXPECT_EQ(merge.Read(message), c.number);
        }
        // The whole text is compared: the step's line, the number, the source's path and the text
        // of the case, which begins with the quote that closes the path.
        EXPECT_EQ(message, c.line + "\r\n\r\nｴﾗｰ番号 = " + QString::number(c.number) +
                               "(データベース '" + sourcePath_ + c.text + ")");
        EXPECT_EQ(digest(targetPath_), targetBefore);
    }
}

// A source of the older format, without the columns its upgrade adds, is
// read and merged all the same.
TEST_F(JktMergeFixture, ASourceWithoutTheColumnsOfTheLaterFormatIsMerged)
{
    classify(source_, {"土工"});
    const qint32 s1 = addSusiki(source_, "土工", "表");
    addJkt(source_, "土工", "一番目", "", {s1});
    // These are the later columns the test above leaves out of its missing-column cases, so the
    // two lists have to agree: a column may be refused when missing or tolerated, not both.
    for (const auto& [table, column] : {std::pair{"条件単価表ヘッダ", "対応コード"},
                                        {"条件単価表ヘッダ", "工法条件選択番号"},
                                        {"条件単価表明細", "単価選択番号"},
                                        {"条件単価表変数", "変数選択番号"},
                                        {"条件単価表運転単価", "運転単価選択の表示順"},
                                        {"数値式タイトル", "ヘッダ選択番号"},
                                        {"数値式タイトル", "行選択番号"},
                                        {"数値式タイトル", "列選択番号"}})
        ASSERT_EQ(dropColumn(source_, table, column), QString());
    source_.close();
    classify(target_, {"土工"});
    ScriptedMessages messages;
    JktMerge merge = read();
    ASSERT_EQ(merge.jkts().size(), 1);
    merge.setJktTicked(0, true);
    ASSERT_TRUE(merge.Run(true, QStringLiteral("併合"))) << messages.lastPrompt().toStdString();
    // The real code has to arrive. Had a missing column been read as its own quoted name, a column
    // name would stand in its place.
    EXPECT_EQ(text(QStringLiteral("SELECT 単価コード FROM 条件単価表明細")), "T000000010");
}

// A full disk at any write of a run is told as every writer of the system
// tells it, whichever step it stops: number 61 and its text.
TEST_F(JktMergeFixture, AFullDiskIsToldAsSuchWhereverTheRunStops)
{
    classify(source_, {"土工", "舗装工"});
    const qint32 s1 = addSusiki(source_, "土工", "表一");
    addSusiki(source_, "舗装工", "表二");
    addJkt(source_, "土工", "一番目", "", {s1});
    addJkt(source_, "舗装工", "二番目", "", {}, 2);
    classify(target_, {"土工"});
    // Closed before its bytes are copied, so that the copy is a complete database to return to in
    // each round.
    target_.close();
    const QByteArray target = TestFolders::readFile(targetPath_);
    int faults = 0;
    // Round nth lets the nth write of the run fail. The loop ends at the first round whose run has
    // fewer writes than that; the bound of 300 keeps it from going on forever.
    for (int nth = 1;; ++nth) {
        ASSERT_LT(nth, 300);
        SCOPED_TRACE(nth);
        ProgramState::writeBytes(targetPath_, target);
        // A journal left by the failed round belongs to the old contents. SQLite could take it for
        // an interrupted transaction and roll it back into the restored file.
        QFile::remove(targetPath_ + QStringLiteral("-journal"));
        JktMerge merge = read();
        for (qsizetype i = 0; i < merge.jkts().size(); ++i)
            merge.setJktTicked(i, true);
        for (auto& s : merge.susikis())
            s.ticked = true;
        ScriptedMessages messages;
        // Created after the reading, so that the count starts with the writes of the run itself.
        FaultVfs vfs;
        vfs.failAt(FaultVfs::Call::Write, nth, SQLITE_FULL);
        const bool done = merge.Run(false, QStringLiteral("併合"));
        const bool fired = vfs.fired();
        vfs.disarm();
        // The fault was never reached, so each write of the run has had its turn and this
        // undisturbed run must succeed.
        if (!fired) {
            EXPECT_TRUE(done);
            break;
        }
        // A run may finish in spite of the failed write; then there is no error message to check.
        if (done)
            continue;
        ++faults;
        EXPECT_TRUE(messages.lastPrompt().contains(
            QStringLiteral("\r\n\r\nｴﾗｰ番号 = 61(ディスクの空き容量が不足しています。)")))
            << messages.lastPrompt().toStdString();
    }
    // Keeps the test from passing without having tested anything, should the faults stop reaching
    // the run.
    EXPECT_GT(faults, 3);
}

// A class whose largest ツリー表示順 is 2147483647 takes no further table:
// the merge stops naming the limit and the table, says nothing of success,
// and numbers nothing -2147483648, which put the table at the head of its
// class; the classes with room took their tables before it.
TEST_F(JktMergeFixture, ATreeNumberAtItsLimitStopsTheMergeNamingTheTable)
{
    for (const bool numeric : {false, true}) {
        SCOPED_TRACE(numeric ? "数値式表" : "条件単価表");
        // Both rounds share the databases, so what the first one left is removed; otherwise the
        // counts at the end would include its tables.
        ASSERT_TRUE(target_.execute(QStringLiteral("DELETE FROM 条件単価表ヘッダ")).ok());
        ASSERT_TRUE(target_.execute(QStringLiteral("DELETE FROM 数値式タイトル")).ok());
        ASSERT_TRUE(source_.execute(QStringLiteral("DELETE FROM 条件単価表ヘッダ")).ok());
        ASSERT_TRUE(source_.execute(QStringLiteral("DELETE FROM 数値式タイトル")).ok());
        // The source lists 舗装工 first and the target lists 土工 first. The class with room is merged
        // before the full one, so its table is already stored when the run stops.
        classify(source_, {"舗装工/路盤工/上層", "土工/掘削工/機械"});
        classify(target_, {"土工/掘削工/機械", "舗装工/路盤工/上層"});
        if (numeric) {
            addSusiki(target_, "土工/掘削工/機械", "最後の表");
            // addSusiki always writes tree number 1, so the limit is set afterwards. The price
            // tables take the number as an argument.
            ASSERT_TRUE(
                target_
                    .execute(QStringLiteral("UPDATE 数値式タイトル SET ツリー表示順 = 2147483647"))
                    .ok());
            addSusiki(source_, "舗装工/路盤工/上層", "舗装の表");
            addSusiki(source_, "土工/掘削工/機械", "土工の表");
        } else {
            addJkt(target_, "土工/掘削工/機械", "最後", "", {}, 2147483647);
            addJkt(source_, "舗装工/路盤工/上層", "舗装", "", {});
            addJkt(source_, "土工/掘削工/機械", "掘削", "標準", {});
        }
        ScriptedMessages messages;
        JktMerge merge = read();
        for (qsizetype i = 0; i < merge.jkts().size(); ++i)
            merge.setJktTicked(i, true);
        for (JktMerge::SusikiEntry& entry : merge.susikis())
            entry.ticked = true;
        EXPECT_FALSE(merge.Run(false, QStringLiteral("併合")));
        // The message ends with the table that found no room: a numeric table by its title, a
        // price table by name and specification, here 掘削：標準.
        EXPECT_EQ(messages.lastPrompt(),
                  (numeric ? QStringLiteral("数値式表") : QStringLiteral("条件単価表")) +
                      QStringLiteral("併合時にエラーが発生しました\r\n\r\nｴﾗｰ番号 = 6("
                                     "番号が上限の 2147483647 に達しています)\r\n\r\n    ") +
                      (numeric ? QStringLiteral("土工の表") : QStringLiteral("掘削：標準")));
        EXPECT_FALSE(messages.anyContains(QStringLiteral("終了しました")));
        const QString table =
            numeric ? QStringLiteral("数値式タイトル") : QStringLiteral("条件単価表ヘッダ");
        EXPECT_EQ(
            count(QStringLiteral("SELECT count(*) FROM %1 WHERE ツリー表示順 < 1").arg(table)), 0);
        // Two tables are the one that filled its class and the one merged into 舗装工.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(table)), 2)
            << "the class with room took its table; the full one none";
    }
}
