#include "CorvanFixture.h"
#include "GridMending.h"
#include "ModalMessages.h"
#include "ProgramState.h"
#include "apps/Quillet/app/frmWarimasi.h"
#include "base/core/VrkDBIO.h"
#include "conditional/core/JKTEditCom.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

// A namespace of its own: the sources of a unity batch share one anonymous
// namespace.
namespace quilletappmend {

using namespace gridmending;

// 割増対象賃金比 refuses a ratio that is no number, or outside 0 to 1, and
// shows the stored one again: the caret stays in the cell, where the ratio
// typed next is taken; it went to the next row's code, where nothing typed
// is taken.
TEST(QuilletGridMend, AWageRatioIsMendedInItsCell)
{
    ProgramState state;
    JKTEditCom::CurCorvanFol = state.folders().workDir();
    QString error;
    const db::Database db =
        CorvanFixture::make(JKTEditCom::CurCorvanFol + QStringLiteral("/Tan.jkd"),
                            {QStringLiteral("Tan.jkd.sql"), QStringLiteral("Tan.jkd.sample.sql")},
                            VrkDBIO::SharedPassword(), error);
    ASSERT_TRUE(db.isOpen()) << error.toStdString();
    ModalMessages messages;
    frmWarimasi window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_GE(window.ss->maxRows(), 3);
    expectTheMendsLandInTheRefusedCell(
        *window.ss, messages, 3, 2,
        {{Tab, "abc", "割増対象賃金比には数値を入力してください", "0.25", "0.25"},
         {ShiftTab, "1.5", "割増対象賃金比が範囲外です（0～1）", "0.5", "0.5"},
         {Down, "abc", "割増対象賃金比には数値を入力してください", "0.75", "0.75"}});
    EXPECT_TRUE(window.isChanged());
    messages.answer(vbNo);
    window.cmdClose_Click();
}

} // namespace quilletappmend
