/*
 * Checks how a design document is copied, how its prices are scaled and how its stored header is
 * read. Copies are compared through what they write to disk, so a table entry lost in copying
 * shows up as a differing dump, and edits to a copy must leave the source's dump unchanged.
 * Scaling first changes the prices of the side picked by Sekkeikubun and then recalculates, so the
 * expected sheet and document amounts rest on prices that are already scaled. The scaling tests
 * share one small document built in SetUp.
 */
#include "DesignFixture.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/VrkSekkeiCom.h"
#include "job/core/VrkDec.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using designfixture::jobBasic;
using designfixture::jobConstruction;
using designfixture::jobRow;
using designfixture::rowSheet;
using designfixture::sheetRow;

class CopySekkeiTest : public ::testing::Test
{
protected:
    // The nine tables as a document writes them.
    QStringList stored(CVrkSekkei& doc, const QString& name)
    {
        // The checks here are EXPECT, since gtest's ASSERT macros only work in functions returning
        // void. The job is made before the document is written into it, and a different name per
        // call keeps the dumps of one test apart.
        EXPECT_TRUE(jobfixture::makeJob(folders.workDir(), name).isEmpty());
        doc.setKojiFol(folders.workDir());
        doc.setKojiHozonmei(name);
        EXPECT_EQ(doc.WriteSekkei(), 0) << doc.Func_errmsg().toStdString();
        return designfixture::dump(QDir(folders.workDir()).filePath(name + QStringLiteral(".qe5")));
    }

    TestFolders folders;
};

TEST_F(CopySekkeiTest, CopyIsCompleteAndIndependentDownToRowsAndItems)
{
    CVrkSekkei source = designfixture::richDocument();
    source.Title.kisotanfol = QStringLiteral("k");
    // Filled so that the check below can show Kojimei is left behind, while kisotanfol from the
    // same Title does come across.
    source.Title.Kojimei = QStringLiteral("not copied");
    source.cyokkoGen = QStringLiteral("1");
    source.KImageHen = QStringLiteral("10");
    const QStringList before = stored(source, QStringLiteral("before"));

    CVrkSekkei copy;
    VrkSekkeiCom::CopySekkei(source, copy);
    EXPECT_EQ(stored(copy, QStringLiteral("copy")), before);
    EXPECT_EQ(copy.Title.kisotanfol, u"k");
    EXPECT_TRUE(copy.Title.Kojimei.isEmpty());
    EXPECT_EQ(copy.cyokkoGen, u"1");
    EXPECT_EQ(copy.KImageHen, u"10");

    // The edits go down to rows, items and condition lines, touch folder titles and prices on both
    // sides, and end by removing sheets. Anything still shared between the two documents would
    // alter the dump taken as "after".
    CVrkTanka& sheet = copy.fol[0].fol[0].fol[0].tanka[0];
    sheet.Gen.gyo[0].Himokus[1].Gaku = QStringLiteral("x");
    sheet.Gen.gyo[0].meisyo = QStringLiteral("x");
    sheet.JKTParam.gyo[0].siki = QStringLiteral("x");
    sheet.Hen.Himokus[0].Gaku = QStringLiteral("x");
    copy.fol[0].fol[0].Title = QStringLiteral("x");
    copy.KisoTanGen[0].kisotan.tanka = QStringLiteral("x");
    copy.SekouTanHen[0].Sekou.gyo[0].Himokus[1].Gaku = QStringLiteral("x");
    copy.SekouTanGen[1].Sekou.gyo[2].tanka = QStringLiteral("x");
    copy.fol[1].fol[0].tanka.clear();
    EXPECT_EQ(stored(source, QStringLiteral("after")), before);
}

TEST(CopyTankaTest, ConditionAnswersAreCopiedOnlyWhileTheFlagIsSet)
{
    // sheet(1, 0) comes with the flag clear and sheet(1, 1) with it set. The two ASSERTs pin this
    // down, because the flag check after the copy would prove nothing if both sheets started
    // alike.
    CVrkTanka source = designfixture::sheet(1, 0);
    ASSERT_FALSE(source.JKTParam.flg);
    CVrkTanka target = designfixture::sheet(1, 1);
    ASSERT_TRUE(target.JKTParam.flg);
    VrkSekkeiCom::CopyTanka(source, target);
    EXPECT_FALSE(target.JKTParam.flg);
    EXPECT_EQ(target.JKTParam.gyo.size(), 3) << "the target's lines stay";
    EXPECT_EQ(target.meisyo, source.meisyo);
    EXPECT_EQ(target.Gen.gyo.size(), source.Gen.gyo.size());

    // With the flag set, an empty list is copied too and replaces the three lines the target had
    // kept so far.
    source.JKTParam.flg = true;
    source.JKTParam.gyo.clear();
    VrkSekkeiCom::CopyTanka(source, target);
    EXPECT_TRUE(target.JKTParam.gyo.isEmpty());
}

