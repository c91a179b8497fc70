#include "DesignFixture.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "base/core/VrkDBIO.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiSheetEdit.h"
#include "overhead/core/CVrkKeihiRec.h"
#include "platform/db/Database.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using designfixture::jobBasic;
using designfixture::jobConstruction;
using designfixture::jobRow;
using designfixture::PriceFolder;
using designfixture::rowSheet;
using designfixture::sheetRow;

QString tooDeep()
{
    return QStringLiteral("施工単価の階層が深すぎます");
}

// A job with empty unit-price databases of its own: recalculation with the
// job's copies (houhou 0) opens them and fetches nothing.
class RecalcTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        designfixture::setCalculationKit();
        prices.setFolders(doc);
    }

    CVrkFol directFolder(const QList<CVrkTanka>& sheets)
    {
        CVrkFol f;
        f.Kubun = 1;
        f.Title = QStringLiteral("工事区分１");
        f.tanka = sheets;
        return f;
    }

    // A chain A1 -> A2 -> ... -> An of construction prices, An using Z0001.
    void chain(int n)
    {
        doc.KisoTanGen = {
            jobBasic(QStringLiteral("Z0001"), QStringLiteral("01"), QStringLiteral("100"))};
        for (int i = 1; i <= n; ++i) {
            const QString next =
                i == n ? QStringLiteral("Z0001") : QStringLiteral("A%1").arg(i + 1);
            doc.SekouTanGen.append(jobConstruction(QStringLiteral("A%1").arg(i),
                                                   QStringLiteral("1"),
                                                   {jobRow(next, QStringLiteral("2"))}));
        }
    }

    ProgramState state;
    ScriptedMessages messages;
    PriceFolder prices{state.folders().workDir()};
    CVrkSekkei doc;
};

TEST_F(RecalcTest, BasicRowTakesTheJobsPriceCutToWholeYen)
{
    doc.KisoTanGen = {
        jobBasic(QStringLiteral("Z0001"), QStringLiteral("01"), QStringLiteral("1234.5"))};
    CVrkTanka sheet = rowSheet({sheetRow(1, QStringLiteral("Z0001"), QStringLiteral("2"))});
    double gokei = -1;
    ASSERT_EQ(doc.ReCalcSekkeiTanka(0, 0, sheet, &gokei), 0) << doc.Func_errmsg().toStdString();
    const CVrkTankaGyo& row = sheet.Gen.gyo[0];
    EXPECT_EQ(row.tanka, u"1234");
    EXPECT_EQ(row.kingaku, u"2468");
    EXPECT_EQ(row.Himokus[1].Gaku, u"2468");
    EXPECT_EQ(row.meisyo, u"名称Z0001");
    EXPECT_EQ(row.Kubun, u"分類Z0001");
    EXPECT_EQ(row.HimokuCode, u"01");
    EXPECT_EQ(gokei, 2468);
    EXPECT_EQ(sheet.Hen.kingaku, QString()) << "only the given side is recalculated";
}

TEST_F(RecalcTest, LabourSurchargeRaisesOnlyLabourPrices)
{
    prices.addWageRatio(QStringLiteral("T0001"), 0.9);
    const struct
    {
        const char* himoku;
        const char* rwari;
        qint32 hyo;
        const char* price;
    } cases[] = {
        {"02", "10", 0, "22000"}, {"01", "10", 0, "20000"}, {"02", "", 1, "20000"},
        {"02", "15", 1, "22700"}, {"02", "15", 0, "23000"},
    };
    for (const auto& c : cases) {
        doc.KisoTanGen = {jobBasic(QStringLiteral("T0001"), QString::fromLatin1(c.himoku),
                                   QStringLiteral("20000"))};
        CVrkTanka sheet = rowSheet({sheetRow(1, QStringLiteral("T0001"), QStringLiteral("1"))});
        sheet.Gen.RWari = QString::fromLatin1(c.rwari);
        sheet.Gen.RWariHyo = c.hyo;
        ASSERT_EQ(doc.ReCalcSekkeiTanka(0, 0, sheet), 0);
        EXPECT_EQ(sheet.Gen.gyo[0].tanka, QString::fromLatin1(c.price))
            << c.himoku << " " << c.rwari << " " << c.hyo;
    }
}

