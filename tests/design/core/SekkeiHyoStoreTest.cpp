/*
 * Runs the table and structure stores against a real job file: a document is written or left out,
 * read into folders, turned into grid rows, edited, turned back into folders and saved. The
 * results are then checked mostly by SQL on the file itself, so a value the store merely remembers
 * cannot pass for a saved one. A store has to read before it writes, because the rows' sourceNo
 * leads back to the sheets it read, and that is how data without a grid column survives.
 */
#include "design/core/SekkeiHyoStore.h"

#include "DesignFixture.h"
#include "TestFolders.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/VrkSekkeiCom.h"
#include "tests/job/core/JobFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace SekkeiHyoInp;

// A job whose document was saved by the tree window: the new-document
// skeleton with two sheets in 種別１ and one in 工種１, as given.
class SekkeiHyoStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        designfixture::setCalculationKit();
        ASSERT_EQ(jobfixture::makeJob(folders.workDir(), QStringLiteral("job")), QString());
    }

    // The three sheets are copies that differ only in name, so a query by 名称 tells which one kept
    // its data. Memo, daily quantity, number, surcharge, base quantity and subcontractor are
    // filled so that a save that drops them is noticed. A level4 other than 0 adds a folder one
    // level deeper than the table goes.
    void writeDocument(int sakuseikubun = 5, int level4 = 0)
    {
        CVrkSekkei doc;
        VrkSekkeiCom::InitSekkeiFol(doc);
        CVrkFol& kosyu = doc.fol[0].fol[0];
        CVrkTanka a = designfixture::sheet(sakuseikubun, 0);
        a.meisyo = QStringLiteral("護岸工");
        a.memo = QStringLiteral("メモ");
        a.SuryoDay = QStringLiteral("12");
        a.gou = QStringLiteral("第1号");
        a.Gen.RWari = QStringLiteral("1.2");
        a.Gen.Ksuryo = QStringLiteral("10");
        a.Hen.Gaicyu = 1;
        a.Hen.Gyosyamei = QStringLiteral("業者");
        a.Gen.gyo.clear();
        a.Hen.gyo.clear();
        CVrkTanka b = a;
        b.meisyo = QStringLiteral("根固工");
        CVrkTanka c = a;
        c.meisyo = QStringLiteral("仮設工");
        kosyu.fol[0].tanka = {a, b};
        kosyu.tanka = {c};
        if (level4 != 0) {
            CVrkFol deep;
            deep.Title = QStringLiteral("細別");
            deep.Level = 4;
            kosyu.fol[0].fol.append(deep);
        }
        // Folder and saved name together pick the file, so both are set before WriteSekkei.
        doc.setKojiFol(folders.workDir());
        doc.setKojiHozonmei(QStringLiteral("job"));
        ASSERT_EQ(doc.WriteSekkei(), 0) << doc.Func_errmsg().toStdString();
    }

    [[nodiscard]] QString path() const { return folders.workDir() + QStringLiteral("/job.qe5"); }
    [[nodiscard]] qint64 count(const QString& sql) const { return jobfixture::scalar(path(), sql); }
    // Builds a new store on each call; nothing read by an earlier one carries over.
    [[nodiscard]] SekkeiHyoStore store() const
    {
        return SekkeiHyoStore(folders.workDir(), QStringLiteral("job"));
    }

    TestFolders folders;
};

TEST_F(SekkeiHyoStoreTest, AnEmptyDocumentOpensAsTheSkeletonOfANewOne)
{
    // writeDocument is not called here, so the folders come from the store and not from a saved
    // document.
    SekkeiHyoStore s = store();
    ASSERT_EQ(s.ReadHyoData(), SekkeiHyoStore::Read);
    QStringList titles;
    for (const Folder& f : s.folders())
        titles << QString::number(f.level) + f.title;
    EXPECT_EQ(titles.mid(0, 4), (QStringList{"1工事区分１", "2工種１", "3種別１", "1共通仮設費"}));
    const Table rows = HyoRowsOf(s.folders(), false);
    EXPECT_EQ(CheckHyo(rows), 0);
    // Three folder rows and no sheets come first, which puts 共通仮設費 at index 3.
    EXPECT_TRUE(rows[3].fixed);
}

TEST_F(SekkeiHyoStoreTest, DocumentsTheTableCannotShowAreRefused)
{
    // Kinds 3 and 1 are refused for the sheets themselves; kind 5 is readable, as other tests
    // show, so its refusal comes from the level-4 folder alone.
    for (auto [kubun, deep] : {std::pair{3, 0}, std::pair{1, 0}, std::pair{5, 1}}) {
        writeDocument(kubun, deep);
        SekkeiHyoStore s = store();
        EXPECT_EQ(s.ReadHyoData(), SekkeiHyoStore::NotTable) << kubun << deep;
    }
    SekkeiHyoStore missing(folders.workDir(), QStringLiteral("nojob"));
    EXPECT_EQ(missing.ReadHyoData(), SekkeiHyoStore::NotOpened);
}

