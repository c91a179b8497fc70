#include "FormTesting.h"
#include "GridMending.h"
#include "ModalMessages.h"
#include "ProgramState.h"
#include "ShippedSampleJob.h"
#include "design/core/SekkeiHyoInp.h"
#include "design/ui/kosei/frmVrkSekkeisyoKosei.h"
#include "design/ui/tableinput/frmVrkSekkeiHyoInp.h"
#include "job/core/VrkDec.h"
#include "platform/ui/Grid.h"
#include "tests/design/core/DesignFixture.h"
#include "tests/job/core/JobFixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// A cell refused where it is left keeps the caret, and what the user types
// next mends that cell: 表入力 and 設計書構成 left with Tab and Shift+Tab, the
// refusal answered, the mend typed and the cell left again.

// A namespace of its own: the sources of a unity batch share one anonymous
// namespace.
namespace gridmend {

using namespace SekkeiHyoInp;
using namespace gridmending;

const QString ProgramFolder = QStringLiteral(VRK_PROGRAM_FOLDER);

const WayOut WaysOut[] = {Tab, ShiftTab};

// The shipped sample1 made a table-input job: every sheet 作成区分 5.
class GridMendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        designfixture::setCalculationKit();
        VrkDec::gKit.zeiritu = 10;
        folder = state.folders().workDir();
        ASSERT_EQ(copyShippedSampleJob(ProgramFolder, job, folder), QString());
        jobfixture::exec(folder + u'/' + job + QStringLiteral(".qe5"),
                         QStringLiteral("UPDATE \"1位の単価ヘッダ\" SET 作成区分 = 5"));
    }

    template <class Window> void show(Window& window)
    {
        ASSERT_TRUE(window.Open(folder, job));
        ASSERT_NO_FATAL_FAILURE(formtesting::showActive(window));
    }

    ProgramState state;
    ModalMessages messages;
    QString folder;
    const QString job = QStringLiteral("sample1");
};

// 掘削's 数量 and 埋戻し's 単価 typed as `abc`, and a new row's 単価 typed
// before its 数量: after the refusal the caret is on the cell named, no
// editor is open on its neighbour, and the figure typed next lands there
// (1,300 × 371.4 = 482,820; 480 × 800 = 384,000; 3 × 1,000 = 3,000), where
// it went into 単位, 金額 or 規格.
TEST_F(GridMendTest, TableInputTakesTheMendInTheRefusedCell)
{
    const struct
    {
        const char* name;
        const char* meisyo;
        bool newRow;
        int col;
        const char* typed;
        int refusedCol;
        const char* refusal;
        const char* mend;
        const char* suryo;
        const char* tanka;
        const char* kingaku;
    } cases[] = {
        {"数量 abc", "掘削", false, ColSuryo, "abc", ColSuryo, "の数量が数値ではありません", "1300",
         "1,300", "371.4", "482,820"},
        {"単価 abc", "埋戻し", false, ColTanka, "abc", ColTanka, "の単価が数値ではありません",
         "800", "480", "800", "384,000"},
        {"単価 first", "掘削", true, ColTanka, "1000", ColSuryo, "の数量を入力して下さい", "3", "3",
         "1000", "3,000"},
    };
    for (const WayOut& way : WaysOut) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(way.name) + ", " + c.name);
            frmVrkSekkeiHyoInp w(nullptr, {});
            show(w);
            Grid& grid = *w.ss;
            int row = findRow(w.table(), 4, QString::fromUtf8(c.meisyo));
            ASSERT_GT(row, 0);
            if (c.newRow) {
                click(grid, 4, row);
                messages.answer(vbOK);
                QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
                messages.settle();
                ++row;
                ASSERT_EQ(grid.text(4, row), QString());
            }
            const Row before = w.table()[size_t(row - 1)];
            messages.clear();
            click(grid, c.col, row);
            type(QString::fromUtf8(c.typed));
            leave(way);
            ASSERT_EQ(messages.count(), 1);
            EXPECT_TRUE(messages.lastPrompt().endsWith(QString::fromUtf8(c.refusal)))
                << messages.lastPrompt().toStdString();
            EXPECT_EQ(grid.activeCol(), c.refusedCol);
            EXPECT_EQ(grid.activeRow(), row);
            EXPECT_TRUE(keyboardInGrid(grid)) << keyboardHolder().toStdString();
            // A refused cell is left as it is, with no editor; one named
            // beside it opens its editor as the move would have.
            if (c.refusedCol == c.col) {
                EXPECT_FALSE(grid.isEditing());
            }
            if (grid.isEditing()) {
                EXPECT_EQ(editedCell(grid), QPoint(c.refusedCol, row));
            }

            type(QString::fromUtf8(c.mend));
            leave(way);
            EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
            EXPECT_EQ(grid.text(ColSuryo, row), QString::fromUtf8(c.suryo));
            EXPECT_EQ(grid.text(ColTanka, row), QString::fromUtf8(c.tanka));
            EXPECT_EQ(grid.text(ColKingaku, row), QString::fromUtf8(c.kingaku));
            for (const int other : {5, ColTani, 10})
                EXPECT_EQ(grid.text(other, row), before.cell(other)) << other;
            messages.answer(vbNo);
            w.close();
        }
    }
}

// 設計書構成 refuses a reserved title where its cell is left and empties the
// cell: the title typed next is 掘削工's again, not one of 工種's or of the
// sheets' column.
TEST_F(GridMendTest, TheStructureTakesTheMendInTheRefusedCell)
{
    for (const WayOut& way : WaysOut) {
        frmVrkSekkeisyoKosei w(nullptr, {});
        show(w);
        Grid& grid = *w.ss;
        int row = 0;
        for (int r = 1; r <= grid.maxRows() && row == 0; ++r)
            row = grid.text(3, r) == QStringLiteral("掘削工") ? r : 0;
        ASSERT_GT(row, 0);
        expectTheMendLandsInTheRefusedCell(grid, messages, 3, row, way,
                                           QStringLiteral("共通仮設費"),
                                           QStringLiteral("共通仮設費 は入力できません"),
                                           QStringLiteral("掘削工２"), QStringLiteral("掘削工２"));
        messages.answer(vbNo);
        w.close();
    }
}

} // namespace gridmend
