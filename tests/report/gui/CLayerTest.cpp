/*
 * Exercises a document whose pages hold numbered layers, each carrying a recorded drawing, through
 * placement, numbering, drawing, printing and PDF output. Helpers fill pages with black, so that
 * one pixel tells whether a layer was drawn, and count the pages in the bytes of a PDF. Printing
 * uses the printer that currentPrinter hands out, so a test that gives it an output file name
 * clears the name afterwards. Refusals show up as scripted messages.
 */
#include "report/gui/CLayer.h"

#include "ScriptedMessages.h"
#include "report/gui/MakeMeta.h"
#include "report/ui/PrtDlgApi.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

std::shared_ptr<MakeMeta> blackBoxPage(double w = 2000, double h = 2850)
{
    auto page = std::make_shared<MakeMeta>();
    page->CreateMeta(w, h);
    page->BrushStyle(0);
    // The last argument asks for the fill; without it only the outline would be drawn and the
    // middle of the page would stay white.
    page->BoxMeta2(0, 0, w, h, 0, {}, {}, true);
    page->CloseMeta();
    return page;
}

// Meant for an empty document: k counts from 1, so with pages already present the layers would go
// to the earlier ones. The layer has to exist before SetLayer can fill it.
void addPages(CLayer& doc, int count)
{
    for (int k = 1; k <= count; ++k) {
        (void)doc.AddPage();
        (void)doc.AddLayer(k, 1);
        (void)doc.SetLayer(k, 1, blackBoxPage());
    }
}

int pdfPageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // The character after the name matters: the page tree node reads "/Type /Pages" and must not
    // be counted. An unopened file gives -1, distinct from a file without pages.
    const QByteArray bytes = file.readAll();
    return int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
               bytes.count("/Type /Page ") + bytes.count("/Type /Page/") +
               bytes.count("/Type /Page>"));
}

TEST(CLayer, PlacesPagesByOutType)
{
    struct Case
    {
        int outType;
        // The page is w × h, the printable area a × b, and mx and my are the margins, which count
        // only for type 0.
        double w, h, a, b, mx, my;
        // In percent of the printable area. The lying page is scaled by 2000 / 2850, so its height
        // of 2000 becomes about 1403.5, or 49.25 % of 2850; half of the remaining 50.75 % goes
        // above it, 25.38 %.
        PagePlacement expected;
    } cases[] = {
        // Actual size at the margins on a 2030 × 2870 printable area.
        {0, 2000, 2850, 2030, 2870, 10, 20, {10 / 20.3, 20 / 28.7, 2000 / 20.3, 2850 / 28.7}},
        // Stretched over the whole area whatever the proportions.
        {1, 2000, 2850, 2030, 2870, 10, 20, {0, 0, 100, 100}},
        {1, 2850, 2000, 2030, 2870, 0, 0, {0, 0, 100, 100}},
        // A lying page on an upright area: full width, centred vertically.
        {2, 2850, 2000, 2000, 2850, 0, 0, {0, (100 - 100 * (2000.0 * 2000) / (2850 * 2850)) / 2,
                                           100, 100 * (2000.0 * 2000) / (2850 * 2850)}},
        // A tall page on a lying area: full height, centred horizontally.
        {2, 2000, 2850, 2850, 2000, 0, 0, {(100 - 100 * (2000.0 * 2000) / (2850 * 2850)) / 2, 0,
                                           100 * (2000.0 * 2000) / (2850 * 2850), 100}},
    };
    for (const Case& c : cases) {
        const PagePlacement p = placePage(c.outType, c.w, c.h, c.a, c.b, c.mx, c.my);
        EXPECT_NEAR(p.ox, c.expected.ox, 1e-9) << c.outType;
        EXPECT_NEAR(p.oy, c.expected.oy, 1e-9) << c.outType;
        EXPECT_NEAR(p.zw, c.expected.zw, 1e-9) << c.outType;
        EXPECT_NEAR(p.zh, c.expected.zh, 1e-9) << c.outType;
    }
}

TEST(CLayer, InsertsPagesAndLayersByNumber)
{
    CLayer doc;
    doc.PaperSize(5);
    EXPECT_EQ(doc.PaperSize(), 0); // ignored before the first page
    addPages(doc, 3);
    EXPECT_EQ(doc.PaperSize(), 9);
    // Kept to recognise the page by its drawing when its number changes: 3 after the insertion, 2
    // again after the deletion.
    auto second = doc.layerAt(2, 1)->meta;

    (void)doc.AddPage(2, 2);
    EXPECT_EQ(doc.GetPageCount(), 4);
    EXPECT_EQ(doc.GetLayerCount(2), 0);
    EXPECT_EQ(doc.PageOrientation(2), 2);
    EXPECT_EQ(doc.layerAt(3, 1)->meta, second);
    (void)doc.AddPage(9);
    // With four pages, number 9 would leave a gap, so nothing is added.
    EXPECT_EQ(doc.GetPageCount(), 4);

    EXPECT_TRUE(doc.AddLayer(1, 2)); // count + 1 appends
    // Two layers exist by now, so 3 is the highest number accepted.
    EXPECT_FALSE(doc.AddLayer(1, 4));
    EXPECT_EQ(doc.GetLayerCount(1), 2);
    EXPECT_FALSE(doc.AddLayer(7));
    EXPECT_TRUE(doc.DeletePage(2));
    EXPECT_EQ(doc.layerAt(2, 1)->meta, second);
}

