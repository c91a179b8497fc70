#pragma once

#include <QDialog>

class ClsKohoJoken;
class ClsTGyo;
class FormulaEntry;
class QPushButton;

// 諸雑費: the misc-expense row's rate, one formula or one per method
// condition. Changes the row only on OK.
class frmJKTGyoEditS : public QDialog
{
    Q_OBJECT

public:
    // mode 1 add, 2 insert, 3 modify; 1 OK, 2 cancel.
    static int FormShow(QWidget* parent, int mode, ClsTGyo& row, const ClsKohoJoken& conditions);

    frmJKTGyoEditS(int mode, ClsTGyo& row, const ClsKohoJoken& conditions,
                   QWidget* parent = nullptr);

    FormulaEntry* formula = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    [[nodiscard]] int status() const { return status_; }
    void cmdOK_Click();

protected:
    void reject() override;

private:
    ClsTGyo& row_;
    int status_ = 2;
};
