#include "../core/KisoIkkatuFixture.h"
#include "GridMending.h"
#include "ModalMessages.h"
#include "ProgramState.h"
#include "design/core/CVrkSekkei.h"
#include "platform/ui/Grid.h"
#include "pricemaint/core/KisoIkkatuLists.h"
#include "pricemaint/ui/frmVrkKisoIkkatuTankaRepl.h"

#include <QApplication>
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
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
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

} // namespace pricemaintmend
