#include "ExplorerFixture.h"
#include "FormTesting.h"
#include "GridMending.h"
#include "ModalMessages.h"
#include "platform/ui/Grid.h"
#include "pricelib/ui/frmKTList.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QWheelEvent>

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
// typed: the price is taken first and, refused, the letter shown stays, with
// the caret in the cell. The letter changed at once, and the price typed next
// went to the first row of the other letter.
TEST_F(PricelibGridMend, ABulkPriceRefusedAsTheLetterTurnsKeepsItsLetter)
{
    ASSERT_NO_FATAL_FAILURE(open());
    frmKTList& window = *opened;
    Grid& grid = *window.grid();
    QComboBox& letters = *window.letters();
    ASSERT_EQ(grid.text(1, 2), QStringLiteral("T2"));

    click(grid, 6, 2);
    type(QStringLiteral("abc"));
    ASSERT_TRUE(grid.isEditing());
    // One notch down turns to the next letter, U.
    QWheelEvent wheel(QPointF(5, 5), letters.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&letters, &wheel);
    ModalMessages::settle();
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("T2の単価が数値ではありません"));
    EXPECT_EQ(letters.currentIndex(), 1);
    EXPECT_EQ(grid.text(1, 2), QStringLiteral("T2"));
    EXPECT_EQ(grid.activeCol(), 6);
    EXPECT_EQ(grid.activeRow(), 2);
    EXPECT_TRUE(keyboardInGrid(grid)) << keyboardHolder().toStdString();

    type(QStringLiteral("31000"));
    leave(Tab);
    EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
    EXPECT_EQ(grid.text(6, 2), QStringLiteral("31,000"));
    // Turned again with nothing refused, the list shows U.
    QApplication::sendEvent(&letters, &wheel);
    ModalMessages::settle();
    EXPECT_EQ(letters.currentIndex(), 2);
    EXPECT_EQ(grid.text(1, 1), QStringLiteral("U1"));
    messages.answer(vbNo);
    window.cmdClose_Click();
}

} // namespace pricelibmend
