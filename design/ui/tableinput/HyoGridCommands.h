#pragma once

#include <QString>

class Grid;
class QWidget;

namespace SekkeiHyoInp {
struct StructureFault;
}

// What the table-input editor and the structure editor do alike: the
// refusal of the fixed folders' titles, the empty row the row commands add,
// their questions and messages, and the window placement they keep.
namespace HyoGridCommands {

// The leave-cell rule of both grids: a reserved title typed into an
// unlocked cell is refused, the cell cleared and the move cancelled. True
// when it refused.
bool refuseReserved(Grid& grid, int col, int row, const QString& caption, bool* cancel);
// 行追加's question; false (the grid focused again) when cancelled.
[[nodiscard]] bool askAddRow(Grid& grid);
// 行削除's question, Cancel the default, naming the row by its number and
// the first text of its columns 1 to lastNameCol: a right-click makes the
// row under the pointer the one deleted, and the user sees which.
[[nodiscard]] bool askDeleteRow(const Grid& grid, int row, int lastNameCol);
// An empty, unlocked row of height 12 at row.
void insertEmptyRow(Grid& grid, int row);
// The message with the cell to mend named after its first line:
// 「データに誤りがあります」 CR LF 「（2 行目の工種）」.
[[nodiscard]] QString namingCell(const QString& message, const Grid& grid, int col, int row);
// After a refusal's message, the caret goes to the cell to mend, with no
// question about the cell it leaves, and the keyboard with it, so that what
// is typed next mends that cell.
void giveKeyboardToCell(Grid& grid, int col, int row);
// The structure check's refusal of a save, naming the cell to mend and with
// the keyboard in it; where no cell can take the mend, naming why.
void refuseStructure(Grid& grid, const SekkeiHyoInp::StructureFault& fault, const QString& caption);
// 「データ保存に失敗しました」 with the reason.
void showSaveFailure(const QString& description, const QString& caption);

// The stored placement of kind (VrkIniFileIO::WindowSize), or the designed
// size centred on the screen; never below the minimum size (twips).
void readPlacement(QWidget* window, int kind, int designWidth, int designHeight, int minWidth,
                   int minHeight);
// The placement for the next opening: when maximized, the normal rectangle.
void writePlacement(const QWidget* window, int kind);

} // namespace HyoGridCommands
