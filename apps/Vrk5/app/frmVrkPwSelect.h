#pragma once

#include "base/ui/FormDialog.h"

#include <QString>

class QLabel;
class QListWidget;
class QPushButton;

// Picks a job password (ﾊﾟｽﾜｰﾄﾞ変更) from the password table; the empty
// first entry lets the caller remove a job's password.
//
// The caller sets password, shows the form (exec), then reads Status and, on
// 1, password.
class frmVrkPwSelect : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkPwSelect(QWidget* parent = nullptr);
    ~frmVrkPwSelect() override;

    [[nodiscard]] QString password() const { return password_; }
    void password(const QString& value) { password_ = value; }
    // 1 OK, 2 cancelled.
    [[nodiscard]] int Status() const { return status_; }

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return status_; }

private:
    void lstPassWord_Click();
    void cmdOK_Click();

    QLabel* lblPassWord = nullptr;
    QListWidget* lstPassWord = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    QString password_;
    int status_ = 2;
};
