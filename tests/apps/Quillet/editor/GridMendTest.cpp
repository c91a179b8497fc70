#include "EditorFixture.h"
#include "GridMending.h"
#include "ModalMessages.h"
#include "apps/Quillet/editor/frmJKTEdit.h"

#include <QApplication>
#include <QTest>

// A namespace of its own: the sources of a unity batch share one anonymous
// namespace.
namespace quilleteditormend {

using namespace gridmending;

class QuilletEditorGridMend : public EditorFixture
{};

// 諸雑費率 that is no number ("-", ".") is named and kept as typed; the caret stays in
// it, where the rate typed next is taken. It went to the next row's code,
// where nothing typed is taken.
TEST_F(QuilletEditorGridMend, ARateIsMendedInItsCell)
{
    ModalMessages messages;
    frmJKTEdit window;
    ASSERT_EQ(window.open(request(3, 2)), 0);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const char* refusal = "2行目の諸雑費率が数値ではありません";
    expectTheMendsLandInTheRefusedCell(*window.ssT, messages, 7, 2,
                                       {{Tab, "-", refusal, "10", "10"},
                                        {ShiftTab, ".", refusal, "12.5", "12.5"},
                                        {Down, "-.", refusal, "5", "5"}});
}

} // namespace quilleteditormend