// A stored price or wage share that cannot be priced stops the
// recalculation and names itself and its code, on a sheet's row and on a
// row of a job construction unit price alike, and the row keeps what it
// showed: -0.5 would price 24,400 under 10 % at 23,180, and "24400円" at 0.
TEST_F(RecalcTest, StoredFiguresThatCannotBePricedAreReported)
{
    const QString range =
        QStringLiteral("条件単価データ（Tan.jkd）の割増対象賃金比が範囲外です（0～1）");
    const QString ratioText =
        QStringLiteral("条件単価データ（Tan.jkd）の割増対象賃金比が数値ではありません");
    const QString priceText = QStringLiteral("工事内の基礎単価の単価が数値ではありません");
    const struct
    {
        const char* code;
        QVariant ratio;
        const char* price;
        const char* tanka;
        QString message;
    } cases[] = {
        {"T1", -0.5, "24400", nullptr,
         range + QStringLiteral("\r\n\r\n単価コード = T1\r\n\r\nｴﾗｰ番号 = 3317")},
        {"T2", 1.5, "24400", nullptr,
         range + QStringLiteral("\r\n\r\n単価コード = T2\r\n\r\nｴﾗｰ番号 = 3317")},
        {"T3", QStringLiteral("abc"), "24400", nullptr,
         ratioText + QStringLiteral("\r\n\r\n単価コード = T3\r\n\r\nｴﾗｰ番号 = 13")},
        {"T4", QStringLiteral(""), "24400", nullptr,
         ratioText + QStringLiteral("\r\n\r\n単価コード = T4\r\n\r\nｴﾗｰ番号 = 13")},
        {"T5", QVariant(), "24400", "26840", {}},
        {"T6", 0.0, "24400", "24400", {}},
        {"T7", 1.0, "24400", "26840", {}},
        {"T8", 0.78, "24400", "26303", {}},
        {"T9", 0.78, "abc", nullptr, priceText + QStringLiteral("\r\n\r\n単価コード = T9")},
        {"TA", 0.78, "24400円", nullptr, priceText + QStringLiteral("\r\n\r\n単価コード = TA")},
        {"TB", 0.78, "", "0", {}},
        {"TC", 0.78, "24,400", "26303", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QString::fromLatin1(c.code);
        prices.addWageRatio(code, c.ratio);
        doc.KisoTanGen = {jobBasic(code, QStringLiteral("02"), QString::fromUtf8(c.price))};
        doc.SekouTanGen = {jobConstruction(
            QStringLiteral("A1"), QStringLiteral("1"),
            {jobRow(code, QStringLiteral("1"), QStringLiteral("999"))}, QStringLiteral("10"), 1)};
        for (const int gyotype : {1, 2}) {
            SCOPED_TRACE(gyotype == 1 ? "a sheet's row" : "a construction unit price's row");
            CVrkTanka sheet =
                rowSheet({sheetRow(gyotype, gyotype == 1 ? code : QStringLiteral("A1"),
                                   QStringLiteral("1"), QStringLiteral("999"))});
            sheet.Gen.RWari = QStringLiteral("10");
            sheet.Gen.RWariHyo = 1;
            const int status = doc.ReCalcSekkeiTanka(0, 0, sheet);
            const QString shown =
                gyotype == 1 ? sheet.Gen.gyo[0].tanka : doc.SekouTanGen[0].Sekou.gyo[0].tanka;
            if (c.message.isEmpty()) {
                EXPECT_EQ(status, 0) << doc.Func_errmsg().toStdString();
                EXPECT_EQ(shown, QString::fromLatin1(c.tanka));
            } else {
                EXPECT_NE(status, 0);
                EXPECT_EQ(doc.Func_errmsg(), c.message);
                EXPECT_EQ(shown, u"999");
            }
        }
    }
}

TEST_F(RecalcTest, RecalcGetModeDecidesWhetherRowsTakeRemarks)
{
    doc.KisoTanGen = {jobBasic(QStringLiteral("Z0001"), QStringLiteral("01"), QStringLiteral("1"))};
    const struct
    {
        qint32 mode;
        const char* tekiyo;
        QString memo;
    } cases[] = {{0, "摘要Z0001", QStringLiteral("メモZ0001")},
                 {1, "A", QStringLiteral("メモZ0001")},
                 {2, "A", QString()}};
    for (const auto& c : cases) {
        doc.RecalcGetMode = c.mode;
        CVrkTankaGyo row = sheetRow(1, QStringLiteral("Z0001"), QStringLiteral("1"));
        row.Tekiyo = QStringLiteral("A");
        CVrkTanka sheet = rowSheet({row});
        ASSERT_EQ(doc.ReCalcSekkeiTanka(0, 0, sheet), 0);
        EXPECT_EQ(sheet.Gen.gyo[0].Tekiyo, QString::fromUtf8(c.tekiyo)) << c.mode;
        EXPECT_EQ(sheet.Gen.gyo[0].memo, c.memo) << c.mode;
    }
}

TEST_F(RecalcTest, ShozatsuhiRowCountsAsSonota)
{
    CVrkTanka sheet =
        rowSheet({sheetRow(3, QString(), QStringLiteral("1"), QStringLiteral("480"))});
    ASSERT_EQ(doc.ReCalcSekkeiTanka(0, 0, sheet), 0);
    EXPECT_EQ(sheet.Gen.gyo[0].Himokus[0].Gaku, u"480");
    EXPECT_EQ(sheet.Gen.Himokus[0].Gaku, u"480");
}

TEST_F(RecalcTest, SheetReachesSevenNestedLevelsAndNoMore)
{
    for (int n : {7, 8}) {
        doc.SekouTanGen.clear();
        chain(n);
        CVrkTanka sheet = rowSheet({sheetRow(2, QStringLiteral("A1"), QStringLiteral("1"))});
        const int status = doc.ReCalcSekkeiTanka(0, 0, sheet);
        if (n == 7) {
            EXPECT_EQ(status, 0) << doc.Func_errmsg().toStdString();
            // 100 x 2^7 along the chain.
            EXPECT_EQ(sheet.Gen.kingaku, u"12800");
        } else {
            EXPECT_EQ(status, -1);
            EXPECT_EQ(doc.Func_errmsg(), tooDeep());
            EXPECT_TRUE(sheet.Gen.kingaku.isEmpty()) << "a failing sheet is not changed";
        }
    }
}

TEST_F(RecalcTest, UnitPriceThatUsesItselfIsRefusedAsTooDeep)
{
    doc.SekouTanGen = {jobConstruction(QStringLiteral("A1"), QStringLiteral("1"),
                                       {jobRow(QStringLiteral("A2"), QStringLiteral("1"))}),
                       jobConstruction(QStringLiteral("A2"), QStringLiteral("1"),
                                       {jobRow(QStringLiteral("A1"), QStringLiteral("1"))})};
    CVrkTanka sheet = rowSheet({sheetRow(2, QStringLiteral("A1"), QStringLiteral("1"))});
    EXPECT_EQ(doc.ReCalcSekkeiTanka(0, 0, sheet), -1);
    EXPECT_EQ(doc.Func_errmsg(), tooDeep());
    EXPECT_EQ(doc.ReCalcSekouTan(0, doc.SekouTanGen[0]), -1);
    EXPECT_EQ(doc.Func_errmsg(), tooDeep());
}

TEST_F(RecalcTest, UnitPriceMetAgainDeeperStillFailsWhenItWouldNestTooDeep)
{
    // A2 is first met at level 2 (its chain fits), then again under A1,
    // where the same chain goes one level too deep.
    chain(7);
    CVrkTanka ok = rowSheet({sheetRow(2, QStringLiteral("A2"), QStringLiteral("1"))});
    ASSERT_EQ(doc.ReCalcSekkeiTanka(0, 0, ok), 0);
    doc.SekouTanGen.append(jobConstruction(QStringLiteral("A0"), QStringLiteral("1"),
                                           {jobRow(QStringLiteral("A1"), QStringLiteral("1"))}));
    CVrkTanka deep = rowSheet({sheetRow(2, QStringLiteral("A2"), QStringLiteral("1")),
                               sheetRow(2, QStringLiteral("A0"), QStringLiteral("1"))});
    EXPECT_EQ(doc.ReCalcSekkeiTanka(0, 0, deep), -1);
    EXPECT_EQ(doc.Func_errmsg(), tooDeep());
}

TEST_F(RecalcTest, FailuresGiveTheirStatusAndMessage)
{
    struct Case
    {
        const char* name;
        std::function<void(CVrkSekkei&, CVrkTanka&)> setUp;
        int status;
        QString message;
    };
    const QList<Case> cases = {
        {"basic missing in job and databases",
         [](CVrkSekkei&, CVrkTanka& t) {
             t.Gen.gyo = {sheetRow(1, QStringLiteral("Z9999"), QStringLiteral("1"))};
         },
         -1, QStringLiteral("基礎単価が取り込めません")},
        {"construction missing in job and databases",
         [](CVrkSekkei&, CVrkTanka& t) {
             t.Gen.gyo = {sheetRow(2, QStringLiteral("A9999"), QStringLiteral("1"))};
         },
         -1, QStringLiteral("施工単価が取り込めません")},
        {"operation price missing in job",
         [](CVrkSekkei&, CVrkTanka& t) {
             t.Gen.gyo = {sheetRow(2, QStringLiteral("KS00000001"), QStringLiteral("1"))};
         },
         -1, QStringLiteral("ｺｰﾄﾞ = KS00000001 の施工単価が工事内にありません")},
        {"basic of a construction price missing in job",
         [](CVrkSekkei& d, CVrkTanka& t) {
             d.SekouTanGen = {
                 jobConstruction(QStringLiteral("A1"), QStringLiteral("1"),
                                 {jobRow(QStringLiteral("Z7777"), QStringLiteral("1"))})};
             t.Gen.gyo = {sheetRow(2, QStringLiteral("A1"), QStringLiteral("1"))};
         },
         -1, QStringLiteral("ｺｰﾄﾞ = Z7777 の基礎単価が工事内にありません")},
        {"failing row formula",
         [](CVrkSekkei&, CVrkTanka& t) {
             t.Gen.gyo = {sheetRow(4, QString(), QStringLiteral("1"), QStringLiteral("1"),
                                   QStringLiteral("<K>#5_K|"))};
         },
         -1, QString()},
        {"market price missing in the database",
         [](CVrkSekkei&, CVrkTanka& t) {
             t.sakuseikubun = 4;
             t.ShijoTankaCode = QStringLiteral("Z9999");
         },
         -1, QStringLiteral("基礎単価が取り込めません")},
    };
    for (const Case& c : cases) {
        doc.SekouTanGen.clear();
        CVrkTanka sheet = rowSheet({});
        sheet.Gen.tanka = QStringLiteral("keep");
        c.setUp(doc, sheet);
        const int houhou = sheet.sakuseikubun == 4 ? 1 : 0;
        EXPECT_EQ(doc.ReCalcSekkeiTanka(0, houhou, sheet), c.status) << c.name;
        EXPECT_EQ(doc.Func_errmsg(), c.message) << c.name;
        EXPECT_EQ(sheet.Gen.tanka, u"keep") << c.name;
    }
}

TEST_F(RecalcTest, UnopenableDatabaseFailsEvenWhenNothingIsFetched)
{
    doc.KisoTanGen = {jobBasic(QStringLiteral("Z0001"), QStringLiteral("01"), QStringLiteral("5"))};
    doc.Title.kisotanfol = state.folders().workDir() + QStringLiteral("/missing");
    CVrkTanka sheet = rowSheet({sheetRow(1, QStringLiteral("Z0001"), QStringLiteral("1"))});
    const int status = doc.ReCalcSekkeiTanka(0, 0, sheet);
    EXPECT_NE(status, 0);
    EXPECT_NE(status, -1);
    EXPECT_FALSE(doc.Func_errmsg().isEmpty());
    EXPECT_TRUE(sheet.Gen.kingaku.isEmpty());
}

TEST_F(RecalcTest, MarketPriceSheetKeepsItsPriceOrTakesTheDatabasesOne)
{
    prices.addBasic(QStringLiteral("Z0001"), QStringLiteral("01"), QStringLiteral("1500.7"),
                    QStringLiteral("生コン"));
    CVrkTanka sheet;
    sheet.sakuseikubun = 4;
    sheet.ShijoTankaCode = QStringLiteral("Z0001");
    sheet.Tekiyo = QStringLiteral("own");
    sheet.Gen.tanka = QStringLiteral("1000");
    sheet.Gen.Ktanka = QStringLiteral("900");
    sheet.Gen.Suryo = QStringLiteral("2.5");
    sheet.Gen.Ksuryo = QStringLiteral("1");
    ASSERT_EQ(doc.ReCalcSekkeiTanka(0, 0, sheet), 0);
    EXPECT_EQ(sheet.Gen.kingaku, u"2500");
    EXPECT_EQ(sheet.Gen.Kkingaku, u"1000");
    EXPECT_EQ(sheet.Gen.Ktanka, u"900");
    EXPECT_EQ(sheet.Gen.Himokus[0].Gaku, u"2500");

    doc.RecalcGetMode = 1;
    ASSERT_EQ(doc.ReCalcSekkeiTanka(0, 1, sheet), 0) << doc.Func_errmsg().toStdString();
    EXPECT_EQ(sheet.meisyo, u"生コン");
    EXPECT_EQ(sheet.Tekiyo, u"own");
    EXPECT_EQ(sheet.memo, u"DBメモ");
    EXPECT_EQ(sheet.Gen.tanka, u"1500");
    EXPECT_EQ(sheet.Gen.Ktanka, u"1500");
    EXPECT_EQ(sheet.Gen.kingaku, u"3750");
}

TEST_F(RecalcTest, FailingSheetLeavesEarlierSheetsRecalculatedAndTheFolderEmpty)
{
    doc.KisoTanGen = {
        jobBasic(QStringLiteral("Z0001"), QStringLiteral("01"), QStringLiteral("10"))};
    CVrkTanka bad = rowSheet({sheetRow(2, QStringLiteral("KS00000009"), QStringLiteral("1"))});
    bad.Gen.kingaku = QStringLiteral("77");
    doc.fol = {
        directFolder({rowSheet({sheetRow(1, QStringLiteral("Z0001"), QStringLiteral("3"))}), bad})};
    CVrkFol priced;
    priced.Kubun = 5;
    priced.kingakuGen = QStringLiteral("555");
    doc.fol.append(priced);
    EXPECT_EQ(doc.ReCalc(0, 0), -1);
    EXPECT_EQ(doc.fol[0].tanka[0].Gen.kingaku, u"30");
    EXPECT_EQ(doc.fol[0].tanka[1].Gen.kingaku, u"77");
    EXPECT_TRUE(doc.fol[0].kingakuGen.isEmpty());
    EXPECT_EQ(doc.fol[1].kingakuGen, u"555");
    EXPECT_TRUE(doc.cyokkoGen.isEmpty());
    EXPECT_TRUE(doc.KImageGen.isEmpty());
}

// 再計算 after re-reading the prices from the unit-price folders either takes
// them all or leaves the job as it was: a price that is no number in the
// folder stops it, names the price and its code, and neither the sheets
// before it nor the job's copies (repriced already for those sheets) nor
// the side's amounts keep anything of the import. Without the re-reading the
// Part's rule stands: the sheets before the failure keep their new figures.
TEST_F(RecalcTest, RecalculationWithImportTakesThePricesAllOrNotAtAll)
{
    prices.addBasic(QStringLiteral("Z0001"), QStringLiteral("01"), QStringLiteral("12"));
    prices.addBasic(QStringLiteral("Z0002"), QStringLiteral("02"), QStringLiteral("abc"));
    doc.KisoTanGen = {jobBasic(QStringLiteral("Z0001"), QStringLiteral("01"), QStringLiteral("10")),
                      jobBasic(QStringLiteral("Z0002"), QStringLiteral("02"), QStringLiteral("5"))};
    doc.fol = {
        directFolder({rowSheet({sheetRow(1, QStringLiteral("Z0001"), QStringLiteral("3"))}),
                      rowSheet({sheetRow(1, QStringLiteral("Z0002"), QStringLiteral("2"))})})};
    ASSERT_EQ(doc.ReCalc(0, 0), 0) << doc.Func_errmsg().toStdString();
    ASSERT_EQ(doc.cyokkoGen, u"40");
    const CVrkSekkei before = doc;

    const QString noNumber = QStringLiteral(
        "基礎単価データ（Tan.ktd）の単価が数値ではありません\r\n\r\n単価コード = Z0002");
    EXPECT_EQ(doc.ReCalc(0, 1), -1);
    EXPECT_EQ(doc.Func_errmsg(), noNumber);
    EXPECT_EQ(doc.cyokkoGen, u"40");
    EXPECT_EQ(doc.fol[0].kingakuGen, before.fol[0].kingakuGen);
    EXPECT_EQ(doc.fol[0].tanka[0].Gen.kingaku, u"30") << "the first sheet keeps its figures";
    EXPECT_EQ(doc.KisoTanGen[0].kisotan.tanka, u"10") << "and the job its copy";
    EXPECT_EQ(doc.KisoTanGen[1].kisotan.tanka, u"5");

    // One sheet alone, and the print's recalculation, the same.
    EXPECT_EQ(doc.ReCalcSekkeiTanka(0, 1, doc.fol[0].tanka[1]), -1);
    EXPECT_EQ(doc.Func_errmsg(), noNumber);
    EXPECT_EQ(doc.fol[0].tanka[1].Gen.kingaku, u"10");
    EXPECT_EQ(doc.KisoTanGen[1].kisotan.tanka, u"5");

    prices.setBasicPrice(QStringLiteral("Z0002"), QStringLiteral("2,400円"));
    EXPECT_EQ(doc.ReCalc(0, 1), -1);
    EXPECT_EQ(doc.KisoTanGen[0].kisotan.tanka, u"10");

    prices.setBasicPrice(QStringLiteral("Z0002"), QStringLiteral("1,234.5"));
    ASSERT_EQ(doc.ReCalc(0, 1), 0) << doc.Func_errmsg().toStdString();
    EXPECT_EQ(doc.cyokkoGen, u"2504");
    EXPECT_EQ(doc.KisoTanGen[0].kisotan.tanka, u"12");

    prices.setBasicPrice(QStringLiteral("Z0002"), QString());
    ASSERT_EQ(doc.ReCalc(0, 1), 0) << "an empty price is 0";
    EXPECT_EQ(doc.cyokkoGen, u"36");
}

// A market price that is no number is named and the sheet keeps its price
// and figures; one the system writes is taken.
TEST_F(RecalcTest, AMarketPriceThatIsNoNumberLeavesTheSheetAsItWas)
{
    prices.addBasic(QStringLiteral("Z0001"), QStringLiteral("01"), QStringLiteral("abc"),
                    QStringLiteral("生コン"));
    CVrkTanka sheet;
    sheet.sakuseikubun = 4;
    sheet.ShijoTankaCode = QStringLiteral("Z0001");
    sheet.meisyo = QStringLiteral("own");
    sheet.Gen.tanka = sheet.Gen.Ktanka = QStringLiteral("1000");
    sheet.Gen.Suryo = QStringLiteral("2");
    sheet.Gen.Ksuryo = QStringLiteral("1");
    ASSERT_EQ(doc.ReCalcSekkeiTanka(0, 0, sheet), 0);
    for (const char* stored : {"abc", "17600円", "1e400"}) {
        SCOPED_TRACE(stored);
        prices.setBasicPrice(QStringLiteral("Z0001"), QString::fromUtf8(stored));
        EXPECT_EQ(doc.ReCalcSekkeiTanka(0, 1, sheet), -1);
        EXPECT_TRUE(doc.Func_errmsg().startsWith(u"基礎単価データ（Tan.ktd）の単価が"));
        EXPECT_TRUE(doc.Func_errmsg().endsWith(u"単価コード = Z0001"));
        EXPECT_EQ(sheet.meisyo, u"own");
        EXPECT_EQ(sheet.Gen.tanka, u"1000");
        EXPECT_EQ(sheet.Gen.kingaku, u"2000");
    }
    prices.setBasicPrice(QStringLiteral("Z0001"), QStringLiteral("17,600"));
    ASSERT_EQ(doc.ReCalcSekkeiTanka(0, 1, sheet), 0);
    EXPECT_EQ(sheet.Gen.kingaku, u"35200");
}

// A job construction unit price whose row of its own price (a machine
// rental, a free row) holds no number names the unit price and the row; a
// comment row and a row whose amount formula gives its price take none.
TEST_F(RecalcTest, AConstructionRowOfItsOwnPriceThatIsNoNumberIsNamed)
{
    const QList<CGyo> rows = {
        jobRow(QStringLiteral("QS0001"), QStringLiteral("2"), QStringLiteral("5,880")),
        jobRow(QString(), QStringLiteral("1"), QStringLiteral("300"))};
    doc.SekouTanGen = {jobConstruction(QStringLiteral("A1"), QStringLiteral("1"), rows)};
    CVrkTanka sheet = rowSheet({sheetRow(2, QStringLiteral("A1"), QStringLiteral("1"))});
    ASSERT_EQ(doc.ReCalcSekkeiTanka(0, 0, sheet), 0) << doc.Func_errmsg().toStdString();
    EXPECT_EQ(sheet.Gen.kingaku, u"12060");
    for (const int row : {1, 2}) {
        SCOPED_TRACE(row);
        doc.SekouTanGen[0].Sekou.gyo = rows;
        doc.SekouTanGen[0].Sekou.gyo[row - 1].tanka = QStringLiteral("5880円");
        EXPECT_EQ(doc.ReCalcSekkeiTanka(0, 0, sheet), -1);
        EXPECT_EQ(doc.Func_errmsg(),
                  QStringLiteral("工事内の施工単価の明細の単価が数値ではありません\r\n\r\n"
                                 "単価コード = A1\r\n\r\n行番号 = ") +
                      QString::number(row));
        EXPECT_EQ(sheet.Gen.kingaku, u"12060");
    }
    doc.SekouTanGen[0].Sekou.gyo = rows;
    doc.SekouTanGen[0].Sekou.gyo[1].Kubun = QStringLiteral("00");
    doc.SekouTanGen[0].Sekou.gyo[1].tanka = QStringLiteral("注記");
    ASSERT_EQ(doc.ReCalcSekkeiTanka(0, 0, sheet), 0) << doc.Func_errmsg().toStdString();
    EXPECT_EQ(sheet.Gen.kingaku, u"11760");
}

TEST_F(RecalcTest, DocumentWithoutOverheadFoldersHasNoImageUpAmount)
{
    doc.fol = {directFolder(
        {rowSheet({sheetRow(4, QString(), QStringLiteral("2"), QStringLiteral("350"))})})};
    CVrkFol lines;
    lines.Kubun = 5;
    lines.kingakuGen = QStringLiteral("12");
    doc.fol.append(lines);
    ASSERT_EQ(doc.ReCalc(0, 0), 0);
    EXPECT_EQ(doc.cyokkoGen, u"700");
    EXPECT_EQ(doc.KKyotuGen, u"0");
    EXPECT_TRUE(doc.KImageGen.isEmpty());
    EXPECT_EQ(doc.fol[1].kingakuGen, u"12");
    EXPECT_TRUE(doc.cyokkoHen.isEmpty()) << "the other side's amounts stay";
}

TEST_F(RecalcTest, ReCalcSekouTanbyCodePointsAtTheJobsCopy)
{
    chain(2);
    CVrkSekouTan* found = nullptr;
    ASSERT_EQ(doc.ReCalcSekouTanbyCode(0, QStringLiteral("a1"), QString(), 0, found), 0);
    ASSERT_EQ(found, &doc.SekouTanGen[0]);
    EXPECT_EQ(found->Sekou.tanka, u"400");
    EXPECT_EQ(doc.SekouTanGen[1].Sekou.tanka, u"200");

    EXPECT_EQ(doc.ReCalcSekouTanbyCode(0, QStringLiteral("A1"), QStringLiteral("10"), 0, found),
              -1);
    EXPECT_EQ(doc.Func_errmsg(), u"ｺｰﾄﾞ = A1 の施工単価が工事内にありません");
}

// A whole document recalculated on both sides and checked against figures
// worked out by hand. Labour T0001 20,000 (premium-wage ratio 0.9 in the
// conditional database), concrete Z0001 15,500, machine S0001 8,300.
// A0001 (per 10 m3): T0001 x 2.5, Z0001 x 10.4, S0001 x 0.35.
// A0002 (per 1): A0001 x 3, T0001 x 0.2, a free row 1 x 1,000.
class DocumentRecalcTest : public RecalcTest
{
protected:
    void SetUp() override
    {
        RecalcTest::SetUp();
        prices.addBasic(QStringLiteral("T0001"), QStringLiteral("02"), QStringLiteral("20000"));
        prices.addBasic(QStringLiteral("Z0001"), QStringLiteral("01"), QStringLiteral("15500"));
        prices.addBasic(QStringLiteral("S0001"), QStringLiteral("04"), QStringLiteral("8300"));
        prices.addConstruction(QStringLiteral("A0001"), QStringLiteral("10"),
                               {{QStringLiteral("T0001"), QStringLiteral("2.5")},
                                {QStringLiteral("Z0001"), QStringLiteral("10.4")},
                                {QStringLiteral("S0001"), QStringLiteral("0.35")}});
        prices.addConstruction(QStringLiteral("A0002"), QStringLiteral("1"),
                               {{QStringLiteral("A0001"), QStringLiteral("3")},
                                {QStringLiteral("T0001"), QStringLiteral("0.2")},
                                {QString(), QStringLiteral("1"), QStringLiteral("1000"), QString(),
                                 QStringLiteral("雑材料")}});
        prices.addWageRatio(QStringLiteral("T0001"), 0.9);

        // Sheet 1: 120 m3 built for 10, with the surcharge 15 % by the
        // wage-ratio table on side 0 and none on side 1; its 諸雑費 rounds
        // the total up to a thousand.
        CVrkTanka first = rowSheet(
            {sheetRow(2, QStringLiteral("A0002"), QStringLiteral("10")),
             sheetRow(1, QStringLiteral("T0001"), QStringLiteral("2")),
             sheetRow(1, QStringLiteral("Z0001"), QStringLiteral("3.5")),
             sheetRow(3, QString(), QStringLiteral("1"), QString(), QStringLiteral("<K>?1000?|"))},
            QStringLiteral("120"), QStringLiteral("10"));
        first.Gen.RWari = QStringLiteral("15");
        first.Gen.RWariHyo = 1;
        // Sheet 2: A0001 without surcharge, a subcontract row and a row whose
        // quantity is a formula.
        CVrkTankaGyo subcontract =
            sheetRow(4, QString(), QStringLiteral("2"), QStringLiteral("1234.5"));
        subcontract.HimokuCode = QStringLiteral("03");
        CVrkTankaGyo byFormula = sheetRow(4, QString(), QStringLiteral("0"), QStringLiteral("100"),
                                          QStringLiteral("<S>#1_S*4|"));
        byFormula.HimokuCode = QStringLiteral("01");
        const CVrkTanka second = rowSheet(
            {sheetRow(2, QStringLiteral("A0001"), QStringLiteral("0.5")), subcontract, byFormula});

        CVrkFol syubetu = folder(1, QStringLiteral("種別１"), {first, second});
        CVrkFol kosyu = folder(1, QStringLiteral("工種１"), {});
        kosyu.fol = {syubetu};
        CVrkFol kubun = folder(1, QStringLiteral("工事区分１"), {});
        kubun.fol = {kosyu};

        CVrkTanka market;
        market.sakuseikubun = 4;
        market.ShijoTankaCode = QStringLiteral("Z0001");
        CVrkFol unpan = folder(2, QStringLiteral("運搬費"), {withPrice(market, "15500", "3")});
        CVrkFol image =
            folder(2, QStringLiteral("イメージアップ経費"), {withPrice(CVrkTanka(), "30000", "1")});
        CVrkFol kyotuTsumi = folder(2, QStringLiteral("共通仮設費(積上)"), {});
        kyotuTsumi.fol = {unpan, image};
        CVrkFol kyotu = folder(2, QStringLiteral("共通仮設費"), {});
        kyotu.fol = {kyotuTsumi};
        CVrkFol genba = folder(3, QStringLiteral("現場管理費"), {});
        genba.fol = {folder(3, QStringLiteral("現場管理費(積上)"),
                            {withPrice(CVrkTanka(), "12345.6", "2")})};
        CVrkFol ippan = folder(4, QStringLiteral("一般管理費"), {});
        ippan.fol = {
            folder(4, QStringLiteral("一般管理費(積上)"), {withPrice(CVrkTanka(), "7000", "1.5")})};
        CVrkFol total = folder(5, QStringLiteral("工事価格"), {});
        total.kingakuGen = QStringLiteral("999");
        doc.fol = {kubun, kyotu, genba, ippan, total};
    }

    static CVrkFol folder(int kind, const QString& title, const QList<CVrkTanka>& sheets)
    {
        CVrkFol f;
        f.Kubun = kind;
        f.Title = title;
        f.tanka = sheets;
        return f;
    }

    // A sheet without rows at a price.
    static CVrkTanka withPrice(CVrkTanka sheet, const char* price, const char* quantity)
    {
        if (sheet.sakuseikubun == 0)
            sheet.sakuseikubun = 5;
        for (CVrkTankaS* side : {&sheet.Gen, &sheet.Hen}) {
            side->tanka = QString::fromLatin1(price);
            side->Suryo = QString::fromLatin1(quantity);
            side->Ksuryo = QStringLiteral("1");
        }
        return sheet;
    }

    static QStringList items(const CHimokuSet& himokus)
    {
        QStringList out;
        for (const CHimoku& h : himokus)
            out << h.Gaku;
        return out;
    }
    static QStringList items(const CVrkTankaS& side) { return items(side.Himokus); }
    template <typename Row> static QStringList items(const Row& row) { return items(row.Himokus); }
};

TEST_F(DocumentRecalcTest, BothSidesMatchTheHandCalculation)
{
    ASSERT_EQ(doc.ReCalc(0, 0), 0) << doc.Func_errmsg().toStdString();
    ASSERT_EQ(doc.ReCalc(1, 0), 0) << doc.Func_errmsg().toStdString();

    const CVrkFol& syubetu = doc.fol[0].fol[0].fol[0];
    const CVrkTanka& first = syubetu.tanka[0];
    const CVrkTanka& second = syubetu.tanka[1];

    // Side 0, A0001 under 15 % on the wage's share 0.9: labour
    // 20,000 x (1 + 0.9 x 0.15) = 22,700; 56,750 + 161,200 + 2,905 =
    // 220,855 per 10 m3, 22,086 per m3.
    // A0002: 3 x 22,086 + 0.2 x 22,700 + 1,000 = 71,798.
    EXPECT_EQ(first.Gen.gyo[0].tanka, u"71798");
    EXPECT_EQ(first.Gen.gyo[0].kingaku, u"717980");
    EXPECT_EQ(first.Gen.gyo[1].tanka, u"22700");
    EXPECT_EQ(first.Gen.gyo[2].kingaku, u"54250");
    // 717,980 + 45,400 + 54,250 = 817,630; 諸雑費 370 makes 818,000.
    EXPECT_EQ(first.Gen.gyo[3].kingaku, u"370");
    EXPECT_EQ(first.Gen.Kkingaku, u"818000");
    EXPECT_EQ(first.Gen.tanka, u"81800");
    EXPECT_EQ(first.Gen.kingaku, u"9816000");
    // Items x 120 / 10, each row's whole: A0002's row of 3 A0001 is priced
    // at 66,258 against A0001's items of 66,256.5, so it holds 機械 871
    // (871.5 cut) and その他 2 beside A0002's free row's 1,000. その他 is
    // (10 x 1,002 + 370) x 12 and 機械 10 x 871 x 12.
    EXPECT_EQ(items(first.Gen), (QStringList{QStringLiteral("124680"), QStringLiteral("6454200"),
                                             QStringLiteral("3132600"), QStringLiteral("0"),
                                             QStringLiteral("104520")}));

    // Side 0, sheet 2: A0001 without surcharge is 214,105 / 10 = 21,411;
    // 10,705 + 2,469 + 2 x 100.
    EXPECT_EQ(second.Gen.gyo[0].tanka, u"21411");
    EXPECT_EQ(second.Gen.gyo[2].Suryo, u"2.00");
    EXPECT_EQ(second.Gen.kingaku, u"13374");
    // The formula row's 200 is 資材, its 費目; 機械 145.25 is cut.
    EXPECT_EQ(items(second.Gen),
              (QStringList{QStringLiteral("0"), QStringLiteral("8260"), QStringLiteral("2500"),
                           QStringLiteral("2469"), QStringLiteral("145")}));

    // Side 1, sheet 1 without surcharge: A0002 is 64,233 + 4,000 + 1,000 =
    // 69,233; 692,330 + 40,000 + 54,250 = 786,580 and 諸雑費 420.
    EXPECT_EQ(first.Hen.gyo[0].tanka, u"69233");
    EXPECT_EQ(first.Hen.gyo[3].kingaku, u"420");
    EXPECT_EQ(first.Hen.kingaku, u"9444000");
    EXPECT_EQ(items(first.Hen), (QStringList{QStringLiteral("125280"), QStringLiteral("6454200"),
                                             QStringLiteral("2760000"), QStringLiteral("0"),
                                             QStringLiteral("104520")}));
    EXPECT_EQ(second.Hen.kingaku, u"13374");

    EXPECT_EQ(syubetu.kingakuGen, u"9829374");
    EXPECT_EQ(doc.fol[0].kingakuGen, u"9829374");
    EXPECT_EQ(doc.fol[1].fol[0].fol[0].kingakuGen, u"46500");
    EXPECT_EQ(doc.fol[4].kingakuGen, u"999");

    const QStringList gen{doc.cyokkoGen, doc.KKyotuGen, doc.KGenbaGen, doc.KIppanGen,
                          doc.KImageGen};
    EXPECT_EQ(gen, (QStringList{QStringLiteral("9829374"), QStringLiteral("76500"),
                                QStringLiteral("24691"), QStringLiteral("10500"),
                                QStringLiteral("30000")}));
    const QStringList hen{doc.cyokkoHen, doc.KKyotuHen, doc.KGenbaHen, doc.KIppanHen,
                          doc.KImageHen};
    EXPECT_EQ(hen, (QStringList{QStringLiteral("9457374"), QStringLiteral("76500"),
                                QStringLiteral("24691"), QStringLiteral("10500"),
                                QStringLiteral("30000")}));

    // Each side holds its own copies: A0002 and A0001 under 15 % and
    // A0001 without surcharge on side 0, and the unsurcharged ones on side 1.
    QStringList codes;
    for (const CVrkSekouTan& s : doc.SekouTanGen)
        codes << s.Sekou.CODE + u'/' + s.RWari;
    EXPECT_EQ(codes, (QStringList{QStringLiteral("A0002/15"), QStringLiteral("A0001/15"),
                                  QStringLiteral("A0001/")}));
    EXPECT_EQ(doc.SekouTanHen.size(), 2);

    // A second recalculation from the job's copies gives the same figures.
    ASSERT_EQ(doc.ReCalc(0, 0), 0);
    EXPECT_EQ(doc.cyokkoGen, u"9829374");
    EXPECT_EQ(items(doc.fol[0].fol[0].fol[0].tanka[0].Gen)[0], u"124680");

    doc.SetKeihi();
    EXPECT_EQ(doc.Keihi.Gen().Cyokko, vb::Currency::fromInteger(9829374).value());
    EXPECT_EQ(doc.Keihi.Hen().ImageTumi, vb::Currency::fromInteger(30000).value());
}

// A row's cost items were set when it took its price, before the formulas:
// the 諸雑費 row that rounds sheet 1 up kept an その他 of 0 beside its 370,
// the row whose quantity a formula gives kept the items of quantity 0, a
// construction price's 諸雑費 and quantity-formula rows kept those of the
// amounts stored, and comment rows kept items their cleared amounts no
// longer hold; a construction row's items came scaled in decimals. After
// the recalculation of each side every row's items add up to its amount,
// and each sheet's and price's to its amount, on both sides and again after
// a second recalculation.
TEST_F(DocumentRecalcTest, EveryRowsCostItemsAddUpToItsAmount)
{
    CGyo note = jobRow(QString(), QStringLiteral("1"), QStringLiteral("500"));
    note.Kubun = QStringLiteral("00");
    const CVrkSekouTan formulas =
        jobConstruction(QStringLiteral("A0009"), QStringLiteral("10"),
                        {jobRow(QStringLiteral("T0001"), QStringLiteral("1.5")),
                         jobRow(QStringLiteral("Z0001"), QStringLiteral("0.35")),
                         jobRow(QString(), QStringLiteral("1"), QStringLiteral("300"),
                                QStringLiteral("<S>#1_S*4|")),
                         jobRow(QString(), QStringLiteral("1"), QStringLiteral("999"),
                                QStringLiteral("<K>&_K*0.05|")),
                         note});
    doc.SekouTanGen.append(formulas);
    doc.SekouTanHen.append(formulas);
    CVrkTankaGyo comment = sheetRow(4, QString(), QStringLiteral("1"), QStringLiteral("200"));
    comment.Kubun = QStringLiteral("00");
    doc.fol[0].fol[0].fol[0].tanka.append(
        rowSheet({sheetRow(2, QStringLiteral("A0009"), QStringLiteral("3")), comment,
                  sheetRow(3, QString(), QStringLiteral("1"), QStringLiteral("999"),
                           QStringLiteral("<K>&_K*0.03|"))},
                 QStringLiteral("5"), QStringLiteral("10")));

    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(doc.ReCalc(0, 0), 0) << doc.Func_errmsg().toStdString();
        ASSERT_EQ(doc.ReCalc(1, 0), 0) << doc.Func_errmsg().toStdString();
        EXPECT_EQ(designfixture::costItemsOff(doc, 0), QStringList());
        EXPECT_EQ(designfixture::costItemsOff(doc, 1), QStringList());
    }
    const QList<CVrkTanka>& sheets = doc.fol[0].fol[0].fol[0].tanka;
    EXPECT_EQ(sheets[0].Gen.gyo[3].Himokus[0].Gaku, u"370");
    EXPECT_EQ(sheets[1].Gen.gyo[2].Himokus[1].Gaku, u"200");
    EXPECT_EQ(items(sheets[2].Gen.gyo[1]), QStringList(5));
    const auto at = std::find_if(doc.SekouTanGen.cbegin(), doc.SekouTanGen.cend(),
                                 [](const CVrkSekouTan& s) { return s.Sekou.CODE == u"A0009"; });
    ASSERT_NE(at, doc.SekouTanGen.cend());
    const CSekou& priced = at->Sekou;
    // 6 × 300; 5 % of 1.5 × 20,000 + 0.35 × 15,500 + 1,800 = 37,225 is 1,861.
    EXPECT_EQ(priced.gyo[2].total, u"1800");
    EXPECT_EQ(priced.gyo[2].Himokus[0].Gaku, u"1800");
    EXPECT_EQ(priced.gyo[3].total, u"1861");
    EXPECT_EQ(priced.gyo[3].Himokus[0].Gaku, u"1861");
    EXPECT_EQ(items(priced.gyo[4]), QStringList(5));
}

