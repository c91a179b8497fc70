#include "ExplorerFixture.h"
#include "FormTesting.h"
#include "GridMending.h"
#include "ModalMessages.h"
#include "platform/ui/Grid.h"
#include "pricelib/ui/frmKTList.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

// A namespace of its own: the sources of a unity batch share one anonymous
// namespace.
namespace pricelibmend {

using namespace gridmending;

// 単価一括入力 on the letter T, active with the programs' own message box.
class PricelibGridMend : public ::testing::Test
{
protected:
    void open()
    {
        opened.emplace();
        opened->db0 = &db0;
        opened->Sini = fixture.sini();
        opened->startLetter = 1;
        ASSERT_NO_FATAL_FAILURE(formtesting::showActive(*opened));
    }

    ModalMessages messages;
    ExplorerFixture fixture;
    db::Database db0 = ExplorerFixture::open(fixture.ktd());
    std::optional<frmKTList> opened;
};

// 単価一括入力 refuses a price that is no number, or one the currency cannot
// hold, and shows the stored one again: the caret stays in the cell, where
// the price typed next is taken. It went to the next row's code or the
// previous 単位, where nothing typed is taken, or to T2's price (↓), which
// the mend replaced.
TEST_F(PricelibGridMend, ABulkPriceIsMendedInItsCell)
{
    ASSERT_NO_FATAL_FAILURE(open());
    frmKTList& window = *opened;
    Grid& grid = *window.grid();
    ASSERT_EQ(grid.maxRows(), 2);
    expectTheMendsLandInTheRefusedCell(
        grid, messages, 6, 1,
        {{Tab, "abc", "T1の単価が数値ではありません", "26000", "26,000"},
         {ShiftTab, "1e15", "T1の単価が大きすぎます", "２６，５００", "26,500"},
         {Down, "abc", "T1の単価が数値ではありません", "27000", "27,000"},
         {Enter, "abc", "T1の単価が数値ではありません", "28000", "28,000"}});
    messages.answer(vbNo);
    window.cmdClose_Click();
}

// The list of letters turns with the mouse wheel while a price is still being
// typed. On a display the list takes the keyboard first (it takes the focus
// by the wheel), so the price is refused on that focus change, before the
// list hears of the turn: that turn does nothing else. The letter shown stays,
// with the caret and the keyboard in the refused cell; the list turned, and
// the price typed next went to the first row of the next letter, stored in
// place of its price.
TEST_F(PricelibGridMend, ABulkPriceRefusedAsTheWheelTurnsTheLettersKeepsItsLetter)
{
    ASSERT_NO_FATAL_FAILURE(open());
    frmKTList& window = *opened;
    Grid& grid = *window.grid();
    ASSERT_EQ(grid.text(1, 1), QStringLiteral("T1"));
    const QString u1 = window.data().row(2, 1)[5];
    expectTheWheelOverTheListLeavesTheMendInTheCell(
        grid, window.letters(), messages, 6, 1, QStringLiteral("abc"),
        QStringLiteral("T1の単価が数値ではありません"), QStringLiteral("26000"),
        QStringLiteral("26,000"));
    // The mend priced T1, the letter it was typed on; U, turned to after it,
    // shows its own prices.
    EXPECT_EQ(window.data().row(1, 1)[5], QStringLiteral("26,000"));
    EXPECT_EQ(window.data().row(2, 1)[5], u1);
    EXPECT_EQ(window.data().markedCount(), 1);
    EXPECT_EQ(grid.text(1, 1), QStringLiteral("U1"));
    messages.answer(vbNo);
    window.cmdClose_Click();
}

} // namespace pricelibmend
