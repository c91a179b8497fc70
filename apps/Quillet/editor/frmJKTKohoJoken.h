#pragma once

#include <QDialog>

class ClsKohoJoken;
class Grid;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// 工法条件設定: switches a table's method conditions on or off and edits
// their title, 選択番号, number and names. Changes only the object it is
// given, and only on OK.
class frmJKTKohoJoken : public QDialog
{
    Q_OBJECT

public:
    // mode 1 for a new table, 2 to modify; 1 OK, 2 cancel.
    static int FormShow(QWidget* parent, int mode, ClsKohoJoken& conditions);

    frmJKTKohoJoken(int mode, ClsKohoJoken& conditions, QWidget* parent = nullptr);

    QRadioButton* optNone = nullptr; // 設定しない
    QRadioButton* optSet = nullptr;  // 設定する
    QGroupBox* fraJoken = nullptr;
    QLineEdit* txtTitle = nullptr;
    QLineEdit* txtJokenCnt = nullptr;
    QLineEdit* txtSelNo = nullptr;
    Grid* ssJ = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    [[nodiscard]] int status() const { return status_; }
    // Leaving 条件数.
    void jokenCntLeft();
    void cmdOK_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void enableFrame();

    ClsKohoJoken& conditions_;
    int status_ = 2;
    bool loading_ = false;
};
