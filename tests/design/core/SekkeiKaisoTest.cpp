#include "DesignFixture.h"
#include "ProgramState.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiKaiso.h"

#include <gtest/gtest.h>

namespace {

using namespace designfixture;

// key text depth index, one line per node.
QStringList lines(const QList<sekkeikaiso::Node>& nodes)
{
    QStringList out;
    for (const sekkeikaiso::Node& n : nodes)
        out.append(QStringLiteral("%1 %2 %3 %4").arg(n.key, n.text).arg(n.depth).arg(n.index));
    return out;
}

class KaisoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setCalculationKit();
        doc.Sekkeikubun = 1;
        doc.KisoTanHen = {jobBasic(QStringLiteral("Z1"), QStringLiteral("01"), "100")};
        // A (under 10 %) uses B; B uses C under its own surcharge, and the
        // basic price Z1; C uses nothing. B is held twice: without and with
        // the surcharge.
        doc.SekouTanHen = {
            jobConstruction(QStringLiteral("A"), QStringLiteral("1"),
                            {jobRow(QStringLiteral("B"), QStringLiteral("1"))},
                            QStringLiteral("10")),
            jobConstruction(QStringLiteral("B"), QStringLiteral("1"),
                            {jobRow(QStringLiteral("Z1"), QStringLiteral("1"))}),
            jobConstruction(QStringLiteral("B"), QStringLiteral("1"),
                            {jobRow(QString(), QStringLiteral("1")),
                             jobRow(QStringLiteral("C"), QStringLiteral("1")),
                             jobRow(QStringLiteral("Z9"), QStringLiteral("1"))},
                            QStringLiteral("10")),
            jobConstruction(QStringLiteral("C"), QStringLiteral("1"), {}, QStringLiteral("10"))};
        for (CVrkSekouTan& s : doc.SekouTanHen)
            s.Sekou.Name = QStringLiteral("名") + s.Sekou.CODE;
        doc.KisoTanHen[0].kisotan.Name = QStringLiteral("名Z1");
        sheet.meisyo = QStringLiteral("一位");
    }

    ProgramState state;
    CVrkSekkei doc;
    CVrkTanka sheet;
};

TEST_F(KaisoTest, ASheetWithoutRowsShowsItsRootOnly)
{
    EXPECT_EQ(lines(sekkeikaiso::BuildTree(doc, sheet)), (QStringList{"1/ 一位 1 0"}));
}

TEST_F(KaisoTest, NestedPricesAreLookedUpUnderTheirParentsSurcharge)
{
    sheet.Hen.RWari = QStringLiteral("10");
    sheet.Hen.gyo = {sheetRow(2, QStringLiteral("A"), QStringLiteral("1")),
                     sheetRow(1, QStringLiteral("Z1"), QStringLiteral("1")),
                     sheetRow(2, QStringLiteral("A"), QStringLiteral("1")),
                     sheetRow(2, QStringLiteral("Q"), QStringLiteral("1"))};
    // One price used by two rows gets two nodes; the missing Q and Z9 are
    // skipped; C, three levels down, has depth 4.
    EXPECT_EQ(lines(sekkeikaiso::BuildTree(doc, sheet)),
              (QStringList{"1/ 一位 1 0", "1/1/ A/名A 2 1", "1/1/1/ B/名B 3 3",
                           "1/1/1/2/ C/名C 4 4", "1/2/ Z1/名Z1 2 1", "1/3/ A/名A 2 1",
                           "1/3/1/ B/名B 3 3", "1/3/1/2/ C/名C 4 4"}));
    // The side's surcharge picks the copy of A; without one A is not held.
    sheet.Hen.RWari.clear();
    EXPECT_EQ(sekkeikaiso::BuildTree(doc, sheet).size(), 2);
}

TEST_F(KaisoTest, APriceOnItsOwnPathOrBeyondTheDepthIsNotOpened)
{
    doc.SekouTanHen[3].Sekou.gyo = {jobRow(QStringLiteral("C"), QStringLiteral("1"))};
    sheet.Hen.RWari = QStringLiteral("10");
    sheet.Hen.gyo = {sheetRow(2, QStringLiteral("C"), QStringLiteral("1"))};
    EXPECT_EQ(lines(sekkeikaiso::BuildTree(doc, sheet)),
              (QStringList{"1/ 一位 1 0", "1/1/ C/名C 2 4", "1/1/1/ C/名C 3 4"}));

    VrkDec::gKit.dep = 2;
    sheet.Hen.gyo = {sheetRow(2, QStringLiteral("A"), QStringLiteral("1"))};
    EXPECT_EQ(lines(sekkeikaiso::BuildTree(doc, sheet)),
              (QStringList{"1/ 一位 1 0", "1/1/ A/名A 2 1", "1/1/1/ B/名B 3 3"}));
}

} // namespace
