/*
 * Writes design documents to a job file and reads them back, checking the stored numbering, the
 * repairs made on reading and what a failure leaves behind. Each test gets a newly made job.qe5,
 * and a document has to be bound to its folder and job name before WriteSekkei or ReadSekkei.
 * Plain SQL beside the document brings the file into states to be read or refused. Both calls
 * return 0 on success; otherwise Func_errmsg holds the reason.
 */
#include "DesignFixture.h"
#include "TestFolders.h"
#include "design/core/CVrkSekkei.h"
#include "tests/job/core/JobFixture.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using designfixture::dump;

class CVrkSekkeiStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // makeJob returns an error text, which is empty when the file was made.
        ASSERT_EQ(jobfixture::makeJob(folders.workDir(), QStringLiteral("job")), QString());
    }
    QString path() const { return folders.workDir() + QStringLiteral("/job.qe5"); }
    // The name goes without its extension: folder and "job" together lead to job.qe5, the file
    // path() names.
    void bind(CVrkSekkei& doc) const
    {
        doc.setKojiFol(folders.workDir());
        doc.setKojiHozonmei(QStringLiteral("job"));
    }
    // Runs any query that yields one number, so it serves for a single no or a max as well as for
    // a count.
    qint64 count(const QString& sql) const { return jobfixture::scalar(path(), sql); }

    TestFolders folders;
};

TEST_F(CVrkSekkeiStoreTest, RichDocumentSavesReadsAndSavesToTheSameTables)
{
    CVrkSekkei doc = designfixture::richDocument();
    bind(doc);
    ASSERT_EQ(doc.WriteSekkei(), 0) << doc.Func_errmsg().toStdString();
    // Taken after the first write. Once the document was read and written again the tables have to
    // match it, so a value lost on either way shows up, even one not checked by name below.
    const QStringList first = dump(path());

    CVrkSekkei back;
    bind(back);
    ASSERT_EQ(back.ReadSekkei(), 0) << back.Func_errmsg().toStdString();
    ASSERT_EQ(back.WriteSekkei(), 0) << back.Func_errmsg().toStdString();
    EXPECT_EQ(dump(path()), first);

    // Numbers are consecutive in write order: a folder, its sheets, then its
    // sub-folders; unit prices of side 0 first.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 設計書階層")), 6);
    // 種別１ is fol[0].fol[0].fol[0], the third folder in write order, so its parent has number 2.
    EXPECT_EQ(count(QStringLiteral("SELECT 親no FROM 設計書階層 WHERE タイトル='種別１'")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT no FROM 設計書階層 WHERE タイトル='共通仮設費'")), 5);
    // This sheet belongs to the folder around 種別１, so it is numbered ahead of the four sheets
    // inside 種別１.
    EXPECT_EQ(count(QStringLiteral("SELECT no FROM \"1位の単価ヘッダ\" WHERE 名称='一位単価4'")),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT max(no) FROM \"1位の単価ヘッダ\"")), 6);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 実行条件ヘッダ")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 実行条件明細")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 施工単価Ｈ WHERE コード='A0020'")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 施工単価Ｇ")), 9);
    // The numbers run on from side 0 to side 1: two unit prices of side 0 come first, so the one
    // of side 1 gets 3.
    EXPECT_EQ(count(QStringLiteral("SELECT max(no) FROM 施工単価Ｈ WHERE 設計区分=1")), 3);

    ASSERT_EQ(back.fol.size(), 2);
    const CVrkFol& syubetu = back.fol[0].fol[0].fol[0];
    EXPECT_EQ(syubetu.Title, QStringLiteral("種別１"));
    ASSERT_EQ(syubetu.tanka.size(), 4);
    const CVrkTanka& conditional = syubetu.tanka[0];
    EXPECT_TRUE(conditional.JKTParam.flg);
    EXPECT_EQ(conditional.JKTParam.KohoJoken, 2);
    ASSERT_EQ(conditional.JKTParam.gyo.size(), 3);
    EXPECT_EQ(conditional.JKTParam.gyo[2].SelectChr, QStringLiteral("選択2"));
    // A sheet without conditions reads back KohoJoken as 0, not as the -1 a new sheet starts with.
    EXPECT_FALSE(syubetu.tanka[1].JKTParam.flg);
    EXPECT_EQ(syubetu.tanka[1].JKTParam.KohoJoken, 0);
    EXPECT_EQ(syubetu.tanka[3].ShijoTankaCode, QStringLiteral("Z00010"));
    ASSERT_EQ(conditional.Gen.gyo.size(), 3);
    EXPECT_EQ(conditional.Gen.gyo[1].Code, QStringLiteral("A0020"));
    EXPECT_EQ(conditional.Gen.gyo[1].Himokus[2].Gaku, QStringLiteral("2002"));
    EXPECT_EQ(conditional.Hen.gyo.size(), 1);
    EXPECT_EQ(back.SekouTanGen.size(), 2);
    EXPECT_EQ(back.SekouTanGen[0].RWari, QStringLiteral("10"));
    EXPECT_EQ(back.SekouTanGen[1].RWari, QString());
    const QList<CGyo>& rows = back.SekouTanHen[0].Sekou.gyo;
    ASSERT_EQ(rows.size(), 3);
    // The rows carry 0, 1 and -1, so a negative Attrib has to survive the file as well.
    EXPECT_EQ(rows[0].Attrib, 0);
    EXPECT_EQ(rows[1].Attrib, 1);
    EXPECT_EQ(rows[2].Attrib, -1);
    EXPECT_EQ(back.KisoTanGen[1].kisotan.CODE, QStringLiteral("U0020"));
    EXPECT_EQ(back.KisoTanHen.size(), 1);
}

