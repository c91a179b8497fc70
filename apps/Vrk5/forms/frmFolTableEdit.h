#pragma once

#include "base/core/CFolTbl.h"
#include "base/core/CFolTblRec.h"
#include "base/ui/FormDialog.h"

#include <array>

class CCText;
class QLineEdit;
class QPushButton;

// Edits one row of the set-unit-price table: its name and three folders.
class frmFolTableEdit : public FormDialog
{
    Q_OBJECT

public:
    explicit frmFolTableEdit(QWidget* parent = nullptr);
    ~frmFolTableEdit() override;

    // The row being edited; on OK its Title and folders are replaced.
    [[nodiscard]] const CFolTblRec& gyo() const { return gyo_; }
    void gyo(const CFolTblRec& row) { gyo_ = row; }
    // All rows as the table editor holds them, for the duplicate-name check.
    void CompDat(const CFolTbl& rows) { compDat_ = rows; }
    // 1 OK, 2 cancelled.
    [[nodiscard]] int Status() const { return status_; }

    // Shows the dialog modally and returns Status.
    int showModal();

    static constexpr int TitleMaxBytes = 50;
    static constexpr int FolderMaxBytes = 240;

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return status_; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdRef_Click(int index);
    void cmdOK_Click();
    void refuse(const QString& prompt, QLineEdit* focus);

    QLineEdit* txtTitle = nullptr;
    std::array<QLineEdit*, 3> txtFol{}; // txtCorvanFol, txtSekotanFol, txtKisotanFol
    std::array<QPushButton*, 3> cmdRef{};
    std::array<QPushButton*, 2> cmdOK{};
    std::array<CCText*, 4> hooks_{};

    CFolTblRec gyo_;
    CFolTbl compDat_;
    int status_ = 2;
};
