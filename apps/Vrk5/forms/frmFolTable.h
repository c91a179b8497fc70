#pragma once

#include "base/ui/FormDialog.h"

#include <array>

class CFolTbl;
class CFolTblRec;
class Grid;
class QPushButton;

// Edits the set-unit-price table (gFolTbl) in a grid. The grid is the working
// copy: the table in memory and "TanFol.inf" change only when the user saves
// on closing.
class frmFolTable : public FormDialog
{
    Q_OBJECT

public:
    explicit frmFolTable(QWidget* parent = nullptr);
    ~frmFolTable() override;

    // The no of the row the caller uses (it cannot be deleted), or -1.
    [[nodiscard]] int Initdata() const { return initdata_; }
    void Initdata(int no) { initdata_ = no; }
    // 6 when the table was saved, 7 otherwise.
    [[nodiscard]] int Status() const { return status_; }

    // Shows the editor modally and returns Status.
    int showModal();

protected:
    void formLoad() override;
    bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return status_; }

private:
    enum Command { Add, Modify, Delete, MoveUp, MoveDown, CopyModify };

    void cmd_Click(int index);
    [[nodiscard]] CFolTbl gridRows() const;
    [[nodiscard]] CFolTblRec rowRecord(int row) const;
    void showRecord(int row, const CFolTblRec& rec);
    // The no of a new row; -1, after its message, when none is left.
    [[nodiscard]] qint32 nextNo() const;
    [[nodiscard]] bool editRecord(CFolTblRec& rec, const CFolTbl& rows);
    void appendRecord(const CFolTblRec& rec);
    void activate(int row);

    Grid* ssT = nullptr;
    std::array<QPushButton*, 6> cmd{};
    QPushButton* cmdEnd = nullptr;

    int initdata_ = -1;
    int status_ = 7;
    bool modified_ = false;
};