// Row after row the writer binds only the texts that changed, so texts that
// come and go between rows and sheets are where a stale value would show.
TEST_F(CVrkSekkeiStoreTest, TextsThatComeAndGoBetweenRowsReadBackExactly)
{
    CVrkSekkei doc = designfixture::richDocument();
    // The three texts repeat at different intervals: Tekiyo after four rows, memo after two, Tani
    // after three. As n runs on from sheet to sheet, a text also appears or vanishes at the first
    // row of a sheet.
    const QStringList tekiyo = {QStringLiteral("摘要"), QString(), QStringLiteral("摘要"),
                                QStringLiteral("別の摘要")};
    int n = 0;
    for (CVrkTanka& t : doc.fol[0].fol[0].fol[0].tanka) {
        for (CVrkTankaGyo& g : t.Gen.gyo) {
            g.Tekiyo = tekiyo[n % tekiyo.size()];
            g.memo = n % 2 ? QStringLiteral("memo") : QString();
            g.Tani = n % 3 ? QString() : QStringLiteral("m3");
            ++n;
        }
    }
    bind(doc);
    ASSERT_EQ(doc.WriteSekkei(), 0) << doc.Func_errmsg().toStdString();

    CVrkSekkei back;
    bind(back);
    ASSERT_EQ(back.ReadSekkei(), 0) << back.Func_errmsg().toStdString();
    // Compared with the document that was written, row by row, since a text left over from the row
    // before would still look like a valid one.
    const QList<CVrkTanka>& written = doc.fol[0].fol[0].fol[0].tanka;
    const QList<CVrkTanka>& read = back.fol[0].fol[0].fol[0].tanka;
    ASSERT_EQ(read.size(), written.size());
    for (qsizetype i = 0; i < written.size(); ++i) {
        ASSERT_EQ(read[i].Gen.gyo.size(), written[i].Gen.gyo.size());
        for (qsizetype r = 0; r < written[i].Gen.gyo.size(); ++r) {
            const CVrkTankaGyo& w = written[i].Gen.gyo[r];
            const CVrkTankaGyo& b = read[i].Gen.gyo[r];
            EXPECT_EQ(b.Tekiyo, w.Tekiyo) << "sheet " << i << " row " << r;
            EXPECT_EQ(b.memo, w.memo) << "sheet " << i << " row " << r;
            EXPECT_EQ(b.Tani, w.Tani) << "sheet " << i << " row " << r;
            EXPECT_EQ(b.meisyo, w.meisyo) << "sheet " << i << " row " << r;
        }
    }
}

