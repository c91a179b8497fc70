#include "report/ui/frmPrev.h"

#include "ScriptedMessages.h"
#include "platform/ui/ScriptedPickers.h"
#include "report/gui/CLayer.h"
#include "report/gui/MakeMeta.h"
#include "report/ui/PrtDlgApi.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc.MappingFlag = false;
        doc.OutType(1);
        (void)MetaArea::SetPrinterOrientation(1);
    }
    void addPages(int count)
    {
        for (int k = 1; k <= count; ++k) {
            auto page = std::make_shared<MakeMeta>();
            page->CreateMeta(2000, 2850);
            page->PrintMeta(QStringLiteral("%1 頁").arg(k), 1000, 1400, true, 50.0);
            page->CloseMeta();
            (void)doc.AddPage();
            (void)doc.AddLayer(k, 1);
            (void)doc.SetLayer(k, 1, page);
        }
    }
    template <typename T> T* child(frmPrev& form, const char* name)
    {
        return form.findChild<T*>(QString::fromLatin1(name));
    }

    ScriptedMessages messages;
    CLayer doc;
};

TEST_F(PreviewTest, PagesThroughTheDocumentAndSaysSoAtTheEnds)
{
    addPages(3);
    frmPrev form(&doc);
    form.resize(900, 700);
    form.show();
    auto* label = child<QLabel>(form, "lblPage");
    auto* mae = child<QPushButton>(form, "cmdMae");
    auto* tugi = child<QPushButton>(form, "cmdTugi");
    EXPECT_EQ(label->text(), QStringLiteral("1/3"));
    EXPECT_FALSE(mae->isEnabled());
    EXPECT_TRUE(tugi->isEnabled());

    form.cmdMae_Click();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("前頁はありません。"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("確認"));
    form.cmdTugi_Click();
    form.cmdTugi_Click();
    EXPECT_EQ(label->text(), QStringLiteral("3/3"));
    EXPECT_FALSE(tugi->isEnabled());
    EXPECT_TRUE(mae->isEnabled());
    form.cmdTugi_Click();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("次の頁はありません。"));
    EXPECT_EQ(form.currentPage(), 3);
    EXPECT_FALSE(form.sheetImage().isNull());
}

TEST_F(PreviewTest, OnePageDocumentHasNoPaging)
{
    addPages(1);
    frmPrev form(&doc);
    form.show();
    EXPECT_FALSE(child<QPushButton>(form, "cmdMae")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(form, "cmdTugi")->isEnabled());
    // Print asks once; cancelled, nothing prints.
    messages.answer(vbCancel);
    form.cmdPrint_Click();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("印刷します　よろしいですか？"));
    EXPECT_EQ(messages.count(), 1);
}

