#pragma once

#include "base/ui/FormDialog.h"
#include "pricelib/core/CGyo.h"
#include "pricelib/core/CSekou.h"

#include <QString>

class CCText;
class CSeqFile;
class CVrkBunrui;
class CVrkKitei;
class HistoryBox;
class MemoBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace Melwick {

namespace editor {
class EnterMovesOn;
}

// "行編集": one row of a construction unit price, created or changed. A row
// refers to a stored unit price chosen through a nested explorer (参照), or
// is a free row whose name, unit and unit price are typed or whose quantity
// or amount comes from a formula. The row's five cost items follow its
// total: those of a referenced construction unit price scaled to the row,
// the whole total in the item of a referenced basic unit price, and the split
// a stored row was opened with.
class frmVrkGyo : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkGyo(QWidget* parent = nullptr);
    ~frmVrkGyo() override;

    // The row; for 行編集 a copy, for a new row an empty object. Returned
    // filled after OK.
    CGyo gyou;
    // The whole unit price (header and copies of every row).
    CSekou Sekou;
    qint32 GyouNo = 0;
    // 1 new row, 0 existing row.
    qint32 EditMode = 0;
    qint32 EditFlag = 0;
    CVrkKitei* kit = nullptr;
    CSeqFile* Tani = nullptr;
    CSeqFile* h_tekiyou = nullptr;
    CVrkBunrui* BunruiTb = nullptr;
    // Paths of Tan.ktd, Tan.std and Tan.jkd.
    QString filename0;
    QString filename1;
    QString filename3;
    QString TableDir;
    QString IniFile;
    QString Sini;
    QString Cini;
    QString TbPathA;
    QString TbPathC;
    QString pass0;
    QString pass1;
    QString pass2;
    QString Tinf;
    qint32 SanshoFlag = 0;

    qint32 RtStatus = 0;

    // Makes the new row a miscellaneous-expense row (諸雑費): the name set, no
    // code, nothing to refer to. Called before the dialog is shown.
    void setMiscExpense();

    // The row's cost items from the boxes: -1 the total into item 1; 0 the
    // total into the item of the first amount; 1 each amount scaled from the
    // referred quantity to the row's quantity.
    void CalcHimoku(qint32 flag);
    // The rule of CalcHimoku on given items and values, for callers without
    // the window.
    static void CalcHimoku(CHimokuSet& items, qint32 flag, const QString& total,
                           const QString& quantity, const QString& referredQuantity);

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return RtStatus; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the row's cost items come from.
    enum class Items { AsTheyStand, Construction, Basic, Stored };

    [[nodiscard]] bool editable() const { return EditMode == 1 || EditFlag != 0; }
    void lockFreeInput(bool locked);
    void showUnitPrice(const QString& stored, const QString& kubun);
    void computeTotal();
    void followTotal();
    [[nodiscard]] bool leaveUnitPrice();
    // False after a quantity beyond Currency's range was refused.
    bool leaveQuantity();
    // A quantity figure as the calculation reads it, as the box shows it.
    [[nodiscard]] QString quantityShown(const QString& figure) const;
    void cmdCodeRef_Click();
    void cmdBChange_Click();
    void cmdCalc_Click();
    void cmdEq_Click();
    void cmdHimoku_Click();
    void cmdOK_Click();
    void cancel();
    [[nodiscard]] CGyo rowFromBoxes() const;

    QLabel* lblGyoNo = nullptr;
    QLineEdit* txtCode = nullptr;
    QLabel* lblKubun = nullptr;
    QPushButton* cmdBChange = nullptr;
    QPushButton* cmdCodeRef = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtKikaku = nullptr;
    HistoryBox* cboTani = nullptr;
    QLabel* lblAmountKj = nullptr;
    QLineEdit* txtTanka = nullptr;
    QLineEdit* txtAmount = nullptr;
    QPushButton* cmdCalc = nullptr;
    QLineEdit* txtTotal = nullptr;
    HistoryBox* cboTekiyou = nullptr;
    QLineEdit* txtSaibetu = nullptr;
    QPushButton* cmdEq = nullptr;
    QPlainTextEdit* txtSiki = nullptr;
    MemoBox* txtMemo = nullptr;
    QPushButton* cmdHimoku = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCansel = nullptr;
    QPushButton* cmdClose = nullptr;

    CCText* tankaText_ = nullptr;
    CCText* amountText_ = nullptr;
    editor::EnterMovesOn* enter_ = nullptr;
    // "T" unit price or "S" quantity: the box the calculator fills.
    QString calcTarget_;
    bool misc_ = false;
    bool refusing_ = false;
    Items items_ = Items::AsTheyStand;
    // The referred construction unit price's items, or the stored row's.
    CHimokuSet baseItems_ = makeHimokus();
    QString baseTotal_;
    int basicItem_ = 0;
};

} // namespace Melwick
