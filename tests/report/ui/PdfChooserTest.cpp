#include "FileChooser.h"
#include "FormTesting.h"
#include "ScriptedMessages.h"
#include "report/gui/CLayer.h"
#include "report/gui/MakeMeta.h"
#include "report/ui/frmPrev.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// PDF出力's chooser is Qt's own, in Japanese: in a folder of PDF files its
// list shows every size, type and date whole and in view, the names giving
// way, and again after the user has looked into a folder without files and
// come back.
TEST(PdfChooser, ShowsSizesTypesAndDatesWhole)
{
    QTemporaryDir dir;
    filechooser::fillOutputFolder(dir.path(), QStringLiteral(".pdf"));

    ScriptedMessages messages;
    CLayer doc;
    doc.MappingFlag = false;
    doc.OutType(1);
    auto page = std::make_shared<MakeMeta>();
    page->CreateMeta(2000, 2850);
    page->CloseMeta();
    (void)doc.AddPage();
    (void)doc.AddLayer(1, 1);
    (void)doc.SetLayer(1, 1, page);
    frmPrev form(&doc);
    form.show();

    const filechooser::RealChooser chooser;
    bool looked = false;
    formtesting::whenModal([&](QDialog* shown) {
        EXPECT_EQ(shown->windowTitle(), QStringLiteral("PDF出力"));
        filechooser::expectDetailsWholeGoingAbout(*shown, dir.path());
        looked = true;
        shown->reject();
    });
    formtesting::click(&form, "cmdPdf");
    EXPECT_TRUE(looked);
    EXPECT_EQ(messages.count(), 0) << "a cancelled chooser writes nothing";
}

} // namespace
