#pragma once

#include "base/ui/FormDialog.h"

#include <QString>

#include <array>

class QPushButton;

// The environment menu (環境設定): the password table editor, for a master
// user while login is in use, and the job administration of one job folder.
//
// The caller creates it, sets SelectKojiFol and shows it modally (exec).
class frmVrkKankyoSetMenu : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkKankyoSetMenu(QWidget* parent = nullptr);
    ~frmVrkKankyoSetMenu() override;

    // The job folder the job administration works on.
    [[nodiscard]] QString SelectKojiFol() const { return selectKojiFol_; }
    void SelectKojiFol(const QString& folder) { selectKojiFol_ = folder; }

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return 0; }

private:
    void cmd_Click(int index);

    std::array<QPushButton*, 6> cmd{}; // 0 ﾊﾟｽﾜｰﾄﾞ管理, 2 管理者保守, 5 (hidden)
    QPushButton* cmdClose = nullptr;

    QString selectKojiFol_;
};