// A surcharged sheet by the wage-ratio table with one labour code on two
// rows, one of them negative, and quantities with more decimals than a sheet
// keeps: the whole document's recalculation and the sheet's own give one
// price, a second recalculation changes nothing, and every row's and the
// side's cost items add up to their amounts.
TEST_F(DocumentRecalcTest, OwnFiguresGiveOnePriceOnEveryPathAndAgain)
{
    CVrkTanka sheet = rowSheet({sheetRow(1, QStringLiteral("T0001"), QStringLiteral("2.34567")),
                                sheetRow(1, QStringLiteral("T0001"), QStringLiteral("-1.98765")),
                                sheetRow(2, QStringLiteral("A0001"), QStringLiteral("1.23456")),
                                sheetRow(2, QStringLiteral("A0002"), QStringLiteral("-0.5"))},
                               QStringLiteral("7.5"), QStringLiteral("3"));
    sheet.meisyo = QStringLiteral("自前の明細");
    sheet.Gen.RWari = QStringLiteral("15");
    sheet.Gen.RWariHyo = 1;
    doc.fol[0].fol[0].fol[0].tanka.append(sheet);

    ASSERT_EQ(doc.ReCalc(0, 0), 0) << doc.Func_errmsg().toStdString();
    const CVrkTankaS once = doc.fol[0].fol[0].fol[0].tanka.last().Gen;
    EXPECT_EQ(designfixture::costItemsOff(doc, 0), QStringList());
    ASSERT_EQ(doc.ReCalc(0, 0), 0) << doc.Func_errmsg().toStdString();
    const CVrkTankaS twice = doc.fol[0].fol[0].fol[0].tanka.last().Gen;
    EXPECT_EQ(twice.kingaku, once.kingaku);
    EXPECT_EQ(twice.tanka, once.tanka);
    for (qsizetype r = 0; r < once.gyo.size(); ++r) {
        SCOPED_TRACE(r + 1);
        EXPECT_EQ(twice.gyo[r].Suryo, once.gyo[r].Suryo);
        EXPECT_EQ(twice.gyo[r].tanka, once.gyo[r].tanka);
        EXPECT_EQ(twice.gyo[r].kingaku, once.gyo[r].kingaku);
        EXPECT_EQ(items(twice.gyo[r]), items(once.gyo[r]));
    }
    // The negative row is priced as the positive one, surcharged alike.
    EXPECT_EQ(once.gyo[0].tanka, once.gyo[1].tanka);
    EXPECT_TRUE(once.gyo[1].kingaku.startsWith(u'-')) << once.gyo[1].kingaku.toStdString();

    CVrkTanka alone = sheet;
    ASSERT_EQ(doc.ReCalcSekkeiTanka(0, 0, alone), 0) << doc.Func_errmsg().toStdString();
    EXPECT_EQ(alone.Gen.kingaku, once.kingaku);
    EXPECT_EQ(alone.Gen.tanka, once.tanka);
}

