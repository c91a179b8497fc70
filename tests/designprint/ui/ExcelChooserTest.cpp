#include "FileChooser.h"
#include "FormTesting.h"
#include "ScriptedMessages.h"
#include "designprint/ui/frmVrkFileSetExcel.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Excel出力's chooser (参照) is Qt's own, in Japanese: in a folder of
// workbooks its list shows every size, type and date whole and in view, the
// names giving way, and again after the user has looked into a folder
// without files and come back.
TEST(ExcelChooser, ShowsSizesTypesAndDatesWhole)
{
    QTemporaryDir dir;
    filechooser::fillOutputFolder(dir.path(), QStringLiteral(".xlsx"));

    ScriptedMessages messages;
    const filechooser::RealChooser chooser;
    frmVrkFileSetExcel excel;
    bool looked = false;
    formtesting::whenModal([&](QDialog* form) {
        formtesting::whenModal([&](QDialog* shown) {
            filechooser::expectDetailsWholeGoingAbout(*shown, dir.path());
            looked = true;
            shown->reject();
        });
        formtesting::click(form, "cmdRef");
        formtesting::click(form, "cmdOK_1");
    });
    EXPECT_EQ(excel.showModal(), 2);
    EXPECT_TRUE(looked);
}

} // namespace
