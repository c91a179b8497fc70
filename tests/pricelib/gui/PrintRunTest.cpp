#include "pricelib/gui/PrintRun.h"

#include "PdfToText.h"
#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "pricelib/core/CGyo.h"
#include "pricelib/core/CSekou.h"
#include "report/gui/CLayer.h"
#include "report/gui/MakeMeta.h"
#include "tools/vrkfmtgen/ShippedFormats.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <tuple>

// The library's sheet of a construction unit price, made in a program that
// has no windows and no printer: the pages become a PDF that reads back with
// the sheet's name, rows and amounts.
TEST(LibraryPagesWithoutWindows, SheetBecomesAPdfThatReadsBack)
{
    TestFolders folders;
    ScriptedMessages messages;
    const QString fmtPath = folders.workDir() + QStringLiteral("/Fmt");
    QDir().mkpath(fmtPath);
    ASSERT_TRUE(ShippedFormats::write(fmtPath, QStringLiteral("試験"), ShippedFormats::upright())
                    .isEmpty());
    const QString cini = folders.writeFile(QStringLiteral("client/vrk5cli.ini"), "\r\n");

    CSekou sekou;
    sekou.CODE = QStringLiteral("A0010");
    sekou.Name = QStringLiteral("舗装工");
    sekou.total = QStringLiteral("123400");
    for (const auto& [code, name, total] :
         {std::tuple{"T0010", "砕石", "7500"}, std::tuple{"T0020", "普通作業員", "20000"}}) {
        CGyo g;
        g.CODE = QString::fromUtf8(code);
        g.Name = QString::fromUtf8(name);
        g.total = QString::fromUtf8(total);
        sekou.gyo << g;
    }

    PrintRequest request;
    request.options = {1, 1, 1, 2, 0, 1, 0};
    request.wSyosikiMei = QStringLiteral("試験");
    Melwick::PrintRun run(fmtPath, cini, request);
    ASSERT_EQ(run.load(), 0);
    ASSERT_EQ(run.recordSekou(sekou), 0);
    ASSERT_EQ(run.pages().size(), 1u);
    EXPECT_TRUE(messages.shown().isEmpty());

    CLayer layer;
    layer.MappingFlag = false;
    layer.OutType(1);
    for (size_t k = 0; k < run.pages().size(); ++k) {
        if (run.pages()[k]->isRecording())
            run.pages()[k]->CloseMeta();
        (void)layer.AddPage();
        (void)layer.AddLayer(int(k) + 1, 1);
        (void)layer.SetLayer(int(k) + 1, 1, run.pages()[k]);
    }
    const QString pdf = folders.workDir() + QStringLiteral("/sheet.pdf");
    ASSERT_TRUE(layer.writePdfFile(pdf, 1, layer.GetPageCount()).ok());
    QString error;
    const std::optional<QStringList> read = pdfPageTexts(pdf, &error);
    ASSERT_TRUE(read) << error.toStdString();
    ASSERT_EQ(read->size(), 1);
    QString page = read->at(0);
    page.remove(QRegularExpression(QStringLiteral("\\s")));
    for (const char* text : {"舗装工", "砕石", "普通作業員", "7,500", "20,000", "T0010"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text;
}