// The wage-ratio table priced at 1 when it cannot be read would leave the
// labour rows too low without a word: the recalculation stops and says why.
// A side without the table does not read it.
TEST_F(DocumentRecalcTest, AnUnreadableWageRatioTableStopsTheRecalculation)
{
    ASSERT_TRUE(QFile::remove(prices.jkdPath()));
    EXPECT_NE(doc.ReCalc(0, 0), 0);
    EXPECT_TRUE(doc.Func_errmsg().startsWith(
        QStringLiteral("条件単価データ（Tan.jkd）の割増対象賃金比が読み込めません")))
        << doc.Func_errmsg().toStdString();
    EXPECT_EQ(doc.ReCalc(1, 0), 0) << doc.Func_errmsg().toStdString();
}

// A stored ratio that is no number stops the recalculation of the side that
// uses the table and names the code, as an unreadable table does.
TEST_F(DocumentRecalcTest, AWageRatioThatIsNoNumberStopsTheRecalculation)
{
    {
        QString error;
        db::Database jkd;
        ASSERT_EQ(VrkDBIO::OpenDB(111, prices.jkdPath(), {}, jkd, error), 0);
        ASSERT_TRUE(jkd.execute(QStringLiteral("UPDATE 割増対象賃金比 SET 割増対象賃金比 = 'abc' "
                                               "WHERE 単価コード = 'T0001'"))
                        .ok());
    }
    EXPECT_NE(doc.ReCalc(0, 0), 0);
    EXPECT_TRUE(doc.Func_errmsg().startsWith(
        QStringLiteral("条件単価データ（Tan.jkd）の割増対象賃金比が数値ではありません\r\n\r\n"
                       "単価コード = T0001")))
        << doc.Func_errmsg().toStdString();
    EXPECT_EQ(doc.ReCalc(1, 0), 0) << doc.Func_errmsg().toStdString();
}

