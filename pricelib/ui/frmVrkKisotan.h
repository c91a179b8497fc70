#pragma once

#include "base/ui/FormDialog.h"
#include "pricelib/core/CHimoku.h"
#include "pricelib/core/CKisotan.h"

#include <QString>

class CSeqFile;
class CVrkBunrui;
class CVrkKitei;
class HistoryBox;
class MemoBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Melwick {

namespace editor {
class EnterMovesOn;
}

// "ﾌﾟﾛﾊﾟﾃｨｰ(基礎単価)": one basic unit price (material, labour, machine) of
// the library, new, viewed, edited or copied. It edits the object in memory
// and hands it back after OK; the explorer stores it.
class frmVrkKisotan : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkKisotan(QWidget* parent = nullptr);
    ~frmVrkKisotan() override;

    CKisotan dat;
    qint32 EditMode = 0;
    qint32 EditFlag = 0;
    QString CodeHdr;
    qint32 CodeKetasu = 0;
    qint32 FukusyaFlag = 0;
    CVrkKitei* kit = nullptr;
    // Rewritten and saved on OK only.
    CSeqFile* Tani = nullptr;
    CSeqFile* h_tekiyou = nullptr;
    CVrkBunrui* BunruiTb = nullptr;
    QString pass2;

    qint32 RtStatus = 0;

    void DispData(CKisotan& data);
    // The list position of a stored cost-item code: その他 (4) for 0, the
    // code - 1 for 1 to 5, else 0.
    [[nodiscard]] static int himokuPosition(const QString& HimokuCode);

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return RtStatus; }
    [[nodiscard]] bool queryUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] bool editable() const { return EditMode == 1 || EditFlag != 0; }
    [[nodiscard]] CVrkKitei& kitRef() const;
    void generateCode(bool ask);
    void cmdCodeChange_Click();
    void cmdBChange_Click();
    void cmdCalc_Click();
    [[nodiscard]] bool leaveUnitPrice();
    void cmdOK_Click();

    QLabel* lblCode = nullptr;
    QPushButton* cmdCodeChange = nullptr;
    QLabel* lblKubun = nullptr;
    QPushButton* cmdBChange = nullptr;
    QComboBox* cboHimoku = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtKikaku = nullptr;
    HistoryBox* cboTani = nullptr;
    QLineEdit* txtTanka = nullptr;
    QPushButton* cmdCalc = nullptr;
    HistoryBox* cboTekiyou = nullptr;
    MemoBox* txtMemo = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCansel = nullptr;
    QPushButton* cmdClose = nullptr;
    editor::EnterMovesOn* enter_ = nullptr;

    bool codeGenerated_ = false;
    QString codeAtLoad_;
    QString codeBeforeGeneration_;
    bool changed_ = false;
    bool loading_ = false;
    bool refusing_ = false;
};

} // namespace Melwick
