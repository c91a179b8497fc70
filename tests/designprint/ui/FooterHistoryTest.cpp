// The footer history box of 表名・フッタ設定, driven as a user drives it: keys
// typed into the combo box itself, the focus moved on by Tab, the dialog
// closed while a footer is still being typed.

#include "FormTesting.h"
#include "HistoryBoxScript.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "TableHistory.h"
#include "designprint/ui/frmVrkPrtHyomeiFootInp.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkTables.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace footerhistory {

class FooterHistoryTest : public ::testing::Test
{
protected:
    static void showActive(QWidget& form)
    {
        form.show();
        QApplication::setActiveWindow(&form);
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    ProgramState state;
    ScriptedMessages messages;
};

} // namespace footerhistory

using namespace footerhistory;

// Enter does nothing in the footer's box; leaving it or closing the dialog
// while typing puts the footer, cut to 50 bytes, at the top of the history,
// which every close writes.
TEST_F(FooterHistoryTest, TypedFootersJoinTheHistoryAndEveryCloseWritesIt)
{
    frmVrkPrtHyomeiFootInp form;
    tablehistory::expectTypedWordsStored(
        9, VrkDec::gFooterTbl, 50,
        [&] {
            showActive(form);
            return formtesting::child<QComboBox>(&form, "cboFooter");
        },
        historyscript::pressEscape, false);
}

// A history that could not be read at start-up is not written over empty.
TEST_F(FooterHistoryTest, AnEmptyBoxNeverEmptiesTheFile)
{
    tablehistory::storeThenLose(9, VrkDec::gFooterTbl, {QStringLiteral("既存")});
    frmVrkPrtHyomeiFootInp form;
    showActive(form);
    historyscript::pressEscape();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(tablehistory::stored(9), QStringList{QStringLiteral("既存")});
}