TEST_F(DocumentRecalcTest, PrintRecalculationLeavesDirectCostsAndTheSideAmounts)
{
    doc.cyokkoGen = QStringLiteral("1");
    ASSERT_EQ(doc.ReCalc_forPrint(0, 0), 0) << doc.Func_errmsg().toStdString();
    EXPECT_EQ(doc.fol[0].kingakuGen, u"0");
    EXPECT_EQ(doc.fol[1].kingakuGen, u"76500");
    EXPECT_EQ(doc.cyokkoGen, u"1");
}

} // namespace

namespace {

// A library price made as the shipped A000000020 is (合計 236,190, 単価
// 23,610), its row 2 (T2 at 30,700) holding the 数量 given, in the job's
// unit-price folder; the job holds a sheet of 10 of it, and, when asked, a
// copy of the price taken in while its row 2 was 0.6.
class StoredRowFigureTest : public RecalcTest
{
protected:
    void SetUp() override
    {
        RecalcTest::SetUp();
        prices.addBasic(QStringLiteral("U1"), QStringLiteral("01"), QStringLiteral("17600"));
        prices.addBasic(QStringLiteral("T2"), QStringLiteral("02"), QStringLiteral("30700"));
        prices.addBasic(QStringLiteral("T1"), QStringLiteral("02"), QStringLiteral("24400"));
        doc.fol = {
            directFolder({rowSheet({sheetRow(2, QStringLiteral("A20"), QStringLiteral("10"))})})};
    }

