#include "DesignFixture.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiFolderEdit.h"
#include "design/core/VrkSekkeiCom.h"

#include <gtest/gtest.h>

// Currency holds ±922,337,203,685,477.5807. An amount, product or sum of the
// design document beyond it is refused where it arises, naming the sheet (and
// the row) or the folder and the field; the document keeps what it held and
// no total leaves a value out.
namespace {

using designfixture::PriceFolder;
using designfixture::rowSheet;
using designfixture::sheetRow;

const QString Max = QStringLiteral("922337203685477");

// A sheet without rows (直接入力明細なし) of a price and a quantity.
CVrkTanka priced(const QString& name, const QString& price, const QString& quantity)
{
    CVrkTanka t;
    t.sakuseikubun = 5;
    t.meisyo = name;
    for (CVrkTankaS* side : {&t.Gen, &t.Hen}) {
        side->tanka = price;
        side->Ktanka = price;
        side->Suryo = quantity;
        side->Ksuryo = QStringLiteral("1");
        side->kingaku = QStringLiteral("5700");
    }
    return t;
}

CVrkFol folder(int kind, const QString& title, const QList<CVrkTanka>& sheets)
{
    CVrkFol f;
    f.Kubun = kind;
    f.Title = title;
    f.tanka = sheets;
    return f;
}

class RangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        designfixture::setCalculationKit();
        prices.setFolders(doc);
    }

    ProgramState state;
    ScriptedMessages messages;
    PriceFolder prices{state.folders().workDir()};
    CVrkSekkei doc;
};

