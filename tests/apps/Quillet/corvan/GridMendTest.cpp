#include "FormTesting.h"
#include "GridMending.h"
#include "ModalMessages.h"
#include "StarterFolders.h"
#include "apps/Quillet/app/QuilletContext.h"
#include "apps/Quillet/corvan/frmSonryo.h"
#include "platform/ui/Grid.h"

#include <QApplication>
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

} // namespace corvanmend
