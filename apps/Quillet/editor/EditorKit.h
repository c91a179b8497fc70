#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <initializer_list>

class ClsKohoJoken;
class ClsTGyo;
class CCText;
class Grid;
class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;
class QLineEdit;
class QPushButton;

// Pieces the dialogs of the table editor share.
namespace EditorKit {

// A push button that never becomes the dialog's default.
[[nodiscard]] QPushButton* button(const QString& caption, QWidget* parent);
// A text box hooked for the system's entry: byte limit, whole text selected
// on entry, Enter moving on.
[[nodiscard]] QLineEdit* hookedBox(QWidget* parent, int maxBytes, CCText** hook = nullptr);

// The dialog's buttons in one row, centred.
[[nodiscard]] QHBoxLayout* centredRow(std::initializer_list<QWidget*> buttons);
// A modal question before a row or variable goes.
[[nodiscard]] bool confirmDelete(const QString& prompt, const QString& title);

// 諸雑費率 of a price row: at most six digits and one ".", however the
// input comes (typed, converted or pasted); a double-click switches between
// "○" and empty and moves on; leaving the box holds the rate to the rules of
// JKTEditCom::CheckRituCell.
[[nodiscard]] QLineEdit* rituBox(QWidget* parent);
// The rate box left for `control`, which takes nothing of its dialog
// (ｷｬﾝｾﾙ), is not read: a refusal there would hold the click.
void letRituPass(QLineEdit* rituBox, const QWidget* control);
// Why the text of a 諸雑費率 box is refused, naming it: empty for "", "○"
// and a number.
[[nodiscard]] QString rituRefusal(const QString& text);
// The grid of the unit prices or operating-cost tables a choice row offers
// (コード, 名称, 規格), moved through but not edited.
[[nodiscard]] Grid* choiceGrid(QWidget* parent);
// 追加, 削除, 上へ and 下へ beside a choice grid, in a column; clicked gets
// the button's index.
[[nodiscard]] QVBoxLayout* choiceButtons(QWidget* parent, std::array<QPushButton*, 4>& buttons,
                                         const std::function<void(int)>& clicked);
// The component grid of an operating-cost row: コード, 名称, 規格, 単位,
// 基準数量 shown, 指定数量 (column 6) edited in lower case with the input
// method off; the focus lands in column 6.
[[nodiscard]] Grid* componentGrid(QWidget* parent);
// Widens the grid's columns to what they hold, within the screen, and keeps
// the grid at least as wide as its columns, so that a dialog sized to its
// contents opens showing every column whole.
void fitColumns(Grid* grid);

} // namespace EditorKit

// The formula of a price row as its editors show it: one text field without
// method conditions, a grid of one row with a cell per condition with them.
// Letters typed become lower case, upper case for 一式計算 rows; the input
// method is off in the cells.
class FormulaEntry : public QWidget
{
    Q_OBJECT

public:
    FormulaEntry(const ClsKohoJoken& conditions, bool upper, double cellWidth,
                 QWidget* parent = nullptr);

    void load(const ClsTGyo& row);
    void store(ClsTGyo& row) const;
    // The first cell (1-based) holding a double-byte character, 0 none;
    // always 0 for the single field.
    [[nodiscard]] int wideCell() const;
    // Makes the cell active and gives the grid the focus.
    void focusCell(int col);

    QLineEdit* txtShiki = nullptr;
    Grid* ssShiki = nullptr;

private:
    bool hasConditions_ = false;
    int count_ = 0;
};
