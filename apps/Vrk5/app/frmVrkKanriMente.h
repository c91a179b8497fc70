#pragma once

#include "base/ui/FormDialog.h"

#include <QString>

#include <memory>
#include <vector>

class CVrkKojiListRead;
class Grid;
class QPushButton;

// Job administration (管理者保守): every job of one job folder with its
// password and in-use flag. The administrator changes job passwords and
// clears in-use flags left set, for instance, by a machine that stopped while
// a job was open.
//
// Only the rows the user changed are written, when the dialog closes, and
// each only while the job still holds what the dialog read when it opened: a
// flag another machine set meanwhile is never cleared, and a job whose values
// changed meanwhile is shown again as it now stands. Job passwords are shown
// to users with master rights only.
class frmVrkKanriMente : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkKanriMente(QWidget* parent = nullptr);
    ~frmVrkKanriMente() override;

    // Shows the dialog for the job folder. 0 after the dialog was shown; the
    // status of a job-list read that failed (the dialog is then not shown).
    static int FormShow(QWidget* parent, const QString& kojiFol);

protected:
    void formLoad() override;
    [[nodiscard]] bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return 0; }

private:
    // One job as read when the dialog opened, and as the user left it.
    struct Row
    {
        QString readPassword;
        QString readFlag;
        QString password;
    };

    void fillGrid();
    void lockForeignRows();
    void ss_LeaveCell(int col, int row, int newCol, int newRow, bool* cancel);
    void cmdPasswordUpd_Click();
    void cmdAllClr_Click();
    [[nodiscard]] bool save();
    [[nodiscard]] bool rowChanged(int row) const;
    [[nodiscard]] QString gridFlag(int row) const;
    void showRow(int row);
    void setModified() { modified_ = true; }

    Grid* ss = nullptr;
    QPushButton* cmdPasswordUpd = nullptr;
    QPushButton* cmdAllClr = nullptr;
    QPushButton* cmdClose = nullptr;

    std::unique_ptr<CVrkKojiListRead> list_;
    std::vector<Row> rows_;
    QString kojiFol_;
    bool passwordsShown_ = false;
    bool modified_ = false;
};