    void storeQuantity(const QString& quantity)
    {
        auto database = db::Database::open(prices.folder() + QStringLiteral("/Tan.std"),
                                           QStringLiteral(";pwd=dozoruz"));
        ASSERT_TRUE(database.ok());
        ASSERT_TRUE(database->execute(QStringLiteral("DELETE FROM D_施工単価H")).ok());
        ASSERT_TRUE(database->execute(QStringLiteral("DELETE FROM D_施工単価G")).ok());
        ASSERT_TRUE(database
                        ->executeScript(UnitPriceFixture::concretePriceSql(
                            QStringLiteral("A20"), QStringLiteral("T2"), quantity,
                            QStringLiteral("30,700")))
                        .ok());
    }

    // The job's copy of A20, taken in and priced while its row 2 read 0.6,
    // then given the quantity.
    void takeIn(const QString& quantity)
    {
        storeQuantity(QStringLiteral("0.6"));
        doc.SekouTanGen.clear();
        doc.KisoTanGen.clear();
        ASSERT_EQ(doc.ReCalc(0, 0), 0) << doc.Func_errmsg().toStdString();
        ASSERT_EQ(doc.SekouTanGen.size(), 1);
        doc.SekouTanGen[0].Sekou.gyo[1].amount = quantity;
    }