TEST_F(CVrkSekkeiStoreTest, DocumentWithoutSheetsKeepsItsTree)
{
    CVrkSekkei doc;
    bind(doc);
    // A folder with one sub-folder and no sheet on either level: the header and both folders are
    // stored, while the unit price table stays empty.
    CVrkFol top = designfixture::folder(3, QStringLiteral("現場管理費"), 1);
    top.fol = {designfixture::folder(3, QStringLiteral("現場管理費(積上)"), 2)};
    doc.fol = {top};
    ASSERT_EQ(doc.WriteSekkei(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 設計書ヘッダ")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM \"1位の単価ヘッダ\"")), 0);

    CVrkSekkei back;
    bind(back);
    ASSERT_EQ(back.ReadSekkei(), 0);
    ASSERT_EQ(back.fol.size(), 1);
    ASSERT_EQ(back.fol[0].fol.size(), 1);
    EXPECT_EQ(back.fol[0].fol[0].Title, QStringLiteral("現場管理費(積上)"));
    EXPECT_TRUE(back.fol[0].tanka.isEmpty());
}

TEST_F(CVrkSekkeiStoreTest, ReadRepairsWhatTheStoredValuesLeaveOpen)
{
    CVrkSekkei doc = designfixture::richDocument();
    bind(doc);
    ASSERT_EQ(doc.WriteSekkei(), 0);
    // Puts values into the file for the reader to mend: folder kind 4, empty cost item codes, and
    // prices that are empty or no number. Taking the line numbers from 10 turns the order round,
    // as 1, 2, 3 would become 9, 8, 7. Emptying the prices of side 1 comes after 'abc' is set, so
    // it holds for that whole side.
    jobfixture::exec(path(),
                     QStringLiteral("UPDATE 設計書階層 SET 区分=4 WHERE タイトル='種別１';"
                                    "UPDATE \"1位の単価明細\" SET 費目コード='';"
                                    "UPDATE 基礎単価 SET 単価='abc' WHERE コード='U0020';"
                                    "UPDATE 基礎単価 SET 費目='' WHERE コード='T0010';"
                                    "UPDATE 基礎単価 SET 単価='' WHERE 設計区分 = 1;"
                                    "UPDATE \"1位の単価明細\" SET 行番号 = 10 - 行番号 "
                                    "WHERE 親no = 1 AND 設計区分 = 0;"
                                    "UPDATE 施工単価Ｇ SET 行番号 = 10 - 行番号 WHERE 親no = 1;"));
    CVrkSekkei back;
    bind(back);
    ASSERT_EQ(back.ReadSekkei(), 0);
    // Kind 4 is read as 1, the kind a new folder has, and an empty cost item code as 00.
    EXPECT_EQ(back.fol[0].fol[0].fol[0].Kubun, 1);
    EXPECT_EQ(back.fol[0].fol[0].fol[0].tanka[0].Gen.gyo[0].HimokuCode, QStringLiteral("00"));
    // A price that is no number is kept as stored, for every calculation to
    // name; read as 0 it would price its rows at nothing.
    EXPECT_EQ(back.KisoTanGen[1].kisotan.tanka, QStringLiteral("abc"));
    EXPECT_EQ(back.KisoTanHen[0].kisotan.tanka, QStringLiteral("0")) << "empty is 0";
    // This price is on side 0 and none of the updates touched it, so it shows that good values
    // pass unchanged.
    EXPECT_EQ(back.KisoTanGen[0].kisotan.tanka, QStringLiteral("21500.5"));
    EXPECT_EQ(back.KisoTanGen[0].kisotan.HimokuCode, QStringLiteral("00"));
    // Rows come back by line number whatever order they were stored in.
    const QList<CVrkTankaGyo>& rows = back.fol[0].fol[0].tanka[0].Gen.gyo;
    // Sheet number 1 is the one whose lines were turned round, so the row that came first now
    // comes last.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].gyotype, 3);
    EXPECT_EQ(rows[2].Code, QStringLiteral("T0010"));
    const QList<CGyo>& sekouRows = back.SekouTanGen[0].Sekou.gyo;
    ASSERT_EQ(sekouRows.size(), 3);
    EXPECT_EQ(sekouRows[0].CODE, QString());
    EXPECT_EQ(sekouRows[2].CODE, QStringLiteral("T0010"));
}