// One sheet recalculated: at the edge it is priced, one yen past it it is
// refused with the sheet and the field named, and the sheet keeps its figures.
TEST_F(RangeTest, ASheetWhoseAmountCannotBeHeldIsRefusedAndKeepsItsFigures)
{
    const struct
    {
        const char* name;
        CVrkTanka sheet;
        const char* kingaku; // nullptr: refused
        const char* message;
    } cases[] = {
        {"at the edge", priced(QStringLiteral("市場"), Max, QStringLiteral("1")), "922337203685477",
         nullptr},
        {"the edge's fraction is floored",
         priced(QStringLiteral("市場"), QStringLiteral("922,337,203,685,477.5807"),
                QStringLiteral("1")),
         "922337203685477", nullptr},
        {"one yen past it", priced(QStringLiteral("市場"), Max, QStringLiteral("1.0001")), nullptr,
         "一位単価「市場」の金額が大きすぎます"},
        {"100,000 x 9,999,999,999",
         priced(QStringLiteral("市場"), QStringLiteral("100,000"), QStringLiteral("9,999,999,999")),
         nullptr, "一位単価「市場」の金額が大きすぎます"},
        {"a row of 9,999,999,999,999 x 371.4",
         [] {
             CVrkTanka t = rowSheet({sheetRow(4, QString(), QStringLiteral("9999999999999"),
                                              QStringLiteral("371.4"))});
             t.meisyo = QStringLiteral("掘削");
             t.Gen.gyo[0].meisyo = QStringLiteral("掘削工");
             return t;
         }(),
         nullptr, "一位単価「掘削」の 1 行目（掘削工）の金額が大きすぎます"},
        {"the sheet's quantity 9,999,999,999,999 x 371.4",
         [] {
             CVrkTanka t =
                 rowSheet({sheetRow(4, QString(), QStringLiteral("1"), QStringLiteral("371.4"))},
                          QStringLiteral("9999999999999"));
             t.meisyo = QStringLiteral("掘削");
             return t;
         }(),
         nullptr, "一位単価「掘削」の金額が大きすぎます"},
        {"rows whose sum cannot be held",
         [] {
             CVrkTanka t = rowSheet({sheetRow(4, QString(), QStringLiteral("1"), Max),
                                     sheetRow(4, QString(), QStringLiteral("1"), Max)});
             t.meisyo = QStringLiteral("掘削");
             return t;
         }(),
         nullptr, "一位単価「掘削」の合計金額が大きすぎます"},
        {"a base quantity below 1 raising the price past it",
         [] {
             CVrkTanka t = rowSheet({sheetRow(4, QString(), QStringLiteral("1"), Max)},
                                    QStringLiteral("1"), QStringLiteral("0.5"));
             t.meisyo = QStringLiteral("掘削");
             return t;
         }(),
         nullptr, "一位単価「掘削」の単価が大きすぎます"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CVrkTanka sheet = c.sheet;
        sheet.Gen.kingaku = QStringLiteral("5700");
        const CVrkTanka before = sheet;
        double gokei = -1;
        const int status = doc.ReCalcSekkeiTanka(0, 0, sheet, &gokei);
        if (c.kingaku) {
            EXPECT_EQ(status, 0) << doc.Func_errmsg().toStdString();
            EXPECT_EQ(sheet.Gen.kingaku, QString::fromLatin1(c.kingaku));
            continue;
        }
        EXPECT_EQ(status, -1);
        EXPECT_TRUE(doc.Func_errmsg().startsWith(QString::fromUtf8(c.message)))
            << doc.Func_errmsg().toStdString();
        EXPECT_EQ(sheet.Gen.kingaku, before.Gen.kingaku) << "never 0";
        EXPECT_EQ(sheet.Gen.tanka, before.Gen.tanka);
        EXPECT_EQ(sheet.Gen.gyo.size(), before.Gen.gyo.size());
        EXPECT_EQ(gokei, 5700);
    }
}

// A sheet's amount that fits, in a folder whose sum would not: the
// recalculation stops naming the folder, and the folder's and the side's
// amounts are empty rather than a total without the sheet. Two folders of a
// cost class whose total would not fit name the class.
TEST_F(RangeTest, NoTotalLeavesAnAmountOut)
{
    const CVrkTanka big =
        priced(QStringLiteral("市場"), QStringLiteral("92,233,720,368,547"), QStringLiteral("10"));
    const CVrkTanka small =
        priced(QStringLiteral("床掘り"), QStringLiteral("211,200"), QStringLiteral("1"));
    doc.fol = {folder(1, QStringLiteral("河川土工"), {small, big})};
    EXPECT_EQ(doc.ReCalc(0, 0), -1);
    EXPECT_TRUE(
        doc.Func_errmsg().startsWith(QStringLiteral("工種「河川土工」の金額が大きすぎます")))
        << doc.Func_errmsg().toStdString();
    EXPECT_TRUE(doc.fol[0].kingakuGen.isEmpty());
    EXPECT_TRUE(doc.cyokkoGen.isEmpty());
    EXPECT_EQ(sekkeifolder::folderSum(doc.fol[0], 0), sekkeifolder::Unheld);
    EXPECT_EQ(sekkeifolder::documentTotals(doc, 0).cyokko, sekkeifolder::Unheld);

    // Up to the edge the sums are held.
    doc.fol[0].tanka[1] =
        priced(QStringLiteral("市場"), QStringLiteral("922,337,203,474,277"), QStringLiteral("1"));
    ASSERT_EQ(doc.ReCalc(0, 0), 0) << doc.Func_errmsg().toStdString();
    EXPECT_EQ(doc.fol[0].kingakuGen, Max);
    EXPECT_EQ(doc.cyokkoGen, Max);

    // Each folder at the edge, their cost class past it.
    doc.fol.append(
        folder(1, QStringLiteral("道路土工"),
               {priced(QStringLiteral("路盤"), QStringLiteral("1"), QStringLiteral("1"))}));
    EXPECT_EQ(doc.ReCalc(0, 0), -1);
    EXPECT_TRUE(doc.Func_errmsg().startsWith(QStringLiteral("設計書の直接工事費が大きすぎます")))
        << doc.Func_errmsg().toStdString();
    EXPECT_TRUE(doc.cyokkoGen.isEmpty());
    EXPECT_EQ(sekkeifolder::documentTotals(doc, 0).cyokko, sekkeifolder::Unheld);
}

// The sheet panel asks before it takes an amount: the sheet's own, the sums
// of its folders and its cost class must all be held.
TEST_F(RangeTest, ASheetAmountIsRefusedWhereAFolderAboveItCouldNotHoldIt)
{
    VrkSekkeiCom::InitSekkeiFol(doc);
    CVrkFol& syubetu = doc.fol[0].fol[0].fol[0];
    syubetu.Title = QStringLiteral("掘削工");
    syubetu.tanka = {
        priced(QStringLiteral("床掘り"), QStringLiteral("211,200"), QStringLiteral("1")),
        priced(QStringLiteral("市場"), QStringLiteral("0"), QStringLiteral("1"))};
    syubetu.tanka[0].Gen.kingaku = QStringLiteral("211200");
    const CVrkTanka& market = syubetu.tanka[1];
    const struct
    {
        const char* amount;
        const char* message; // nullptr: taken
    } cases[] = {
        {"922,337,203,474,277", nullptr},
        {"922,337,203,474,278", "工種「掘削工」の金額が大きすぎます"},
        {"922,337,203,685,478", "一位単価「市場」の金額が大きすぎます"},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        const QString refusal =
            sekkeifolder::sheetAmountRefusal(doc, 0, market, QString::fromUtf8(c.amount));
        if (c.message)
            EXPECT_TRUE(refusal.startsWith(QString::fromUtf8(c.message))) << refusal.toStdString();
        else
            EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
    }
}

// The reverse calculation scales prices: one that the factor takes past the
// range stops it with the row named, never a price of 0.
TEST_F(RangeTest, AScaledPriceThatCannotBeHeldStopsTheReverseCalculation)
{
    CVrkTanka sheet =
        rowSheet({sheetRow(4, QString(), QStringLiteral("1"), QStringLiteral("1000"))});
    sheet.meisyo = QStringLiteral("護岸工");
    sheet.Gen.gyo[0].meisyo = QStringLiteral("ブロック");
    doc.fol = {folder(1, QStringLiteral("工事区分１"), {sheet})};
    doc.Sekkeikubun = 0;
    EXPECT_EQ(VrkSekkeiCom::ScaleAllTanka(doc, 1e12), -1);
    EXPECT_TRUE(doc.Func_errmsg().startsWith(
        QStringLiteral("一位単価「護岸工」の 1 行目（ブロック）の単価が大きすぎます")))
        << doc.Func_errmsg().toStdString();
}

} // namespace