TEST_F(SekkeiHyoStoreTest, ASaveKeepsWhatTheGridDoesNotShowAndMarksTheChangedSide)
{
    writeDocument(4);
    // Gives every sheet a market price code, so the empty codes found after the save are the
    // save's doing.
    jobfixture::exec(path(), QStringLiteral("UPDATE \"1位の単価ヘッダ\" SET 市場単価コード='M1'"));
    SekkeiHyoStore s = store();
    ASSERT_EQ(s.ReadHyoData(), SekkeiHyoStore::Read);
    Table rows = HyoRowsOf(s.folders(), false);
    // A new sheet row under 種別１ and a figure typed on the other side, which
    // makes that side the user's.
    Row fresh;
    fresh.cell(4) = QStringLiteral("新規");
    // Rows run 工事区分１, 工種１, 仮設工, 種別１, 護岸工, 根固工: a folder's own sheets stand before its sub-folders.
    // Index 4 is therefore the first place under 種別１, and 根固工 moves from 5 to 6.
    rows.insert(rows.begin() + 4, fresh);
    ASSERT_EQ(rows[6].cell(4), QStringLiteral("根固工"));
    // With 当初 shown, column 11 holds the quantity of the 変更 side.
    rows[6].cell(11) = QStringLiteral("99");
    ASSERT_TRUE(s.follows(rows[6].sourceNo));
    // Has to come before the save: a sheet that still follows gets 当初's figures on its 変更 side,
    // and the 99 would be lost.
    s.keepApart(rows[6].sourceNo);

    Folders folders = GetHyoFromGrid(rows, false);
    QString description;
    ASSERT_TRUE(s.WriteHyoData(folders, 0, 0, description)) << description.toStdString();

    const QString sheet = QStringLiteral("SELECT %1 FROM \"1位の単価ヘッダ\" WHERE 名称='%2'");
    // Three stored sheets and the new one make 4; the kind 4 they were written with has become 5.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM \"1位の単価ヘッダ\" WHERE 作成区分=5 "
                                   "AND 市場単価コード=''")),
              4);
    // Lengths of メモ, 12 and 第1号, counted in characters: 7 only if all three texts were kept.
    EXPECT_EQ(count(sheet.arg("length(メモ) + length(日当り数量) + length(号)", "根固工")),
              2 + 2 + 3);
    EXPECT_EQ(count(sheet.arg("当初基準数量 = '10' AND 当初労務費割増率 = '1.2'", "根固工")), 1);
    EXPECT_EQ(count(sheet.arg("変更外注区分 = 1 AND 変更外注業者名 = '業者'", "仮設工")), 1);
    EXPECT_EQ(count(sheet.arg("length(メモ)", "新規")), 0);
    // Only the sheet kept apart carries the changed flag; the others follow
    // 当初, their 変更 figures 当初's.
    EXPECT_EQ(count(sheet.arg("変更フラグ", "根固工")), 1);
    EXPECT_EQ(count(sheet.arg("変更数量 = '99'", "根固工")), 1);
    EXPECT_EQ(count(sheet.arg("変更フラグ", "護岸工")), 0);
    EXPECT_EQ(count(sheet.arg("変更数量 = 当初数量 AND 変更金額 = 当初金額", "護岸工")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT 設計対象 * 10 + 設計区分 FROM 設計書ヘッダ")), 0);

    // A second save of the renumbered sheets still finds what they keep.
    Folders again = GetHyoFromGrid(HyoRowsOf(s.folders(), false), false);
    ASSERT_TRUE(s.WriteHyoData(again, 1, 1, description));
    EXPECT_EQ(count(sheet.arg("メモ = 'メモ'", "仮設工")), 1);
    // After the save with 1 and 1 all four sheets carry the flag, where the first save set it for
    // 根固工 and not for 護岸工. The header then gives 1 * 10 + 1 = 11.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM \"1位の単価ヘッダ\" WHERE 変更フラグ=1")),
              4);
    EXPECT_EQ(count(QStringLiteral("SELECT 設計対象 * 10 + 設計区分 FROM 設計書ヘッダ")), 11);
}