TEST_F(CVrkSekkeiStoreTest, OldJobGainsTheMarketPriceColumnOnce)
{
    // Takes the table back to the layout without the market price code and adds one header, folder
    // and sheet by SQL, so that reading is the first thing a document does with this file.
    jobfixture::exec(
        path(),
        QStringLiteral("ALTER TABLE \"1位の単価ヘッダ\" DROP COLUMN 市場単価コード;"
                       "INSERT INTO 設計書ヘッダ VALUES (0, 0);"
                       "INSERT INTO 設計書階層 (no, 親no, 区分, タイトル) VALUES (1, 0, 1, 'f');"
                       "INSERT INTO \"1位の単価ヘッダ\" (no, 親no, 作成区分, 名称) "
                       "VALUES (1, 1, 4, 's');"));
    CVrkSekkei doc;
    bind(doc);
    ASSERT_EQ(doc.ReadSekkei(), 0) << doc.Func_errmsg().toStdString();
    ASSERT_EQ(doc.fol[0].tanka.size(), 1);
    // Without a stored code the sheet reads as having an empty one, and the read does not fail.
    EXPECT_EQ(doc.fol[0].tanka[0].ShijoTankaCode, QString());

    doc.fol[0].tanka[0].ShijoTankaCode = QStringLiteral("Z0001");
    ASSERT_EQ(doc.WriteSekkei(), 0) << doc.Func_errmsg().toStdString();
    const QString columns = QStringLiteral(
        "SELECT count(*) FROM pragma_table_info('1位の単価ヘッダ') WHERE name='市場単価コード'");
    EXPECT_EQ(count(columns), 1);
    // sqlite_master keeps the SQL text of the table, so the remark that came in with the new
    // column can be found there.
    EXPECT_EQ(count(QStringLiteral("SELECT instr(sql, '2000.08 add') > 0 FROM sqlite_master "
                                   "WHERE name='1位の単価ヘッダ'")),
              1);
    // The second write has to notice that the column exists, because SQLite refuses to add a
    // column of the same name again.
    ASSERT_EQ(doc.WriteSekkei(), 0);
    EXPECT_EQ(count(columns), 1);

    CVrkSekkei back;
    bind(back);
    ASSERT_EQ(back.ReadSekkei(), 0);
    EXPECT_EQ(back.fol[0].tanka[0].ShijoTankaCode, QStringLiteral("Z0001"));
}

