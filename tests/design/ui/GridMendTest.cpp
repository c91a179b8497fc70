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

#include <functional>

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

// Empties the cell where the keyboard is as the user does, leaving its
// editor open.
void emptyHere()
{
    QTest::keyClick(focused(), Qt::Key_F2);
    QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(focused(), Qt::Key_Backspace);
}

// A title typed into a cell and taken with Enter.
void enter(Grid& grid, int col, int row, const QString& title)
{
    click(grid, col, row);
    type(title);
    leave(Enter);
}

// 行挿入 at a row, and a title typed into the new row's column.
void insertTitled(frmVrkSekkeisyoKosei& w, int col, int row, const QString& title)
{
    click(*w.ss, 1, row);
    QTest::mouseClick(w.cmdIns, Qt::LeftButton);
    enter(*w.ss, col, row, title);
}

// 閉じる and はい with a row the structure check refuses: the message names
// the row and the column of the cell to mend, the window stays open and the
// keyboard is in that cell, so that what the user types or deletes next
// mends it and the save then goes through. The message named neither, and
// the keyboard went to the row's 工事区分, where the title typed to mend an
// emptied 工種 made the row a 工事区分 of its own. Every kind of faulty row,
// and a fixed folder's title refused as the closing takes the cell being
// typed, the window closed by 閉じる and by the title bar.
TEST_F(GridMendTest, TheStructureSaveGivesTheKeyboardToTheCellItNames)
{
    const QString faulty = QStringLiteral("データに誤りがあります\r\n（%1 行目の%2）");
    const QString kojiKubun = QStringLiteral("工事区分");
    const QString kosyu = QStringLiteral("工種");
    const QString syubetu = QStringLiteral("種別");
    const auto retype = [](const QString& title) {
        type(title);
    };
    const auto deleteIt = [](const QString&) {
        emptyHere();
    };
    struct Case
    {
        const char* name;
        // Spoils the grid; the faulty row and column, and the caption named.
        std::function<void(frmVrkSekkeisyoKosei&, int& row, int& col)> spoil;
        QString caption;
        // Mends the cell where the keyboard is; none: the save is not tried
        // again.
        std::function<void(const QString& title)> mend;
        // A refusal of the cell being typed, which comes before the question.
        const char16_t* typedRefusal = nullptr;
    };
    const Case cases[] = {
        {"a fixed folder's title being typed",
         [](frmVrkSekkeisyoKosei& w, int& row, int& col) {
             click(*w.ss, 2, 2);
             type(QStringLiteral("共通仮設費"));
             row = 2;
             col = 2;
         },
         kosyu, retype, u"共通仮設費 は入力できません"},
        {"an emptied 工種",
         [](frmVrkSekkeisyoKosei& w, int& row, int& col) {
             click(*w.ss, 2, 2);
             emptyHere();
             row = 2;
             col = 2;
         },
         kosyu, retype},
        {"a 工事区分 typed beside a 工種",
         [](frmVrkSekkeisyoKosei& w, int& row, int& col) {
             enter(*w.ss, 1, 2, QStringLiteral("X"));
             row = 2;
             col = 1;
         },
         kojiKubun, deleteIt},
        {"a 種別 straight under a 工事区分",
         [](frmVrkSekkeisyoKosei& w, int& row, int& col) {
             row = 2;
             col = 3;
             insertTitled(w, col, row, QStringLiteral("Y"));
         },
         syubetu, nullptr},
        {"a 工種 above every 工事区分",
         [](frmVrkSekkeisyoKosei& w, int& row, int& col) {
             row = 1;
             col = 2;
             insertTitled(w, col, row, QStringLiteral("W"));
         },
         kosyu, nullptr},
        {"a 工事区分 below the overhead folders",
         [this](frmVrkSekkeisyoKosei& w, int& row, int& col) {
             click(*w.ss, 1, w.ss->maxRows());
             messages.answer(vbOK);
             QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
             messages.settle();
             row = w.ss->maxRows();
             enter(*w.ss, 1, row, QStringLiteral("Z"));
             col = 1;
         },
         kojiKubun, nullptr},
    };
    for (const bool byButton : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (byButton ? ", 閉じる" : ", the title bar"));
            frmVrkSekkeisyoKosei w(nullptr, {});
            show(w);
            Grid& grid = *w.ss;
            // A river works' 工種 under its 工事区分.
            ASSERT_TRUE(isFilled(grid.text(1, 1)));
            ASSERT_TRUE(isFilled(grid.text(2, 2)));
            const QString title = grid.text(2, 2);
            int row = 0;
            int col = 0;
            c.spoil(w, row, col);
            const auto close = [&] {
                messages.answer(vbYes);
                if (byButton)
                    QTest::mouseClick(w.cmdClose, Qt::LeftButton);
                else
                    w.close();
                ModalMessages::settle();
            };
            messages.clear();
            close();
            const qsizetype shown = c.typedRefusal ? 1 : 2;
            ASSERT_EQ(messages.count(), shown);
            EXPECT_EQ(messages.lastPrompt(), c.typedRefusal ? QString::fromUtf16(c.typedRefusal)
                                                            : faulty.arg(row).arg(c.caption));
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(grid.activeCol(), col);
            EXPECT_EQ(grid.activeRow(), row);
            EXPECT_TRUE(keyboardInGrid(grid))
                << "the keyboard is in " << keyboardHolder().toStdString();
            if (!c.mend) {
                messages.answer(vbNo);
                w.close();
                continue;
            }
            c.mend(title);
            close();
            EXPECT_EQ(messages.count(), shown + 1) << messages.lastPrompt().toStdString();
            EXPECT_FALSE(w.isVisible());
            EXPECT_TRUE(w.isSaved());
            frmVrkSekkeisyoKosei reopened(nullptr, {});
            ASSERT_TRUE(reopened.Open(folder, job));
            reopened.show();
            EXPECT_EQ(reopened.ss->text(2, 2), title);
            EXPECT_FALSE(isFilled(reopened.ss->text(1, 2)));
            reopened.close();
        }
    }
}

} // namespace gridmend