    CSekou libraryPrice()
    {
        auto database = db::Database::open(prices.folder() + QStringLiteral("/Tan.std"),
                                           QStringLiteral(";pwd=dozoruz"));
        CSekou stored;
        stored.setDb(&*database);
        EXPECT_TRUE(stored.GetTanka(QStringLiteral("A20")));
        stored.setDb(nullptr);
        return stored;
    }

    // The message naming row 2's 数量 of A20, as where holds it.
    static QString named(const QString& where, const char* why)
    {
        return where + QStringLiteral("の明細の数量") + QString::fromUtf8(why) +
               QStringLiteral("\r\n\r\n単価コード = A20\r\n\r\n行番号 = 2");
    }
};

} // namespace

// A row 数量 that is no number, or past the range, is named with the price
// and the row as the library's 計算 names it, on every path of the job that
// reads it, and nothing is priced on it: the recalculation that first takes
// the prices in from the unit-price folder (where the job stored the row as
// it was and priced A20 at 21,720 as though it were 0), the job's own copy
// recalculated with its sheets, the price calculated alone (the editor's row
// commands), and a sheet made from the library price.
TEST_F(StoredRowFigureTest, ARowQuantityThatIsNoNumberIsNamedOnEveryPathThatReadsIt)
{
    const struct
    {
        const char* stored;
        const char* why;
    } cases[] = {{"abc", "が数値ではありません"},
                 {".", "が数値ではありません"},
                 {"．", "が数値ではありません"},
                 {"1e30", "が大きすぎます"}};
    const QString library = QStringLiteral("施工単価データ（Tan.std）");
    const QString job = QStringLiteral("工事内の施工単価");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const QString stored = QString::fromUtf8(c.stored);
        ASSERT_NO_FATAL_FAILURE(takeIn(QStringLiteral("0.6")));
        ASSERT_NO_FATAL_FAILURE(storeQuantity(stored));
        const CVrkSekkei before = doc;
        EXPECT_EQ(doc.ReCalc(0, 1), -1);
        EXPECT_EQ(doc.Func_errmsg(), named(library, c.why));
        EXPECT_EQ(doc.SekouTanGen[0].Sekou.gyo[1].amount, u"0.6") << "nothing is taken in";
        EXPECT_EQ(doc.SekouTanGen[0].Sekou.total, before.SekouTanGen[0].Sekou.total);
        EXPECT_EQ(doc.cyokkoGen, before.cyokkoGen);

        ASSERT_NO_FATAL_FAILURE(takeIn(stored));
        const QString total = doc.SekouTanGen[0].Sekou.total;
        const QString sheet = doc.fol[0].tanka[0].Gen.kingaku;
        EXPECT_EQ(doc.ReCalc(0, 0), -1);
        EXPECT_EQ(doc.Func_errmsg(), named(job, c.why));
        EXPECT_EQ(doc.SekouTanGen[0].Sekou.total, total);
        EXPECT_EQ(doc.fol[0].tanka[0].Gen.kingaku, sheet) << "the sheet is as it was";

        CSekou alone;
        EXPECT_EQ(doc.CalcSekouTan(doc.SekouTanGen[0].Sekou, alone), -1);
        EXPECT_EQ(doc.Func_errmsg(), named(job, c.why));

        ASSERT_NO_FATAL_FAILURE(storeQuantity(stored));
        CVrkTanka made;
        EXPECT_EQ(SekkeiSheetEdit::FillFromSekou(doc, 0, libraryPrice(), QStringLiteral("1"), false,
                                                 made),
                  -1);
        EXPECT_EQ(doc.Func_errmsg(), named(library, c.why));
    }
}

