#include "FormTesting.h"
#include "ModalMessages.h"
#include "MouseTesting.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridModel.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The mouse acts where it points: a right-click makes the cell under the
// pointer current, through leaveCell, before a window's menu acts on it; and
// the keyboard going from the grid to another control of its window leaves
// the cell, so that its rule runs there.
// Named: the test sources of this folder are compiled together.
namespace gridmouse {

using mousetesting::rightClick;
using mousetesting::send;

void leftClick(QWidget* target, QPoint at)
{
    mousetesting::click(target, at);
}

void type(const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
}

bool keyboardIn(const QWidget* widget)
{
    const QWidget* holder = QApplication::focusWidget();
    return holder && (holder == widget || widget->isAncestorOf(holder));
}

// A window of a grid whose second column takes whole numbers only, refused
// where the cell is left, with the controls a grid is left for.
class GridMouseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        grid = new Grid(window.get());
        box = new QLineEdit(window.get());
        list = new QComboBox(window.get());
        list->addItems({QStringLiteral("現場管理費"), QStringLiteral("共通仮設費")});
        other = new Grid(window.get());
        close = new QPushButton(QStringLiteral("閉じる"), window.get());
        for (QWidget* w : std::initializer_list<QWidget*>{grid, box, list, other, close})
            layout->addWidget(w);
        for (Grid* g : {grid, other}) {
            g->setMaxCols(3);
            g->setMaxRows(6);
            for (int row = 1; row <= 6; ++row) {
                g->setText(1, row, QStringLiteral("行%1").arg(row));
                g->setText(2, row, QString::number(row * 10));
            }
        }
        QObject::connect(grid, &Grid::leaveCell, grid,
                         [this](int col, int row, int newCol, int newRow, bool* cancel) {
                             leaves.append({col, row, newCol, newRow});
                             bool whole = false;
                             (void)grid->text(col, row).toInt(&whole);
                             if (col == 2 && !whole) {
                                 MsgBox(
                                     QStringLiteral("%1 行目の数量が数値ではありません").arg(row),
                                     vbCritical, QStringLiteral("入力"));
                                 *cancel = true;
                             }
                         });
        QObject::connect(grid, &Grid::cellRightClicked, grid,
                         [this](int kind, int col, int row, const QPoint&) {
                             if (kind == Grid::RightButtonUp)
                                 menus.append({col, row, grid->activeCol(), grid->activeRow()});
                         });
        window->resize(600, 700);
        ASSERT_NO_FATAL_FAILURE(formtesting::showActive(*window));
        grid->setFocus();
        grid->setActiveCell(2, 1);
        other->setActiveCell(2, 1);
        leaves.clear();
    }

    [[nodiscard]] QPoint cell(const Grid& g, int col, int row) const
    {
        return g.visualRect(g.gridModel()->index(row - 1, col - 1)).center();
    }

    // Types into row 1's 数量 what it refuses, without leaving it.
    void typeRefused()
    {
        leftClick(grid->viewport(), cell(*grid, 2, 1));
        type(QStringLiteral("-"));
        ASSERT_TRUE(grid->isEditing());
    }

    ModalMessages messages;
    const msg::ScopedMessageService scoped{&messages};
    std::unique_ptr<QWidget> window;
    Grid* grid = nullptr;
    QLineEdit* box = nullptr;
    QComboBox* list = nullptr;
    Grid* other = nullptr;
    QPushButton* close = nullptr;
    // Each leave asked: the cell left and the one to be made current.
    QList<QList<int>> leaves;
    // Each menu asked for: the cell pointed at and the cell current then.
    QList<QList<int>> menus;
};

