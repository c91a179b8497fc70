/*
 * Message boxes, row insertion, caret moves and window placement as free functions that keep no
 * state between calls. The asking functions return true for OK alone and leave the change itself
 * to their caller. A refusal shows its message first and moves the keyboard afterwards:
 * refuseStructure names the cell through namingCell and then goes to it with giveKeyboardToCell,
 * so that message and caret point at the same place. readPlacement and writePlacement are a pair
 * that meet in one stored WindowRect, in twips, under the same kind.
 */
#include "design/ui/tableinput/HyoGridCommands.h"

#include "base/ui/RowNaming.h"
#include "design/core/SekkeiHyoInp.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowPlacement.h"

#include <QWidget>

namespace HyoGridCommands {

bool refuseReserved(Grid& grid, int col, int row, const QString& caption, bool* cancel)
{
    // *cancel is written on a refusal alone: for any other text the caller's value stands.
    const QString text = grid.text(col, row);
    if (!SekkeiHyoInp::reservedTitles().contains(text))
        return false;
    MsgBox(text + QStringLiteral(" は入力できません"), vbCritical, caption);
    grid.setText(col, row, QString());
    *cancel = true;
    return true;
}

bool askAddRow(Grid& grid)
{
    if (MsgBox(QStringLiteral("現在行の下に行を追加します　よろしいですか？"),
               vbInformation | vbOKCancel, QStringLiteral("行追加")) == vbOK)
        return true;
    grid.setFocus();
    return false;
}

bool askDeleteRow(const Grid& grid, int row, int lastNameCol)
{
    QString name;
    // Stops at the first column with text: a sheet row with columns 1 to 3 empty is named by
    // column 4. A wholly empty row leaves the name empty.
    for (int col = 1; col <= lastNameCol && name.isEmpty(); ++col)
        name = grid.text(col, row).trimmed();
    return MsgBox(QStringLiteral("現在行を削除します　よろしいですか？\r\n") +
                      ui::rowNaming(row, name),
                  vbExclamation | vbOKCancel | vbDefaultButton2, QStringLiteral("行削除")) == vbOK;
}

void insertEmptyRow(Grid& grid, int row)
{
    grid.insertRows(row, 1);
    grid.setLocked(GridRange::row(row), false);
    grid.setRowHeightPoints(row, 12);
}

QString namingCell(const QString& message, const Grid& grid, int col, int row)
{
    // The place stands under the line that says what is wrong, before any
    // lines that explain it.
    const QString place =
        QStringLiteral("\r\n（%1 行目の%2）").arg(row).arg(grid.colHeaderText(col));
    // With no line break the place goes to the end. "A\r\nB" for row 2 becomes "A", the place,
    // then "B", since mid(end) still begins with the break.
    const qsizetype end = message.indexOf(QStringLiteral("\r\n"));
    return end < 0 ? message + place : message.left(end) + place + message.mid(end);
}

void giveKeyboardToCell(Grid& grid, int col, int row)
{
    {
        // The guard covers the caret's move and ends before the focus changes. A row outside the
        // grid leaves the caret where it is, but the grid still gets the keyboard.
        const Grid::LoadingGuard quiet(grid);
        if (row >= 1 && row <= grid.maxRows())
            grid.setActiveCell(col, row);
    }
    grid.setFocus();
}

void refuseStructure(Grid& grid, const SekkeiHyoInp::StructureFault& fault, const QString& caption)
{
    const QString faulty = QStringLiteral("データに誤りがあります");
    if (fault.col == 0) {
        // The fixed folders are never typed: no cell of the grid gives them
        // back.
        MsgBox(faulty + QStringLiteral("\r\n（共通仮設費の行がありません）"), vbCritical, caption);
        grid.setFocus();
        return;
    }
    MsgBox(namingCell(faulty, grid, fault.col, fault.row), vbCritical, caption);
    giveKeyboardToCell(grid, fault.col, fault.row);
}

void showSaveFailure(const QString& description, const QString& caption)
{
    MsgBox(QStringLiteral("データ保存に失敗しました\r\n（") + description + u'）', vbCritical,
           caption);
}

void readPlacement(QWidget* window, int kind, int designWidth, int designHeight, int minWidth,
                   int minHeight)
{
    ui::setMinimumSizeTwips(window, minWidth, minHeight);
    // The command bar's captions take the width the desktop's font gives
    // them: the window never becomes narrower than its controls need.
    window->setMinimumSize(window->minimumSize().expandedTo(window->minimumSizeHint()));
    VrkIniFileIO::WindowRect rect;
    VrkIniFileIO::WindowSize(VrkIniFileIO::ModeRead, rect, kind);
    // A height of 0 counts as no stored placement.
    if (rect.Height != 0) {
        // The normal rectangle goes in before the maximized state, so that the window has it to
        // return to.
        ui::restoreWindowRectTwips(window, QRect(rect.Left, rect.Top, rect.Width, rect.Height));
        if (rect.WindowState == 2)
            window->setWindowState(Qt::WindowMaximized);
    } else {
        ui::resizeTwips(window, designWidth, designHeight);
        // Raised to the minimum before centring, which needs the final size.
        window->resize(window->size().expandedTo(window->minimumSize()));
        ui::centreOnScreen(window);
    }
}

void writePlacement(const QWidget* window, int kind)
{
    VrkIniFileIO::WindowRect rect;
    // 2 is the value readPlacement tests for; a minimized window is stored as 0.
    rect.WindowState = window->windowState() & Qt::WindowMaximized ? 2 : 0;
    const QRect twips = ui::normalWindowRectTwips(window);
    rect.Left = twips.left();
    rect.Top = twips.top();
    rect.Width = twips.width();
    rect.Height = twips.height();
    VrkIniFileIO::WindowSize(VrkIniFileIO::ModeWrite, rect, kind);
}

} // namespace HyoGridCommands
