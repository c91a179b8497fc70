#pragma once

#include "base/ui/FormDialog.h"

class Grid;
class QPushButton;

// The password table editor (ﾊﾟｽﾜｰﾄﾞ管理): passwords with their master mark.
// Saving replaces gPasswordTbl and writes "Password.tb"; the login state of
// the run does not change.
class frmVrkPwKanri : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkPwKanri(QWidget* parent = nullptr);
    ~frmVrkPwKanri() override;

    // Shows the editor modally.
    static void FormShow(QWidget* parent);

protected:
    void formLoad() override;
    [[nodiscard]] bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return 0; }

private:
    void cmdAdd_Click();
    void cmdDel_Click();
    void ssP_DblClick(int col, int row);
    [[nodiscard]] bool validate();
    void activateEdit(int row);
    [[nodiscard]] bool save();

    Grid* ssP = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDel = nullptr;
    bool changed_ = false;
};
