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
{};

// 条件入力 names an answer that is no number as the cell is left and keeps
// it as typed: the caret stays in it, where the number typed next is taken.
// It went to the button beside it (Tab), the choice before it (Shift+Tab),
// where nothing typed is taken, or the next variable's answer (↓), which the
// mend replaced.
TEST_F(JokenGridMend, ANumberAnswerIsMendedInItsCell)
{
    auto table = shipped(1);
    for (const char* title : {"延長", "幅"}) {
        auto variable = std::make_shared<ClsHGyo>();
        variable->Kubun = 102;
        variable->Title = QString::fromUtf8(title);
        variable->ValName =
            variable->Title == u"幅" ? QStringLiteral("haba") : QStringLiteral("enchou");
        variable->SyosuKeta = 2;
        table->AddHensu(variable);
    }
    CVrkTanka sheet;
    sheet.sakuseikubun = 1;
    ModalMessages messages;
    frmVrkSekkeiJoken dialog;
    dialog.input.sekkei = &doc_;
    dialog.input.Corvan = table;
    dialog.input.dbname = jkd();
    dialog.input.tanka = &sheet;
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(dialog));
    Grid& grid = *dialog.ssJ;
    int row = 0;
    for (int r = 1; r <= grid.maxRows() && row == 0; ++r)
        row = grid.text(ColName, r) == u"延長" ? r : 0;
    ASSERT_GT(row, 0);
    ASSERT_EQ(grid.text(ColName, row + 1), QStringLiteral("幅"));
    const char* refusal = "「延長」が数値ではありません";
    expectTheMendsLandInTheRefusedCell(grid, messages, ColData, row,
                                       {{Tab, "-", refusal, "12.5", "12.50"},
                                        {ShiftTab, ".", refusal, "3", "3.00"},
                                        {Down, "-.", refusal, "40", "40.00"}});
}

} // namespace jokenmend
