#include "FieldLimits.h"
#include "PdfToText.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "designprint/core/VrkPrtParam.h"
#include "designprint/gui/VrkPrtSekkeisyo.h"
#include "designprint/ui/frmVrkPrtTankahyo.h"
#include "report/gui/CLayer.h"
#include "report/gui/MakeMeta.h"
#include "tests/designprint/core/PrintFixtures.h"
#include "tools/vrkfmtgen/ShippedFormats.h"

#include <gtest/gtest.h>

namespace {

constexpr double kPointsPerMm = 72 / 25.4;

// The table of a page as a PDF of CLayer holds it, in points: the page at
// actual size inside the border its A4 paper keeps.
QRectF tableInPoints(const FmtRecord& f)
{
    const bool lying = f.HyoSet2.YousiHoukou == 2;
    const QPointF border = lying ? QPointF(6, 5) : QPointF(5, 6);
    const FmtHyoSet2& s = f.HyoSet2;
    return QRectF(QPointF(s.TX1, s.TY1) + border, QPointF(s.TX2, s.TY2) + border).normalized();
}

QRectF scaled(const QRectF& mm)
{
    return {mm.topLeft() * kPointsPerMm, mm.size() * kPointsPerMm};
}

} // namespace

// The texts over and under a unit-price table at the lengths and magnitudes
// their fields allow: a 25-character 名称 beside its 基準数量 "100 m2", a
// 合計金額 of 13 digits and of 922,337,203,685,477 beside its label, a
// 40-character 摘要 under the table on the line of the page number and the
// footer. Read back from the PDF as a reader finds its words, on both shipped
// formats and wherever the print options put the page number and the
// footer, none stands on another and every figure is whole.
TEST(PageHeadingsPdf, HeadingAndFootPrintApartAndWholeWithFieldsAtTheirLongest)
{
    ProgramState state;
    ScriptedMessages messages;
    printfixtures::tableNames();
    VrkDec::gHyomeiFoot.Footer = QStringLiteral("土木工事積算システム");
    VrkDec::gPageOpt.IPagePoint = 1;
    VrkDec::gPageOpt.IPagePoint_V = 3;

    const QString totals[] = {QStringLiteral("1234567890123"), QStringLiteral("922337203685477")};
    CVrkSekkei doc = printfixtures::document();
    doc.Sekkeikubun = 0;
    QList<CVrkTanka>& sheets = doc.fol[0].fol[0].tanka;
    CVrkSekouTan priced = doc.SekouTanGen[0];
    doc.SekouTanGen.clear();
    for (int k = 0; k < 2; ++k) {
        CVrkTanka& t = sheets[k];
        t.gou = QStringLiteral("9999");
        t.meisyo = fieldlimits::name();
        t.Tani = QStringLiteral("m2");
        t.Tekiyo = fieldlimits::remark();
        t.Gen.Ksuryo = QStringLiteral("100");
        t.Gen.Ktanka = totals[k].left(13);
        t.Gen.Kkingaku = totals[k];
        CVrkSekouTan s = priced;
        s.Sekou.CODE = QStringLiteral("A%1").arg(k, 14, 10, QLatin1Char('9'));
        s.Sekou.Name = fieldlimits::name();
        s.Sekou.amount = QStringLiteral("100");
        s.Sekou.Tani = QStringLiteral("m2");
        s.Sekou.Tekiyou = fieldlimits::remark();
        s.Sekou.total = totals[k];
        s.gou = QStringLiteral("9999");
        doc.SekouTanGen.append(s);
    }

    // The window's own requests: a sheet, a construction unit price and a
    // common one, each of the two totals.
    PrtSekkeiParam options;
    options.PageDisp = 1;
    options.FirstPageNo = 1;
    options.FooterDisp = 1;
    options.GouDisp = 1;
    options.CodeDisp = 1;
    PrtSekkeiParam request = frmVrkPrtTankahyo::BuildRequest(
        1, doc, nullptr, QStringLiteral("1/1/1_"), QStringLiteral("05"), options);
    request.TgtIchii.TgtKeys.append(QStringLiteral("1/1/2_"));
    request.TgtSekou =
        frmVrkPrtTankahyo::BuildRequest(2, doc, &doc.SekouTanGen[0], QStringLiteral("1"),
                                        QStringLiteral("99"), options)
            .TgtSekou;
    request.TgtSekou.TgtKeys.append(QStringLiteral("2"));
    request.TgtKyotu = request.TgtSekou;
    const QStringList shownTotals = {QStringLiteral("1,234,567,890,123"),
                                     QStringLiteral("922,337,203,685,477")};

    int run = 0;
    for (const FmtRecord& format : {ShippedFormats::upright(), ShippedFormats::lying()}) {
        ASSERT_TRUE(printfixtures::installFormat(format));
        ASSERT_EQ(OstrelSub::LoadFormat(VrkDec::gFmtPath, QStringLiteral("試験")), 0);
        const QRectF table = scaled(tableInPoints(format));
        // Page number and footer in the middle, at the right (where the 摘要
        // stands) and at the left.
        for (const int place : {1, 2, 0}) {
            SCOPED_TRACE(
                QStringLiteral("%1 %2").arg(format.HyoSet2.YousiHoukou).arg(place).toStdString());
            VrkDec::gPageOpt.IPagePoint_H = place;
            request.FooterPoint_H = place;
            VrkPrtSekkeisyo::Pages pages;
            ASSERT_EQ(VrkPrtSekkeisyo::RecordPages(doc, request, pages), 0);
            ASSERT_EQ(pages.size(), 6u);
            CLayer layer;
            // Each page over the whole paper, at actual size, on the paper
            // of the format.
            layer.MappingFlag = true;
            layer.PaperOrientation = format.HyoSet2.YousiHoukou;
            layer.OutType(1);
            for (size_t k = 0; k < pages.size(); ++k) {
                pages[k]->CloseMeta();
                (void)layer.AddPage();
                (void)layer.AddLayer(int(k) + 1, 1);
                (void)layer.SetLayer(int(k) + 1, 1, pages[k]);
            }
            const QString pdf = state.programDir() + QStringLiteral("/heading%1.pdf").arg(++run);
            ASSERT_TRUE(layer.writePdfFile(pdf, 1, layer.GetPageCount()).ok());
            QString error;
            const auto read = pdfPageWords(pdf, &error);
            ASSERT_TRUE(read) << error.toStdString();
            ASSERT_EQ(read->size(), 6);
            for (qsizetype k = 0; k < read->size(); ++k) {
                const QList<PdfWord>& words = read->at(k);
                EXPECT_EQ(overlappingWords(words, table), QStringList()) << "page " << k + 1;
                QStringList outside;
                for (const PdfWord& w : words) {
                    if (!table.contains(w.box.center()))
                        outside.append(w.text);
                }
                for (const QString& figure :
                     {shownTotals[k % 2], QStringLiteral("100"), QStringLiteral("P.%1").arg(k + 1)})
                    EXPECT_TRUE(outside.contains(figure))
                        << "page " << k + 1 << " lacks " << figure.toStdString() << " in "
                        << outside.join(u' ').toStdString();
            }
        }
    }
    EXPECT_EQ(messages.count(), 0);
}
