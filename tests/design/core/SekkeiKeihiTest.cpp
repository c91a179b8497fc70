/*
 * Tests two steps on a job document: handing its direct amounts over to the overhead records and
 * back, and numbering its construction prices. The hand-over turns amount texts into Currency
 * values and clears figures that were computed from older amounts. The numbering walks the folder
 * tree and the rows of nested prices, and writes order numbers and a level into the entries of
 * SekouTanGen.
 */
#include "DesignFixture.h"
#include "ProgramState.h"
#include "design/core/CVrkSekkei.h"
#include "overhead/core/CVrkKeihiRec.h"

#include <gtest/gtest.h>

namespace {

using designfixture::jobConstruction;
using designfixture::jobRow;
using designfixture::rowSheet;
using designfixture::sheetRow;

// For valid amounts only: the parse result is unwrapped without a check.
vb::Currency yen(const char* text)
{
    return vb::Currency::fromString(QString::fromLatin1(text)).value();
}

TEST(KeihiHandOverTest, AmountsGoOverAndComputedOverheadIsCleared)
{
    CVrkSekkei doc;
    doc.cyokkoGen = QStringLiteral("9553374");
    doc.KKyotuGen = QStringLiteral("76500");
    doc.KImageGen = QStringLiteral("30000");
    doc.KGenbaGen = QStringLiteral("24691.5");
    doc.KIppanGen = QStringLiteral("10500");
    doc.cyokkoHen = QString();
    doc.KKyotuHen = QStringLiteral("1,200");
    CVrkKeihiRec& gen = doc.Keihi.Gen();
    // Nonzero leftovers, so that the clearing can be seen. The rate and the code set after them
    // are inputs, not results, and must survive.
    gen.Kyotu = yen("5");
    gen.KojihiKei = yen("5");
    gen.Zei = yen("5");
    gen.GenbaRitu = yen("5");
    gen.HosyoRitu = 0.25;
    gen.KosyuKubun = QStringLiteral("03");

    doc.SetKeihi();
    EXPECT_EQ(gen.Cyokko, yen("9553374"));
    EXPECT_EQ(gen.KyotuTumi, yen("76500"));
    EXPECT_EQ(gen.ImageTumi, yen("30000"));
    EXPECT_EQ(gen.GenbaTumi, yen("24691.5"));
    EXPECT_EQ(gen.IppanTumi, yen("10500"));
    for (vb::Currency computed : {gen.Kyotu, gen.KojihiKei, gen.Zei, gen.GenbaRitu})
        EXPECT_TRUE(computed.isZero());
    EXPECT_EQ(gen.HosyoRitu, 0.25);
    EXPECT_EQ(gen.KosyuKubun, u"03");
    EXPECT_TRUE(doc.Keihi.Hen().Cyokko.isZero()) << "an empty amount is handed over as 0";
    EXPECT_EQ(doc.Keihi.Hen().KyotuTumi, yen("1200"));

    CVrkSekkei back;
    // Only the records are carried over, so the texts read back can come from nowhere else. The
    // trip normalises them: "1,200" returns as "1200" and an empty amount as "0".
    back.Keihi = doc.Keihi;
    back.GetKeihi();
    EXPECT_EQ(back.cyokkoGen, u"9553374");
    EXPECT_EQ(back.KGenbaGen, u"24691.5");
    EXPECT_EQ(back.KImageGen, u"30000");
    EXPECT_EQ(back.cyokkoHen, u"0");
    EXPECT_EQ(back.KKyotuHen, u"1200");
}

// A is used twice by the first sheet and once inside B, which the second sheet uses; C is used
// nowhere. Z1 is in no list of the job, yet numbering succeeds, as it concerns construction prices
// only.
class NumberingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        designfixture::setCalculationKit();
        doc.SekouTanGen = {jobConstruction(QStringLiteral("A"), QStringLiteral("1"), {}),
                           jobConstruction(QStringLiteral("B"), QStringLiteral("1"),
                                           {jobRow(QStringLiteral("A"), QStringLiteral("1")),
                                            jobRow(QStringLiteral("Z1"), QStringLiteral("1"))}),
                           jobConstruction(QStringLiteral("C"), QStringLiteral("1"), {})};
        CVrkFol top;
        top.tanka = {rowSheet({sheetRow(2, QStringLiteral("A"), QStringLiteral("1")),
                               sheetRow(2, QStringLiteral("A"), QStringLiteral("1"))}),
                     rowSheet({sheetRow(2, QStringLiteral("B"), QStringLiteral("1"))})};
        doc.fol = {top};
    }

    // Gives order of first meeting, order by hierarchy, and level for each entry, in list order.
    // An entry that was never met shows three zeros.
    QList<QList<qint32>> numbers() const
    {
        QList<QList<qint32>> out;
        for (const CVrkSekouTan& s : doc.SekouTanGen)
            out.append({s.HasseijunToshiNo, s.KaisojunToshiNo, s.KaisoLevel});
        return out;
    }

    ProgramState state;
    CVrkSekkei doc;
};

TEST_F(NumberingTest, DeeperUseRenumbersInHierarchyOrderOnly)
{
    ASSERT_EQ(doc.SetToshiNo_SekouTan(0), 0) << doc.Func_errmsg().toStdString();
    // A first at level 3, met again at level 3 (no change); B 2 at level 3;
    // A again inside B at level 4 gets hierarchy number 3. C is never met.
    EXPECT_EQ(numbers(), (QList<QList<qint32>>{{1, 3, 4}, {2, 2, 3}, {0, 0, 0}}));

    // A sheet in a sub-folder is one level deeper, and sub-folders come
    // before the folder's own sheets.
    CVrkFol sub;
    sub.tanka = {rowSheet({sheetRow(2, QStringLiteral("C"), QStringLiteral("1"))})};
    doc.fol[0].fol = {sub};
    ASSERT_EQ(doc.SetToshiNo_SekouTan(0), 0);
    // Numbering starts afresh on the second call. C in the sub-folder comes first with 1, 1 at
    // level 4; then A gets 2 and B gets 3; A inside B goes to level 4 and takes hierarchy number 4
    // while keeping 2 as its order of meeting.
    EXPECT_EQ(numbers(), (QList<QList<qint32>>{{2, 4, 4}, {3, 3, 3}, {1, 1, 4}}));
}

TEST_F(NumberingTest, MissingOrTooDeepUnitPriceFails)
{
    // A and B now use each other, so the walk ends at the depth limit. Once A is removed, the
    // sheet's first row fails at once, and the message names the missing code.
    doc.SekouTanGen[0].Sekou.gyo = {jobRow(QStringLiteral("B"), QStringLiteral("1"))};
    EXPECT_EQ(doc.SetToshiNo_SekouTan(0), -1);
    EXPECT_EQ(doc.Func_errmsg(), u"施工単価の階層が深すぎます");

    doc.SekouTanGen.removeFirst();
    EXPECT_EQ(doc.SetToshiNo_SekouTan(0), -1);
    EXPECT_EQ(doc.Func_errmsg(), u"ｺｰﾄﾞ = A の施工単価が工事内にありません");
}

} // namespace
