#include "FormTesting.h"
#include "GridMending.h"
#include "JktUiFixture.h"
#include "ModalMessages.h"
#include "conditional/core/Suchisiki.h"
#include "conditional/ui/frmSusikiInp.h"
#include "platform/ui/Grid.h"
#include "platform/vb/TypedFigure.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

// A namespace of its own: the sources of a unity batch share one anonymous
// namespace.
namespace conditionaluimend {

using namespace gridmending;

class SusikiGridMend : public JktUiFixture
{
protected:
    // A table of two rows and three columns, stored and read back for
    // changing.
    void openTwoByThreeTable()
    {
        using Suchisiki::Cur;
        Suchisiki::NewSusiki("土工", "", "", "", 2);
        Cur.title = "土量表";
        Cur.rowCount = 2;
        Cur.columnCount = 3;
        Cur.rowTitles = {QStringLiteral("行1"), QStringLiteral("行2")};
        Cur.columnTitles = {QStringLiteral("列1"), QStringLiteral("列2"), QStringLiteral("列3")};
        Cur.resizeCells();
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 3; ++c)
                Cur.setCell(r, c, 1, QString::number(10 * r + c));
        Suchisiki::Mode = "0";
        ASSERT_EQ(Suchisiki::WriteSusiki(path_), 0);
        ASSERT_EQ(Suchisiki::ReadSusiki(path_), 0);
        Suchisiki::Mode = "2";
        Suchisiki::Changed = false;
    }

    // The same table with two pages of header items.
    void openTwoPageTable()
    {
        using Suchisiki::Cur;
        ASSERT_NO_FATAL_FAILURE(openTwoByThreeTable());
        Cur.hasHeader = true;
        Cur.headerCount = 2;
        Cur.headerTitles = {QStringLiteral("小規模 (10,000m3未満)"),
                            QStringLiteral("大規模 (10,000m3以上)")};
        Cur.resizeCells();
    }
};

// 数値式表入力 names a value past Currency's range as its cell is left and
// keeps it as typed: the caret stays in it, where the value typed next is
// taken. It went to the next or the previous value, which the mend
// replaced.
TEST_F(SusikiGridMend, AValueIsMendedInItsCell)
{
    ASSERT_NO_FATAL_FAILURE(openTwoByThreeTable());
    ModalMessages messages;
    frmSusikiInp dialog;
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(dialog));

    const QString refusal = vb::TooLargeMessage(QStringLiteral("「行1」「列2」の値"));
    const QString tooLarge = QStringLiteral("1234567890123456");
    for (const WayOut& way : {Tab, ShiftTab, Enter})
        expectTheMendLandsInTheRefusedCell(*dialog.grdData, messages, 2, 1, way, tooLarge, refusal,
                                           QStringLiteral("１，２３４"), QStringLiteral("1234"));
    dialog.cmdCancel_Click();
}

// A value refused as a button takes the focus from its cell stops what that
// click was to do: OK asks nothing, 項目変更 does not close, a move moves
// nothing, and none names the value a second time. The keyboard is back in
// the cell, where the value typed next mends it. OK asked to save and named
// the value again.
TEST_F(SusikiGridMend, AClickThatRefusesAValueDoesNothingElse)
{
    ASSERT_NO_FATAL_FAILURE(openTwoByThreeTable());
    ModalMessages messages;
    frmSusikiInp dialog;
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(dialog));
    Grid& grid = *dialog.grdData;

    const QString refusal = vb::TooLargeMessage(QStringLiteral("「行1」「列2」の値"));
    const struct
    {
        const char* name;
        QPushButton* button;
    } clicks[] = {{"OK", dialog.cmdOK}, {"項目変更", dialog.cmdBack}, {"→", dialog.cmdMove[1]}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.name);
        click(grid, 2, 1);
        const QList<QStringList> before = textsOf(grid);
        type(QStringLiteral("1234567890123456"));
        messages.clear();
        QTest::mouseClick(c.button, Qt::LeftButton);
        ModalMessages::settle();
        EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
        EXPECT_EQ(messages.lastPrompt(), refusal);
        EXPECT_TRUE(dialog.isVisible());
        QList<QStringList> after = textsOf(grid);
        EXPECT_EQ(after[0][1], u"1234567890123456") << "kept as typed";
        after[0][1] = before[0][1];
        EXPECT_EQ(after, before);
        EXPECT_EQ(grid.activeCol(), 2);
        EXPECT_EQ(grid.activeRow(), 1);
        EXPECT_TRUE(keyboardInGrid(grid))
            << "the keyboard is in " << keyboardHolder().toStdString();
        type(QStringLiteral("12"));
        leave(Enter);
        EXPECT_EQ(grid.text(2, 1), u"12");
    }
    messages.answer(vbOK);
    dialog.cmdCancel_Click();
}

// The wheel turned over the page list while a value past Currency's range is
// being typed: the list takes the keyboard first on a display, the value is
// refused as its cell is left, and the turn does nothing else. The page
// stays, and the value typed next mends the cell. The page turned, a second
// message named the value under the other page's title, where it was never
// typed, and the mend typed after the first went into that second message's
// cell of the other page.
TEST_F(SusikiGridMend, TheWheelOverThePagesLeavesTheMendInTheRefusedCell)
{
    ASSERT_NO_FATAL_FAILURE(openTwoPageTable());
    ModalMessages messages;
    frmSusikiInp dialog;
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(dialog));
    ASSERT_TRUE(dialog.cboHeader->isVisible());
    expectTheWheelOverTheListLeavesTheMendInTheCell(
        *dialog.grdData, dialog.cboHeader, messages, 2, 1, QStringLiteral("1234567890123456"),
        vb::TooLargeMessage(QStringLiteral("「小規模 (10,000m3未満)」「行1」「列2」の値")),
        QStringLiteral("1234"), QStringLiteral("1234"));
    EXPECT_EQ(dialog.currentPage(), 2);
    EXPECT_EQ(Suchisiki::Cur.cell(1, 2, 1), u"1234");
    messages.answer(vbOK);
    dialog.cmdCancel_Click();
}

} // namespace conditionaluimend
