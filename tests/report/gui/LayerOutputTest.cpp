/*
 * Checks what a document can still do with no layer output installed: it writes PDFs in its own
 * orientation, but refuses to preview or print. The fixture removes the installed output before
 * each test and puts it back afterwards, because the setting outlives a single test. The beep test
 * swaps the sound in the same way and counts the calls.
 */
#include "report/gui/LayerOutput.h"

#include "ScriptedMessages.h"
#include "platform/gui/Beep.h"
#include "report/gui/CLayer.h"
#include "report/gui/MakeMeta.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A program without the window half: no printer, no preview.
class NoPrinter : public ::testing::Test
{
protected:
    void SetUp() override { previous_ = setLayerOutput(nullptr); }
    // Runs even when an ASSERT leaves the test early, so later tests get their output back.
    void TearDown() override { setLayerOutput(previous_); }

    static void addLyingPage(CLayer& doc)
    {
        auto page = std::make_shared<MakeMeta>();
        page->CreateMeta(2850, 2000);
        page->PrintFieldMeta(QStringLiteral("横"), 100, 100, 0, 0, {});
        page->CloseMeta();
        (void)doc.AddPage();
        (void)doc.AddLayer(doc.GetPageCount(), 1);
        (void)doc.SetLayer(doc.GetPageCount(), 1, page);
    }

    ScriptedMessages messages;

private:
    LayerOutput* previous_ = nullptr;
};

TEST_F(NoPrinter, WritesPdfInThePagesOwnOrientation)
{
    CLayer doc;
    doc.MappingFlag = false; // as the reports do: the printer's orientation
    doc.PaperOrientation = 2;
    doc.OutType(1);
    addLyingPage(doc);
    EXPECT_EQ(doc.outputOrientation(), 2);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("横.pdf"));
    ASSERT_TRUE(doc.WritePdf(out, 1, 1));
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString pdf = QString::fromLatin1(file.readAll());
    // The box gives width before height, so a larger first number means a lying page.
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]")).match(pdf);
    ASSERT_TRUE(box.hasMatch());
    EXPECT_GT(box.captured(1).toDouble(), box.captured(2).toDouble());
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(NoPrinter, NeitherPreviewsNorPrints)
{
    CLayer doc;
    addLyingPage(doc);
    QWidget owner;
    // The window is set so that the refusal comes from the lacking output and not from the missing
    // owner.
    doc.hParentWnd = &owner;
    EXPECT_FALSE(doc.Preview(QStringLiteral("プレビュー")));
    EXPECT_FALSE(doc.PrintOut(false));
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("プリンタに出力できませんでした"));
}

TEST(Beep, SoundsWhatWasInstalled)
{
    // Static, so that the lambda can count without a capture.
    static int sounded = 0;
    const ui::BeepSound previous = ui::setBeepSound([] { ++sounded; });
    CLayer doc;
    doc.PageOrientation(1, 2); // no such page
    EXPECT_EQ(sounded, 1);
    (void)ui::setBeepSound(nullptr);
    // With no sound installed the same refusal stays silent and the count remains 1.
    doc.PageOrientation(1, 2);
    EXPECT_EQ(sounded, 1);
    (void)ui::setBeepSound(previous);
}

} // namespace
