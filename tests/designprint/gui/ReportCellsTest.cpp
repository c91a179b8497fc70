#include "PageInk.h"
#include "ProgramState.h"
#include "SampleReports.h"
#include "ScriptedMessages.h"

#include <gtest/gtest.h>

// Every page of every report the sample jobs print keeps each text inside
// its cell, whole: no ruled line runs through a text, no text covers another
// and no box cuts a text short, as the page is drawn.
TEST(ReportCells, SampleJobsPrintEveryTextInsideItsCell)
{
    ProgramState state;
    ScriptedMessages messages;
    std::vector<samplereports::Run> runs;
    QString error;
    ASSERT_TRUE(samplereports::record(state.programDir() + QStringLiteral("/jobs"), runs, error))
        << error.toStdString();
    for (const samplereports::Run& run : runs) {
        SCOPED_TRACE(run.name.toStdString());
        ASSERT_FALSE(run.pages.empty());
        for (size_t k = 0; k < run.pages.size(); ++k) {
            const PageInk::Page ink = PageInk::of(*run.pages[k]);
            const QStringList faults = ink.overflows() + ink.cutTexts();
            EXPECT_TRUE(faults.isEmpty()) << "page " << k + 1 << ":\n"
                                          << faults.join(u'\n').toStdString();
        }
    }
    EXPECT_EQ(messages.count(), 0);
}
