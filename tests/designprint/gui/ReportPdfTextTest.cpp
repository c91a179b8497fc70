/*
 * Records the sample reports once, then takes each run through a CLayer into a PDF of its own and
 * reads that PDF back page by page. The text read is compared with what PageInk finds visible on
 * the recorded page, both passed through inkOf first. Pages have to be laid on the layer in order,
 * since the comparison goes by position.
 */
#include "PageInk.h"
#include "PdfToText.h"
#include "ProgramState.h"
#include "SampleReports.h"
#include "ScriptedMessages.h"
#include "report/gui/CLayer.h"
#include "report/gui/MakeMeta.h"

#include <gtest/gtest.h>

// Every report of the sample jobs, printed whole to PDF: each page reads
// back with exactly the characters it shows, none that a cell clips away
// and none lost.
TEST(ReportPdf, SampleJobsReadBackAsTheyShow)
{
    ProgramState state;
    ScriptedMessages messages;
    const QString jobs = state.programDir() + QStringLiteral("/jobs");
    std::vector<samplereports::Run> runs;
    QString error;
    ASSERT_TRUE(samplereports::record(jobs, runs, error)) << error.toStdString();
    int written = 0;
    for (const samplereports::Run& run : runs) {
        SCOPED_TRACE(run.name.toStdString());
        CLayer layer;
        layer.MappingFlag = false;
        layer.OutType(1);
        // Layer pages count from 1 and the recorded ones from 0, hence the k + 1.
        for (size_t k = 0; k < run.pages.size(); ++k) {
            (void)layer.AddPage();
            (void)layer.AddLayer(int(k) + 1, 1);
            (void)layer.SetLayer(int(k) + 1, 1, run.pages[k]);
        }
        const QString pdf = jobs + QStringLiteral("/%1.pdf").arg(++written);
        ASSERT_TRUE(layer.writePdfFile(pdf, 1, layer.GetPageCount()).ok());
        const std::optional<QStringList> read = pdfPageTexts(pdf, &error);
        ASSERT_TRUE(read) << error.toStdString();
        // Unequal page counts stop here, before at could reach past the pages read.
        ASSERT_EQ(read->size(), qsizetype(run.pages.size()));
        for (size_t k = 0; k < run.pages.size(); ++k) {
            const QString shown = PageInk::of(*run.pages[k]).shownText();
            EXPECT_EQ(inkOf(read->at(qsizetype(k))).toStdString(), inkOf(shown).toStdString())
                << "page " << k + 1 << " shows\n"
                << shown.toStdString() << "\nand reads\n"
                << read->at(qsizetype(k)).toStdString();
        }
    }
    EXPECT_EQ(messages.count(), 0);
}