TEST_F(CVrkSekkeiStoreTest, FailedReadLeavesTheDocumentAsItWas)
{
    CVrkSekkei stored = designfixture::richDocument();
    bind(stored);
    ASSERT_EQ(stored.WriteSekkei(), 0);

    // Given contents of its own, so that a failed read which cleared or partly filled the document
    // would show in the checks at the end.
    CVrkSekkei doc;
    bind(doc);
    doc.sekkeitaisyo = 1;
    doc.fol = {designfixture::folder(1, QStringLiteral("mine"), 1)};
    doc.KisoTanHen = {designfixture::kiso(QStringLiteral("W1"))};

    // Three failures follow, each with its own code: above 0 when the database cannot deliver a
    // table, -1 when the header row is gone, and -2 when the file does not exist.
    jobfixture::exec(path(), QStringLiteral("ALTER TABLE 施工単価Ｇ DROP COLUMN 式;"));
    EXPECT_GT(doc.ReadSekkei(), 0);
    EXPECT_FALSE(doc.Func_errmsg().isEmpty());

    jobfixture::exec(path(), QStringLiteral("DELETE FROM 設計書ヘッダ;"));
    EXPECT_EQ(doc.ReadSekkei(), -1);
    EXPECT_EQ(doc.Func_errmsg(), QStringLiteral("設計書データがありません"));

    doc.setKojiHozonmei(QStringLiteral("missing"));
    EXPECT_EQ(doc.ReadSekkei(), -2);
    EXPECT_EQ(doc.Func_errmsg(),
              QStringLiteral("工事データファイルが開けません\nファイル '%1' が見つかりません。")
                  .arg(QDir(folders.workDir()).filePath(QStringLiteral("missing.qe5"))));

    EXPECT_EQ(doc.sekkeitaisyo, 1);
    ASSERT_EQ(doc.fol.size(), 1);
    EXPECT_EQ(doc.fol[0].Title, QStringLiteral("mine"));
    ASSERT_EQ(doc.KisoTanHen.size(), 1);
    // The stored document has entries in this list and doc had none, so an empty list shows that
    // nothing was taken over.
    EXPECT_TRUE(doc.KisoTanGen.isEmpty());
}

TEST_F(CVrkSekkeiStoreTest, FailedWriteLeavesTheStoredDocument)
{
    CVrkSekkei doc = designfixture::richDocument();
    bind(doc);
    ASSERT_EQ(doc.WriteSekkei(), 0);
    const QStringList before = dump(path());

    // The last table written refuses a row, after every delete and insert
    // before it went through.
    jobfixture::exec(path(), QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON 施工単価Ｇ "
                                            "WHEN NEW.設計区分 = 1 BEGIN "
                                            "SELECT RAISE(ABORT, 'refused'); END;"));
    // The document now differs from the stored one, so the dump can only stay equal if the deletes
    // and inserts already made were rolled back.
    doc.fol.removeLast();
    doc.sekkeitaisyo = 0;
    EXPECT_NE(doc.WriteSekkei(), 0);
    EXPECT_TRUE(doc.Func_errmsg().contains(QStringLiteral("refused")));
    EXPECT_EQ(dump(path()), before);

    // The same document is written once the trigger is gone, so the failed write left no open
    // transaction in the way, and the old message is cleared.
    jobfixture::exec(path(), QStringLiteral("DROP TRIGGER refuse;"));
    EXPECT_EQ(doc.WriteSekkei(), 0);
    EXPECT_TRUE(doc.Func_errmsg().isEmpty());
    EXPECT_NE(dump(path()), before);
}

TEST_F(CVrkSekkeiStoreTest, FoldersThatLoopAreReadOnce)
{
    // Number 1 is stored twice, once at the top as a and once under b as c. The children of 1
    // would be b again, so reading on from c would never end. Each number is entered once: a, b
    // and c are read, and c gets no sub-folders.
    jobfixture::exec(
        path(), QStringLiteral("INSERT INTO 設計書ヘッダ VALUES (0, 0);"
                               "INSERT INTO 設計書階層 (no, 親no, タイトル) VALUES (1, 0, 'a');"
                               "INSERT INTO 設計書階層 (no, 親no, タイトル) VALUES (2, 1, 'b');"
                               "INSERT INTO 設計書階層 (no, 親no, タイトル) VALUES (1, 2, 'c');"));
    CVrkSekkei doc;
    bind(doc);
    ASSERT_EQ(doc.ReadSekkei(), 0);
    ASSERT_EQ(doc.fol.size(), 1);
    ASSERT_EQ(doc.fol[0].fol.size(), 1);
    ASSERT_EQ(doc.fol[0].fol[0].fol.size(), 1);
    EXPECT_TRUE(doc.fol[0].fol[0].fol[0].fol.isEmpty());
}

} // namespace
