#include "ExplorerFixture.h"
#include "GridMending.h"
#include "ModalMessages.h"
#include "platform/ui/Grid.h"
#include "pricelib/ui/frmKTList.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

// A namespace of its own: the sources of a unity batch share one anonymous
// namespace.
namespace pricelibmend {

using namespace gridmending;

// 単価一括入力 refuses a price that is no number, or one the currency cannot
// hold, and shows the stored one again: the caret stays in the cell, where
// the price typed next is taken. It went to the next row's code or the
// previous 単位, where nothing typed is taken, or to T2's price (↓), which
// the mend replaced.
TEST(PricelibGridMend, ABulkPriceIsMendedInItsCell)
{
    ModalMessages messages;
    ExplorerFixture fixture;
    db::Database db0 = ExplorerFixture::open(fixture.ktd());
    frmKTList window;
    window.db0 = &db0;
    window.Sini = fixture.sini();
    window.startLetter = 1;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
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

} // namespace pricelibmend