TEST(CopyKisoSekouTanTest, TargetSideTakesTheSourceSideSheetBySheet)
{
    const CVrkSekkei source = designfixture::richDocument();
    CVrkSekkei target;
    VrkSekkeiCom::CopySekkei(source, target);
    // Emptied first, so that rows found in Hen afterwards must come from CopyKisoSekouTan and not
    // from the earlier CopySekkei.
    for (CVrkTanka& t : target.fol[0].fol[0].fol[0].tanka)
        t.Hen.gyo.clear();
    // Side 0 (Gen) of the source goes into side 1 (Hen) of the target. The target's own Gen rows
    // must keep their number.
    VrkSekkeiCom::CopyKisoSekouTan(source, target, 0, 1);
    EXPECT_EQ(target.KisoTanHen.size(), source.KisoTanGen.size());
    EXPECT_EQ(target.SekouTanHen.size(), source.SekouTanGen.size());
    const CVrkTanka& t = target.fol[0].fol[0].fol[0].tanka[0];
    const CVrkTanka& s = source.fol[0].fol[0].fol[0].tanka[0];
    ASSERT_EQ(t.Hen.gyo.size(), s.Gen.gyo.size());
    EXPECT_EQ(t.Hen.gyo[1].Code, s.Gen.gyo[1].Code);
    EXPECT_EQ(t.Hen.RWari, s.Gen.RWari);
    EXPECT_EQ(t.Gen.gyo.size(), s.Gen.gyo.size());
}

class ScaleAllTankaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        designfixture::setCalculationKit();
        prices.setFolders(doc);
        // With 1 the current side is Hen: KisoTanHen gets scaled, while KisoTanGen, which starts
        // with equal values, must stay.
        doc.Sekkeikubun = 1;
        doc.KisoTanHen = {
            jobBasic(QStringLiteral("Z1"), QStringLiteral("01"), QStringLiteral("1000")),
            jobBasic(QStringLiteral("Z2"), QStringLiteral("01"), QStringLiteral("999"))};
        doc.KisoTanGen = doc.KisoTanHen;
        // Five rows at 100 that differ only in code and marker text. The code S1 and the <K> text
        // keep the price at 100, while QS1, an empty code and the <S> text let it grow to 105.
        CVrkSekouTan a = jobConstruction(
            QStringLiteral("A1"), QStringLiteral("1"),
            {jobRow(QStringLiteral("S1"), QStringLiteral("1"), QStringLiteral("100")),
             jobRow(QStringLiteral("QS1"), QStringLiteral("1"), QStringLiteral("100")),
             jobRow(QString(), QStringLiteral("1"), QStringLiteral("100")),
             jobRow(QString(), QStringLiteral("1"), QStringLiteral("100"),
                    QStringLiteral("<K>100|100")),
             jobRow(QString(), QStringLiteral("1"), QStringLiteral("100"),
                    QStringLiteral("<S>1|1"))});
        doc.SekouTanHen = {a};
        CVrkTanka rows =
            rowSheet({sheetRow(4, QString(), QStringLiteral("1"), QStringLiteral("200")),
                      sheetRow(4, QString(), QStringLiteral("1"), QStringLiteral("200"),
                               QStringLiteral("<K>200|200")),
                      sheetRow(1, QStringLiteral("Z1"), QStringLiteral("1"))});
        // This sheet has no rows, so its 999 is its own price and is scaled directly. Ktanka
        // starts at 1, a figure the recalculation has to replace.
        CVrkTanka market;
        market.sakuseikubun = 4;
        market.Hen.tanka = QStringLiteral("999");
        market.Hen.Ktanka = QStringLiteral("1");
        market.Hen.Suryo = QStringLiteral("1");
        CVrkFol top;
        CVrkFol sub;
        sub.tanka = {rows, market};
        top.fol = {sub};
        doc.fol = {top};
    }

    ProgramState state;
    ScriptedMessages messages;
    designfixture::PriceFolder prices{state.folders().workDir()};
    CVrkSekkei doc;
};