TEST_F(SekkeiHyoStoreTest, TheHeaderRowIsMadeWhenTheJobHasNone)
{
    SekkeiHyoStore s = store();
    ASSERT_EQ(s.ReadHyoData(), SekkeiHyoStore::Read);
    Folders folders = GetHyoFromGrid(HyoRowsOf(s.folders(), false), false);
    QString description;
    ASSERT_TRUE(s.WriteHyoData(folders, 1, 0, description));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 設計書ヘッダ")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT 設計対象 FROM 設計書ヘッダ")), 1);

    CVrkSekkei doc;
    // The local folders hides the fixture's member of that name, hence this->.
    doc.setKojiFol(this->folders.workDir());
    doc.setKojiHozonmei(QStringLiteral("job"));
    ASSERT_EQ(doc.ReadSekkei(), 0) << doc.Func_errmsg().toStdString();
    // Reading back through the document class shows the tree window can open the result: one 工事区分
    // and the three fixed overhead folders at the top level.
    EXPECT_EQ(doc.fol.size(), 4);
}

TEST_F(SekkeiHyoStoreTest, AFailedRewriteLeavesTheFileAsItWas)
{
    writeDocument();
    const QStringList before = designfixture::dump(path());
    // The trigger fires on inserts only, so the header row is deleted to make the save insert one
    // and fail there.
    jobfixture::exec(path(), QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON 設計書ヘッダ "
                                            "BEGIN SELECT RAISE(ABORT, 'disk full'); END;"
                                            "DELETE FROM 設計書ヘッダ;"));
    // The state the failed save must leave behind, taken after the trigger and the deletion.
    const QStringList emptied = designfixture::dump(path());
    SekkeiHyoStore s = store();
    ASSERT_EQ(s.ReadHyoData(), SekkeiHyoStore::Read);
    Table rows = HyoRowsOf(s.folders(), false);
    // Index 3 is 種別１; without it its two sheets fall to 工種１. The save thus has real changes to
    // undo, and any that stayed would show in the dump.
    rows.erase(rows.begin() + 3);
    Folders folders = GetHyoFromGrid(rows, false);
    QString description;
    EXPECT_FALSE(s.WriteHyoData(folders, 0, 0, description));
    EXPECT_TRUE(description.contains(QStringLiteral("disk full"))) << description.toStdString();
    EXPECT_EQ(designfixture::dump(path()), emptied);
    // Guards the comparison above: a dump that missed the deleted header row could not be relied
    // on to notice a change.
    EXPECT_NE(before, emptied);
}

TEST_F(SekkeiHyoStoreTest, SheetsFollowTheirFoldersThroughMovesAndInserts)
{
    writeDocument();
    SekkeiHyoStore s = store();
    ASSERT_TRUE(s.ReadKoseiData());
    // The skeleton: 工事区分１, 工種１ (仮設工), 種別１ (護岸工, 根固工), ...
    Table rows = KoseiRowsOf(s.folders());
    EXPECT_EQ(rows[2].cell(4), QStringLiteral("□ 護岸工 □ 根固工 "));
    // A new 工種 above 工種１, and 種別１ moved above 工種１ under the new one.
    Row added;
    added.cell(2) = QStringLiteral("新工種");
    rows.insert(rows.begin() + 1, added);
    // The order is now 工事区分１, 新工種, 種別１, 工種１. Parents follow from position, so 種別１ belongs to 新工種
    // while its sheets must stay with it.
    std::swap(rows[2], rows[3]);
    ASSERT_EQ(CheckKosei(rows), 0);
    QString description;
    ASSERT_TRUE(s.WriteKoseiData(GetKoseiFromGrid(rows), description)) << description.toStdString();

    const QString parent = QStringLiteral(
        "SELECT k.タイトル FROM \"1位の単価ヘッダ\" t JOIN 設計書階層 k ON k.no = t.親no "
        "WHERE t.名称 = '%1'");
    // Finds a sheet's folder through the saved numbers, which the save may have changed. A failed
    // query or a missing sheet gives an empty title, which fails the comparison.
    auto parentOf = [&](const QString& name) {
        db::Database database = jobfixture::open(path());
        auto q = database.prepare(parent.arg(name));
        return q && q->next() ? q->text(0) : QString();
    };
    EXPECT_EQ(parentOf(QStringLiteral("護岸工")), QStringLiteral("種別１"));
    EXPECT_EQ(parentOf(QStringLiteral("根固工")), QStringLiteral("種別１"));
    EXPECT_EQ(parentOf(QStringLiteral("仮設工")), QStringLiteral("工種１"));
    // Folders are numbered from 1 in row order, so parent 2 is 新工種, the second row.
    EXPECT_EQ(count(QStringLiteral("SELECT 親no FROM 設計書階層 WHERE タイトル='種別１'")), 2);
    // The eleven folders of the skeleton and the added one; the move neither drops nor doubles a
    // folder.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 設計書階層")), 12);
}

} // namespace
