// The footer history box of 表名・フッタ設定, driven as a user drives it: keys
// typed into the combo box itself, the focus moved on by Tab, the dialog
// closed while a footer is still being typed.

#include "FormTesting.h"
#include "HistoryBoxScript.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "designprint/ui/frmVrkPrtHyomeiFootInp.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkTables.h"
#include "job/core/VrkTblFileIO.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace footerhistory {

class FooterHistoryTest : public ::testing::Test
{
protected:
    static QStringList storedFooters()
    {
        TblList list;
        QString description;
        EXPECT_EQ(VrkTblFileIO::TblListIO(VrkTblFileIO::ModeRead, 9, list, description), 0);
        return list.Item;
    }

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
    VrkDec::gFooterTbl.Item = {QStringLiteral("既存")};
    frmVrkPrtHyomeiFootInp form;
    showActive(form);
    auto* box = formtesting::child<QComboBox>(&form, "cboFooter");
    const QStringList typed =
        historyscript::typeLeaveAndClose(box, 50, historyscript::pressEscape, false);
    const QStringList written = typed + QStringList{QStringLiteral("既存")};
    EXPECT_EQ(VrkDec::gFooterTbl.Item, written);
    EXPECT_EQ(storedFooters(), written);
}

// A history that could not be read at start-up is not written over empty.
TEST_F(FooterHistoryTest, AnEmptyBoxNeverEmptiesTheFile)
{
    VrkDec::gFooterTbl.Item = {QStringLiteral("既存")};
    QString description;
    ASSERT_EQ(VrkTblFileIO::TblListIO(VrkTblFileIO::ModeWrite, 9, VrkDec::gFooterTbl, description),
              0);
    VrkDec::gFooterTbl.Item.clear();
    frmVrkPrtHyomeiFootInp form;
    showActive(form);
    historyscript::pressEscape();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(storedFooters(), QStringList{QStringLiteral("既存")});
}