TEST_F(GridMouseTest, ARightClickMakesTheCellUnderThePointerCurrentBeforeItsMenu)
{
    rightClick(grid->viewport(), cell(*grid, 3, 4));
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0], (QList<int>{3, 4, 3, 4}));
    EXPECT_EQ(leaves, (QList<QList<int>>{{2, 1, 3, 4}}));
    EXPECT_EQ(grid->selectedRows(), QList<int>());
    const GridRange selected = grid->selectedBlock();
    EXPECT_EQ(QList<int>({selected.col1, selected.row1, selected.col2, selected.row2}),
              QList<int>({3, 4, 3, 4}));
    EXPECT_TRUE(keyboardIn(grid));

    // In rows selected as a block, the block stays for the menu.
    grid->setOperationMode(Grid::OperationMode::ExtendedSelect);
    leftClick(grid->viewport(), cell(*grid, 1, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, cell(*grid, 1, 5));
    ASSERT_EQ(grid->selectedRows(), (QList<int>{2, 5}));
    rightClick(grid->viewport(), cell(*grid, 1, 2));
    EXPECT_EQ(grid->activeRow(), 2);
    EXPECT_EQ(grid->selectedRows(), (QList<int>{2, 5}));
    rightClick(grid->viewport(), cell(*grid, 1, 3));
    EXPECT_EQ(grid->activeRow(), 3);
    EXPECT_EQ(grid->selectedRows(), (QList<int>{3}));
    EXPECT_EQ(menus.size(), 3);
    EXPECT_EQ(messages.count(), 0);
}

// A right-click that leaves a refused cell is refused as a left click is:
// the caret and the keyboard stay in the cell, and no menu opens to act on
// a row the user did not point at. The mend typed next lands in the cell,
// and the next right-click goes through.
TEST_F(GridMouseTest, ARightClickFromARefusedCellMovesNothingAndOpensNoMenu)
{
    for (const bool editing : {true, false}) {
        SCOPED_TRACE(editing ? "while typed in the cell" : "after the cell was left once");
        messages.clear();
        menus.clear();
        ASSERT_NO_FATAL_FAILURE(typeRefused());
        if (!editing) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            ModalMessages::settle();
            ASSERT_EQ(messages.count(), 1);
        }
        const qsizetype shown = messages.count();
        rightClick(grid->viewport(), cell(*grid, 2, 4));
        EXPECT_EQ(messages.count(), shown + 1);
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("1 行目の数量が数値ではありません"));
        EXPECT_EQ(grid->activeRow(), 1);
        EXPECT_EQ(grid->activeCol(), 2);
        EXPECT_TRUE(menus.isEmpty()) << "a menu opened on row " << menus[0][3];
        EXPECT_TRUE(keyboardIn(grid)) << keyboardHolder().toStdString();

        // Within double-click time, the second click of the pair is taken
        // as a click of its own.
        send(grid->viewport(), QEvent::MouseButtonPress, Qt::RightButton, cell(*grid, 2, 4));
        send(grid->viewport(), QEvent::MouseButtonRelease, Qt::RightButton, cell(*grid, 2, 4));
        send(grid->viewport(), QEvent::MouseButtonDblClick, Qt::RightButton, cell(*grid, 2, 4));
        send(grid->viewport(), QEvent::MouseButtonRelease, Qt::RightButton, cell(*grid, 2, 4));
        ModalMessages::settle();
        EXPECT_EQ(grid->activeRow(), 1);
        EXPECT_TRUE(menus.isEmpty());
        const qsizetype refused = messages.count();

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        type(QStringLiteral("35"));
        rightClick(grid->viewport(), cell(*grid, 2, 4));
        EXPECT_EQ(messages.count(), refused);
        EXPECT_EQ(grid->text(2, 1), QStringLiteral("35"));
        ASSERT_EQ(menus.size(), 1);
        EXPECT_EQ(menus[0], (QList<int>{2, 4, 2, 4}));
        grid->setActiveCell(2, 1);
    }
}

