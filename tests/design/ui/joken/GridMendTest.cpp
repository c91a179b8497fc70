#include "BoxMending.h"
#include "FormTesting.h"
#include "GridMending.h"
#include "JokenFixture.h"
#include "ModalMessages.h"
#include "design/ui/joken/frmVrkSekkeiJoken.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QTest>

#include <memory>

// A namespace of its own: the sources of a unity batch share one anonymous
// namespace.
namespace jokenmend {

using namespace gridmending;

enum { ColName = 1, ColData = 5 };

class JokenGridMend : public JokenFixture
{
protected:
    // The dialog on the table, for a new sheet made from it, shown and
    // active.
    void show(frmVrkSekkeiJoken& dialog, const std::shared_ptr<ClsJKT>& table)
    {
        sheet.sakuseikubun = 1;
        dialog.input.sekkei = &doc_;
        dialog.input.Corvan = table;
        dialog.input.dbname = jkd();
        dialog.input.tanka = &sheet;
        ASSERT_NO_FATAL_FAILURE(formtesting::showActive(dialog));
    }

    // The line of the grid that asks for the variable of that title.
    static int lineOf(const Grid& grid, const QString& title)
    {
        for (int r = 1; r <= grid.maxRows(); ++r) {
            if (grid.text(ColName, r) == title)
                return r;
        }
        return 0;
    }

    CVrkTanka sheet;
};

// 条件入力 names an answer that is no number as the cell is left and keeps
// it as typed: the caret stays in it, where the number typed next is taken.
// It went to the button beside it (Tab), the choice before it (Shift+Tab),
// where nothing typed is taken, or the next variable's answer (↓), which the
// mend replaced.
TEST_F(JokenGridMend, ANumberAnswerIsMendedInItsCell)
{
    auto table = shipped(1);
    table->AddHensu(
        CorvanFixture::numberVariable(QStringLiteral("延長"), QStringLiteral("enchou"), 2));
    table->AddHensu(CorvanFixture::numberVariable(QStringLiteral("幅"), QStringLiteral("haba"), 2));
    ModalMessages messages;
    frmVrkSekkeiJoken dialog;
    ASSERT_NO_FATAL_FAILURE(show(dialog, table));
    Grid& grid = *dialog.ssJ;
    const int row = lineOf(grid, QStringLiteral("延長"));
    ASSERT_GT(row, 0);
    ASSERT_EQ(grid.text(ColName, row + 1), QStringLiteral("幅"));
    const char* refusal = "「延長」が数値ではありません";
    expectTheMendsLandInTheRefusedCell(grid, messages, ColData, row,
                                       {{Tab, "-", refusal, "12.5", "12.50"},
                                        {ShiftTab, ".", refusal, "3", "3.00"},
                                        {Down, "-.", refusal, "40", "40.00"}});
}

// The wheel over 工法条件 while an answer or 数量 holds what it refuses: the
// list takes the keyboard first on a display, the cell or the box refuses
// once as it is left, and the turn does nothing else; the method condition
// stays, and what is typed next mends the answer or the quantity. A click on
// the answers that leaves 数量 refused moves no answer.
TEST_F(JokenGridMend, TheWheelOverTheMethodConditionsLeavesTheMendWhereItWasRefused)
{
    auto table = shipped(1);
    table->AddHensu(
        CorvanFixture::numberVariable(QStringLiteral("延長"), QStringLiteral("enchou"), 2));
    ClsKohoJoken& conditions = *table->KohoJoken();
    conditions.Setteiflg = 1;
    conditions.JokenClear();
    for (const char* name : {"人力", "機械", "併用"})
        conditions.AddJoken(QString::fromUtf8(name));
    ModalMessages messages;
    frmVrkSekkeiJoken dialog;
    ASSERT_NO_FATAL_FAILURE(show(dialog, table));
    ASSERT_EQ(dialog.cboJoken->count(), 3);
    dialog.cboJoken->setCurrentIndex(0);
    Grid& grid = *dialog.ssJ;
    const int row = lineOf(grid, QStringLiteral("延長"));
    ASSERT_GT(row, 0);
    expectTheWheelOverTheListLeavesTheMendInTheCell(
        grid, dialog.cboJoken, messages, ColData, row, QStringLiteral("-"),
        QStringLiteral("「延長」が数値ではありません"), QStringLiteral("12.5"),
        QStringLiteral("12.50"));
    boxmending::expectTheWheelOverTheListDoesNothingElse(
        dialog.txtSuryo, dialog.cboJoken, messages, QStringLiteral("abc"),
        QStringLiteral("数量が数値ではありません"), QStringLiteral("10"), QStringLiteral("10"));
    // A click on the answers is held the same way.
    grid.setActiveCell(ColName, 1);
    boxmending::expectAClickOnTheViewDoesNothingElse(
        dialog.txtSuryo, &grid, grid.model()->index(row - 1, ColData - 1), messages,
        QStringLiteral("abc"), QStringLiteral("数量が数値ではありません"), QStringLiteral("10"));
}

} // namespace jokenmend
