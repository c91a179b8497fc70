#include "../core/KisoIkkatuFixture.h"
#include "FormTesting.h"
#include "GridMending.h"
#include "ModalMessages.h"
#include "ProgramState.h"
#include "design/core/CVrkSekkei.h"
#include "platform/ui/Grid.h"
#include "pricemaint/core/KisoIkkatuLists.h"
#include "pricemaint/ui/frmVrkKisoIkkatuTankaRepl.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

// A namespace of its own: the sources of a unity batch share one anonymous
// namespace.
namespace pricemaintmend {

using namespace gridmending;
using namespace ikkatufixture;

// 単価一括修正 refuses a new price that is no number, or one the currency
// cannot hold, and shows the one typed before: the caret stays in the cell,
// where the price typed next is taken. It went to the next row's code or to
// the current price, where nothing typed is taken, or to T0002's new price
// (↓), which the mend replaced.
TEST(PricemaintGridMend, ANewPriceIsMendedInItsCell)
{
    ProgramState state;
    ModalMessages messages;
    CVrkSekkei doc;
    doc.KisoTanGen = {
        basic(QStringLiteral("T0001"), QStringLiteral("02"), QStringLiteral("18,000")),
        basic(QStringLiteral("T0002"), QStringLiteral("02"), QStringLiteral("20,000"))};
    frmVrkKisoIkkatuTankaRepl window;
    window.sekkei = &doc;
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(window));
    QTest::mouseClick(window.optH[kisoikkatu::Roumu], Qt::LeftButton);
    Grid& grid = *window.ssT[kisoikkatu::Roumu];
    ASSERT_EQ(grid.maxRows(), 2);
    ASSERT_EQ(grid.text(1, 1), QStringLiteral("T0001"));
    expectTheMendsLandInTheRefusedCell(
        grid, messages, frmVrkKisoIkkatuTankaRepl::ColNew, 1,
        {{Tab, "abc", "労務費「名称T0001」の新単価が数値ではありません", "19000", "19,000"},
         {ShiftTab, "1e15", "労務費「名称T0001」の新単価が大きすぎます", "１９，５００", "19,500"},
         {Down, "abc", "労務費「名称T0001」の新単価が数値ではありません", "20000", "20,000"},
         {Enter, "abc", "労務費「名称T0001」の新単価が数値ではありません", "21000", "21,000"}});
    messages.answer(vbNo);
    window.close();
}

// A new price refused as a control of the window takes the focus from its
// cell stops what that click was to do: 単価検索 searches nothing, 閉じる asks
// nothing and closes nothing, another list does not come into view. The
// keyboard is back in the cell, where the price typed next mends it; the
// search opened on the row and 閉じる asked to replace the prices.
TEST(PricemaintGridMend, AClickThatRefusesANewPriceDoesNothingElse)
{
    ProgramState state;
    ModalMessages messages;
    CVrkSekkei doc;
    doc.KisoTanGen = {
        basic(QStringLiteral("T0001"), QStringLiteral("02"), QStringLiteral("18,000"))};
    frmVrkKisoIkkatuTankaRepl window;
    window.sekkei = &doc;
    int searches = 0;
    window.search = [&searches](const TanSrhRec&, TanSrhRec& found, QWidget*) {
        ++searches;
        found.tanka = QStringLiteral("21000");
        return true;
    };
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(window));
    QTest::mouseClick(window.optH[kisoikkatu::Roumu], Qt::LeftButton);
    Grid& grid = *window.ssT[kisoikkatu::Roumu];
    ASSERT_EQ(grid.maxRows(), 1);
    const struct
    {
        const char* name;
        QWidget* control;
    } clicks[] = {{"単価検索", window.cmdSearch},
                  {"閉じる", window.cmdOK},
                  {"資材", window.optH[kisoikkatu::Shizai]}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.name);
        click(grid, frmVrkKisoIkkatuTankaRepl::ColNew, 1);
        type(QStringLiteral("abc"));
        messages.clear();
        QTest::mouseClick(c.control, Qt::LeftButton);
        ModalMessages::settle();
        EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
        EXPECT_EQ(messages.lastPrompt(), u"労務費「名称T0001」の新単価が数値ではありません");
        EXPECT_EQ(searches, 0);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.currentList(), kisoikkatu::Roumu);
        EXPECT_TRUE(window.optH[kisoikkatu::Roumu]->isChecked());
        EXPECT_TRUE(keyboardInGrid(grid))
            << "the keyboard is in " << keyboardHolder().toStdString();
        EXPECT_EQ(grid.activeRow(), 1);
        EXPECT_EQ(grid.activeCol(), frmVrkKisoIkkatuTankaRepl::ColNew);
    }
    // The mend typed next is taken, and the commands work again.
    type(QStringLiteral("19000"));
    leave(Enter);
    EXPECT_EQ(grid.text(frmVrkKisoIkkatuTankaRepl::ColNew, 1), u"19,000");
    grid.setActiveCell(frmVrkKisoIkkatuTankaRepl::ColNew, 1);
    QTest::mouseClick(window.cmdSearch, Qt::LeftButton);
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(grid.text(frmVrkKisoIkkatuTankaRepl::ColNew, 1), u"21,000");
    messages.answer(vbNo);
    window.close();
    ModalMessages::settle();
    EXPECT_EQ(window.Status(), 7);
}

} // namespace pricemaintmend