TEST_F(PreviewTest, SheetHasIsoProportionsAndClicksCycleTheZoom)
{
    addPages(2);
    frmPrev form(&doc);
    form.resize(900, 700);
    form.show();
    auto* frame = child<QWidget>(form, "picWaku");
    auto* sheet = child<QWidget>(form, "picHyo");
    // An upright sheet in a wide frame: 95 % of the frame's height.
    const int fh = frame->height();
    EXPECT_NEAR(sheet->height(), 0.95 * fh, 1);
    EXPECT_NEAR(sheet->width(), 0.95 * fh / std::sqrt(2.0), 1);
    EXPECT_NEAR(sheet->y(), 0.025 * fh, 1);
    EXPECT_NEAR(sheet->x(), (frame->width() - sheet->width()) / 2.0, 1);
    const QSize fit = sheet->size();

    const QPoint middle(sheet->width() / 2, sheet->height() / 2);
    form.sheetReleased(middle, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(form.zoomStep(), 1);
    form.sheetReleased(middle, Qt::LeftButton, Qt::RightButton); // right still held
    EXPECT_EQ(form.zoomStep(), 1);

    form.sheetReleased(middle, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(form.zoomStep(), 2);
    EXPECT_NEAR(sheet->height(), fit.height() * 1.8, 2);
    auto* vbar = child<QScrollBar>(form, "vsbPicture");
    EXPECT_TRUE(vbar->isEnabled());
    EXPECT_EQ(vbar->maximum(), sheet->height() - frame->height());
    // The clicked middle comes to the middle of the frame.
    EXPECT_NEAR(sheet->y() + sheet->height() / 2.0, frame->height() / 2.0, 2);

    form.sheetReleased(QPoint(0, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(form.zoomStep(), 3);
    EXPECT_NEAR(sheet->height(), fit.height() * 2.5, 2);
    EXPECT_EQ(sheet->y(), 0);
    EXPECT_EQ(vbar->value(), 0);

    form.sheetReleased(QPoint(0, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(form.zoomStep(), 1);
    EXPECT_EQ(sheet->size(), fit);
    EXPECT_FALSE(vbar->isEnabled());
    EXPECT_EQ(form.sheetImage().size(), fit);
}

TEST_F(PreviewTest, TwoStateZoomDoublesAtTheTopLeftAndFitsAgain)
{
    addPages(1);
    doc.PreviewZoom = CLayer::Zoom::Double;
    frmPrev form(&doc);
    form.resize(900, 700);
    form.show();
    auto* sheet = child<QWidget>(form, "picHyo");
    const QSize fit = sheet->size();
    form.sheetReleased(QPoint(10, 10), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(sheet->size(), fit);
    form.sheetReleased(QPoint(fit.width() - 5, fit.height() - 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_NEAR(sheet->width(), fit.width() * 2, 2);
    EXPECT_EQ(sheet->pos(), QPoint(0, 0));
    EXPECT_EQ(child<QScrollBar>(form, "vsbPicture")->value(), 0);
    form.sheetReleased(QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(sheet->size(), fit);
}

TEST_F(PreviewTest, RangePanelRefusesBadRangesAndPrintsGoodOnes)
{
    addPages(3);
    frmPrev form(&doc);
    form.show();
    auto* panel = child<QWidget>(form, "picPrtMode");
    auto* first = child<QLineEdit>(form, "txtPage_0");
    auto* last = child<QLineEdit>(form, "txtPage_1");
    form.cmdPrint_Click();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(child<QRadioButton>(form, "optMode_0")->isChecked());
    EXPECT_FALSE(first->isEnabled());

    QTest::mouseClick(child<QRadioButton>(form, "optMode_2"), Qt::LeftButton);
    EXPECT_TRUE(first->isEnabled());
    EXPECT_EQ(first->text(), QStringLiteral("1"));
    EXPECT_EQ(last->text(), QStringLiteral("3"));

    struct Case
    {
        const char* first;
        const char* last;
    } bad[] = {{"3", "2"},
               {"0", "2"},
               {"2", "4"},
               // What is no page number, where its leading number was printed.
               {"2-3", "3"},
               {"1", "2.."},
               {"", "2"}};
    for (const Case& c : bad) {
        first->setText(QString::fromLatin1(c.first));
        last->setText(QString::fromLatin1(c.last));
        form.cmdOK_Click();
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("頁指定が不正です")) << c.first << c.last;
        EXPECT_TRUE(panel->isVisible());
    }

    // 2 to 3 into a file printer: two pages, and the panel closes.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("range.pdf"));
    PrtDlgApi::currentPrinter().setOutputFileName(out);
    first->setText(QStringLiteral("2"));
    last->setText(QStringLiteral("3"));
    messages.answer(vbCancel);
    form.cmdOK_Click();
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("指定頁(2～3頁)を印刷します　よろしいですか？"));
    EXPECT_TRUE(panel->isVisible());
    messages.answer(vbOK);
    form.cmdOK_Click();
    PrtDlgApi::currentPrinter().setOutputFileName(QString());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(QFile::exists(out));
}

TEST_F(PreviewTest, PdfAsksForANameAndNeverOverwritesUnasked)
{
    addPages(2);
    frmPrev form(&doc);
    form.show();
    ui::ScriptedPickers pickers;
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("設計書"));

    pickers.answer(base); // ".pdf" is added
    form.cmdPdf_Click();
    ASSERT_TRUE(QFile::exists(base + QStringLiteral(".pdf")));
    // The end is told with the file written, as the other outputs tell theirs.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("PDFファイルを作成しました\n") + base + QStringLiteral(".pdf"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("PDF出力"));
    const qint64 size = QFileInfo(base + QStringLiteral(".pdf")).size();

    // The same name again: asked, and "no" leaves the file alone.
    QFile::resize(base + QStringLiteral(".pdf"), 10);
    pickers.answer(base + QStringLiteral(".pdf"));
    messages.answer(vbNo);
    form.cmdPdf_Click();
    EXPECT_TRUE(messages.lastPrompt().contains(QStringLiteral("上書き")));
    EXPECT_EQ(messages.count(), 2) << "a file left alone is not reported as written";
    EXPECT_EQ(QFileInfo(base + QStringLiteral(".pdf")).size(), 10);

    pickers.answer(base + QStringLiteral(".pdf"));
    messages.answer(vbYes);
    form.cmdPdf_Click();
    EXPECT_EQ(QFileInfo(base + QStringLiteral(".pdf")).size(), size);
    EXPECT_EQ(messages.count(), 4);
    EXPECT_TRUE(messages.lastPrompt().startsWith(QStringLiteral("PDFファイルを作成しました")));

    form.cmdPdf_Click(); // cancelled picker: nothing
    EXPECT_EQ(pickers.count(), 4);
}

} // namespace
