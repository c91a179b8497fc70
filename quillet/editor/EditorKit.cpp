/*
 * Builds small widgets for the formula dialogs, and the entry field for the formulas of one row. A
 * FormulaEntry takes one of two shapes, fixed in its constructor: a single text box, or a one-row
 * grid with a column per condition. The other methods branch on which of the two widgets exists,
 * and load() and store() carry the texts between it and a ClsTGyo row.
 */
#include "quillet/editor/EditorKit.h"

#include "conditional/core/ClsJKT.h"
#include "conditional/ui/JktUiKit.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"
#include "shell/core/VrkSubFromVrk4.h"
#include "shell/kit/CCText.h"
#include "shell/kit/clsIME.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace EditorKit {

void noControlBox(QDialog* dialog)
{
    // The flags are replaced as a whole, so the close button and system menu go. Qt hides a
    // visible window when its flags change, so this belongs before showing.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

QPushButton* button(const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    // Push buttons in a dialog are auto-default, and Enter in a field could otherwise press one.
    b->setAutoDefault(false);
    return b;
}

// The hook is handed out through the last argument, which may be null when the caller has no use
// for it.
QLineEdit* hookedBox(QWidget* parent, int maxBytes, CCText** hook)
{
    auto* box = new QLineEdit(parent);
    auto* h = new CCText(box);
    h->Hook(box);
    h->MaxLength(maxBytes);
    h->SelectText(true);
    if (hook)
        *hook = h;
    return box;
}

QHBoxLayout* centredRow(std::initializer_list<QWidget*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* b : buttons)
        row->addWidget(b);
    row->addStretch();
    return row;
}

bool confirmDelete(const QString& prompt, const QString& title)
{
    return MsgBox(prompt, vbOKCancel | vbExclamation, title) == vbOK;
}

} // namespace EditorKit

namespace {

void imeOff(QWidget* widget)
{
    clsIME ime;
    if (ime.Init(widget))
        ime.ImeOn(false);
}

} // namespace

FormulaEntry::FormulaEntry(const ClsKohoJoken& conditions, bool upper, double cellWidth,
                           QWidget* parent)
    : QWidget(parent), hasConditions_(conditions.Setteiflg == 1), count_(conditions.JokenCnt())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!hasConditions_) {
        txtShiki = EditorKit::hookedBox(this, 50);
        JktUiKit::forceLetterCase(txtShiki, upper);
        layout->addWidget(txtShiki);
        return;
    }
    ssShiki = new Grid(this);
    ssShiki->setMaxCols(count_);
    ssShiki->setMaxRows(1);
    ssShiki->setRowHeadersVisible(false);
    ssShiki->setCellType(GridRange::all(),
                         GridCellType::edit(0, upper ? GridCellType::Case::Upper
                                                     : GridCellType::Case::Lower));
    // The type is read back from a cell and extended, so that the letter case set above survives
    // the length limit.
    GridCellType type = ssShiki->cellType(1, 1);
    type.maxChars = 50;
    ssShiki->setCellType(GridRange::all(), type);
    for (int i = 1; i <= count_; ++i) {
        const QString name = conditions.Joken(i);
        ssShiki->setColHeaderText(i, name.isEmpty() ? QStringLiteral(" ") : name);
        ssShiki->setColWidth(i, cellWidth);
    }
    ssShiki->setEnterAction(Grid::EnterAction::Right);
    ssShiki->setEnterLeavesAtLastCell(true);
    ssShiki->setFixedHeight(ssShiki->horizontalHeader()->height() + ssShiki->rowHeight(0) + 24);
    // The IME is switched off on entry and again at each cell change, so one turned on inside a
    // cell does not carry over to the next.
    connect(ssShiki, &Grid::focusEntered, this, [this] { imeOff(ssShiki); });
    connect(ssShiki, &Grid::leaveCell, this, [this](int, int, int, int, bool*) { imeOff(ssShiki); });
    layout->addWidget(ssShiki);
}

void FormulaEntry::load(const ClsTGyo& row)
{
    if (txtShiki) {
        txtShiki->setText(row.Shiki);
        return;
    }
    const Grid::LoadingGuard loading(*ssShiki);
    for (int i = 1; i <= count_; ++i)
        ssShiki->setText(i, 1, row.JShiki(i));
}

void FormulaEntry::store(ClsTGyo& row) const
{
    if (txtShiki) {
        row.Shiki = txtShiki->text();
        return;
    }
    // The cell being typed in leaves edit mode before the texts are read.
    ssShiki->setEditMode(false);
    row.ReserveJShikiArea(1, count_);
    for (int i = 1; i <= count_; ++i)
        row.setJShiki(i, ssShiki->text(i, 1));
}

// Returns the 1-based column of the first cell holding wide characters, or 0 for none. The single
// text box is not examined and also gives 0.
int FormulaEntry::wideCell() const
{
    if (!ssShiki)
        return 0;
    ssShiki->setEditMode(false);
    for (int i = 1; i <= count_; ++i)
        if (VrkSubFromVrk4::HasWideChars(ssShiki->text(i, 1)))
            return i;
    return 0;
}

// Takes the same 1-based column that wideCell() returns; with the single text box it does nothing.
void FormulaEntry::focusCell(int col)
{
    if (!ssShiki)
        return;
    ssShiki->setFocus();
    ssShiki->setActiveCell(col, 1);
}
