#include "CorvanFixture.h"
#include "FormTesting.h"
#include "GridMending.h"
#include "ModalMessages.h"
#include "ProgramState.h"
#include "apps/Quillet/app/frmWarimasi.h"
#include "base/core/VrkDBIO.h"
#include "conditional/core/JKTEditCom.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

// A namespace of its own: the sources of a unity batch share one anonymous
// namespace.
namespace quilletappmend {

using namespace gridmending;

// 割増対象賃金比 over the sample table, active with the programs' own message
// box.
class QuilletGridMend : public ::testing::Test
{
protected:
    void open()
    {
        JKTEditCom::CurCorvanFol = state.folders().workDir();
        QString error;
        db = CorvanFixture::make(
            JKTEditCom::CurCorvanFol + QStringLiteral("/Tan.jkd"),
            {QStringLiteral("Tan.jkd.sql"), QStringLiteral("Tan.jkd.sample.sql")},
            VrkDBIO::SharedPassword(), error);
        ASSERT_TRUE(db.isOpen()) << error.toStdString();
        opened.emplace();
        ASSERT_NO_FATAL_FAILURE(formtesting::showActive(*opened));
    }

    ProgramState state;
    db::Database db;
    ModalMessages messages;
    std::optional<frmWarimasi> opened;
};

// 割増対象賃金比 refuses a ratio that is no number, or outside 0 to 1, and
// shows the stored one again: the caret stays in the cell, where the ratio
// typed next is taken; it went to the next row's code, where nothing typed
// is taken.
TEST_F(QuilletGridMend, AWageRatioIsMendedInItsCell)
{
    ASSERT_NO_FATAL_FAILURE(open());
    frmWarimasi& window = *opened;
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

// A ratio refused as 閉じる takes the focus from its cell stops the close:
// neither the question about saving nor the window's closing follows, and
// the keyboard is back in the cell to mend it. The window closed, or asked to
// save the ratios as they were.
TEST_F(QuilletGridMend, AClickOnCloseThatRefusesARatioDoesNothingElse)
{
    ASSERT_NO_FATAL_FAILURE(open());
    frmWarimasi& window = *opened;
    ASSERT_GE(window.ss->maxRows(), 2);
    const QString stored = window.ss->text(3, 2);
    // Unchanged, and changed by a ratio taken before.
    for (const bool changedBefore : {false, true}) {
        SCOPED_TRACE(changedBefore ? "changed before" : "unchanged");
        if (changedBefore) {
            click(*window.ss, 3, 1);
            type(QStringLiteral("0.5"));
            leave(Enter);
            ASSERT_TRUE(window.isChanged());
        }
        click(*window.ss, 3, 2);
        type(QStringLiteral("2"));
        messages.clear();
        QTest::mouseClick(window.cmdClose, Qt::LeftButton);
        ModalMessages::settle();
        EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
        EXPECT_TRUE(messages.lastPrompt().startsWith(u"割増対象賃金比が範囲外です（0～1）"))
            << messages.lastPrompt().toStdString();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.ss->text(3, 2), stored);
        EXPECT_EQ(window.ss->activeRow(), 2);
        EXPECT_TRUE(keyboardInGrid(*window.ss))
            << "the keyboard is in " << keyboardHolder().toStdString();
    }
    messages.answer(vbNo);
    window.cmdClose_Click();
    EXPECT_FALSE(window.isVisible());
}

} // namespace quilletappmend
