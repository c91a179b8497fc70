/*
 * Pins down the design document's data types in memory, without a job file: the values fresh
 * objects start with, how the cost item resets differ, and that copies share nothing. Filled
 * sheets and documents come from designfixture.
 */
#include "DesignFixture.h"
#include "design/core/CVrkSekkei.h"
#include "overhead/core/CVrkKeihiRec.h"

#include <gtest/gtest.h>

namespace {

TEST(CVrkSekkeiModelTest, FreshObjectsStartAsTheDocumentExpects)
{
    const CVrkTanka sheet;
    // Both sides of a sheet have to start alike, with the cost item codes 00 to 04 and no amounts.
    for (const CVrkTankaS* side : {&sheet.Gen, &sheet.Hen}) {
        EXPECT_EQ(side->Ksuryo, QStringLiteral("1.00"));
        EXPECT_TRUE(side->Suryo.isEmpty());
        EXPECT_TRUE(side->tanka.isEmpty());
        EXPECT_TRUE(side->gyo.isEmpty());
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(side->Himokus[i].CODE, QStringLiteral("0%1").arg(i));
            EXPECT_TRUE(side->Himokus[i].Gaku.isEmpty());
        }
    }
    EXPECT_EQ(sheet.JKTParam.KohoJoken, -1);

    const CVrkFol folder;
    EXPECT_EQ(folder.Kubun, 1);
    EXPECT_EQ(folder.Tani, QStringLiteral("式"));
    EXPECT_EQ(folder.Suryo, QStringLiteral("1"));
    EXPECT_EQ(folder.kingakuGen, QStringLiteral("0"));
    EXPECT_EQ(folder.kingakuHen, QStringLiteral("0"));
    EXPECT_EQ(folder.editflg + folder.folflg + folder.tankaflg, 0);

    const CVrkSekkei doc;
    EXPECT_EQ(doc.KaisoFukasa_Start, 1);
    EXPECT_EQ(doc.RecalcGetMode, 1);
    EXPECT_EQ(CVrkKisoTan().NijiSeihin, QStringLiteral("0"));
    EXPECT_EQ(CVrkTankaGyo().HimokuCode, QStringLiteral("00"));
}

TEST(CVrkSekkeiModelTest, CostItemResetsDifferBetweenRowAndSide)
{
    CVrkTanka sheet = designfixture::sheet(3, 1);
    // The call of the same name writes "0" into the amounts of a side but empties those of a row.
    sheet.Gen.InitHimokuGaku();
    sheet.Gen.gyo[0].InitHimokuGaku();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(sheet.Gen.Himokus[i].Gaku, QStringLiteral("0"));
        EXPECT_TRUE(sheet.Gen.gyo[0].Himokus[i].Gaku.isEmpty());
    }
}

TEST(CVrkSekkeiModelTest, CopiesAreDeep)
{
    CVrkSekkei doc = designfixture::richDocument();
    CVrkSekkei copy = doc;
    // The copy is changed deep inside nested lists and in the Keihi object, where shared inner
    // data would show through in the original.
    copy.fol[0].fol[0].fol[0].tanka[0].Gen.gyo[0].meisyo = QStringLiteral("changed");
    copy.SekouTanGen[0].Sekou.gyo[0].Name = QStringLiteral("changed");
    // One raw unit is the smallest amount that is not zero.
    copy.Keihi.Gen().Zei = vb::Currency::fromRaw(1);
    EXPECT_EQ(doc.fol[0].fol[0].fol[0].tanka[0].Gen.gyo[0].meisyo, QStringLiteral("名称1"));
    EXPECT_EQ(doc.SekouTanGen[0].Sekou.gyo[0].Name, QStringLiteral("行"));
    EXPECT_TRUE(doc.Keihi.Gen().Zei.isZero());
}

} // namespace
