/*
 * Lets the user rearrange the set-unit-price rows in a grid and writes them back as a whole on
 * closing. formLoad copies gFolTbl into the grid, cmd_Click changes only the grid and marks it
 * modified, and queryUnload asks whether to save. Records pass between grid and edit dialog
 * through rowRecord and showRecord. A row is identified by its no, which stays with it when it
 * moves, while its display order is simply its current position.
 */
#include "apps/Vrk5/forms/frmFolTable.h"

#include "apps/Vrk5/forms/frmFolTableEdit.h"
#include "base/core/CFolTbl.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowPlacement.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("設定単価編集");

// Grid columns count from 1, so the heading and width arrays are read at c - 1. ColCount repeats
// the last column and must follow it when a column is added.
enum Col {
    ColTitle = 1,
    ColCorvan,
    ColSekotan,
    ColKisotan,
    ColNo,
    ColDispNo,
    ColCount = ColDispNo
};

} // namespace

frmFolTable::frmFolTable(QWidget* parent) : FormDialog(parent)
{
    setWindowTitle(kCaption);
    ssT = new Grid(this);
    ssT->setObjectName(QStringLiteral("ssT"));
    ssT->setMaxCols(ColCount);
    ssT->setMaxRows(0);
    ssT->setOperationMode(Grid::OperationMode::SingleSelect);
    ssT->setDefaultRowHeightPoints(15);
    ssT->setRowHeadersVisible(false);
    const char* const headings[] = {
        "設定単価名", "条件単価フォルダ", "施工単価フォルダ", "基礎単価フォルダ", "Ｎｏ", "表示順"};
    const double widths[] = {20, 30, 30, 30, 5, 6};
    for (int c = ColTitle; c <= ColCount; ++c) {
        ssT->setColHeaderText(c, QString::fromUtf8(headings[c - 1]));
        ssT->setColWidth(c, widths[c - 1]);
    }
    for (int c = ColCorvan; c <= ColKisotan; ++c)
        ssT->setColKind(c, Grid::ColKind::Path);
    connect(ssT, &Grid::cellDoubleClicked, this, [this](int, int row) {
        // Only a double click on a data row opens the editor; rows count from 1.
        if (row > 0)
            cmd_Click(Modify);
    });

    const char* const captions[] = {"追加", "修正", "削除", "上移動", "下移動", "複写後修正"};
    auto* panel = new QVBoxLayout;
    // The button's position is passed on as the Command value, so the captions must keep the order
    // of that enum: 2 is both "削除" and Delete.
    for (int i = 0; i < 6; ++i) {
        cmd[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        cmd[i]->setObjectName(QStringLiteral("cmd_%1").arg(i));
        // Without this, Enter in the dialog could press one of the buttons.
        cmd[i]->setAutoDefault(false);
        connect(cmd[i], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
        panel->addWidget(cmd[i]);
    }
    panel->addStretch();
    cmdEnd = new QPushButton(QStringLiteral("閉じる"), this);
    cmdEnd->setObjectName(QStringLiteral("cmdEnd"));
    cmdEnd->setAutoDefault(false);
    connect(cmdEnd, &QPushButton::clicked, this, &QWidget::close);
    panel->addWidget(cmdEnd);

    // The layout keeps the buttons at the right edge and gives the grid the
    // rest of the window as it is resized.
    auto* top = new QHBoxLayout(this);
    top->addWidget(ssT, 1);
    top->addLayout(panel);
    resize(900, 400);
}

frmFolTable::~frmFolTable() = default;

int frmFolTable::showModal()
{
    exec();
    return status_;
}

void frmFolTable::formLoad()
{
    ui::centreOnScreen(this);
    setMinimumSize(size());
    const QList<CFolTblRec>& rows = VrkDec::gFolTbl.gyo;
    {
        // The guard covers only the filling and is gone before a row is activated below.
        Grid::LoadingGuard loading(*ssT);
        ssT->setMaxRows(static_cast<int>(rows.size()));
        for (int r = 1; r <= rows.size(); ++r)
            showRecord(r, rows[r - 1]);
    }
    for (int r = 1; r <= ssT->maxRows(); ++r) {
        // Selects the caller's row. With -1, which stands for no row, the loop normally finds
        // nothing and the selection is left alone.
        if (ssT->value(ColNo, r) == initdata_) {
            activate(r);
            break;
        }
    }
    // Filling the grid is not an edit, so closing straight away asks nothing and reports 7.
    modified_ = false;
    status_ = 7;
}

CFolTblRec frmFolTable::rowRecord(int row) const
{
    CFolTblRec rec;
    rec.Title = ssT->text(ColTitle, row);
    rec.corvanfol = ssT->text(ColCorvan, row);
    rec.sekotanfol = ssT->text(ColSekotan, row);
    rec.kisotanfol = ssT->text(ColKisotan, row);
    rec.no = static_cast<qint32>(ssT->value(ColNo, row));
    // The order comes from the row's position, not from the ColDispNo cell. A record moved from
    // row 4 to row 3 is therefore saved with 3, whatever that cell shows.
    rec.dispno = row;
    return rec;
}

void frmFolTable::showRecord(int row, const CFolTblRec& rec)
{
    ssT->setText(ColTitle, row, rec.Title);
    ssT->setText(ColCorvan, row, rec.corvanfol);
    ssT->setText(ColSekotan, row, rec.sekotanfol);
    ssT->setText(ColKisotan, row, rec.kisotanfol);
    ssT->setText(ColNo, row, QString::number(rec.no));
    ssT->setText(ColDispNo, row, QString::number(rec.dispno));
}

CFolTbl frmFolTable::gridRows() const
{
    CFolTbl rows;
    for (int r = 1; r <= ssT->maxRows(); ++r)
        rows.gyo.append(rowRecord(r));
    return rows;
}

qint32 frmFolTable::nextNo() const
{
    // Numbers are sought among the grid rows, not in gFolTbl, so rows added since opening but not
    // yet saved are counted as well.
    const qint32 no = VrkTblFileIO::NextFolNo(gridRows());
    if (no < 0)
        MsgBox(VrkTblFileIO::FolNoAtLimitText(), vbCritical, kCaption);
    return no;
}

void frmFolTable::activate(int row)
{
    ssT->setActiveCell(ColTitle, row);
    ssT->selectBlock(ColTitle, row, ColCount, row);
}

bool frmFolTable::editRecord(CFolTblRec& rec, const CFolTbl& rows)
{
    frmFolTableEdit edit(this);
    edit.gyo(rec);
    // The dialog compares the new name with these rows. rec is replaced only on OK, so a cancel
    // leaves the caller's record as it was.
    edit.CompDat(rows);
    if (edit.showModal() != 1)
        return false;
    rec = edit.gyo();
    return true;
}

void frmFolTable::appendRecord(const CFolTblRec& rec)
{
    // The grid has to grow before the record can be shown in its new last row, and the copy takes
    // that row as its display order.
    const int row = ssT->maxRows() + 1;
    ssT->setMaxRows(row);
    CFolTblRec shown = rec;
    shown.dispno = row;
    showRecord(row, shown);
    activate(row);
    modified_ = true;
}

void frmFolTable::cmd_Click(int index)
{
    const CFolTbl rows = gridRows();
    const int row = ssT->activeRow();
    const bool hasRow = row >= 1 && row <= ssT->maxRows();
    if (hasRow)
        activate(row);
    // Add is the one command that works without an active row, as in an empty grid.
    if (index != Add && !hasRow)
        return;

    switch (index) {
    case Add: {
        CFolTblRec rec;
        // A no that is not positive means none is left. nextNo has already told the user, so the
        // edit dialog is not opened.
        rec.no = nextNo();
        if (rec.no > 0 && editRecord(rec, rows))
            appendRecord(rec);
        break;
    }
    case Modify: {
        // The record keeps its no, which lets the name check skip the row being edited.
        CFolTblRec rec = rowRecord(row);
        if (editRecord(rec, rows)) {
            showRecord(row, rec);
            modified_ = true;
        }
        break;
    }
    case Delete: {
        // The caller still refers to this no, so its row has to survive the editing.
        if (ssT->value(ColNo, row) == initdata_) {
            MsgBox(QStringLiteral("使用中のデータは削除できません"), vbCritical,
                   QStringLiteral("削除"));
            break;
        }
        if (MsgBox(QStringLiteral("指定データを削除します"), vbExclamation + vbOKCancel,
                   QStringLiteral("削除")) != vbOK)
            break;
        ssT->deleteRows(row);
        // The selection stays at the same position or falls back to the new last row: deleting row
        // 5 of 5 activates row 4, deleting row 2 of 5 activates row 2 again.
        if (ssT->maxRows() > 0)
            activate(qMin(row, ssT->maxRows()));
        modified_ = true;
        break;
    }
    case MoveUp:
    case MoveDown: {
        // Moving row 1 up gives 0 and moving the last row down gives one past the end; both are
        // ignored without marking a change.
        const int to = index == MoveUp ? row - 1 : row + 1;
        if (to < 1 || to > ssT->maxRows())
            break;
        ssT->swapRows(row, to);
        activate(to);
        modified_ = true;
        break;
    }
    case CopyModify: {
        CFolTblRec rec = rowRecord(row);
        // The copy needs its own no. As it then differs from the source row, the edit dialog
        // refuses the copied name until the user changes it.
        rec.no = nextNo();
        if (rec.no > 0 && editRecord(rec, rows))
            appendRecord(rec);
        break;
    }
    default:
        break;
    }
}

bool frmFolTable::queryUnload()
{
    if (!modified_) {
        status_ = 7;
        return true;
    }
    const int answer = MsgBox(QStringLiteral("設定単価編集を終了します\n入力データを保存しますか"),
                              vbQuestion + vbYesNoCancel, kCaption);
    // Returning false keeps the editor open with the grid as it is.
    if (answer == vbCancel)
        return false;
    if (answer == vbNo) {
        status_ = 7;
        return true;
    }
    // The table in memory takes the rows only once they are in the file, so
    // a failed write leaves both as they were and the user may retry or
    // answer No.
    CFolTbl rows = gridRows();
    QString description;
    if (VrkTblFileIO::TblFolIO(VrkTblFileIO::ModeWrite, 16, rows, description) != 0)
        return false;
    VrkDec::gFolTbl = rows;
    status_ = 6;
    return true;
}