// The grid left for another control of its window, by a click or a turn of
// the wheel, while its cell holds what it refuses: the cell refuses once,
// the control does nothing (the list keeps its entry and opens no popup,
// the other grid keeps its caret, the box stays empty), the keyboard stays
// in the cell and the mend typed next lands there. Where the wheel takes no
// keyboard (a box, a grid), nothing is left and nothing is said. Mended,
// the same way out leaves the cell, asked once with no new cell.
TEST_F(GridMouseTest, TheGridLeftForAnotherControlRunsItsLeaveRule)
{
    struct WayOut
    {
        const char* name;
        std::function<void()> take;
        bool leaves;
        std::function<bool()> untouched;
    };
    const int entry = list->currentIndex();
    const auto listUntouched = [&] {
        return list->currentIndex() == entry && !list->view()->isVisible();
    };
    const auto otherUntouched = [&] {
        return other->activeRow() == 1;
    };
    const auto boxUntouched = [&] {
        return box->text().isEmpty() && !keyboardIn(box);
    };
    const WayOut ways[] = {
        {"a click on the list", [&] { leftClick(list, list->rect().center()); }, true,
         listUntouched},
        {"the wheel over the list", [&] { formtesting::turnWheel(list); }, true, listUntouched},
        {"a click on the other grid", [&] { leftClick(other->viewport(), cell(*other, 2, 3)); },
         true, otherUntouched},
        {"the wheel over the other grid", [&] { formtesting::turnWheel(other); }, false,
         otherUntouched},
        {"a click on the box", [&] { leftClick(box, box->rect().center()); }, true, boxUntouched},
        {"the wheel over the box", [&] { formtesting::turnWheel(box); }, false, boxUntouched},
    };
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.name);
        messages.clear();
        ASSERT_NO_FATAL_FAILURE(typeRefused());
        leaves.clear();
        way.take();
        EXPECT_EQ(messages.count(), way.leaves ? 1 : 0);
        if (way.leaves) {
            EXPECT_EQ(leaves, (QList<QList<int>>{{2, 1, 0, 0}}));
        }
        EXPECT_TRUE(way.untouched());
        EXPECT_EQ(grid->activeRow(), 1);
        EXPECT_TRUE(keyboardIn(grid)) << keyboardHolder().toStdString();

        // Refused, the cell was taken and the mend types over it; passed by,
        // the cell is still being typed in.
        if (!way.leaves)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        type(QStringLiteral("45"));
        ASSERT_TRUE(grid->takeEdit());
        EXPECT_EQ(grid->text(2, 1), QStringLiteral("45"));
        EXPECT_EQ(messages.count(), way.leaves ? 1 : 0);
        leaves.clear();
        way.take();
        EXPECT_EQ(messages.count(), way.leaves ? 1 : 0);
        if (way.leaves) {
            EXPECT_EQ(leaves, (QList<QList<int>>{{2, 1, 0, 0}}));
            EXPECT_FALSE(keyboardIn(grid)) << "the mended cell kept the keyboard";
        }
        // Back to the start.
        if (list->view()->isVisible())
            list->hidePopup();
        list->setCurrentIndex(entry);
        other->setActiveCell(2, 1);
        box->clear();
        grid->setFocus();
        grid->setActiveCell(2, 1);
        ModalMessages::settle();
    }
}

// 閉じる, which reads every cell itself, takes the keyboard from the grid
// without a leave: the user can close without saving what a cell refuses.
TEST_F(GridMouseTest, AControlThatPassesFreelyTakesTheKeyboardWithoutALeave)
{
    grid->setLeavesFreelyTo({close});
    int closed = 0;
    QObject::connect(close, &QPushButton::clicked, [&] { ++closed; });
    ASSERT_NO_FATAL_FAILURE(typeRefused());
    leaves.clear();
    leftClick(close, close->rect().center());
    EXPECT_EQ(messages.count(), 0);
    EXPECT_TRUE(leaves.isEmpty());
    EXPECT_EQ(closed, 1);
}

} // namespace gridmouse
