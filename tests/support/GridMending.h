#pragma once

#include "FormTesting.h"
#include "ModalMessages.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridModel.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

// A figure refused in a grid cell, mended the way the user does it: the
// figure typed, the cell left, the message answered in the programs' own box,
// which takes the keyboard while it is open, the mend typed at once where the
// keyboard then is, and the cell left again. Header only, for the window
// tests of every grid that refuses a cell.
namespace gridmending {

struct WayOut
{
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
inline const WayOut Tab{"Tab", Qt::Key_Tab, Qt::NoModifier};
inline const WayOut ShiftTab{"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier};
inline const WayOut Enter{"Enter", Qt::Key_Return, Qt::NoModifier};
inline const WayOut Down{"Down", Qt::Key_Down, Qt::NoModifier};

inline QWidget* focused()
{
    return QApplication::focusWidget();
}

// Each character goes where the user's keys go: the grid, then the editor
// the first key opened.
inline void type(const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, focused(), Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Leaves the cell; a message it brings is answered, and the keyboard goes
// where the desktop gives it back, before the user's next key.
inline void leave(const WayOut& way)
{
    QTest::keyClick(focused(), way.key, way.modifiers);
    ModalMessages::settle();
}

// The keyboard is in the grid: on the grid itself or in its open editor.
inline bool keyboardInGrid(const Grid& grid)
{
    const QWidget* holder = focused();
    return holder && (holder == &grid || grid.isAncestorOf(holder));
}

inline void click(Grid& grid, int col, int row)
{
    const QModelIndex index = grid.gridModel()->index(row - 1, col - 1);
    grid.scrollTo(index);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
    ModalMessages::settle();
}

// The cell under the open editor, as the user sees it; none without one.
inline QPoint editedCell(const Grid& grid)
{
    const QWidget* editor = grid.activeEditor();
    if (!editor)
        return {};
    const QModelIndex index = grid.indexAt(editor->geometry().center());
    return {index.column() + 1, index.row() + 1};
}

// The texts of the window's boxes outside the grid, where a mend typed with
// the keyboard elsewhere lands.
inline QStringList boxTextsBeside(const Grid& grid)
{
    QStringList texts;
    for (const QLineEdit* box : grid.window()->findChildren<QLineEdit*>()) {
        // A grid's editors are its cells; one closing goes when it is deleted.
        bool inGrid = false;
        for (const QWidget* w = box->parentWidget(); w && !inGrid; w = w->parentWidget())
            inGrid = qobject_cast<const Grid*>(w) != nullptr;
        if (!inGrid)
            texts << box->text();
    }
    return texts;
}

inline QList<QStringList> textsOf(const Grid& grid)
{
    QList<QStringList> rows;
    for (int r = 1; r <= grid.maxRows(); ++r) {
        QStringList row;
        for (int c = 1; c <= grid.maxCols(); ++c)
            row << grid.text(c, r);
        rows << row;
    }
    return rows;
}

// Clicks the cell, types `refused` over it and takes the way out `away`: one
// message (containing `refusal`), the caret and the keyboard stay in the cell
// and no editor is open elsewhere. Then types `mend` and leaves `then`: no
// message, the cell shows `mended`, and no other cell of the grid nor box of
// the window changed on the way.
inline void expectTheMendLandsInTheCellRefusedBy(Grid& grid, ModalMessages& messages, int col,
                                                 int row, const std::function<void()>& away,
                                                 const WayOut& then, const QString& refused,
                                                 const QString& refusal, const QString& mend,
                                                 const QString& mended)
{
    click(grid, col, row);
    const QList<QStringList> before = textsOf(grid);
    const QStringList besideBefore = boxTextsBeside(grid);
    const qsizetype shown = messages.count();
    type(refused);
    away();
    ASSERT_EQ(messages.count(), shown + 1);
    EXPECT_TRUE(messages.lastPrompt().contains(refusal)) << messages.lastPrompt().toStdString();
    EXPECT_EQ(grid.activeCol(), col);
    EXPECT_EQ(grid.activeRow(), row);
    EXPECT_TRUE(keyboardInGrid(grid)) << "the keyboard is in " << keyboardHolder().toStdString();
    if (grid.isEditing()) {
        EXPECT_EQ(editedCell(grid), QPoint(col, row));
    }

    type(mend);
    leave(then);
    EXPECT_EQ(messages.count(), shown + 1) << messages.lastPrompt().toStdString();
    EXPECT_EQ(grid.text(col, row), mended);
    QList<QStringList> after = textsOf(grid);
    after[row - 1][col - 1] = before[row - 1][col - 1];
    EXPECT_EQ(after, before);
    EXPECT_EQ(boxTextsBeside(grid), besideBefore);
}

// The cell left `way`, refused, and mended left the same way.
inline void expectTheMendLandsInTheRefusedCell(Grid& grid, ModalMessages& messages, int col,
                                               int row, const WayOut& way, const QString& refused,
                                               const QString& refusal, const QString& mend,
                                               const QString& mended)
{
    SCOPED_TRACE(way.name);
    expectTheMendLandsInTheCellRefusedBy(
        grid, messages, col, row, [&way] { leave(way); }, way, refused, refusal, mend, mended);
}

// One way of leaving a cell, with what is typed before and after the
// refusal.
struct MendCase
{
    WayOut way;
    const char* refused;
    const char* refusal;
    const char* mend;
    const char* mended;
};

inline void expectTheMendsLandInTheRefusedCell(Grid& grid, ModalMessages& messages, int col,
                                               int row, std::initializer_list<MendCase> cases)
{
    for (const MendCase& c : cases)
        expectTheMendLandsInTheRefusedCell(
            grid, messages, col, row, c.way, QString::fromUtf8(c.refused),
            QString::fromUtf8(c.refusal), QString::fromUtf8(c.mend), QString::fromUtf8(c.mended));
}

// The mouse wheel turned over a list of the window while a cell is being
// typed in. On a display the list takes the keyboard first (it takes the
// focus by the wheel), so the cell is left by that turn; refused, the turn
// does nothing else.
//
// Clicks the cell, types `refused` and turns the wheel one notch down over
// `list`: one message (containing `refusal`), the list not turned, the caret
// and the keyboard in the cell. Then types `mend` and leaves with Tab: no
// message, the cell shows `mended`, and no other cell nor box changed. A
// second notch then turns the list.
inline void expectTheWheelOverTheListLeavesTheMendInTheCell(
    Grid& grid, QComboBox* list, ModalMessages& messages, int col, int row, const QString& refused,
    const QString& refusal, const QString& mend, const QString& mended)
{
    ASSERT_LT(list->currentIndex() + 1, list->count()) << "no entry for the wheel to turn to";
    const int entry = list->currentIndex();
    expectTheMendLandsInTheCellRefusedBy(
        grid, messages, col, row, [list] { formtesting::turnWheel(list); }, Tab, refused, refusal,
        mend, mended);
    EXPECT_EQ(list->currentIndex(), entry) << "the wheel turned the list";
    const qsizetype shown = messages.count();
    formtesting::turnWheel(list);
    EXPECT_EQ(messages.count(), shown) << messages.lastPrompt().toStdString();
    EXPECT_EQ(list->currentIndex(), entry + 1) << "the wheel did not turn the list";
}

} // namespace gridmending