// A row 数量 of blanks of any kind is an empty one: priced as the 1.00 the
// library writes for it (24,880 and 248,839 for A20), where a tab or a
// full-width blank priced the row at nothing (21,720) in the import, the
// job's own copy and the sheet made from the library price.
TEST_F(StoredRowFigureTest, ARowQuantityOfBlanksIsAnEmptyOne)
{
    designfixture::setCalculationKit(1);
    for (const char* blank : {"", " ", "\t", "　", "\r\n", " 　\t"}) {
        SCOPED_TRACE(QString::fromUtf8(blank).toUtf8().toPercentEncoding().toStdString());
        const QString stored = QString::fromUtf8(blank);
        ASSERT_NO_FATAL_FAILURE(takeIn(QStringLiteral("0.6")));
        ASSERT_NO_FATAL_FAILURE(storeQuantity(stored));
        ASSERT_EQ(doc.ReCalc(0, 1), 0) << doc.Func_errmsg().toStdString();
        EXPECT_EQ(doc.SekouTanGen[0].Sekou.gyo[1].amount, u"1.00");
        EXPECT_EQ(doc.SekouTanGen[0].Sekou.total, u"248839");
        EXPECT_EQ(doc.SekouTanGen[0].Sekou.tanka, u"24880");

        ASSERT_NO_FATAL_FAILURE(takeIn(stored));
        ASSERT_EQ(doc.ReCalc(0, 0), 0) << doc.Func_errmsg().toStdString();
        EXPECT_EQ(doc.SekouTanGen[0].Sekou.total, u"248839");

        ASSERT_NO_FATAL_FAILURE(storeQuantity(stored));
        CVrkTanka made;
        ASSERT_EQ(SekkeiSheetEdit::FillFromSekou(doc, 0, libraryPrice(), QStringLiteral("1"), false,
                                                 made),
                  0)
            << doc.Func_errmsg().toStdString();
        EXPECT_EQ(made.Gen.gyo[1].Suryo, u"1.00");
        EXPECT_EQ(made.Gen.Kkingaku, u"248839");
    }
}

// A row takes the unit price of the construction unit price it uses at the
// digits the library's calculation keeps (単価桁 0): 3 of a price of
// 33,741.43 (a 合計 of 236,190 over a 基準数量 of 7, its unit price left
// unrounded by the defaults) are 3 × 33,741 = 101,223, as the library prices
// the same rows, where the job priced every decimal (101,224) beside a row
// that showed 33741.4285714286.
TEST_F(RecalcTest, ARowTakesANestedUnitPriceAtTheDigitsTheLibraryKeeps)
{
    VrkDec::gKit.TketaFlag = false;
    CVrkKiteiIO::SetFormat();
    doc.SekouTanGen = {
        jobConstruction(QStringLiteral("A1"), QStringLiteral("1"),
                        {jobRow(QStringLiteral("A2"), QStringLiteral("3"))}),
        jobConstruction(QStringLiteral("A2"), QStringLiteral("7"),
                        {jobRow(QString(), QStringLiteral("1"), QStringLiteral("236190"))})};
    ASSERT_EQ(doc.ReCalcSekouTan(0, doc.SekouTanGen[0]), 0) << doc.Func_errmsg().toStdString();
    EXPECT_NE(doc.SekouTanGen[1].Sekou.tanka.indexOf(u'.'), -1)
        << doc.SekouTanGen[1].Sekou.tanka.toStdString();
    const CGyo& row = doc.SekouTanGen[0].Sekou.gyo[0];
    EXPECT_EQ(row.tanka, u"33741");
    EXPECT_EQ(row.total, u"101223");
    EXPECT_EQ(doc.SekouTanGen[0].Sekou.total, u"101223");
}

// A folder of a kind the recalculation does not walk is summed as stored:
// an amount that is no number is named with the folder, never summed as 0.
TEST_F(RecalcTest, AStoredFolderAmountThatIsNoNumberIsNamed)
{
    CVrkFol top = directFolder({});
    CVrkFol other;
    other.Kubun = 5;
    other.Title = QStringLiteral("別途");
    other.kingakuGen = QStringLiteral("1,000");
    top.fol = {other};
    doc.fol = {top};
    ASSERT_EQ(doc.ReCalc(0, 0), 0) << doc.Func_errmsg().toStdString();
    EXPECT_EQ(doc.cyokkoGen, u"1000");
    doc.fol[0].fol[0].kingakuGen = QStringLiteral("abc");
    EXPECT_EQ(doc.ReCalc(0, 0), -1);
    EXPECT_EQ(doc.Func_errmsg(), u"工種「別途」の金額が数値ではありません");
    doc.fol[0].fol[0].kingakuGen = QStringLiteral("\t");
    ASSERT_EQ(doc.ReCalc(0, 0), 0) << "a blank amount is an empty one";
    EXPECT_EQ(doc.cyokkoGen, u"0");
}