TEST_F(ScaleAllTankaTest, ScalesTheCurrentSidesOwnPricesAndRecalculates)
{
    ASSERT_EQ(VrkSekkeiCom::ScaleAllTanka(doc, 1.05), 0) << doc.Func_errmsg().toStdString();
    EXPECT_EQ(doc.KisoTanHen[0].kisotan.tanka, u"1050");
    // 999 times 1.05 is 1048.95; the fraction is dropped, not rounded up to 1049.
    EXPECT_EQ(doc.KisoTanHen[1].kisotan.tanka, u"1048");
    EXPECT_EQ(doc.KisoTanGen[0].kisotan.tanka, u"1000") << "the other side stays";

    const QList<CGyo>& rows = doc.SekouTanHen[0].Sekou.gyo;
    EXPECT_EQ(rows[0].tanka, u"100");
    EXPECT_EQ(rows[1].tanka, u"105");
    EXPECT_EQ(rows[2].tanka, u"105");
    EXPECT_EQ(rows[3].tanka, u"100");
    EXPECT_EQ(rows[4].tanka, u"105");

    const CVrkTanka& sheet = doc.fol[0].fol[0].tanka[0];
    EXPECT_EQ(sheet.Hen.gyo[0].tanka, u"210");
    EXPECT_EQ(sheet.Hen.gyo[1].tanka, u"200");
    EXPECT_EQ(sheet.Hen.gyo[2].tanka, u"1050") << "follows the scaled basic price";
    // 210 + 200 + 1050. The middle row carries a <K> text and so keeps its 200.
    EXPECT_EQ(sheet.Hen.kingaku, u"1460");
    const CVrkTanka& market = doc.fol[0].fol[0].tanka[1];
    EXPECT_EQ(market.Hen.tanka, u"1048");
    EXPECT_EQ(market.Hen.Ktanka, u"1048");
    // 1460 from the sheet with rows plus 1048 from the market sheet.
    EXPECT_EQ(doc.cyokkoHen, u"2508");
}

TEST_F(ScaleAllTankaTest, ReportsAFailedRecalculation)
{
    // This test does not create the folder named here. Scaling is already done when the
    // recalculation fails, and it is not undone: Z1 has gone from 1000 to 2000, so a nonzero
    // status still leaves a changed document.
    doc.Title.kisotanfol = state.folders().workDir() + QStringLiteral("/none");
    EXPECT_NE(VrkSekkeiCom::ScaleAllTanka(doc, 2), 0);
    EXPECT_FALSE(doc.Func_errmsg().isEmpty());
    EXPECT_EQ(doc.KisoTanHen[0].kisotan.tanka, u"2000");
}

// A job price that is no number is not scaled into a figure: it stays as it
// is, and the recalculation that follows names it, where scaled as 0 the
// result would have priced its rows at nothing without a word.
TEST_F(ScaleAllTankaTest, APriceThatIsNoNumberStaysAndIsNamed)
{
    // One bad price does not stop the others: Z2 still goes from 999 to 1998 before the call
    // returns -1.
    doc.KisoTanHen[0].kisotan.tanka = QStringLiteral("1000円");
    EXPECT_EQ(VrkSekkeiCom::ScaleAllTanka(doc, 2), -1);
    EXPECT_EQ(doc.Func_errmsg(), QStringLiteral("工事内の基礎単価の単価が数値ではありません"
                                                "\r\n\r\n単価コード = Z1"));
    EXPECT_EQ(doc.KisoTanHen[0].kisotan.tanka, u"1000円");
    EXPECT_EQ(doc.KisoTanHen[1].kisotan.tanka, u"1998");
}

TEST(ReadSekkeiHeaderTest, ReadsTheStoredHeaderOrSaysWhyNot)
{
    TestFolders folders;
    // -5 is a marker value that shows whether a failed call touched its outputs.
    qint32 taisyo = -5;
    qint32 kubun = -5;
    QString message;
    EXPECT_EQ(VrkSekkeiCom::ReadSekkeiHeader(folders.workDir(), QStringLiteral("job"), taisyo,
                                             kubun, message),
              -2);
    EXPECT_EQ(message,
              QStringLiteral("工事データファイルが開けません\nファイル '%1' が見つかりません。")
                  .arg(QDir(folders.workDir()).filePath(QStringLiteral("job.qe5"))));

    ASSERT_TRUE(jobfixture::makeJob(folders.workDir(), QStringLiteral("job")).isEmpty());
    // The job file now exists but holds no design yet, which is -1, as against -2 for a missing
    // file.
    EXPECT_EQ(VrkSekkeiCom::ReadSekkeiHeader(folders.workDir(), QStringLiteral("job"), taisyo,
                                             kubun, message),
              -1);
    EXPECT_EQ(message, u"設計書データがありません");
    EXPECT_EQ(taisyo, -5);

    CVrkSekkei doc;
    doc.sekkeitaisyo = 1;
    doc.Sekkeikubun = 1;
    doc.setKojiFol(folders.workDir());
    doc.setKojiHozonmei(QStringLiteral("job"));
    ASSERT_EQ(doc.WriteSekkei(), 0);
    EXPECT_EQ(VrkSekkeiCom::ReadSekkeiHeader(folders.workDir(), QStringLiteral("job"), taisyo,
                                             kubun, message),
              0);
    EXPECT_EQ(taisyo, 1);
    EXPECT_EQ(kubun, 1);
    // The variable still held the text of the failed call before, so success has to clear it.
    EXPECT_TRUE(message.isEmpty());
}

} // namespace