TEST(CLayer, SkipsHiddenLayers)
{
    CLayer doc;
    doc.MappingFlag = false;
    doc.OutType(1);
    addPages(doc, 1);
    QImage image(100, 140, QImage::Format_RGB32);
    // Refilled with white each time, or the black of the first drawing would hide that the second
    // drew nothing. The painter ends with the lambda, before the pixels are read.
    auto render = [&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        EXPECT_TRUE(doc.Disp(1, painter, QSizeF(image.size()), QSizeF(2000, 2850)));
    };
    render();
    EXPECT_EQ(image.pixelColor(50, 70), QColor(Qt::black));
    ASSERT_TRUE(doc.SetLayerMapping(1, 1, {}, {}, {}, {}, {}, false));
    render();
    EXPECT_EQ(image.pixelColor(50, 70), QColor(Qt::white));
}

TEST(CLayer, RefusesBadOutTypeAndPrintRanges)
{
    ScriptedMessages messages;
    CLayer doc;
    doc.OutType(3);
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("OutType"));
    EXPECT_EQ(doc.OutType(), 0);

    QWidget owner;
    // The document has no pages either, yet the missing window is reported: it is checked first,
    // then the pages, then the range.
    EXPECT_FALSE(doc.PrintOut(false));
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("ウィンドウハンドルが設定されていません"));
    doc.hParentWnd = &owner;
    EXPECT_FALSE(doc.PrintOut(false));
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("出力ページがありません"));

    addPages(doc, 3);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.pdf"));
    QPrinter& printer = PrtDlgApi::currentPrinter();
    printer.setOutputFileName(out);
    EXPECT_FALSE(doc.PrintOut(false, 2, 1));
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("ページ指定が不正です"));
    EXPECT_FALSE(doc.PrintOut(false, 1, 4));
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("ページ指定が不正です"));
    // The printer's own question, answered with cancel.
    messages.answer(vbCancel);
    // With true the question comes before any output, so cancel returns false and leaves no file.
    EXPECT_FALSE(doc.PrintOut(true));
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("印刷を開始します"));
    EXPECT_FALSE(QFile::exists(out));
    printer.setOutputFileName(QString());
}

TEST(CLayer, PrintingToAFileKeepsEveryPageInOneJob)
{
    ScriptedMessages messages;
    CLayer doc;
    doc.MappingFlag = false;
    doc.OutType(1);
    doc.PrintEndDoc = true; // a job per page, but not into one file
    addPages(doc, 3);
    QWidget owner;
    doc.hParentWnd = &owner;
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter& printer = PrtDlgApi::currentPrinter();
    printer.setOutputFileName(out);
    EXPECT_TRUE(doc.PrintOut(false, 1, 3));
    printer.setOutputFileName(QString());
    // A new job on the same file name would replace the pages before it, leaving one instead of
    // three.
    EXPECT_EQ(pdfPageCount(out), 3);
    EXPECT_EQ(messages.count(), 0);
}

TEST(CLayer, WritesEveryPageToPdf)
{
    ScriptedMessages messages;
    CLayer doc;
    doc.MappingFlag = false;
    doc.OutType(1);
    addPages(doc, 3);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("三頁.pdf"));
    ASSERT_TRUE(doc.WritePdf(out, 1, 3));
    EXPECT_EQ(pdfPageCount(out), 3);
    // Written to the same path again: the file is replaced, giving two pages and not five.
    ASSERT_TRUE(doc.WritePdf(out, 2, 3));
    EXPECT_EQ(pdfPageCount(out), 2);

    // A folder that does not exist: refused with a message, nothing written.
    EXPECT_FALSE(doc.WritePdf(dir.filePath(QStringLiteral("no/such.pdf")), 1, 3));
    // One message in all, so the two successful writes raised none.
    EXPECT_EQ(messages.count(), 1);
}

TEST(CLayer, TurnsOnlyTheProgramsPrinter)
{
    EXPECT_FALSE(MetaArea::SetPrinterOrientation(3));
    EXPECT_TRUE(MetaArea::SetPrinterOrientation(2));
    EXPECT_EQ(MetaArea::PrinterOrientation(), 2);
    // Measured after each turn, so the comparison does not depend on how the printer stood at the
    // start.
    const QSizeF lying = MetaArea::PrintableArea();
    EXPECT_TRUE(MetaArea::SetPrinterOrientation(1));
    const QSizeF upright = MetaArea::PrintableArea();
    EXPECT_GT(lying.width(), lying.height());
    EXPECT_LT(upright.width(), upright.height());
}

} // namespace
