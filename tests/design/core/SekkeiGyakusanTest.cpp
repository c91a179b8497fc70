/*
 * Scales the prices of a calculated document by a ratio into a second document, then adopts that
 * result into the first for the edited side, for both sides or for neither. Compute only fills the
 * work document, so it can be repeated from the same start; Adopt is the step that changes doc,
 * and it takes a work document Compute has filled. The expected sums rest on the fixture's prices:
 * side 0 costs 2 x 1,000 + 333 + 500 = 2,833, side 1 has 444 in place of 333 and costs 2,944.
 */
#include "DesignFixture.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiGyakusan.h"
#include "design/core/SekkeiNumber.h"

#include <gtest/gtest.h>

namespace {

using namespace designfixture;

// Both sides: the basic price Z1 1,000 and a sheet of two Z1 and a free row
// of 333; a priced sheet (作成区分 5) of 500. Side 1 has its own free row
// price.
class GyakusanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setCalculationKit();
        prices.setFolders(doc);
        doc.sekkeitaisyo = 1;
        doc.KisoTanGen = {jobBasic(QStringLiteral("Z1"), QStringLiteral("01"), "1000")};
        doc.KisoTanHen = doc.KisoTanGen;
        CVrkTanka rows = rowSheet({sheetRow(1, QStringLiteral("Z1"), QStringLiteral("2")),
                                   sheetRow(4, QString(), QStringLiteral("1"),
                                            QStringLiteral("333"))});
        // Differs from side 0's 333, so a free row wrongly copied across by Adopt would show in
        // side 1's total.
        rows.Hen.gyo[1].tanka = QStringLiteral("444");
        CVrkTanka priced;
        priced.sakuseikubun = 5;
        for (CVrkTankaS* s : {&priced.Gen, &priced.Hen}) {
            s->Suryo = QStringLiteral("1");
            s->tanka = QStringLiteral("500");
        }
        CVrkFol top;
        top.tanka = {rows, priced};
        doc.fol = {top};
        // Each side is calculated by its own call; without both, one of the totals the tests start
        // from would be missing.
        ASSERT_EQ(doc.ReCalc(0, 0), 0) << doc.Func_errmsg().toStdString();
        ASSERT_EQ(doc.ReCalc(1, 0), 0) << doc.Func_errmsg().toStdString();
    }

    // Reads the stored total without calculating, so it shows what the last ReCalc or Adopt left.
    // Side 1 is Hen, any other value Gen.
    [[nodiscard]] double cyokko(int side) const
    {
        return sekkeinum::num(side == 1 ? doc.cyokkoHen : doc.cyokkoGen);
    }

    ProgramState state;
    ScriptedMessages messages;
    // Built from state, so it must stay declared after it: members are constructed in the order of
    // declaration.
    PriceFolder prices{state.folders().workDir()};
    CVrkSekkei doc;
};

TEST_F(GyakusanTest, EachComputationStartsFromTheUnchangedDocument)
{
    ASSERT_EQ(cyokko(0), 2833);
    CVrkSekkei first;
    ASSERT_EQ(sekkeigyakusan::Compute(doc, sekkeigyakusan::Ratio("2,833", "5,666"), first), 0);
    EXPECT_EQ(sekkeinum::num(sekkeigyakusan::ResultCyokko(first)), 5666);
    CVrkSekkei second;
    ASSERT_EQ(sekkeigyakusan::Compute(doc, sekkeigyakusan::Ratio("2,833", "1,416"), second), 0);
    // 1,416 / 2,833 of every price, cut to whole yen: 2 x 499 + 166 + 249.
    EXPECT_EQ(sekkeinum::num(sekkeigyakusan::ResultCyokko(second)), 1413);
    EXPECT_EQ(cyokko(0), 2833) << "nothing reaches the document";
    EXPECT_EQ(doc.KisoTanGen[0].kisotan.tanka, u"1000");

    // A present cost of 0 has no ratio; the result is 0, not the infinity a plain division would
    // give.
    EXPECT_EQ(sekkeigyakusan::Ratio("0", "1000"), 0);
}

TEST_F(GyakusanTest, AdoptionIntoTheEditedSideGivesTheDirectCostShown)
{
    CVrkSekkei work;
    ASSERT_EQ(sekkeigyakusan::Compute(doc, sekkeigyakusan::Ratio("2833", "4000"), work), 0);
    // 4,000 / 2,833 is about 1.4119, so the cut prices are 1,411, 470 and 705 and the total is
    // 3,997. Adoption has to reproduce this figure, not the 4,000 asked for.
    const double shown = sekkeinum::num(sekkeigyakusan::ResultCyokko(work));
    QString message;

    // Into no side: nothing changes.
    ASSERT_EQ(sekkeigyakusan::Adopt(doc, work, false, false, message), 0);
    EXPECT_EQ(cyokko(0), 2833);
    EXPECT_EQ(doc.KisoTanGen[0].kisotan.tanka, u"1000");

    ASSERT_EQ(sekkeigyakusan::Adopt(doc, work, true, false, message), 0) << message.toStdString();
    EXPECT_EQ(cyokko(0), shown) << "free rows and priced sheets travel too";
    EXPECT_EQ(doc.fol[0].tanka[1].Gen.tanka, work.fol[0].tanka[1].Gen.tanka);
    EXPECT_EQ(cyokko(1), 2 * 1000 + 444 + 500) << "the other side was not chosen";
}

TEST_F(GyakusanTest, TheOtherSideTakesThePricesAndKeepsItsRows)
{
    CVrkSekkei work;
    ASSERT_EQ(sekkeigyakusan::Compute(doc, 2.0, work), 0);
    QString message;
    ASSERT_EQ(sekkeigyakusan::Adopt(doc, work, true, true, message), 0) << message.toStdString();
    EXPECT_EQ(doc.KisoTanHen[0].kisotan.tanka, u"2000");
    const CVrkTanka& rows = doc.fol[0].tanka[0];
    EXPECT_EQ(rows.Hen.gyo[1].tanka, u"444") << "its own free row stays";
    EXPECT_EQ(rows.Gen.gyo[1].tanka, u"666");
    // Only the basic price is doubled on this side; the priced sheet keeps its 500 just as the
    // free row keeps its 444.
    EXPECT_EQ(cyokko(1), 2 * 2000 + 444 + 500);
    EXPECT_EQ(cyokko(0), 2 * 2000 + 666 + 1000);
}

TEST_F(GyakusanTest, AFailedRecalculationIsReportedAndTheOtherSideStillCalculated)
{
    CVrkSekkei work;
    ASSERT_EQ(sekkeigyakusan::Compute(doc, 2.0, work), 0);
    // A row of side 0 names a construction price nobody holds.
    doc.fol[0].tanka[0].Gen.gyo.append(sheetRow(2, QStringLiteral("A9"), QStringLiteral("1")));
    // The same row goes into both documents, so their sheets still match row for row.
    work.fol[0].tanka[0].Gen.gyo.append(sheetRow(2, QStringLiteral("A9"), QStringLiteral("1")));
    QString message;
    EXPECT_NE(sekkeigyakusan::Adopt(doc, work, true, true, message), 0);
    EXPECT_FALSE(message.isEmpty());
    // 4,944 needs both the doubled basic price and a new calculation of side 1; a total left from
    // SetUp would be 2,944.
    EXPECT_EQ(cyokko(1), 2 * 2000 + 444 + 500);
}

} // namespace
