#include "FormTesting.h"
#include "GridMending.h"
#include "ModalMessages.h"
#include "StarterFolders.h"
#include "apps/Quillet/app/QuilletContext.h"
#include "apps/Quillet/corvan/frmSonryo.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

// A namespace of its own: the sources of a unity batch share one anonymous
// namespace.
namespace corvanmend {

using namespace gridmending;

class CorvanGridMend : public StarterFolders
{};

// 損料算定表's 換算値 that is no number is named where it is left and kept
// as typed: the caret stays in it, where the value typed next is taken. It
// went to the next value beside it or before it, or the next machine's
// (↓), which the mend replaced.
TEST_F(CorvanGridMend, AConvertedValueIsMendedInItsCell)
{
    QuilletContext context;
    ModalMessages messages;
    frmSonryo window(context);
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(window));
    window.ssList->setActiveCell(1, 1);
    window.cmdKansan->click();
    ASSERT_TRUE(window.inKansanMode());
    ASSERT_GE(window.ssList->maxRows(), 2);
    const char* refusal = "QS00000010の運転１時間換算値が数値ではありません";
    expectTheMendsLandInTheRefusedCell(*window.ssList, messages, 4, 1,
                                       {{Tab, "-", refusal, "6000", "6000"},
                                        {ShiftTab, ".", refusal, "6500", "6500"},
                                        {Down, "-.", refusal, "7000", "7000"}});
    messages.answer(vbCancel);
    window.close();
}

// The wheel over the search words while a 換算値 is refused: the history
// takes the keyboard first on a display, the value refuses once as its cell
// is left, and the turn does nothing else; the search word stays, and the
// value typed next mends the cell.
TEST_F(CorvanGridMend, TheWheelOverTheSearchWordsLeavesTheMendInTheCell)
{
    QuilletContext context;
    ModalMessages messages;
    frmSonryo window(context);
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(window));
    window.ssList->setActiveCell(1, 1);
    window.cmdKansan->click();
    ASSERT_TRUE(window.inKansanMode());
    auto* words = formtesting::child<QComboBox>(&window, "cboMoji");
    words->addItems({QStringLiteral("バックホウ"), QStringLiteral("ブルドーザ")});
    words->setCurrentIndex(0);
    expectTheWheelOverTheListLeavesTheMendInTheCell(
        *window.ssList, words, messages, 4, 1, QStringLiteral("-"),
        QStringLiteral("QS00000010の運転１時間換算値が数値ではありません"), QStringLiteral("6000"),
        QStringLiteral("6000"));
    messages.answer(vbCancel);
    window.close();
}

} // namespace corvanmend
